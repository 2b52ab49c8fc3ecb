// The chart's mouse actions: panning, zooming by box or drag, the rubber band, dragging crosshairs and
// labels, and the cursor.

#include "chart/ChartCursors.h"
#include "chart/PlotChart.h"

#include <cmath>

// Turns mouse input into changes of layer ranges, crosshairs and labels, according to
// mouseAction_. The handlers share mouse_: a box starts in MouseDown, follows in MouseMove and is
// evaluated by FinishBox on release, while a drag starts and ends within MouseMove, where
// StartDrag must first record the start point and ranges that Pan and ZoomDrag work from. A double
// click leaves a flag that makes the next press or release end early. Range changes cover the
// layers with MouseEnabled and run under suppressed painting, so the chart redraws once for all of
// them.
void TCustomPlotChart::DblClick()
{
    TCustomControl::DblClick();
    mouse_.DoubleClicked = true;
}

void TCustomPlotChart::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (mouse_.DoubleClicked) {
        mouse_.DoubleClicked = false;
        return;
    }
    const bool boxAction = mouseAction_ == maRubberBand || mouseAction_ == maZoomWind || mouseAction_ == maZoomWindPos;
    if (boxAction && Button == mbLeft && InDataArea({X, Y})) {
        mouse_.BoxActive = true;
        // Both corners are set before the call because ShowRubberBand takes the old outline from
        // them; corners left from an earlier box would widen the area it redraws.
        mouse_.BoxStart = mouse_.BoxEnd = {X, Y};
        ShowRubberBand({X, Y});
    }
}

void TCustomPlotChart::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const TPoint p{X, Y};
    const bool left = Shift.Contains(ssLeft);
    const bool dragAction = mouseAction_ == maPan || mouseAction_ == maPanHoriz || mouseAction_ == maPanVert ||
                            mouseAction_ == maZoomDrag || mouseAction_ == maDragCrossH || mouseAction_ == maDragLabel;
    if (dragAction && !left) mouse_.Dragging = false;
    if (dragAction && left) {
        // The first move with the button held only records the start; changes begin with the
        // second. A move without the button ends the drag.
        if (!mouse_.Dragging) {
            StartDrag(p);
        } else if (mouseAction_ == maDragCrossH) {
            DragCrossHair(p);
        } else if (mouseAction_ == maDragLabel) {
            DragLabel(p);
        } else if (InDataArea(p)) {
            // Panning and zooming pause outside the data area, whereas crosshairs and labels
            // follow the mouse beyond it.
            mouseAction_ == maZoomDrag ? ZoomDrag(p) : Pan(p);
        }
    }
    if (mouse_.BoxActive) {
        const TRect a = DataArea();
        TPoint c{std::clamp(X, a.Left, a.Right), std::clamp(Y, a.Top, a.Bottom)};
        if (isometric_) {
            const Integer d = c.X - mouse_.BoxStart.X;
            // Makes the box square: the height takes the width's size but keeps its own direction.
            // From (100, 100) to (70, 120), d is -30 and the corner lies below, so Y becomes 130.
            c.Y = mouse_.BoxStart.Y + ((c.Y >= mouse_.BoxStart.Y) == (d >= 0) ? d : -d);
        }
        ShowRubberBand(c);
    }
    mouse_.Last = p;
    // Outside the data area the last world position inside it is kept.
    if (InDataArea(p)) PixelToWorld(activeLayer_, X, Y, mouse_.WorldX, mouse_.WorldY);
    UpdateCursor(p);
}

void TCustomPlotChart::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (mouse_.DoubleClicked) {
        mouse_.DoubleClicked = false;
        return;
    }
    if (mouse_.BoxActive) FinishBox(Button);
}

// Reports moves outside the data area too; the handler tells them apart by the InDataArea
// argument. World coordinates are those of the active layer.
void TCustomPlotChart::WndProcMouseMove(TMessage& Message)
{
    const TPoint p{LParamX(Message.LParam), LParamY(Message.LParam)};
    double wx = 0, wy = 0;
    PixelToWorld(activeLayer_, p.X, p.Y, wx, wy);
    if (OnMouseMoveInChart) OnMouseMoveInChart(this, InDataArea(p), KeysToShiftState(Message.WParam), wx, wy);
}

void TCustomPlotChart::StartDrag(TPoint P)
{
    mouse_.Dragging = true;
    for (Integer n = 0; n < PlotLayerCount; ++n) {
        mouse_.DragStart[n] = P;
        const TLayer& layer = layers_[n];
        // The order is X low, X high, Y low, Y high, while SetLayerRanges takes both lows before
        // both highs; hence the indices 0, 2, 1, 3 in Pan.
        mouse_.StartRanges[n] = {layer.PropsX->RangeLow(), layer.PropsX->RangeHigh(), layer.PropsY->RangeLow(),
                                 layer.PropsY->RangeHigh()};
    }
    if (mouseAction_ == maDragCrossH) SelectCrossHair(P);
    if (mouseAction_ == maDragLabel) SelectLabel(P);
}

// Each move shifts a copy of the ranges saved at the start, not the current ones, so rounding
// doesn't add up and returning to the start point restores the view.
void TCustomPlotChart::Pan(TPoint P)
{
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    const double w = AreaWidth(), h = AreaHeight();
    for (Integer n = 1; n <= PlotLayerCount; ++n) {
        if (!layers_[n - 1].MouseEnabled) continue;
        const TLayer& layer = layers_[n - 1];
        auto r = mouse_.StartRanges[n - 1];
        const double mx = P.X - mouse_.DragStart[n - 1].X, my = P.Y - mouse_.DragStart[n - 1].Y;
        if (mouseAction_ != maPanVert && w > 0) {
            if (layer.PropsX->Logarithmic()) {
                // A logarithmic range is shifted by a factor, which keeps the ratio of its ends.
                // With 1 to 100 and a drag right over half the width, f is 0.1 and the range
                // becomes 0.1 to 10.
                const double f = std::exp(std::log(r[1] / r[0]) * -mx / w);
                r[0] *= f, r[1] *= f;
            } else {
                const double s = -(r[1] - r[0]) * mx / w;
                r[0] += s, r[1] += s;
            }
        }
        if (mouseAction_ != maPanHoriz && h > 0) {
            if (layer.PropsY->Logarithmic()) {
                const double f = std::exp(std::log(r[3] / r[2]) * my / h);
                r[2] *= f, r[3] *= f;
            } else {
                // The sign is opposite to X because pixel rows count downwards: 0 to 10 dragged
                // down by a quarter of the height becomes 2.5 to 12.5.
                const double s = (r[3] - r[2]) * my / h;
                r[2] += s, r[3] += s;
            }
        }
        SetLayerRanges(n, r[0], r[2], r[1], r[3]);
    }
    paintSuppressed_ = suppressed;
    InvalidatePicture();
    Paint();
    if (OnZoomPan) OnZoomPan(this);
}

void TCustomPlotChart::ZoomDrag(TPoint P)
{
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    for (Integer n = 1; n <= PlotLayerCount; ++n) {
        if (!layers_[n - 1].MouseEnabled) continue;
        const auto& r = mouse_.StartRanges[n - 1];
        // Dragging right or up narrows the range about its middle, left or down widens it. A
        // quarter of the control's width to the right gives 0.75, so 0 to 10 becomes 1.25 to 8.75.
        const double fx = 1 - double(P.X - mouse_.DragStart[n - 1].X) / Width();
        const double fy = isometric_ ? fx : double(P.Y - mouse_.DragStart[n - 1].Y) / Height() + 1;
        const double cx = (r[0] + r[1]) / 2, cy = (r[2] + r[3]) / 2;
        const double sx = (r[1] - r[0]) * fx / 2, sy = (r[3] - r[2]) * fy / 2;
        SetLayerRanges(n, cx - sx, cy - sy, cx + sx, cy + sy);
    }
    paintSuppressed_ = suppressed;
    InvalidatePicture();
    Paint();
    if (OnZoomPan) OnZoomPan(this);
}

void TCustomPlotChart::FinishBox(TMouseButton Button)
{
    const TRect band = NormalizeRect(Rect(mouse_.BoxStart.X, mouse_.BoxStart.Y, mouse_.BoxEnd.X, mouse_.BoxEnd.Y));
    // Must be cleared before ShowRect, which would otherwise draw the band again over the restored
    // picture.
    mouse_.BoxActive = false;
    ShowRect(Rect(band.Left, band.Top, band.Right + 1, band.Bottom + 1));
    // The right button cancels, and a box without width or height would give an empty range. The
    // return comes after the band has been wiped off the screen.
    if (Button == mbRight || band.Left == band.Right || band.Top == band.Bottom) return;
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    for (Integer n = 1; n <= PlotLayerCount; ++n) {
        if (!layers_[n - 1].MouseEnabled) continue;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Uses the corners as drawn, not the normalised band, so maZoomWind keeps the drawing
        // direction: a box from 8 back to 3 sets a reversed axis. The other actions swap the ends
        // to match the axis's present direction, giving 3 to 8 on a rising one.
        PixelToWorld(n, mouse_.BoxStart.X, mouse_.BoxStart.Y, x1, y1);
        PixelToWorld(n, mouse_.BoxEnd.X, mouse_.BoxEnd.Y, x2, y2);
        if (mouseAction_ != maZoomWind) {
            const TScaleProps& px = *layers_[n - 1].PropsX;
            const TScaleProps& py = *layers_[n - 1].PropsY;
            if ((x1 < x2) != (px.RangeLow() < px.RangeHigh())) std::swap(x1, x2);
            if ((y1 < y2) != (py.RangeLow() < py.RangeHigh())) std::swap(y1, y2);
        }
        if (isometric_) {
            const double ratio = static_cast<double>(AreaHeight() + 1) / (AreaWidth() + 1);
            // Keeps the middle of Y but derives its extent from X, so a unit is equally long on
            // both axes: 10 units of X at ratio 0.5 give 5 units of Y.
            const double mid = (y1 + y2) / 2, half = (x2 - x1) * ratio / 2;
            y1 = mid - half, y2 = mid + half;
        }
        if (mouseAction_ == maRubberBand) {
            if (OnRubberBand) OnRubberBand(this, n, x1, y1, x2, y2);
        } else {
            SetLayerRanges(n, x1, y1, x2, y2);
        }
    }
    // Called while painting is still suppressed, so changes made by the handler go into the
    // repaint that follows a zoom.
    if (OnZoomPan) OnZoomPan(this);
    paintSuppressed_ = suppressed;
    if (mouseAction_ != maRubberBand) {
        InvalidatePicture();
        Paint();
    }
}

void TCustomPlotChart::SelectCrossHair(TPoint P)
{
    mouse_.CrossHair = 1;
    double best = 1.7e308;
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        const TCrossHair& ch = *crossHairs_[i];
        Integer px = 0, py = 0;
        WorldToPixel(ch.Layer(), ch.PosX(), ch.PosY(), px, py);
        const double dx = double(px - P.X) * (px - P.X), dy = double(py - P.Y) * (py - P.Y);
        // Only the distance to a line that the mode has counts; otherwise best stands in, which
        // can't be less than itself. If no crosshair qualifies, number 1 stays selected, and on a
        // tie the lower number wins.
        for (double d : {ch.Mode() == chVert || ch.Mode() == chBoth ? dx : best,
                         ch.Mode() == chHoriz || ch.Mode() == chBoth ? dy : best})
            if (d < best) best = d, mouse_.CrossHair = i + 1;
    }
}

void TCustomPlotChart::DragCrossHair(TPoint P)
{
    TCrossHair* ch = crossHairs_[mouse_.CrossHair - 1].get();
    double x = 0, y = 0;
    // Converts in the crosshair's own layer, which may differ from the active one.
    PixelToWorld(ch->Layer(), P.X, P.Y, x, y);
    ch->SetPosX(x);
    ch->SetPosY(y);
    if (OnCrossHairMove) OnCrossHairMove(this, ch);
}

void TCustomPlotChart::SelectLabel(TPoint P)
{
    mouse_.Label = 1;
    double best = 1.7e308;
    for (Integer n = 1; n <= PlotTextLabelCount; ++n) {
        TTextLabel* label = labels_[n - 1].get();
        if (label->Mode() == tlOff || !label->Visible()) continue;
        const TPoint a = LabelAnchor(label);
        const double d = double(a.X - P.X) * (a.X - P.X) + double(a.Y - P.Y) * (a.Y - P.Y);
        if (d < best) best = d, mouse_.Label = n;
    }
}

void TCustomPlotChart::DragLabel(TPoint P)
{
    TTextLabel* label = labels_[mouse_.Label - 1].get();
    double x = 0, y = 0;
    PixelToWorld(label->Layer(), P.X, P.Y, x, y);
    const TTxtLblAttachMode mode = label->AttachToData();
    // An attached coordinate is stored in world units, a free one in pixels: with tlamXOnly, X
    // follows the data and Y stays at its place in the control.
    label->SetPosX(mode == tlamXOnly || mode == tlamBoth ? x : P.X);
    label->SetPosY(mode == tlamYOnly || mode == tlamBoth ? y : P.Y);
    if (OnTextLabelMove) OnTextLabelMove(this, label);
}

void TCustomPlotChart::UpdateCursor(TPoint P)
{
    if (!InDataArea(P) || mouseCursorFixed_) return SetCursor(crDefault);
    switch (mouseAction_) {
        case maNone: return SetCursor(crCross);
        case maPan:
        case maPanHoriz:
        case maPanVert: return SetCursor(crChartHand);
        case maRubberBand:
        case maDragCrossH:
        case maDragLabel: return SetCursor(crDefault);
        case maZoomWind: return SetCursor(crChartZoomWind);
        case maZoomWindPos: return SetCursor(crChartZoomPos);
        case maZoomDrag: return SetCursor(crChartZoomDrag);
        default: return;
    }
}
