#pragma once
// The scale settings of one chart layer (its world range and what its axis shows), and the couplings by
// which one layer's X or Y range follows another's.

#include "chart/Scale.h"
#include "platform/rtl/FieldUpdate.h"

#include <array>
#include <functional>

class TScaleProps : public TPersistent {
public:
    TScaleProps();
    ~TScaleProps() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& Value) { Set(caption_, Value); }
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
    TDTLabel* DateFormat() const { return dateFormat_.get(); }
    void SetDateFormat(TDTLabel* Value) { dateFormat_->Assign(Value); }
    Integer DecPlaces() const { return decPlaces_; }
    void SetDecPlaces(Integer Value);
    bool Logarithmic() const { return logarithmic_; }
    void SetLogarithmic(bool Value);
    TFigType LabelType() const { return labelType_; }
    void SetLabelType(TFigType Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    Integer MinTicks() const { return minTicks_; }
    void SetMinTicks(Integer Value) { Set(minTicks_, Value); }
    double RangeLow() const { return rangeLow_; }
    void SetRangeLow(double Value);
    double RangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double Value);
    double MinRange() const { return minRange_; }
    void SetMinRange(double Value);
    bool ShortTicks() const { return shortTicks_; }
    void SetShortTicks(bool Value) { Set(shortTicks_, Value); }
    const AnsiString& ScaleInscript() const { return scaleInscript_; }
    void SetScaleInscript(const AnsiString& Value) { Set(scaleInscript_, Value); }
    const AnsiString& UserTickText() const { return userTickText_; }
    void SetUserTickText(const AnsiString& Value) { Set(userTickText_, Value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { Set(visible_, Value); }
    TScaleType ScaleType() const { return scaleType_; }
    void SetScaleType(TScaleType Value) { Set(scaleType_, Value); }
    // The position of the axis away from the data area, for the current kind of scale type.
    Integer ScalePos() const;
    void SetScalePos(Integer Value);
    bool Loading() const { return loading_; }
    void SetLoading(bool Value) { loading_ = Value; }

    // Writes a range without the checks and without OnChange (joined layers, panning).
    void StoreRange(double Low, double High);

    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;
    // Copies the settings into an axis control.
    void ApplyTo(TScale* Scale) const;

protected:
    template <class T>
    void Set(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] { Changed(); });
    }
    void Changed();

private:
    double SpanFloor(double A, double B) const;

    AnsiString caption_;
    Integer captionPosX_ = 0;
    Integer captionPosY_ = 0;
    TAlignment captionAlignment_ = taCenter;
    TScaleUnitAnchor captionAnchor_ = uaSclTopLft;
    TColor colorScale_ = clBlack;
    std::unique_ptr<TDTLabel> dateFormat_;
    Integer decPlaces_ = -2;
    bool logarithmic_ = false;
    TFigType labelType_ = ftNum;
    std::unique_ptr<TFont> font_;
    Integer minTicks_ = 3;
    bool loading_ = true;
    double rangeLow_ = 0;
    double rangeHigh_ = 1;
    bool shortTicks_ = true;
    AnsiString scaleInscript_;
    TScaleType scaleType_ = sctXB;
    Integer posHoriz_ = 0;  // used while the type is sctXB or sctXT
    Integer posVert_ = 0;   // used while the type is sctYL or sctYR
    double minRange_ = 1e-10;
    AnsiString userTickText_;
    bool visible_ = false;
};

class TScalePropsHoriz : public TScaleProps {
public:
    TScaleLocationHoriz ScaleLocation() const { return ScaleType() == sctXB ? slTop : slBottom; }
    void SetScaleLocation(TScaleLocationHoriz Value) { SetScaleType(Value == slTop ? sctXB : sctXT); }
};

class TScalePropsVert : public TScaleProps {
public:
    TScaleLocationVert ScaleLocation() const { return ScaleType() == sctYR ? slLeft : slRight; }
    void SetScaleLocation(TScaleLocationVert Value) { SetScaleType(Value == slLeft ? sctYR : sctYL); }
};

inline constexpr Integer PlotLayerCount = 16;

class TJointLayers : public TPersistent {
public:
    TJointLayers();

    // The layer whose range the layer follows (itself when it is free); out-of-range layers read 0.
    Integer XControlledBy(Integer Layer) const;
    Integer YControlledBy(Integer Layer) const;
    // Raise EPlotChartError when the coupling would chain or cross others.
    void SetXControlledBy(Integer Layer, Integer Destination) { Join(xControlledBy_, Layer, Destination, true); }
    void SetYControlledBy(Integer Layer, Integer Destination) { Join(yControlledBy_, Layer, Destination, false); }

    // Called after a layer joined another: layer, and whether its X (else Y) range follows.
    std::function<void(Integer Layer, bool X)> OnJoined;

    void Assign(TPersistent* Source) override;

private:
    void Join(std::array<Integer, PlotLayerCount + 1>& Controlled, Integer Layer, Integer Destination, bool X);

    std::array<Integer, PlotLayerCount + 1> xControlledBy_{};
    std::array<Integer, PlotLayerCount + 1> yControlledBy_{};
};
