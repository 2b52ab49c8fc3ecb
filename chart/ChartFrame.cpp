// The chart picture's surroundings: shadow, caption and axes; and the data area's background.

#include "chart/PlotChart.h"

#include <cmath>

// The order matters: the fill covers the whole control, so shadow, caption and axes must follow
// it. OnScalesRendered comes last, so a handler draws on top of them.
void TCustomPlotChart::DrawFrameAndScales(TCanvas* Canvas)
{
    frameBitmap_.SetSize(Width(), Height());
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(windColor_);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(windColor_);
    Canvas->FillRect(Rect(0, 0, Width(), Height()));
    if (shadowWidth_ > 0) DrawShadow(Canvas);
    DrawCaption(Canvas);
    UpdateLayoutOf(false);
    for (bool x : {true, false})
        for (TLayer& layer : layers_) (x ? layer.AxisX : layer.AxisY)->RenderNow();
    if (OnScalesRendered) OnScalesRendered(this, Canvas, 0, 0);
}

// The shadow takes a strip of sw pixels at the right and the bottom. The two corners it leaves
// open, top right and bottom left, get the shadow's background colour first.
void TCustomPlotChart::DrawShadow(TCanvas* Canvas)
{
    const Integer sw = shadowWidth_, w = Width(), h = Height();
    Canvas->Pen()->SetColor(shadowBakColor_);
    Canvas->Brush()->SetColor(shadowBakColor_);
    Canvas->FillRect(Rect(w - sw, 0, w, sw));
    Canvas->FillRect(Rect(0, h - sw, sw, h));
    Canvas->Brush()->SetColor(shadowColor_);
    Canvas->Pen()->SetColor(shadowStyle_ == ssFlying ? shadowColor_ : clBlack);
    // With sw = 5, a flying shadow starts straight down at x = 4 and looks detached. In the other
    // styles e is 0, so the edge slants from the frame's corner to x = 4 and looks like the side
    // of a block.
    const Integer e = shadowStyle_ == ssFlying ? sw - 1 : 0;
    const TPoint bottom[] = {{e, h - sw}, {sw - 1, h - 1}, {w - 1, h - 1}, {w - sw, h - sw}};
    const TPoint right[] = {{w - sw, h - sw}, {w - 1, h - 1}, {w - 1, sw - 1}, {w - sw, e}};
    Canvas->Polygon(bottom);
    Canvas->Polygon(right);
    Canvas->Pen()->SetColor(clBlack);
    // Polyline does not close a figure by itself, so the first point is repeated.
    const TPoint outline[] = {{0, 0}, {w - sw, 0}, {w - sw, h - sw}, {0, h - sw}, {0, 0}};
    Canvas->Polyline(outline);
}

void TCustomPlotChart::DrawCaption(TCanvas* Canvas)
{
    Canvas->Pen()->SetColor(chartFrameColor_);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->SetFont(Font());
    Canvas->SetTextAlign(0);
    if (caption_.empty()) return;
    // The anchor setting is used directly as index, so it must lie in 0 to 4: control edge, area
    // edge, area middle, far area edge, far control edge. With a left margin of 50 and an area 300
    // wide, index 2 gives 200.
    const Integer horiz[] = {0, margins_.Left, margins_.Left + AreaWidth() / 2, Width() - margins_.Right - shadowWidth_,
                             Width()};
    const Integer vert[] = {0, margins_.Top, margins_.Top + AreaHeight() / 2, Height() - margins_.Bottom, Height()};
    Integer x = captionPosX_ + horiz[captionAnchorHoriz_];
    const Integer y = captionPosY_ + vert[captionAnchorVert_];
    const Integer w = Canvas->TextWidth(caption_);
    // x is the anchor until here and the text's left edge afterwards: anchor 200 and width 80 give
    // 120 right-aligned and 160 centred.
    if (captionAlignment_ == taRightJustify) x -= w;
    if (captionAlignment_ == taCenter) x -= w / 2;
    Canvas->TextOut(x, y, caption_);
    Canvas->Brush()->SetStyle(bsSolid);
}

void TCustomPlotChart::DrawBackground(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    // Only the chart's own data bitmap is resized; any other canvas is painted in the size that
    // bitmap already has. The extra pixel takes in both borders of the area, and the clamp covers
    // margins larger than the control.
    if (Canvas == dataBitmap_.Canvas())
        dataBitmap_.SetSize(std::max(AreaWidth() + 1, 0), std::max(AreaHeight() + 1, 0));
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(chartColor_);
    Canvas->Pen()->SetColor(chartFrameColor_);
    const TRect area = Bounds(OffsetX, OffsetY, dataBitmap_.Width(), dataBitmap_.Height());
    if (!background_->Name().empty()) {
        try {
            imageBitmap_.LoadFromFile(background_->Name());
        } catch (const Exception&) {
            // Emptied so that a picture from an earlier call is not drawn in place of the
            // unreadable one.
            imageBitmap_.SetSize(0, 0);
        }
        // A picture replaces both the plain fill and the coloured band of DrawArea.
        if (!imageBitmap_.Empty()) return DrawBackgroundPicture(Canvas, OffsetX, OffsetY);
        // A picture that cannot be read (or has no pixels) leaves the area plain and is not tried again.
        background_->ClearNameQuietly();
        Canvas->FillRect(area);
        return;
    }
    Canvas->FillRect(area);
    DrawArea(Canvas, OffsetX, OffsetY);
}

void TCustomPlotChart::DrawBackgroundPicture(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    const Integer w = dataBitmap_.Width(), h = dataBitmap_.Height();
    const Integer iw = imageBitmap_.Width(), ih = imageBitmap_.Height();
    switch (background_->FillMode()) {
        case bfSimple:
            // The picture may be smaller than the area, so the rest is filled first.
            Canvas->FillRect(Bounds(OffsetX, OffsetY, w, h));
            Canvas->Draw(OffsetX, OffsetY, &imageBitmap_);
            break;
        case bfStretch: Canvas->StretchDraw(Bounds(OffsetX, OffsetY, w, h), &imageBitmap_); break;
        case bfTile:
            // Rounds up to cover the area: w = 100 and iw = 30 give columns 1 to 4, at 0, 30, 60
            // and 90. The divisions need a picture that is not empty, which the caller has tested.
            for (Integer c = 1; c <= (w - 1) / iw + 1; ++c)
                for (Integer r = 0; r <= (h - 1) / ih; ++r)
                    Canvas->Draw(OffsetX + iw * (c - 1), OffsetY + ih * r, &imageBitmap_);
            break;
    }
}

void TCustomPlotChart::DrawArea(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    const TBGAreaMode mode = background_->AreaMode();
    if (mode == bamNone) return;
    Canvas->Brush()->SetColor(background_->AreaColor());
    Canvas->Pen()->SetColor(background_->AreaColor());
    Integer l = 0, t = 0, r = 0, b = 0;
    WorldToPixel(1, background_->AreaLeft(), background_->AreaTop(), l, t);
    WorldToPixel(1, background_->AreaRight(), background_->AreaBottom(), r, b);
    // Clipped before the shift below, since a strongly zoomed axis can put a corner very far
    // outside.
    ClipToGdiRange(l, t);
    ClipToGdiRange(r, b);
    // Moves control coordinates to the target canvas: with a left margin of 50 and OffsetX 0,
    // pixel 120 becomes 70.
    const Integer dx = OffsetX - margins_.Left, dy = OffsetY - margins_.Top;
    l += dx, r += dx, t += dy, b += dy;
    const Integer x0 = OffsetX, y0 = OffsetY, x1 = OffsetX + dataBitmap_.Width(), y1 = OffsetY + dataBitmap_.Height();
    TRect band;
    // Each mode uses only the edges it needs and takes the others from the data area, so a
    // vertical stripe ignores the top and bottom values.
    switch (mode) {
        case bamLeft: band = Rect(x0, y0, l, y1); break;
        case bamRight: band = Rect(r, y0, x1, y1); break;
        case bamTop: band = Rect(x0, y0, x1, t); break;
        case bamBottom: band = Rect(x0, b, x1, y1); break;
        case bamVStripe: band = Rect(l, y0, r, y1); break;
        case bamHStripe: band = Rect(x0, t, x1, b); break;
        case bamRect: band = Rect(l, t, r, b); break;
        case bamNone: break;
    }
    // Reversed axes or swapped limits can put r left of l or b above t; the edges are sorted
    // before filling.
    Canvas->FillRect(NormalizeRect(band));
}
