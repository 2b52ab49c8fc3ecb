/*
 * Turns a value range into a drawn axis that can be read back afterwards as tick values and pixel
 * positions. Simple settings are stored through Set, which ties every such write to Changed, while
 * settings such as the range, the label type and the margins go through setters of their own.
 * Drawing is governed by shared state: the target canvas with its offset, the embedded flag and
 * the suppression flag. The list of recorded ticks links drawing to NumTicks and TickValue, and
 * the public events let an owner adjust labels or add its own drawing.
 */
#pragma once
// An axis: base line, short and long ticks at round positions, tick labels and a caption. It draws on
// its own canvas or, for a chart, on a target canvas at an offset.

#include "chart/PlotBase.h"
#include "chart/ScaleTicks.h"
#include "chart/TimeTicks.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Controls.h"

#include <initializer_list>
#include <vector>

using TScaleTickDrawnEvent = TDelegate<void(TObject* Sender, TCanvas* Canvas, TScaleType ScaleType,
                                            double CurrentTickPos, Integer ChartX, Integer ChartY)>;
using TBeforeTickLabelEvent =
    TDelegate<void(TObject* Sender, TScaleType ScaleType, double CurrentTickPos, AnsiString& TickLabel)>;
using TScaleRenderedEvent = TDelegate<void(TObject* Sender, TCanvas* Canvas)>;

class TScale : public TCustomControl {
public:
    explicit TScale(TComponent* AOwner);
    ~TScale() override;

    double RangeLow() const { return rangeLow_; }
    void SetRangeLow(double Value);
    double RangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double Value);
    bool Logarithmic() const { return logarithmic_; }
    void SetLogarithmic(bool Value);
    TFigType LabelType() const { return labelType_; }
    void SetLabelType(TFigType Value);
    Integer DecPlaces() const { return decPlaces_; }
    void SetDecPlaces(Integer Value);
    Integer MinTicks() const { return minTicks_; }
    void SetMinTicks(Integer Value);
    // Counts the ticks recorded at this moment, so it can differ from MinTicks, which is a
    // setting, and it reads 0 while nothing is recorded.
    Integer NumTicks() const { return static_cast<Integer>(ticks_.size()); }
    bool ShortTicks() const { return shortTicks_; }
    void SetShortTicks(bool Value) { Set(shortTicks_, Value); }
    bool ShowBaseLine() const { return showBaseLine_; }
    void SetShowBaseLine(bool Value) { Set(showBaseLine_, Value); }
    const AnsiString& UserTickText() const { return userTickText_; }
    void SetUserTickText(const AnsiString& Value) { Set(userTickText_, Value); }
    const AnsiString& ScaleInscript() const { return scaleInscript_; }
    void SetScaleInscript(const AnsiString& Value) { Set(scaleInscript_, Value); }
    TScaleType ScaleType() const { return scaleType_; }
    void SetScaleType(TScaleType Value);

    Integer MarginTop() const { return margins_.Top; }
    // Each margin setter hands SetMargin a reference to its own side of margins_, so one routine
    // serves all four sides.
    void SetMarginTop(Integer Value) { SetMargin(margins_.Top, Value); }
    Integer MarginBottom() const { return margins_.Bottom; }
    void SetMarginBottom(Integer Value) { SetMargin(margins_.Bottom, Value); }
    Integer MarginLeft() const { return margins_.Left; }
    void SetMarginLeft(Integer Value) { SetMargin(margins_.Left, Value); }
    Integer MarginRight() const { return margins_.Right; }
    void SetMarginRight(Integer Value) { SetMargin(margins_.Right, Value); }

    // The scale's caption; the control's own Caption stays unused.
    const AnsiString& ScaleCaption() const { return caption_; }
    void SetScaleCaption(const AnsiString& Value) { Set(caption_, Value); }
    Integer CaptionPosX() const { return captionPosX_; }
    void SetCaptionPosX(Integer Value) { Set(captionPosX_, Value); }
    Integer CaptionPosY() const { return captionPosY_; }
    void SetCaptionPosY(Integer Value) { Set(captionPosY_, Value); }
    TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(TAlignment Value) { Set(captionAlignment_, Value); }
    TScaleUnitAnchor CaptionAnchor() const { return captionAnchor_; }
    void SetCaptionAnchor(TScaleUnitAnchor Value) { Set(captionAnchor_, Value); }

    TColor ColorScale() const { return colorScale_; }
    void SetColorScale(TColor Value) { Set(colorScale_, Value); }
    TColor ColorBackGnd() const { return colorBackGnd_; }
    void SetColorBackGnd(TColor Value) { Set(colorBackGnd_, Value); }
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme Value);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value) { Set(frameStyle_, Value); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value) { Set(transparent_, Value); }
    TDTLabel* DateFormat() const { return dateFormat_.get(); }
    // The scale keeps its own label object and only takes over the settings of Value, so a pointer
    // obtained earlier from DateFormat still refers to the object in use.
    void SetDateFormat(TDTLabel* Value) { dateFormat_->Assign(Value); }

    // Where Paint draws: a canvas and the offset of the scale's top-left corner on it (null: its own).
    void SetTargetCanvas(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    // Draws at once when the scale changes, instead of invalidating.
    void SetEmbedded(bool Value) { embedded_ = Value; }
    void SetPaintSuppressed(bool Value);
    // Paints once, even while painting is suppressed.
    void RenderNow();
    // The recorded tick position Index (1..NumTicks); 0 outside.
    double TickValue(Integer Index) const;
    Integer ValueToPixel(double X) const;

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    TScaleTickDrawnEvent OnScaleTickDrawn;
    // The label text is passed by reference, so a handler can replace it; the tick position is
    // passed by value and cannot be moved from here.
    TBeforeTickLabelEvent OnBeforeTickLabel;
    TScaleRenderedEvent OnBeforeScaleRendered;
    TScaleRenderedEvent OnAfterScaleRendered;

    void Loaded() override;

protected:
    // Into another scale: its look, range, mapping, ticks, texts, events and target; then it changes.
    void AssignTo(TPersistent* Dest) override;
    void CreateWnd() override;
    void VisibleChanged() override;
    void Paint() override;
    void Changed();

private:
    // T is deduced from both arguments, so the value must have exactly the type of the field; a
    // mismatch fails to compile instead of converting silently. Use it only for fields that need
    // no check and no derived state beyond what Changed provides.
    template <class T>
    void Set(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] { Changed(); });
    }
    void SetMargin(Integer& Field, Integer Value);
    // Any type other than the two X types counts as vertical, so a new horizontal scale type must
    // be added here as well.
    bool Horizontal() const { return scaleType_ == sctXB || scaleType_ == sctXT; }
    void UpdateMapping();
    void Draw(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    void DrawTicks(TCanvas* Canvas, TPoint Origin);
    void DrawLinearTicks(TCanvas* Canvas, TPoint Origin);
    void DrawLogTicks(TCanvas* Canvas, TPoint Origin);
    void DrawTimeTicks(TCanvas* Canvas, TPoint Origin, const std::vector<TTimeTick>& Ticks);
    // The list holds pointers, not copies of the words, so the character data must stay alive
    // during the call, as string literals do.
    void DrawMessage(TCanvas* Canvas, TPoint Origin, std::initializer_list<const char*> Words);
    void DrawTick(TCanvas* Canvas, TPoint Origin, double Value, Integer Length);
    void TickDrawn(TCanvas* Canvas, double Value);
    // Text is taken by value, so it can be altered for this one label without touching the
    // caller's string.
    void DrawLabel(TCanvas* Canvas, TPoint Origin, double Value, AnsiString Text);
    void DrawCaption(TCanvas* Canvas, TPoint Origin);
    void RecordTick(double Value);
    // The axis line's position: y for horizontal scales, x for vertical ones (scale coordinates).
    Integer AxisPos() const;
    TPoint TickPoint(double Value) const;

    double rangeLow_ = 0;
    // The default range here is 0 to 100, whereas TScaleProps starts at 0 to 1; a scale set up by
    // ApplyTo is given the range of the settings object.
    double rangeHigh_ = 100;
    bool logarithmic_ = false;
    TFigType labelType_ = ftNum;
    // This default, like those of labelType_, minTicks_ and shortTicks_, equals the one in
    // TScaleProps. Change them together, or a standalone scale and a fresh settings object will
    // start out different.
    Integer decPlaces_ = -2;
    Integer minTicks_ = 3;
    bool shortTicks_ = true;
    bool showBaseLine_ = true;
    AnsiString userTickText_;
    AnsiString scaleInscript_;
    TScaleType scaleType_ = sctXB;
    // Holds four separate distances, one for each side, and not the corners of a rectangle; width
    // or height computed from it would mean nothing.
    TRect margins_{20, 20, 20, 20};
    AnsiString caption_;
    Integer captionPosX_ = 4;
    Integer captionPosY_ = 4;
    TAlignment captionAlignment_ = taCenter;
    TScaleUnitAnchor captionAnchor_ = uaSclTopLft;
    TColor colorScale_ = clBlack;
    TColor colorBackGnd_ = clBtnFace;
    TColorScheme colorScheme_ = csBWG;
    TFrameStyle frameStyle_ = fsLowered;
    bool transparent_ = false;
    // Owned here; DateFormat lends out the raw pointer, which callers must not delete and which
    // ends with the scale.
    std::unique_ptr<TDTLabel> dateFormat_;
    // Holds axis values, not pixels. Callers count from 1 in TickValue while the vector counts
    // from 0, so tick 1 is element 0.
    std::vector<double> ticks_;
    double factor_ = 1;
    double offset_ = 0;
    TColor frameColors_[3] = {clBlack, 0x808080, 0xFFFFFF};
    bool embedded_ = false;
    // Initialised to true, as is loading_, so a scale begins in the suppressed and loading state
    // until these flags are cleared.
    bool paintSuppressed_ = true;
    bool loading_ = true;
    // A plain pointer that does not own the canvas: whoever sets a target must keep it alive while
    // it is set. targetOffset_ belongs to this canvas, which is why SetTargetCanvas takes both
    // together.
    TCanvas* target_ = nullptr;
    TPoint targetOffset_;
};
