#include "chart/PlotChart.h"

#include "chart/ChartCursors.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace {

constexpr TColor LayerColors[16] = {clBlack, clMaroon, clGreen, clOlive, clNavy,  clPurple,  clTeal, clGray,
                                    clSilver, clRed,   clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

void ShareMessage(const AnsiString& Text) { MessageDlg(Text, mtInformation, TMsgDlgButtons{mbOK}, 0); }

}  // namespace

TCustomPlotChart::TCustomPlotChart(TComponent* AOwner)
    : TCustomControl(AOwner), list_(std::make_shared<TDisplayList>()), joints_(std::make_unique<TJointLayers>()),
      background_(std::make_unique<TBakGndImg>())
{
    classVisible_.fill(true);
    for (Integer n = 0; n < PlotCrossHairCount; ++n) {
        crossHairs_[n] = std::make_unique<TCrossHair>();
        crossHairs_[n]->SetLayer(n + 1);
        crossHairs_[n]->OnChange = TNotifyEvent(this, &TCustomPlotChart::CrossHairChanged);
    }
    for (auto& label : labels_) {
        label = std::make_unique<TTextLabel>();
        label->SetPosX(0);
        label->SetPosY(0);
        label->SetAttachToData(tlamBoth);
        label->SetColorBkg(16777215);
        label->SetShadowDx(3);
        label->SetShadowDy(3);
        label->SetFont(Font());
        label->SetVisible(false);
        label->SetMode(tlOff);
        label->OnChange = TNotifyEvent::Bind([this](TObject*) { InvalidatePicture(), ChartChanged(); });
    }
    background_->OnChange = TNotifyEvent::Bind([this](TObject*) { InvalidatePicture(), ChartChanged(); });
    joints_->OnJoined = [this](Integer layer, bool x) { LayerJoined(layer, x); };
    RegisterChartCursors();
    imageBitmap_.SetSize(10, 10);
    CreateLayers();
    layers_[0].MouseEnabled = true;
    SetBounds(Left(), Top(), 280, 200);
    SetStandardLayout(rcl_X1Bottom_Y1Left);
    autoRedraw_ = true;
}

TCustomPlotChart::~TCustomPlotChart()
{
    if (useDataOf_) LeaveOwner();
    for (TCustomPlotChart* sharer : std::vector<TCustomPlotChart*>(sharers_)) sharer->TakeOwnCopy();
}

void TCustomPlotChart::CreateLayers()
{
    for (Integer n = 1; n <= PlotLayerCount; ++n) {
        TLayer& layer = layers_[n - 1];
        layer.PropsX = std::make_unique<TScalePropsHoriz>();
        layer.PropsY = std::make_unique<TScalePropsVert>();
        for (TScaleProps* props : {static_cast<TScaleProps*>(layer.PropsX.get()), static_cast<TScaleProps*>(layer.PropsY.get())}) {
            props->SetColorScale(LayerColors[n - 1]);
            props->OnChange = TNotifyEvent(this, &TCustomPlotChart::ScalePropsChanged);
        }
        layer.PropsX->SetScaleType(n % 2 ? sctXT : sctXB);
        layer.PropsX->SetScalePos((n - 1) / 2 * 30);
        layer.PropsY->SetScaleType(n % 2 ? sctYR : sctYL);
        layer.PropsY->SetScalePos((n - 1) / 2 * 50);
        for (bool x : {true, false}) {
            auto* axis = new TScale(this);
            axis->SetName((x ? "RC_FScale_X_" : "RC_FScale_Y_") + IntToStr(n));
            axis->SetTransparent(true);
            axis->SetColorBackGnd(windColor_);
            axis->SetFrameStyle(fsNone);
            axis->SetEmbedded(true);
            axis->SetTargetCanvas(frameBitmap_.Canvas(), 0, 0);
            axis->OnScaleTickDrawn = TScaleTickDrawnEvent::Bind([this](TObject*, TCanvas* c, TScaleType t, double v, Integer x, Integer y) {
                    if (OnScaleTickDrawn) OnScaleTickDrawn(this, c, t, v, x, y);
                });
            axis->OnBeforeTickLabel =
                TBeforeTickLabelEvent::Bind([this](TObject*, TScaleType t, double v, AnsiString& text) {
                    if (OnBeforeTickLabel) OnBeforeTickLabel(this, t, v, text);
                });
            (x ? layer.AxisX : layer.AxisY) = axis;
        }
    }
}

// ---- Display list -------------------------------------------------------------------------------------

const TDisplayItem TCustomPlotChart::NoExtra;

void TCustomPlotChart::AddItem(Byte Kind, double X, double Y, const TDisplayItem& Extra)
{
    TDisplayItem item = Extra;
    item.Kind = Kind;
    item.X = X;
    item.Y = Y;
    item.Layer = activeLayer_;
    item.ItemClass = classDefault_;
    item.Color = dataColor_;
    item.PenStyle = penStyle_;
    item.LineWidth = lineWidth_;
    if (Kind != dkMoveTo) item.FillColor = fillColor_;
    list_->Add(item);
    PropagateSharedData();
}

void TCustomPlotChart::ClearDisplayList()
{
    list_->Clear();
    firstUnshown_ = 0;
    dataValid_ = false;
    PropagateSharedData();
}

void TCustomPlotChart::ShowNewItems()
{
    if (!Visible()) return;
    if (FreshEveryTime() || !frameValid_) {
        InvalidatePicture();
        Paint();
    } else {
        ShowRects(UpdatePicture());
    }
    firstUnshown_ = std::max(Count() - 1, 0);
    PropagateSharedData();
}

void TCustomPlotChart::SetClassDefault(Byte Value)
{
    if (Value != 255) classDefault_ = Value;
}

void TCustomPlotChart::SetActiveLayer(Integer Value)
{
    if (Value >= 1 && Value <= 16) activeLayer_ = Value;
}

void TCustomPlotChart::SetClassVisible(Integer Class, bool Value)
{
    if (Class < 0 || Class > 255) return;
    classVisible_[Class] = Value;
    dataValid_ = false;
    ChartChanged();
}

void TCustomPlotChart::SetLayerVisible(Integer Layer, bool Value)
{
    if (Layer < 1 || Layer > 16) return;
    layers_[Layer - 1].Visible = Value;
    dataValid_ = false;
    ChartChanged();
}

bool TCustomPlotChart::LayerMouseEnabled(Integer Layer) const
{
    return Layer >= 1 && Layer <= 16 && layers_[Layer - 1].MouseEnabled;
}

void TCustomPlotChart::SetLayerMouseEnabled(Integer Layer, bool Value)
{
    if (Layer >= 1 && Layer <= 16) layers_[Layer - 1].MouseEnabled = Value;
}

// ---- Sharing ------------------------------------------------------------------------------------------

void TCustomPlotChart::SetUseDataOf(TCustomPlotChart* Other)
{
    if (Other == this) return ShareMessage("PlotChart: Cannot share data with myself");
    if (!sharers_.empty())
        return ShareMessage("PlotChart: Cannot use foreign data. Other PlotCharts are using my own data.");
    if (Other == useDataOf_) return;
    if (!Other) {
        LeaveOwner();
        TakeOwnCopy();
        return ChartChanged();
    }
    if (Other->useDataOf_) Other = Other->useDataOf_;
    if (Other == this || Other == useDataOf_) return;
    if (Other->NumSharers() >= PlotMaxSharers) return ShareMessage("PlotChart: Max. number of data shares exceeded");
    if (useDataOf_) LeaveOwner();
    useDataOf_ = Other;
    list_ = Other->list_;
    firstUnshown_ = Other->firstUnshown_;
    Other->sharers_.push_back(this);
    Other->FreeNotification(this);
    FreeNotification(Other);
    dataValid_ = false;
    ChartChanged();
}

void TCustomPlotChart::LeaveOwner()
{
    if (!useDataOf_) return;
    auto& list = useDataOf_->sharers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    useDataOf_ = nullptr;
}

// A chart that stops sharing keeps the items it showed, in storage of its own.
void TCustomPlotChart::TakeOwnCopy()
{
    LeaveOwner();
    list_ = std::make_shared<TDisplayList>(*list_);
    dataValid_ = false;
}

void TCustomPlotChart::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == useDataOf_) TakeOwnCopy();
    sharers_.erase(std::remove(sharers_.begin(), sharers_.end(), AComponent), sharers_.end());
}

void TCustomPlotChart::PropagateSharedData()
{
    TCustomPlotChart* owner = useDataOf_ ? useDataOf_ : this;
    owner->firstUnshown_ = firstUnshown_;
    for (TCustomPlotChart* chart : owner->sharers_) chart->firstUnshown_ = firstUnshown_;
}

// ---- Painting switches ------------------------------------------------------------------------------

void TCustomPlotChart::SetPaintSuppressed(bool Value)
{
    if (Value == paintSuppressed_) return;
    paintSuppressed_ = Value;
    if (!Value) Paint();
}

void TCustomPlotChart::ChartChanged()
{
    if (autoRedraw_ || ComponentState().Contains(csDesigning)) Paint();
}

void TPlotChart::CreateWnd()
{
    TCustomPlotChart::CreateWnd();
    SetPaintSuppressed(false);
}

void TCustomPlotChart::Loaded()
{
    TCustomControl::Loaded();
    loading_ = false;
    for (TLayer& layer : layers_) {
        layer.PropsX->SetLoading(false);
        layer.PropsY->SetLoading(false);
        layer.AxisX->Loaded();
        layer.AxisY->Loaded();
    }
    ApplyAllScaleProps();
    UpdateLayout();
    InvalidatePicture();
    Paint();
}

void TCustomPlotChart::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = 3;
        return;
    }
    TCustomControl::WndProc(Message);
    if (Message.Msg == WM_MOUSEMOVE) WndProcMouseMove(Message);
}

// ---- Geometry ---------------------------------------------------------------------------------------

void TCustomPlotChart::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    AHeight = std::max(AHeight, margins_.Top + margins_.Bottom + 20 + shadowWidth_);
    AWidth = std::max(AWidth, margins_.Left + margins_.Right + 80 + shadowWidth_);
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (isometric_) IsometricRanges();
    PlaceAxes();
    InvalidatePicture();
    UpdateLayoutOf(false);
    paintSuppressed_ = suppressed;
}

void TCustomPlotChart::PlaceAxes()
{
    for (TLayer& layer : layers_) {
        if (!layer.AxisX) continue;
        for (TScale* axis : {layer.AxisX, layer.AxisY}) axis->SetBounds(0, 0, Width(), Height());
        layer.AxisX->SetMarginLeft(margins_.Left);
        layer.AxisX->SetMarginRight(margins_.Right + shadowWidth_ - 1);
        layer.AxisY->SetMarginTop(margins_.Top);
        layer.AxisY->SetMarginBottom(margins_.Bottom + shadowWidth_ - 1);
    }
    ApplyAllScaleProps();
}

void TCustomPlotChart::SetMargin(Integer& Field, Integer Value)
{
    Field = Value;
    if (isometric_) IsometricRanges();
    PlaceAxes();
    UpdateLayoutOf(false);
    InvalidatePicture();
    ChartChanged();
}

void TCustomPlotChart::SetShadowWidth(Integer Value) { SetMargin(shadowWidth_, std::clamp(Value, 0, 32)); }

void TCustomPlotChart::SetGridDx(double Value)
{
    if (Value >= -3) SetAndChange(gridDx_, Value);
}

void TCustomPlotChart::SetGridDy(double Value)
{
    if (Value >= -3) SetAndChange(gridDy_, Value);
}

TRect TCustomPlotChart::DataArea() const
{
    return Rect(margins_.Left, margins_.Top, Width() - margins_.Right - shadowWidth_,
                Height() - margins_.Bottom - shadowWidth_);
}

bool TCustomPlotChart::InDataArea(TPoint P) const
{
    const TRect a = DataArea();
    return P.X >= a.Left && P.X <= a.Right && P.Y >= a.Top && P.Y <= a.Bottom;
}

// ---- Mapping ----------------------------------------------------------------------------------------

void TCustomPlotChart::UpdateLayout() { UpdateLayoutOf(true); }

void TCustomPlotChart::UpdateLayoutOf(bool Strict)
{
    if (loading_) return;
    const TRect a = DataArea();
    for (TLayer& layer : layers_) {
        const TScaleProps& x = *layer.PropsX;
        const TScaleProps& y = *layer.PropsY;
        const bool okX = layer.MapX.Fit(x.RangeLow(), x.RangeHigh(), a.Left, a.Right, AreaWidth(), x.Logarithmic(),
                                         Width() / 2.0L);
        const bool okY = layer.MapY.Fit(y.RangeLow(), y.RangeHigh(), a.Bottom, a.Top, AreaHeight(), y.Logarithmic(),
                                         Height() / 2.0L);
        if (Strict && !(okX && okY)) throw EPlotChartError("Logarithmic axis must not be negative.");
    }
}

long double TCustomPlotChart::PixelX(const TLayer& Layer, double X) const { return Layer.MapX.ToPixel(X, 0, Width()); }

long double TCustomPlotChart::PixelY(const TLayer& Layer, double Y) const { return Layer.MapY.ToPixel(Y, Height(), 0); }

void TCustomPlotChart::WorldToPixel(Integer Layer, double X, double Y, Integer& PixX, Integer& PixY) const
{
    const TLayer& layer = layers_[ClampLayer(Layer) - 1];
    PixX = RoundClamped(PixelX(layer, X));
    PixY = RoundClamped(PixelY(layer, Y));
}

void TCustomPlotChart::PixelToWorld(Integer Layer, Integer PixX, Integer PixY, double& X, double& Y) const
{
    const TLayer& layer = layers_[ClampLayer(Layer) - 1];
    auto mid = [](const TScaleProps& p) {
        const double m = p.RangeLow() / 2 + p.RangeHigh() / 2;
        return std::isfinite(m) ? m : 0.0;
    };
    X = layer.MapX.ToWorld(PixX, mid(*layer.PropsX));
    Y = layer.MapY.ToWorld(PixY, mid(*layer.PropsY));
}

// ---- Scale settings and layer ranges ---------------------------------------------------------------

TScalePropsHoriz* TCustomPlotChart::ScaleX(Integer Layer) const { return layers_[ClampLayer(Layer) - 1].PropsX.get(); }

TScalePropsVert* TCustomPlotChart::ScaleY(Integer Layer) const { return layers_[ClampLayer(Layer) - 1].PropsY.get(); }

void TCustomPlotChart::ApplyScaleProps(TScale* Axis, TScaleProps* Props)
{
    const Integer pos = Props->ScalePos();
    switch (Props->ScaleType()) {
        case sctXB: Axis->SetMarginBottom(pos + Height() - margins_.Top - 1); break;
        case sctXT: Axis->SetMarginTop(pos + Height() - margins_.Bottom - shadowWidth_); break;
        case sctYL: Axis->SetMarginLeft(pos + Width() - margins_.Right - shadowWidth_); break;
        case sctYR: Axis->SetMarginRight(pos + Width() - margins_.Left - 1); break;
    }
    Props->ApplyTo(Axis);
}

void TCustomPlotChart::ApplyAllScaleProps()
{
    for (TLayer& layer : layers_) {
        if (!layer.AxisX) continue;
        ApplyScaleProps(layer.AxisX, layer.PropsX.get());
        ApplyScaleProps(layer.AxisY, layer.PropsY.get());
    }
}

void TCustomPlotChart::ScalePropsChanged(TObject* Sender)
{
    if (!layers_[PlotLayerCount - 1].AxisY) return;  // still building
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    ApplyAllScaleProps();
    for (Integer n = 1; n <= PlotLayerCount; ++n) {
        const TLayer& layer = layers_[n - 1];
        SetLayerRanges(n, layer.PropsX->RangeLow(), layer.PropsY->RangeLow(), layer.PropsX->RangeHigh(),
                       layer.PropsY->RangeHigh());
    }
    paintSuppressed_ = suppressed;
    InvalidatePicture();
    UpdateLayoutOf(!loading_ && Sender != nullptr);
    Paint();
}

void TCustomPlotChart::SetLayerRanges(Integer Layer, double XLow, double YLow, double XHigh, double YHigh)
{
    Layer = ClampLayer(Layer);
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    const TLayer& own = layers_[Layer - 1];
    if (joints_->XControlledBy(Layer) != Layer) XLow = own.PropsX->RangeLow(), XHigh = own.PropsX->RangeHigh();
    if (joints_->YControlledBy(Layer) != Layer) YLow = own.PropsY->RangeLow(), YHigh = own.PropsY->RangeHigh();
    ApplyLayerRange(Layer, XLow, YLow, XHigh, YHigh);
    for (Integer m = 1; m <= PlotLayerCount; ++m) {
        if (m == Layer || (joints_->XControlledBy(m) != Layer && joints_->YControlledBy(m) != Layer)) continue;
        const TScaleProps& x = *layers_[joints_->XControlledBy(m) - 1].PropsX;
        const TScaleProps& y = *layers_[joints_->YControlledBy(m) - 1].PropsY;
        ApplyLayerRange(m, x.RangeLow(), y.RangeLow(), x.RangeHigh(), y.RangeHigh());
    }
    InvalidatePicture();
    SetPaintSuppressed(suppressed);
}

void TCustomPlotChart::ApplyLayerRange(Integer Layer, double XLow, double YLow, double XHigh, double YHigh)
{
    TLayer& layer = layers_[Layer - 1];
    auto store = [](TScaleProps& p, double lo, double hi) {
        if (!(std::fabs(hi - lo) >= p.MinRange())) return;
        if (!p.Logarithmic()) return p.StoreRange(lo, hi);
        p.StoreRange(lo >= 1e-100 ? lo : p.RangeLow(), hi >= 1e-100 ? hi : p.RangeHigh());
    };
    store(*layer.PropsX, XLow, XHigh);
    store(*layer.PropsY, YLow, YHigh);
    ApplyScaleProps(layer.AxisX, layer.PropsX.get());
    ApplyScaleProps(layer.AxisY, layer.PropsY.get());
    UpdateLayoutOf(false);
}

void TCustomPlotChart::LayerJoined(Integer Layer, bool X)
{
    TLayer& layer = layers_[Layer - 1];
    if (X) {
        const TScaleProps& d = *layers_[joints_->XControlledBy(Layer) - 1].PropsX;
        layer.PropsX->StoreRange(d.RangeLow(), d.RangeHigh());
    } else {
        const TScaleProps& d = *layers_[joints_->YControlledBy(Layer) - 1].PropsY;
        layer.PropsY->StoreRange(d.RangeLow(), d.RangeHigh());
    }
    ApplyScaleProps(layer.AxisX, layer.PropsX.get());
    ApplyScaleProps(layer.AxisY, layer.PropsY.get());
    UpdateLayoutOf(false);
    InvalidatePicture();
    ChartChanged();
}

void TCustomPlotChart::SetIsometric(bool Value)
{
    isometric_ = Value;
    if (!Value) return;
    IsometricRanges();
    InvalidatePicture();
    ChartChanged();
}

// Pixels are square, so the Y span follows the X span by the data area's proportions alone.
void TCustomPlotChart::IsometricRanges()
{
    const double ratio = static_cast<double>(AreaHeight() + 1) / (AreaWidth() + 1);
    for (TLayer& layer : layers_) {
        const double mid = (layer.PropsY->RangeHigh() + layer.PropsY->RangeLow()) / 2;
        const double half = (layer.PropsX->RangeHigh() - layer.PropsX->RangeLow()) * ratio / 2;
        layer.PropsY->SetRangeHigh(mid + half);
        layer.PropsY->SetRangeLow(mid - half);
    }
}
