// The chart's layered picture: frame and scales, the data picture, their composition with labels and
// outline, and the crosshairs and rubber band over it on the screen.

#include "chart/PlotChart.h"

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

TRect TCustomPlotChart::UpdatePicture()
{
    const TRect whole = Rect(0, 0, Width(), Height());
    TRect changed;
    if (!frameValid_) {
        DrawFrameAndScales(chartBitmap_.Canvas());
        frameValid_ = true;
        changed = whole;
    }
    const TPoint origin{margins_.Left, margins_.Top};
    if (render_.Generation != list_->Generation() || render_.Next > Count()) dataValid_ = false;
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
    ComposeRect(changed);
    return changed;
}

void TCustomPlotChart::ComposeRect(const TRect& Rect)
{
    if (IsRectEmpty(Rect)) return;
    if (composed_.Width() != Width() || composed_.Height() != Height()) composed_.SetSize(Width(), Height());
    TCanvas* c = composed_.Canvas();
    c->CopyRect(Rect, chartBitmap_.Canvas(), Rect);
    const TPoint origin{margins_.Left, margins_.Top};
    TRect data = Bounds(origin.X, origin.Y, dataBitmap_.Width(), dataBitmap_.Height());
    if (!IntersectRect(data, data, Rect)) return;
    TRect source = data;
    OffsetRect(source, -origin.X, -origin.Y);
    c->CopyRect(data, dataBitmap_.Canvas(), source);
    const int saved = c->SaveDC();
    c->IntersectClipRect(data.Left, data.Top, data.Right, data.Bottom);
    DrawTextLabels(c, origin.X, origin.Y);
    const TRect inner = ::Rect(origin.X + 1, origin.Y + 1, origin.X + AreaWidth(), origin.Y + AreaHeight());
    TRect inside;
    if (!IntersectRect(inside, data, inner) || inside != data) DrawOutline(c, origin.X, origin.Y);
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
    c->CopyRect(Rect, composed_.Canvas(), Rect);
    DrawCrossHairs(c, Rect);
    if (mouse_.BoxActive) DrawRubberBand(c);
    c->RestoreDC(saved);
}

// ---- Crosshairs -------------------------------------------------------------------------------------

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

void TCustomPlotChart::DrawCrossHairs(TCanvas* Canvas, const TRect& Clip)
{
    const TRect area = DataArea();
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        const TCrossHair& ch = *crossHairs_[i];
        drawnStrips_[i] = {CrossHairRect(i, true), CrossHairRect(i, false)};
        drawnLooks_[i] = Look(ch);
        if (ch.Mode() == chOff) continue;
        TRect hit;
        if (!IntersectRect(hit, drawnStrips_[i][0], Clip) && !IntersectRect(hit, drawnStrips_[i][1], Clip)) continue;
        Integer px = 0, py = 0;
        WorldToPixel(ch.Layer(), ch.PosX(), ch.PosY(), px, py);
        ClipToGdiRange(px, py);
        Canvas->Pen()->SetColor(ch.Color());
        Canvas->Pen()->SetWidth(ch.LineWid());
        Canvas->Pen()->SetStyle(ch.LineType());
        Canvas->Pen()->SetMode(pmCopy);
        Canvas->Brush()->SetColor(chartColor_);
        Canvas->Brush()->SetStyle(bsSolid);
        const Integer h = ch.LineWid() / 2;
        if (ch.Mode() == chBox) {
            Canvas->MoveTo(px - 10, py);
            Canvas->LineTo(px + 10, py);
            Canvas->MoveTo(px, py - 10);
            Canvas->LineTo(px, py + 10);
            Canvas->Rectangle(px - 2, py - 2, px + 3, py + 3);  // outlined by the pen, filled with the chart colour
            continue;
        }
        // A solid line is drawn only where it meets the clip; a patterned one whole, so its pattern stays put.
        const bool solid = ch.LineType() == psSolid;
        const Integer reach = ch.LineWid() + 1;
        if (!IsRectEmpty(drawnStrips_[i][0])) {
            const Integer from = area.Left + h + 1, to = area.Right - h;
            Canvas->MoveTo(solid ? std::max(from, Clip.Left - reach) : from, py);
            Canvas->LineTo(solid ? std::min(to, Clip.Right + reach) : to, py);
        }
        if (!IsRectEmpty(drawnStrips_[i][1])) {
            const Integer from = area.Top + h + 1, to = area.Bottom - h;
            Canvas->MoveTo(px, solid ? std::max(from, Clip.Top - reach) : from);
            Canvas->LineTo(px, solid ? std::min(to, Clip.Bottom + reach) : to);
        }
    }
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
}

void TCustomPlotChart::CrossHairChanged(TObject* Sender)
{
    if (!autoRedraw_ && !ComponentState().Contains(csDesigning)) return;
    if (!frameValid_ || !dataValid_ || FreshEveryTime()) return Paint();
    Integer index = 0;
    while (index < PlotCrossHairCount && crossHairs_[index].get() != Sender) ++index;
    if (index == PlotCrossHairCount || paintSuppressed_ || loading_) return;
    const std::array<TRect, 2> old = drawnStrips_[index];
    const std::array<TRect, 2> now = {CrossHairRect(index, true), CrossHairRect(index, false)};
    // A line that neither moved nor changed its looks stays as it is.
    const bool sameLook = drawnLooks_[index] == Look(*crossHairs_[index]);
    for (Integer k = 0; k < 2; ++k) {
        if (sameLook && old[k] == now[k]) continue;
        ShowRect(old[k]);
        ShowRect(now[k]);
    }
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
