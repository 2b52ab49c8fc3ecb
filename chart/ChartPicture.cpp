// The chart's layered picture: frame and scales, the data picture, their composition with labels,
// outline and crosshairs, and the rubber band over it on the screen.

#include "chart/PlotChart.h"

#include <algorithm>
#include <cmath>

void TCustomPlotChart::InvalidatePicture()
{
    frameValid_ = false;
    dataValid_ = false;
}

bool TCustomPlotChart::FreshEveryTime() const
{
    return OnBeforeRenderData || OnDataRendered || OnScalesRendered || OnScaleTickDrawn || OnBeforeTickLabel;
}

void TCustomPlotChart::Paint()
{
    const bool shown = Visible() || ComponentState().Contains(csDesigning);
    if (!shown || loading_ || paintSuppressed_) return;
    if (FreshEveryTime()) InvalidatePicture();
    UpdatePicture();
    ShowRect(Rect(0, 0, Width(), Height()));
}

std::vector<TRect> TCustomPlotChart::UpdatePicture()
{
    const TRect whole = Rect(0, 0, Width(), Height());
    TRect changed;
    if (!frameValid_) {
        DrawFrameAndScales(frameBitmap_.Canvas());
        frameValid_ = true;
        changed = whole;
    }
    const TPoint origin{margins_.Left, margins_.Top};
    if (render_.Generation != list_->Generation() || render_.Next > Count() || render_.Labelled != bool(OnDataRendered))
        dataValid_ = false;
    if (!dataValid_) {
        DrawBackground(dataBitmap_.Canvas(), 0, 0);
        render_ = TRenderState();
        render_.Generation = list_->Generation();
        RenderItems(dataBitmap_.Canvas(), 0, 0, false, render_);
        dataValid_ = true;
        changed = whole;
    } else if (render_.Next < Count()) {
        render_.Dirty = TRect();
        RenderItems(dataBitmap_.Canvas(), 0, 0, false, render_);
        TRect dirty = render_.Dirty;
        OffsetRect(dirty, origin.X, origin.Y);
        UnionRect(changed, changed, dirty);
    }
    IntersectRect(changed, changed, whole);
    std::vector<TRect> shown;
    if (changed == whole) NoteCrossHairs();  // drawn anew where they are now
    if (!IsRectEmpty(changed)) {
        ComposeRect(changed);
        shown.push_back(changed);
    }
    for (const TRect& r : MoveCrossHairs()) shown.push_back(r);
    return shown;
}

// Composes the rectangle of the chart picture from its layers, with the labels, the outline and the
// crosshairs over them.
void TCustomPlotChart::ComposeRect(const TRect& Rect)
{
    if (IsRectEmpty(Rect)) return;
    if (chartBitmap_.Width() != Width() || chartBitmap_.Height() != Height()) chartBitmap_.SetSize(Width(), Height());
    TCanvas* c = chartBitmap_.Canvas();
    c->CopyRect(Rect, frameBitmap_.Canvas(), Rect);
    const TPoint origin{margins_.Left, margins_.Top};
    TRect data = Bounds(origin.X, origin.Y, dataBitmap_.Width(), dataBitmap_.Height());
    if (IntersectRect(data, data, Rect)) {
        TRect source = data;
        OffsetRect(source, -origin.X, -origin.Y);
        c->CopyRect(data, dataBitmap_.Canvas(), source);
        const int saved = c->SaveDC();
        c->IntersectClipRect(data.Left, data.Top, data.Right, data.Bottom);
        if (!render_.Labelled) DrawTextLabels(c, origin.X, origin.Y);
        const TRect inner = ::Rect(origin.X + 1, origin.Y + 1, origin.X + AreaWidth(), origin.Y + AreaHeight());
        TRect inside;
        if (!IntersectRect(inside, data, inner) || inside != data) DrawOutline(c, origin.X, origin.Y);
        c->RestoreDC(saved);
    }
    const int saved = c->SaveDC();
    c->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    DrawCrossHairs(c, 0, 0, Rect);
    c->RestoreDC(saved);
}

void TCustomPlotChart::DrawOutline(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    Canvas->Pen()->SetColor(chartFrameColor_);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetMode(pmCopy);
    const TPoint corners[] = {{OffsetX, OffsetY},
                              {OffsetX + AreaWidth(), OffsetY},
                              {OffsetX + AreaWidth(), OffsetY + AreaHeight()},
                              {OffsetX, OffsetY + AreaHeight()},
                              {OffsetX, OffsetY}};
    Canvas->Polyline(corners);
}

void TCustomPlotChart::ShowRect(const TRect& Rect)
{
    if (IsRectEmpty(Rect) || !HandleAllocated() || !Showing()) return;
    TCanvas* c = Canvas();
    const int saved = c->SaveDC();
    c->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    c->CopyRect(Rect, chartBitmap_.Canvas(), Rect);
    if (mouse_.BoxActive) DrawRubberBand(c);
    c->RestoreDC(saved);
}

void TCustomPlotChart::ShowRects(const std::vector<TRect>& Rects)
{
    for (const TRect& r : Rects) ShowRect(r);
}

// ---- Crosshairs -------------------------------------------------------------------------------------

void TCustomPlotChart::CopyWithCrossHairs(Integer OffsetX, Integer OffsetY, TCanvas* Canvas, TBitmap* Bitmap)
{
    DrawCrossHairs(Bitmap->Canvas(), OffsetX, OffsetY, Bounds(OffsetX, OffsetY, Bitmap->Width(), Bitmap->Height()));
    Canvas->Draw(OffsetX, OffsetY, Bitmap);
}

TRect TCustomPlotChart::CrossHairRect(Integer Index, bool Horizontal) const
{
    const TCrossHair& ch = *crossHairs_[Index];
    Integer px = 0, py = 0;
    WorldToPixel(ch.Layer(), ch.PosX(), ch.PosY(), px, py);
    ClipToGdiRange(px, py);
    const Integer w = std::clamp(ch.LineWid(), 1, 1000) / 2 + 1;  // covers the pen on both sides
    const Integer h = ch.LineWid() / 2;
    const TRect area = DataArea();
    switch (ch.Mode()) {
        case chOff: return TRect();
        case chBox:
            return Horizontal ? ::Rect(px - 11 - w, py - 11 - w, px + 12 + w, py + 12 + w) : TRect();
        default: break;
    }
    if (Horizontal && ch.Mode() != chVert && area.Top + h < py && py < area.Bottom - h)
        return ::Rect(area.Left, py - w + 1, area.Right + 1, py + w);
    if (!Horizontal && ch.Mode() != chHoriz && area.Left + h < px && px < area.Right - h)
        return ::Rect(px - w + 1, area.Top, px + w, area.Bottom + 1);
    return TRect();
}

// Draws the crosshairs that meet Clip (control pixels) onto a canvas whose top-left corner is the control
// pixel (OffsetX, OffsetY); the canvas keeps its pen.
void TCustomPlotChart::DrawCrossHairs(TCanvas* Canvas, Integer OffsetX, Integer OffsetY, const TRect& Clip)
{
    if (std::all_of(crossHairs_.begin(), crossHairs_.end(), [](const auto& ch) { return ch->Mode() == chOff; }))
        return;
    TPen* pen = Canvas->Pen();
    const TColor savedColor = pen->Color();
    const Integer savedWidth = pen->Width();
    const TPenStyle savedStyle = pen->Style();
    const TPenMode savedMode = pen->Mode();
    auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
        Canvas->MoveTo(x1 - OffsetX, y1 - OffsetY);
        Canvas->LineTo(x2 - OffsetX, y2 - OffsetY);
    };
    const TRect area = DataArea();
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        const TCrossHair& ch = *crossHairs_[i];
        const TRect strips[2] = {CrossHairRect(i, true), CrossHairRect(i, false)};
        TRect hit;
        if (!IntersectRect(hit, strips[0], Clip) && !IntersectRect(hit, strips[1], Clip)) continue;
        Integer px = 0, py = 0;
        WorldToPixel(ch.Layer(), ch.PosX(), ch.PosY(), px, py);
        ClipToGdiRange(px, py);
        pen->SetColor(ch.Color());
        pen->SetWidth(ch.LineWid());
        pen->SetStyle(ch.LineType());
        pen->SetMode(pmCopy);
        Canvas->Brush()->SetColor(chartColor_);
        Canvas->Brush()->SetStyle(bsSolid);
        const Integer h = ch.LineWid() / 2;
        if (ch.Mode() == chBox) {
            line(px - 10, py, px + 10, py);
            line(px, py - 10, px, py + 10);
            // outlined by the pen, filled with the chart colour
            Canvas->Rectangle(px - 2 - OffsetX, py - 2 - OffsetY, px + 3 - OffsetX, py + 3 - OffsetY);
            continue;
        }
        // A solid line is drawn only where it meets the clip; a patterned one whole, so its pattern stays put.
        const bool solid = ch.LineType() == psSolid;
        const Integer reach = ch.LineWid() + 1;
        if (!IsRectEmpty(strips[0])) {
            const Integer from = area.Left + h + 1, to = area.Right - h;
            line(solid ? std::max(from, Clip.Left - reach) : from, py, solid ? std::min(to, Clip.Right + reach) : to, py);
        }
        if (!IsRectEmpty(strips[1])) {
            const Integer from = area.Top + h + 1, to = area.Bottom - h;
            line(px, solid ? std::max(from, Clip.Top - reach) : from, px, solid ? std::min(to, Clip.Bottom + reach) : to);
        }
    }
    pen->SetColor(savedColor);
    pen->SetWidth(savedWidth);
    pen->SetStyle(savedStyle);
    pen->SetMode(savedMode);
}

void TCustomPlotChart::NoteCrossHairs()
{
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        drawnStrips_[i] = {CrossHairRect(i, true), CrossHairRect(i, false)};
        drawnLooks_[i] = Look(*crossHairs_[i]);
    }
}

// Recomposes the strips of the crosshairs that moved or changed their looks since they were drawn, where
// they were and where they are; returns those strips.
std::vector<TRect> TCustomPlotChart::MoveCrossHairs()
{
    std::vector<TRect> strips;
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        const std::array<TRect, 2> now = {CrossHairRect(i, true), CrossHairRect(i, false)};
        const bool sameLook = drawnLooks_[i] == Look(*crossHairs_[i]);
        for (Integer k = 0; k < 2; ++k) {
            if (sameLook && drawnStrips_[i][k] == now[k]) continue;
            for (const TRect& r : {drawnStrips_[i][k], now[k]})
                if (!IsRectEmpty(r)) strips.push_back(r);
        }
    }
    NoteCrossHairs();
    const TRect whole = Rect(0, 0, Width(), Height());
    for (TRect& r : strips) {
        IntersectRect(r, r, whole);
        ComposeRect(r);
    }
    return strips;
}

void TCustomPlotChart::CrossHairChanged(TObject*)
{
    if (!autoRedraw_ && !ComponentState().Contains(csDesigning)) return;
    if (!frameValid_ || !dataValid_ || FreshEveryTime()) return Paint();
    if (paintSuppressed_ || loading_) return;
    ShowRects(MoveCrossHairs());
}

TCustomPlotChart::TCrossHairLook TCustomPlotChart::Look(const TCrossHair& CrossHair)
{
    return {CrossHair.Color(), CrossHair.LineWid(), CrossHair.LineType(), CrossHair.Mode()};
}

// ---- Rubber band ------------------------------------------------------------------------------------

void TCustomPlotChart::DrawRubberBand(TCanvas* Canvas)
{
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(bsClear);
    const TRect r = NormalizeRect(::Rect(mouse_.BoxStart.X, mouse_.BoxStart.Y, mouse_.BoxEnd.X, mouse_.BoxEnd.Y));
    Canvas->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Brush()->SetStyle(bsSolid);
}

// Moves the band's free corner: the screen under the old band is restored and the new band drawn.
void TCustomPlotChart::ShowRubberBand(const TPoint& Corner)
{
    auto outline = [this] {
        const TRect r = NormalizeRect(::Rect(mouse_.BoxStart.X, mouse_.BoxStart.Y, mouse_.BoxEnd.X, mouse_.BoxEnd.Y));
        return ::Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    };
    const TRect old = outline();
    mouse_.BoxEnd = Corner;
    TRect both;
    UnionRect(both, old, outline());
    ShowRect(both);
}
