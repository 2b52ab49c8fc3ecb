// The chart's layered picture: frame and scales, the data picture, their composition with labels and
// outline, the crosshairs over that, and the rubber band over it on the screen.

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

// Composes the rectangle of the plain picture from its layers, with the labels and the outline over them,
// and brings it to the chart picture.
void TCustomPlotChart::ComposeRect(const TRect& Rect)
{
    if (IsRectEmpty(Rect)) return;
    for (TBitmap* b : {&plainBitmap_, &chartBitmap_})
        if (b->Width() != Width() || b->Height() != Height()) b->SetSize(Width(), Height());
    TCanvas* c = plainBitmap_.Canvas();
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
    RestoreRect(Rect);
}

// The rectangle of the chart picture from the plain picture, with the crosshairs over it.
void TCustomPlotChart::RestoreRect(const TRect& Rect)
{
    chartBitmap_.Canvas()->CopyRect(Rect, plainBitmap_.Canvas(), Rect);
    DrawCrossHairsIn(Rect);
}

void TCustomPlotChart::DrawCrossHairsIn(const TRect& Rect)
{
    TCanvas* c = chartBitmap_.Canvas();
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
    c->CopyRect(Rect, chartBitmap_.Canvas(), Rect);
    if (!mouse_.BoxActive) return;
    const int saved = c->SaveDC();
    c->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    DrawRubberBand(c);
    c->RestoreDC(saved);
}

namespace {

// A row of a copy costs about as much as this many more pixels in it.
constexpr Int64 RowCost = 32;

Int64 CopyCost(const TRect& R) { return R.Height() * (RowCost + R.Width()); }

// Joins the rectangles whose common bounds copy faster than both apart, as a crosshair's strips before and
// after a short move.
std::vector<TRect> Coalesced(std::vector<TRect> Rects)
{
    for (size_t i = 0; i < Rects.size(); ++i)
        for (size_t j = i + 1; j < Rects.size();) {
            TRect both;
            UnionRect(both, Rects[i], Rects[j]);
            if (CopyCost(both) > CopyCost(Rects[i]) + CopyCost(Rects[j])) {
                ++j;
                continue;
            }
            Rects[i] = both;
            Rects.erase(Rects.begin() + static_cast<std::ptrdiff_t>(j));
            j = i + 1;
        }
    return Rects;
}

}  // namespace

void TCustomPlotChart::ShowRects(const std::vector<TRect>& Rects)
{
    for (const TRect& r : Coalesced(Rects)) ShowRect(r);
}

// ---- Crosshairs -------------------------------------------------------------------------------------

void TCustomPlotChart::CopyWithCrossHairs(Integer OffsetX, Integer OffsetY, TCanvas* Canvas, TBitmap* Bitmap)
{
    DrawCrossHairs(Bitmap->Canvas(), OffsetX, OffsetY, Bounds(OffsetX, OffsetY, Bitmap->Width(), Bitmap->Height()));
    Canvas->Draw(OffsetX, OffsetY, Bitmap);
}

TCustomPlotChart::TCrossHairPlace TCustomPlotChart::CrossHairPlace(Integer Index) const
{
    const TCrossHair& ch = *crossHairs_[Index];
    if (ch.Mode() == chOff) return {};
    Integer px = 0, py = 0;
    WorldToPixel(ch.Layer(), ch.PosX(), ch.PosY(), px, py);
    ClipToGdiRange(px, py);
    TCrossHairPlace place{{px, py}, {}};
    const Integer w = std::clamp(ch.LineWid(), 1, 1000) / 2 + 1;  // covers the pen on both sides
    if (ch.Mode() == chBox) {
        place.Strips[0] = ::Rect(px - 11 - w, py - 11 - w, px + 12 + w, py + 12 + w);
        return place;
    }
    const Integer h = ch.LineWid() / 2;
    const TRect area = DataArea();
    if (ch.Mode() != chVert && area.Top + h < py && py < area.Bottom - h)
        place.Strips[0] = ::Rect(area.Left, py - w + 1, area.Right + 1, py + w);
    if (ch.Mode() != chHoriz && area.Left + h < px && px < area.Right - h)
        place.Strips[1] = ::Rect(px - w + 1, area.Top, px + w, area.Bottom + 1);
    return place;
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
    const TColor savedBrush = Canvas->Brush()->Color();
    auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
        Canvas->MoveTo(x1 - OffsetX, y1 - OffsetY);
        Canvas->LineTo(x2 - OffsetX, y2 - OffsetY);
    };
    const TRect area = DataArea();
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        const TCrossHair& ch = *crossHairs_[i];
        const TCrossHairPlace place = CrossHairPlace(i);
        const std::array<TRect, 2>& strips = place.Strips;
        TRect hit;
        if (!IntersectRect(hit, strips[0], Clip) && !IntersectRect(hit, strips[1], Clip)) continue;
        const Integer px = place.Pixel.X, py = place.Pixel.Y;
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
        // A solid horizontal line one pixel wide is the row of its pixels, which fills faster.
        const bool solid = ch.LineType() == psSolid;
        const bool bar = solid && ch.LineWid() <= 1;
        Canvas->Brush()->SetColor(ch.Color());
        const Integer reach = ch.LineWid() + 1;
        if (!IsRectEmpty(strips[0])) {
            Integer from = area.Left + h + 1, to = area.Right - h;
            if (solid) from = std::max(from, Clip.Left - reach), to = std::min(to, Clip.Right + reach);
            if (bar) Canvas->FillRect(::Rect(from - OffsetX, py - OffsetY, to - OffsetX, py + 1 - OffsetY));
            else line(from, py, to, py);
        }
        if (!IsRectEmpty(strips[1])) {
            Integer from = area.Top + h + 1, to = area.Bottom - h;
            if (solid) from = std::max(from, Clip.Top - reach), to = std::min(to, Clip.Bottom + reach);
            line(px, from, px, to);
        }
    }
    Canvas->Brush()->SetColor(savedBrush);
    pen->SetColor(savedColor);
    pen->SetWidth(savedWidth);
    pen->SetStyle(savedStyle);
    pen->SetMode(savedMode);
}

void TCustomPlotChart::NoteCrossHairs()
{
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        drawnStrips_[i] = CrossHairPlace(i).Strips;
        drawnLooks_[i] = Look(*crossHairs_[i]);
    }
}

// Brings the crosshairs that moved or changed their looks since they were drawn to the chart picture:
// the strips where they were are restored, then every crosshair is drawn into the strips where they are
// now; returns those strips.
std::vector<TRect> TCustomPlotChart::MoveCrossHairs()
{
    std::vector<TRect> left, reached;
    const TRect whole = Rect(0, 0, Width(), Height());
    auto add = [&](std::vector<TRect>& to, TRect r) {
        if (IntersectRect(r, r, whole)) to.push_back(r);
    };
    for (Integer i = 0; i < PlotCrossHairCount; ++i) {
        const std::array<TRect, 2> now = CrossHairPlace(i).Strips;
        const TCrossHairLook look = Look(*crossHairs_[i]);
        for (Integer k = 0; k < 2; ++k) {
            if (drawnLooks_[i] == look && drawnStrips_[i][k] == now[k]) continue;
            add(left, drawnStrips_[i][k]);
            add(reached, now[k]);
        }
        drawnStrips_[i] = now;
        drawnLooks_[i] = look;
    }
    for (const TRect& r : left) RestoreRect(r);
    for (const TRect& r : reached) DrawCrossHairsIn(r);
    left.insert(left.end(), reached.begin(), reached.end());
    return left;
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
