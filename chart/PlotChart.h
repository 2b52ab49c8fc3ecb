#pragma once
// A chart that draws two-dimensional vector data in world units from a display list, on 16 layers with
// their own scales, with crosshairs, text labels, a background and mouse panning and zooming.
//
// The picture is kept in layers: frame and scales, then the data (background, grid, items), composed
// with the labels and the data area's outline into the plain picture, and that with the crosshairs over
// it, the chart bitmap, which the screen shows; moving a crosshair restores just the strips it covered
// from the plain picture. The rubber band is drawn on the screen only.

#include "chart/DisplayList.h"
#include "chart/LayerMap.h"
#include "chart/PlotParts.h"
#include "chart/ScaleProps.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/Controls.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class TCustomPlotChart;

using TZoomPanEvent = TNotifyEvent;
using TRubberBandEvent =
    TDelegate<void(TObject* Sender, Integer Layer, double LoX, double LoY, double HiX, double HiY)>;
using TMouseMoveInChartEvent =
    TDelegate<void(TObject* Sender, bool InChart, TShiftState Shift, double rMousePosX, double rMousePosY)>;
using TRenderEvent = TDelegate<void(TObject* Sender, TCanvas* Canvas, Integer Top, Integer Left)>;
using TCrossHairMoveEvent = TDelegate<void(TObject* Sender, TCrossHair* WhichCrossHair)>;
using TTextLabelMoveEvent = TDelegate<void(TObject* Sender, TTextLabel* WhichTextLabel)>;

inline constexpr Integer PlotCrossHairCount = 4;
inline constexpr Integer PlotTextLabelCount = 30;
inline constexpr Integer PlotMaxSharers = 4;

class TCustomPlotChart : public TCustomControl {
public:
    explicit TCustomPlotChart(TComponent* AOwner);
    ~TCustomPlotChart() override;

    // ---- Display list
    Integer Count() const { return list_->Count(); }
    Integer Capacity() const { return list_->Capacity(); }
    TDisplayItem Items(Integer Index) const { return (*list_)[Index]; }
    Integer AllocSize() const { return list_->AllocSize(); }
    void SetAllocSize(Integer Value) { list_->SetAllocSize(Value); }
    Integer FirstUnshownItem() const { return firstUnshown_; }
    // Appends an item with the chart's current attributes (layer, class, colours, pen) and the given kind
    // and point; the other fields come from Extra.
    void AddItem(Byte Kind, double X, double Y, const TDisplayItem& Extra = NoExtra);
    static const TDisplayItem NoExtra;
    void ClearDisplayList();
    // Draws the items added since the last drawing and shows them.
    void ShowNewItems();

    TColor DataColor() const { return dataColor_; }
    void SetDataColor(TColor Value) { dataColor_ = Value; }
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor Value) { fillColor_ = Value; }
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(TPenStyle Value) { penStyle_ = Value; }
    Byte LineWidth() const { return lineWidth_; }
    void SetLineWidth(Byte Value) { lineWidth_ = Value; }
    Byte ClassDefault() const { return classDefault_; }
    void SetClassDefault(Byte Value);
    Integer ActiveLayer() const { return activeLayer_; }
    void SetActiveLayer(Integer Value);
    bool ClassVisible(Integer Class) const { return Class >= 0 && Class <= 255 && classVisible_[Class]; }
    void SetClassVisible(Integer Class, bool Value);
    bool LayerVisible(Integer Layer) const { return Layer >= 1 && Layer <= 16 && layers_[Layer - 1].Visible; }
    void SetLayerVisible(Integer Layer, bool Value);
    bool LayerMouseEnabled(Integer Layer) const;
    void SetLayerMouseEnabled(Integer Layer, bool Value);

    // ---- Layers and scales
    TScalePropsHoriz* ScaleX(Integer Layer) const;
    TScalePropsVert* ScaleY(Integer Layer) const;
    void SetScaleX(Integer Layer, TScalePropsHoriz* Value) { ScaleX(Layer)->Assign(Value); }
    void SetScaleY(Integer Layer, TScalePropsVert* Value) { ScaleY(Layer)->Assign(Value); }
    TScale* AxisX(Integer Layer) const { return layers_[ClampLayer(Layer) - 1].AxisX; }
    TScale* AxisY(Integer Layer) const { return layers_[ClampLayer(Layer) - 1].AxisY; }
    TJointLayers* JointLayers() const { return joints_.get(); }
    void SetJointLayers(TJointLayers* Value) { joints_->Assign(Value); }
    // Sets a layer's ranges; joined layers follow their controllers.
    void SetLayerRanges(Integer Layer, double XLow, double YLow, double XHigh, double YHigh);
    TrcLayout StandardLayout() const { return layout_; }
    void SetStandardLayout(TrcLayout Value);
    // Recomputes the world-to-pixel mapping of every layer; raises for a logarithmic axis whose range
    // is not positive.
    void UpdateLayout();
    void WorldToPixel(Integer Layer, double X, double Y, Integer& PixX, Integer& PixY) const;
    void PixelToWorld(Integer Layer, Integer PixX, Integer PixY, double& X, double& Y) const;

    // ---- Appearance
    Integer MarginLeft() const { return margins_.Left; }
    void SetMarginLeft(Integer Value) { SetMargin(margins_.Left, Value); }
    Integer MarginRight() const { return margins_.Right; }
    void SetMarginRight(Integer Value) { SetMargin(margins_.Right, Value); }
    Integer MarginTop() const { return margins_.Top; }
    void SetMarginTop(Integer Value) { SetMargin(margins_.Top, Value); }
    Integer MarginBottom() const { return margins_.Bottom; }
    void SetMarginBottom(Integer Value) { SetMargin(margins_.Bottom, Value); }
    Integer ShadowWidth() const { return shadowWidth_; }
    void SetShadowWidth(Integer Value);
    TShadowStyle ShadowStyle() const { return shadowStyle_; }
    void SetShadowStyle(TShadowStyle Value) { SetAndChange(shadowStyle_, Value); }
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value) { SetAndChange(shadowColor_, Value); }
    TColor ShadowBakColor() const { return shadowBakColor_; }
    void SetShadowBakColor(TColor Value) { SetAndChange(shadowBakColor_, Value); }
    TColor ChartFrameColor() const { return chartFrameColor_; }
    void SetChartFrameColor(TColor Value) { SetAndChange(chartFrameColor_, Value); }
    TColor ChartColor() const { return chartColor_; }
    void SetChartColor(TColor Value) { SetAndChange(chartColor_, Value); }
    TColor WindColor() const { return windColor_; }
    void SetWindColor(TColor Value) { SetAndChange(windColor_, Value); }
    GridStyleType GridStyle() const { return gridStyle_; }
    void SetGridStyle(GridStyleType Value) { SetAndChange(gridStyle_, Value); }
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor Value) { SetAndChange(gridColor_, Value); }
    double GridDx() const { return gridDx_; }
    void SetGridDx(double Value);
    double GridDy() const { return gridDy_; }
    void SetGridDy(double Value);
    const AnsiString& ChartCaption() const { return caption_; }
    void SetChartCaption(const AnsiString& Value) { SetAndChange(caption_, Value); }
    Integer CaptionPosX() const { return captionPosX_; }
    void SetCaptionPosX(Integer Value) { SetAndChange(captionPosX_, Value); }
    Integer CaptionPosY() const { return captionPosY_; }
    void SetCaptionPosY(Integer Value) { SetAndChange(captionPosY_, Value); }
    TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(TAlignment Value) { SetAndChange(captionAlignment_, Value); }
    TCaptionAnchorHoriz CaptionAnchorHoriz() const { return captionAnchorHoriz_; }
    void SetCaptionAnchorHoriz(TCaptionAnchorHoriz Value) { SetAndChange(captionAnchorHoriz_, Value); }
    TCaptionAnchorVert CaptionAnchorVert() const { return captionAnchorVert_; }
    void SetCaptionAnchorVert(TCaptionAnchorVert Value) { SetAndChange(captionAnchorVert_, Value); }
    TFontStyles TextFontStyle() const { return textFontStyle_; }
    void SetTextFontStyle(TFontStyles Value) { SetAndChange(textFontStyle_, Value); }
    TTextBkg TextBkStyle() const { return textBkStyle_; }
    void SetTextBkStyle(TTextBkg Value) { SetAndChange(textBkStyle_, Value); }
    TColor TextBkColor() const { return textBkColor_; }
    void SetTextBkColor(TColor Value) { SetAndChange(textBkColor_, Value); }
    TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TAlignment Value) { SetAndChange(textAlignment_, Value); }
    bool Isometric() const { return isometric_; }
    void SetIsometric(bool Value);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool Value) { autoRedraw_ = Value; }
    TMouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(TMouseActMode Value) { mouseAction_ = Value; }
    bool MouseCursorFixed() const { return mouseCursorFixed_; }
    void SetMouseCursorFixed(bool Value) { mouseCursorFixed_ = Value; }

    TCrossHair* CrossHair(Integer Index) const { return crossHairs_[std::clamp(Index, 1, 4) - 1].get(); }
    void SetCrossHair(Integer Index, TCrossHair* Value) { CrossHair(Index)->Assign(Value); }
    TTextLabel* TextLabel(Integer Index) const { return labels_[std::clamp(Index, 1, 30) - 1].get(); }
    TBakGndImg* BackGroundImg() const { return background_.get(); }
    void SetBackGroundImg(TBakGndImg* Value) { background_->Assign(Value); }

    // ---- Sharing data
    TCustomPlotChart* UseDataOf() const { return useDataOf_; }
    void SetUseDataOf(TCustomPlotChart* Other);
    Integer NumSharers() const { return static_cast<Integer>(sharers_.size()); }
    TCustomPlotChart* Sharers(Integer Index) const { return sharers_[Index]; }

    // ---- Painting
    bool PaintSuppressed() const { return paintSuppressed_; }
    virtual void SetPaintSuppressed(bool Value);
    // Repaints when AutoRedraw is on (or while designing).
    void ChartChanged();
    // The composed picture with the crosshairs in it, and the rendered data area.
    const TBitmap* ChartBitmap() const { return &chartBitmap_; }
    const TBitmap* DataBitmap() const { return &dataBitmap_; }
    // Draws the crosshairs into Bitmap, whose top-left corner is the control pixel (OffsetX, OffsetY) and
    // where they stay, then the bitmap onto Canvas at that point.
    void CopyWithCrossHairs(Integer OffsetX, Integer OffsetY, TCanvas* Canvas, TBitmap* Bitmap);

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    TMouseMoveInChartEvent OnMouseMoveInChart;
    TZoomPanEvent OnZoomPan;
    TRubberBandEvent OnRubberBand;
    TScaleTickDrawnEvent OnScaleTickDrawn;
    TBeforeTickLabelEvent OnBeforeTickLabel;
    TRenderEvent OnDataRendered;
    TRenderEvent OnBeforeRenderData;
    TRenderEvent OnScalesRendered;
    TCrossHairMoveEvent OnCrossHairMove;
    TTextLabelMoveEvent OnTextLabelMove;

protected:
    void Paint() override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TLayer {
        std::unique_ptr<TScalePropsHoriz> PropsX;
        std::unique_ptr<TScalePropsVert> PropsY;
        TScale* AxisX = nullptr;
        TScale* AxisY = nullptr;
        TAxisMap MapX;
        TAxisMap MapY;
        bool Visible = true;
        bool MouseEnabled = false;
    };
    // What the renderer keeps between passes over the list.
    struct TRenderState {
        Integer Next = 0;        // the first item not rendered yet
        Integer Generation = 0;  // of the list when it was rendered
        long double LastX = 0, LastY = 0;  // the last point in data-picture pixels, unrounded
        bool PathOpen = true;              // false after a non-finite point: the next one starts afresh
        TPoint PenPos;
        TColor PenColor = 0, BrushColor = 0, FontColor = 0;
        TPenStyle PenStyle = psSolid;
        Integer PenWidth = 1;
        std::vector<TPoint> Buffer;
        size_t Drawn = 0;  // buffered points already on the picture
        TRect Dirty;  // data-picture pixels touched by this pass
        bool Labelled = false;  // the text labels are in the data picture
    };
    struct TMouseState {
        TPoint Last;
        double WorldX = 0, WorldY = 0;
        bool Dragging = false;
        std::array<TPoint, 16> DragStart{};
        std::array<std::array<double, 4>, 16> StartRanges{};
        bool BoxActive = false;
        TPoint BoxStart, BoxEnd;
        Integer CrossHair = 1;
        Integer Label = 1;
        bool DoubleClicked = false;
    };

    static Integer ClampLayer(Integer Layer) { return Layer < 1 || Layer > 16 ? 1 : Layer; }
    template <class T>
    void SetAndChange(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] {
            InvalidatePicture();
            ChartChanged();
        });
    }
    void SetMargin(Integer& Field, Integer Value);
    void CreateLayers();
    Integer AreaWidth() const { return Width() - margins_.Left - margins_.Right - shadowWidth_; }
    Integer AreaHeight() const { return Height() - margins_.Top - margins_.Bottom - shadowWidth_; }
    TRect DataArea() const;
    bool InDataArea(TPoint P) const;
    // Layer mapping; Strict raises for a logarithmic axis that cannot map, else that layer keeps its map.
    void UpdateLayoutOf(bool Strict);
    long double PixelX(const TLayer& Layer, double X) const;
    long double PixelY(const TLayer& Layer, double Y) const;

    // Scale settings
    void ScalePropsChanged(TObject* Sender);
    void ApplyScaleProps(TScale* Axis, TScaleProps* Props);
    void ApplyAllScaleProps();
    void ApplyLayerRange(Integer Layer, double XLow, double YLow, double XHigh, double YHigh);
    void LayerJoined(Integer Layer, bool X);
    void IsometricRanges();
    void PlaceAxes();

    // Sharing
    void PropagateSharedData();
    void LeaveOwner();
    void TakeOwnCopy();

    // Picture layers (ChartRender.cpp)
    void InvalidatePicture();
    bool FreshEveryTime() const;
    void DrawFrameAndScales(TCanvas* Canvas);
    void DrawCaption(TCanvas* Canvas);
    void DrawShadow(TCanvas* Canvas);
    void DrawBackground(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    void DrawBackgroundPicture(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    void DrawArea(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    void DrawGrid(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    // Renders the items from State.Next on, keeping the state for the next pass.
    void RenderItems(TCanvas* Canvas, Integer OffsetX, Integer OffsetY, bool Monochrome, TRenderState& State);
    struct TItemPen {
        TColor Color;
        TPenStyle Style;
        TColor Fill;  // the brush
    };
    void RenderItem(TCanvas* Canvas, const TDisplayItem& Item, Integer OffsetX, Integer OffsetY, bool Monochrome,
                    TRenderState& State);
    void RenderLineTo(TCanvas* Canvas, TRenderState& State, long double X, long double Y, TPoint Shift,
                      const TItemPen& Pen);
    void RenderShape(TCanvas* Canvas, TRenderState& State, const TDisplayItem& Item, long double X, long double Y,
                     TPoint Shift, const TItemPen& Pen);
    void DrawItemText(TCanvas* Canvas, TRenderState& State, const TDisplayItem& Item, TPoint P, TColor Color);
    // Sets the item's pen and brush when they differ from the cached ones (or Always).
    void UseItemPen(TCanvas* Canvas, TRenderState& State, const TItemPen& Pen, bool Always);
    void DrawBar(TCanvas* Canvas, const TDisplayItem& Item, const TRect& R, TColor Fill, TRenderState& State);
    void DrawBar3D(TCanvas* Canvas, const TDisplayItem& Item, TPoint A, TPoint B, TColor PenColor,
                   TRenderState& State);
    // Draws the buffered points not drawn yet; Keep leaves them buffered for the next pass.
    void FlushPolyline(TCanvas* Canvas, TRenderState& State, bool Keep);
    void DrawTextLabels(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    void DrawTextLabel(TCanvas* Canvas, TTextLabel* Label, Integer OffsetX, Integer OffsetY);
    void DrawOutline(TCanvas* Canvas, Integer OffsetX, Integer OffsetY);
    // Brings the cached pictures up to date; returns the rectangles of the chart picture that changed.
    std::vector<TRect> UpdatePicture();
    void ComposeRect(const TRect& Rect);
    void RestoreRect(const TRect& Rect);
    // Draws the crosshairs that meet the rectangle into the chart picture, clipped to it.
    void DrawCrossHairsIn(const TRect& Rect);
    // Copies the rectangle of the chart picture to the screen, with the rubber band.
    void ShowRect(const TRect& Rect);
    void ShowRects(const std::vector<TRect>& Rects);
    void DrawCrossHairs(TCanvas* Canvas, Integer OffsetX, Integer OffsetY, const TRect& Clip);
    // Where a crosshair stands: its pixel and the strips its horizontal and vertical lines cover (empty
    // where a line is not drawn).
    struct TCrossHairPlace {
        TPoint Pixel;
        std::array<TRect, 2> Strips;
    };
    TCrossHairPlace CrossHairPlace(Integer Index) const;
    void NoteCrossHairs();
    std::vector<TRect> MoveCrossHairs();
    void CrossHairChanged(TObject* Sender);
    void DrawRubberBand(TCanvas* Canvas);
    void ShowRubberBand(const TPoint& Corner);

    // Mouse (ChartMouse.cpp)
    void StartDrag(TPoint P);
    void Pan(TPoint P);
    void ZoomDrag(TPoint P);
    void FinishBox(TMouseButton Button);
    void SelectCrossHair(TPoint P);
    void DragCrossHair(TPoint P);
    void SelectLabel(TPoint P);
    void DragLabel(TPoint P);
    TPoint LabelAnchor(TTextLabel* Label) const;
    void UpdateCursor(TPoint P);
    void WndProcMouseMove(TMessage& Message);

    std::shared_ptr<TDisplayList> list_;
    Integer firstUnshown_ = 0;
    TColor dataColor_ = 0;
    TColor fillColor_ = 12632256;
    TPenStyle penStyle_ = psSolid;
    Byte lineWidth_ = 1;
    Byte classDefault_ = 0;
    Integer activeLayer_ = 1;
    std::array<bool, 256> classVisible_;
    std::array<TLayer, 16> layers_;
    std::unique_ptr<TJointLayers> joints_;
    TrcLayout layout_ = rcl_X1Bottom_Y1Left;
    TRect margins_{50, 16, 10, 32};
    Integer shadowWidth_ = 0;
    TShadowStyle shadowStyle_ = ssFlying;
    TColor shadowColor_ = clGrayText;
    TColor shadowBakColor_ = clBtnFace;
    TColor chartFrameColor_ = 0;
    TColor chartColor_ = 16777215;
    TColor windColor_ = clBtnFace;
    GridStyleType gridStyle_ = gsNone;
    TColor gridColor_ = 0;
    double gridDx_ = 0;
    double gridDy_ = 0;
    AnsiString caption_;
    Integer captionPosX_ = 0;
    Integer captionPosY_ = -15;
    TAlignment captionAlignment_ = taRightJustify;
    TCaptionAnchorHoriz captionAnchorHoriz_ = cahChartRight;
    TCaptionAnchorVert captionAnchorVert_ = cavChartTop;
    TFontStyles textFontStyle_;
    TTextBkg textBkStyle_ = tbClear;
    TColor textBkColor_ = 16777215;
    TAlignment textAlignment_ = taCenter;
    bool isometric_ = false;
    bool autoRedraw_ = false;
    TMouseActMode mouseAction_ = maNone;
    bool mouseCursorFixed_ = true;
    std::array<std::unique_ptr<TCrossHair>, PlotCrossHairCount> crossHairs_;
    std::array<std::unique_ptr<TTextLabel>, PlotTextLabelCount> labels_;
    std::unique_ptr<TBakGndImg> background_;
    TCustomPlotChart* useDataOf_ = nullptr;
    std::vector<TCustomPlotChart*> sharers_;
    bool paintSuppressed_ = true;
    bool loading_ = true;

    TBitmap frameBitmap_;    // frame and scales
    TBitmap dataBitmap_;     // background, grid and items
    TBitmap plainBitmap_;    // both, with labels and outline
    TBitmap chartBitmap_;    // that with the crosshairs: what the screen shows
    TBitmap imageBitmap_;    // the background picture
    bool frameValid_ = false;
    bool dataValid_ = false;
    TRenderState render_;
    // How each crosshair was drawn last: where its lines lie, and how they look.
    struct TCrossHairLook {
        TColor Color = 0;
        Integer Width = 1;
        TPenStyle Style = psSolid;
        TCrossHMode Mode = chOff;
        bool operator==(const TCrossHairLook&) const = default;
    };
    static TCrossHairLook Look(const TCrossHair& CrossHair);
    std::array<std::array<TRect, 2>, PlotCrossHairCount> drawnStrips_{};
    std::array<TCrossHairLook, PlotCrossHairCount> drawnLooks_{};
    TMouseState mouse_;
};

class TPlotChart : public TCustomPlotChart {
public:
    explicit TPlotChart(TComponent* AOwner) : TCustomPlotChart(AOwner) {}

    void AddMoveItem(double X, double Y) { AddItem(dkMoveTo, X, Y); }
    void AddLineItem(double X, double Y) { AddItem(dkLineTo, X, Y); }

protected:
    void CreateWnd() override;
};
