// The tabs of the styled page control, painted over the classic ones: the strip behind the tabs, the sheet
// colour band and border with chamfered corners, each tab's fill or picture, outline, close box, image and
// caption, and the hover outline. The geometry is worked out as if the tabs stood at the top and turned to
// the tabs' side when drawn: the page's to TabPosition, each tab's to the side it stands on (rows that
// ScrollOpposite moved stand on the opposite side).

#include "controls/styled/StyPageControl.h"

#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Numbers.h"

namespace {

// Leaves the brush solid and in Color, so code that wants an unfilled shape afterwards has to set
// bsClear itself.
void Fill(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Rect);
}

}  // namespace

TTabFrame::TTabFrame(TTabPosition Position, Integer Width, Integer Height)
    : position_(Position), width_(Width), height_(Height)
{
}

// Maps a pixel, hence the "- 1": with a height of 100 and tabs at the bottom, row 0 becomes row
// 99. On the left side X runs upward from the bottom edge, on the right side downward from the
// top.
TPoint TTabFrame::Map(Integer X, Integer Y) const
{
    switch (position_) {
        case tpBottom: return {X, height_ - 1 - Y};
        case tpLeft: return {Y, height_ - 1 - X};
        case tpRight: return {width_ - 1 - Y, X};
        default: return {X, Y};
    }
}

// Maps edges, not pixels: Right and Bottom lie one past the last pixel, so nothing is subtracted.
// With a height of 100 and tabs at the bottom, edges 0 and 20 become 80 and 100, which are the
// pixels the point version gives.
TRect TTabFrame::Map(const TRect& R) const
{
    switch (position_) {
        case tpBottom: return Rect(R.Left, height_ - R.Bottom, R.Right, height_ - R.Top);
        case tpLeft: return Rect(R.Top, height_ - R.Right, R.Bottom, height_ - R.Left);
        case tpRight: return Rect(width_ - R.Bottom, R.Left, width_ - R.Top, R.Right);
        default: return R;
    }
}

// The exact inverse of the rectangle Map. The two must change together, since FrameTabRect brings
// tab rectangles into the frame with this one and the painting turns them back with Map.
TRect TTabFrame::Unmap(const TRect& R) const
{
    switch (position_) {
        case tpBottom: return Rect(R.Left, height_ - R.Bottom, R.Right, height_ - R.Top);
        case tpLeft: return Rect(height_ - R.Bottom, R.Left, height_ - R.Top, R.Right);
        case tpRight: return Rect(R.Top, width_ - R.Right, R.Bottom, width_ - R.Left);
        default: return R;
    }
}

void TTabFrame::Line(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) const
{
    // Both ends are mapped as pixels and LineTo leaves out the end pixel, so callers pass an end
    // one past the last pixel they want, in whichever direction the line runs.
    const TPoint from = Map(X1, Y1), to = Map(X2, Y2);
    Canvas.MoveTo(from.X, from.Y);
    Canvas.LineTo(to.X, to.Y);
}

void TTabFrame::Polyline(TCanvas& Canvas, std::initializer_list<TPoint> Points) const
{
    std::vector<TPoint> mapped;
    for (const TPoint& p : Points) mapped.push_back(Map(p.X, p.Y));
    Canvas.Polyline(mapped);
}

void TStyPageControl::DrawSteppedGradient(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& Rect,
                                          Integer Steps)
{
    const Integer length = Horizontal ? Rect.Width() : Rect.Height();
    for (Integer i = 0; i < Steps; ++i) {
        const TColor band = InterpolateColor(From, To, i, Steps, TColorRounding::HalfEven);
        // Each band is one pixel longer than the rounded step and the next one covers the excess,
        // so rounding leaves no gaps. For a length of 100 in 16 steps the size is 7: band 1 starts
        // at 6, and band 15 starts at 94 and is cut from 101 back to 100.
        const Integer offset = Integer(Round(Extended(i) * length / Steps));
        const Integer size = Integer(Round(Extended(length) / Steps)) + 1;
        TRect r = Rect;
        if (Horizontal) {
            r.Left = Rect.Left + offset;
            r.Right = std::min(Rect.Right, r.Left + size);
        } else {
            r.Top = Rect.Top + offset;
            r.Bottom = std::min(Rect.Bottom, r.Top + size);
        }
        Canvas->Pen()->SetColor(band);
        Fill(*Canvas, r, band);
    }
}

TTabFrame TStyPageControl::Frame(TTabPosition Side) const
{
    return TTabFrame(Side, Width(), Height());
}

// Measured in the side's own frame, so Bottom is the distance from that edge of the control and
// the largest one belongs to the row nearest the sheet.
TStyPageControl::TTabBand TStyPageControl::Band(TTabPosition Side) const
{
    TTabBand band;
    for (Integer i = 0; i < Model().TabCount(); ++i) {
        if (TabSide(i) != Side) continue;
        const TRect t = FrameTabRect(i);
        band.Depth = std::max(band.Depth, t.Bottom);
        band.End = std::max(band.End, t.Right);
    }
    return band;
}

// Uses the side the tab stands on, not TabPosition, so that Top faces outward and Bottom faces the
// sheet for tabs on the opposite side too.
TRect TStyPageControl::FrameTabRect(Integer Tab) const
{
    return Frame(TabSide(Tab)).Unmap(TabRect(Tab));
}

void TStyPageControl::Paint()
{
    TCustomTabControl::Paint();
    if (!tabBorder3D_) PaintTabs(*Canvas());
}

// The order of the steps is the layering: old tabs erased, strips, sheet band, sheet border, split
// lines, tabs, hover outline. The split lines, for one, have to follow the sheet border because
// they paint over part of it.
void TStyPageControl::PaintTabs(TCanvas& Canvas)
{
    const TTabFrame f = Frame(TabPosition());
    const TColor parent = Parent() ? Parent()->Brush()->Color() : clBtnFace;
    Canvas.Font()->Assign(Font());
    const Integer tabs = Model().TabCount();
    for (Integer i = 0; i < tabs; ++i) {
        const TRect t = FrameTabRect(i);
        // Grown by two pixels on the three sides away from the sheet, to cover what the classic
        // painting left just outside the tab's rectangle.
        Fill(Canvas, Frame(TabSide(i)).Map(Rect(t.Left - 2, t.Top - 2, t.Right + 2, t.Bottom)), parent);
    }
    const TTabPosition back = OppositeOf(TabPosition());
    const TTabBand front = Band(TabPosition()), rear = Band(back);
    // The frame row of the sheet border next to the tabs, at least 2 even without tabs. The rear
    // strip has no such minimum, as a depth of 0 there means that no tabs stand on that side.
    const Integer b = std::max(2, front.Depth);
    const bool alongX = TabPosition() == tpTop || TabPosition() == tpBottom;
    if (!MultiLine() && alongX) {
        Fill(Canvas, f.Map(Rect(f.Length() - 35, 0, f.Length(), b)), Color());
        Canvas.Pen()->SetColor(TabPosition() == tpTop ? clWhite : cl3DDkShadow);
        f.Line(Canvas, std::max(f.Length() - 35, front.End), b, f.Length(), b);
    }
    Fill(Canvas, f.Map(Rect(0, 0, f.Length(), b)), tabBackGroundColor_);
    if (rear.Depth > 0) Fill(Canvas, Frame(back).Map(Rect(0, 0, f.Length(), rear.Depth)), tabBackGroundColor_);
    // True only with an active page, which PaintSheetBand and PaintSplitLine rely on when they
    // read its colours without a check.
    const bool banded = activePage_ && (activePage_->SheetColor() != clNone || activePage_->ColorTo() != clNone);
    if (banded) PaintSheetBand(Canvas, b, rear.Depth);
    if (!tabSheet3D_) PaintSheetFrame(Canvas, b, rear.Depth, banded);
    if (!tabSplitLine_) {
        PaintSplitLine(Canvas, TabPosition(), front, banded);
        PaintSplitLine(Canvas, back, rear, banded);
    }
    const Integer active = activePage_ ? activePage_->TabIndex() : -1;
    // An active tab with its own picture waits until the others are done, because a neighbour's
    // picture runs tabOverlap_ pixels past its tab and would cover it.
    const bool activeLast = active >= 0 && !tabBackGroundActive_->Empty();
    auto depth = [&](Integer Tab) { return TabSide(Tab) == TabPosition() ? b : rear.Depth; };
    // From last to first, so that the overlapping end of a tab lies over the start of the next
    // one.
    for (Integer i = tabs - 1; i >= 0; --i)
        if (i != active || !activeLast) PaintTab(Canvas, i, depth(i));
    if (activeLast) PaintTab(Canvas, active, b);
    // Comes after the tabs so that no neighbour covers it. The path stays open toward the sheet,
    // and since its last point is not drawn, both sides end on row Bottom - 1.
    if (hoverTab_ >= 0 && hoverTab_ != active && tabHoverBorder_ != clNone) {
        const TRect t = FrameTabRect(hoverTab_);
        Canvas.Pen()->SetColor(tabHoverBorder_);
        Frame(TabSide(hoverTab_))
            .Polyline(Canvas, {{t.Left, t.Bottom - 1}, {t.Left, t.Top}, {t.Right - 1, t.Top}, {t.Right - 1, t.Bottom}});
    }
}

// The sheet border under the tabs of a side in the sheet's colour; the inactive tabs draw theirs back.
void TStyPageControl::PaintSplitLine(TCanvas& Canvas, TTabPosition Side, const TTabBand& Band, bool Banded)
{
    if (Band.Depth == 0) return;
    // The sheet's gradient runs down the control, so tabs at the bottom meet its end colour and
    // the other sides use its start colour.
    const bool bottomTo = Side == tpBottom && activePage_ && activePage_->ColorTo() != clNone;
    Canvas.Pen()->SetColor(!Banded ? Color() : bottomTo ? activePage_->ColorTo() : activePage_->Color());
    Frame(Side).Line(Canvas, 3, Band.Depth, Band.End + tabOverlap_, Band.Depth);
}

// The band between the sheet border and the sheet, so that the sheet's colour reaches its border.
void TStyPageControl::PaintSheetBand(TCanvas& Canvas, Integer B, Integer Rear)
{
    const TTabFrame f = Frame(TabPosition());
    // The depth stops short of the strip of tabs on the opposite side.
    const Integer len = f.Length(), depth = f.Depth() - Rear, s = tabSheet3D_ ? 1 : 0;
    const TColor color = activePage_->Color();
    // Each strip is up to three pixels thick and leaves the outermost pixel to the border: with a
    // length of 200 the first covers columns 1 to 3 and the second 196 to 198.
    const TRect band[] = {Rect(1, B + s, 4, depth - 1), Rect(len - 4, B + s, len - 1, depth - 1),
                          Rect(1, depth - 4, len - 1, depth - 1), Rect(1, B + s, len - 1, B + 4)};
    for (const TRect& part : band) {
        const TRect clip = f.Map(part);
        // IntersectClipRect can only narrow the clip region. Without the restore at the end of the
        // loop, the second strip would be limited to its overlap with the first, and later
        // painting would stay clipped.
        Canvas.SaveDC();
        Canvas.IntersectClipRect(clip.Left, clip.Top, clip.Right, clip.Bottom);
        if (activePage_->ColorTo() == clNone) {
            Canvas.Pen()->SetColor(color);
            Fill(Canvas, clip, color);
        } else {
            // Drawn over the whole client area each time and cut by the clip, so that the strips
            // show parts of one continuous gradient.
            DrawSteppedGradient(&Canvas, color, activePage_->ColorTo(), false, ClientRect(), 16);
        }
        Canvas.RestoreDC(-1);
    }
    if (activePage_->ColorTo() != clNone) Fill(Canvas, f.Map(Rect(1, B + 1, len - 1, B + 4)), color);
}

void TStyPageControl::PaintSheetFrame(TCanvas& Canvas, Integer B, Integer Rear, bool Banded)
{
    const TTabFrame f = Frame(TabPosition());
    const Integer w = f.Length(), h = f.Depth() - Rear;
    Canvas.Pen()->SetColor(tabSheetBorderColor_);
    f.Line(Canvas, 0, B, 0, h);
    f.Line(Canvas, 0, h - 1, w, h - 1);
    // Drawn toward the tabs; the end pixel at B - 1 is left out, so the line stops exactly on row
    // B.
    f.Line(Canvas, w - 1, h - 2, w - 1, B - 1);
    f.Line(Canvas, 0, B, w, B);
    // With a sheet band these pixels already have the sheet's colours, which must not be
    // overwritten.
    if (!Banded) {
        Canvas.Pen()->SetColor(Color());
        f.Line(Canvas, 1, h - 2, w - 1, h - 2);
        f.Line(Canvas, w - 2, B + 1, w - 2, h - 1);
    }
    // The corners away from the tabs, if no tabs stand there: the last pixels erased, then a two-pixel chamfer.
    if (!roundEdges_ || Rear > 0) return;
    // With h = 100 the left corner loses rows 95 to 99 of column 0 and columns 0 to 4 of row 99.
    Canvas.Pen()->SetColor(Color());
    f.Line(Canvas, 0, h - 5, 0, h);
    f.Line(Canvas, 0, h - 1, 5, h - 1);
    f.Line(Canvas, w - 5, h - 1, w, h - 1);
    f.Line(Canvas, w - 1, h - 5, w - 1, h);
    // For the same h the left chamfer is column 1 at rows 96 and 97, then row 98 at columns 2 and
    // 3. The right corner mirrors it.
    Canvas.Pen()->SetColor(tabSheetBorderColor_);
    f.Line(Canvas, 1, h - 4, 1, h - 2);
    f.Line(Canvas, 2, h - 2, 4, h - 2);
    f.Line(Canvas, w - 4, h - 2, w - 2, h - 2);
    f.Line(Canvas, w - 2, h - 3, w - 2, h - 5);
}

void TStyPageControl::PaintTab(TCanvas& Canvas, Integer Tab, Integer B)
{
    TStyTabSheet* sheet = SheetOfTab(Tab);
    if (!sheet) return;
    const bool active = sheet == activePage_;
    const TTabFrame f = Frame(TabSide(Tab));
    TRect r = FrameTabRect(Tab);
    const TRect tab = r;
    // The text origin in the tab's frame, so on side tabs its X runs along the tab. The 18 clears
    // the close box, which ends 14 pixels in; both are moved by the same margins and by
    // lowerActive_.
    TPoint origin{tab.Left + (sheet->showClose_ ? 18 : 4), tab.Top + 1 + (active ? lowerActive_ : 0)};
    TBitmap* picture = active && !tabBackGroundActive_->Empty() ? tabBackGroundActive_.get() : tabBackGround_.get();
    // A tab drawn by OnDrawTab gets only its outline, close box and focus frame from here.
    if (picture->Empty() || OnDrawTab) {
        // The fill and outline start one pixel farther out than the tab, while the focus frame
        // below uses the unchanged copy in tab.
        r.Top -= 1;
        if (!OnDrawTab) PaintTabFill(Canvas, Tab, f, r);
        PaintTabOutline(Canvas, Tab, f, r, active, B);
    } else {
        PaintTabPicture(Canvas, f, picture, r);
        if (picture == tabBackGroundActive_.get()) origin = {origin.X + 2, origin.Y + 3};
    }
    origin.X += tabMargin_->LeftMargin();
    origin.Y += tabMargin_->TopMargin();
    if (sheet->showClose_) PaintCloseBox(Canvas, Tab, f);
    if (OnDrawTab) {
        // The handler gets the rectangle in the control's own coordinates, not turned into the
        // frame.
        OnDrawTab(this, Tab, TabRect(Tab), active);
    } else {
        origin.X += PaintTabImage(Canvas, Tab, f, origin);
        PaintTabCaption(Canvas, sheet, f, origin, active);
    }
    if (active && showFocus_ && Focused() && !ComponentState().Contains(csDesigning)) {
        Canvas.Pen()->SetColor(clBlack);
        Canvas.Pen()->SetStyle(psDot);
        // A solid brush would make Rectangle fill the tab and wipe out the caption.
        Canvas.Brush()->SetStyle(bsClear);
        Canvas.Rectangle(f.Map(Rect(tab.Left + 5, tab.Top + 3, tab.Right - 5, tab.Bottom - 3)));
        // The other drawing here sets just the pen's colour, so a dotted style left behind would
        // carry over into the next lines.
        Canvas.Pen()->SetStyle(psSolid);
    }
}

// The active colour wins over the hover colour, and that over the sheet's own. With activeColor_
// at clNone an active tab under the mouse therefore takes the hover colour. The gradient direction
// changes only for hover.
void TStyPageControl::PaintTabFill(TCanvas& Canvas, Integer Tab, const TTabFrame& F, const TRect& Rect)
{
    TStyTabSheet* sheet = SheetOfTab(Tab);
    TColor c = sheet->tabColor_, t = sheet->tabColorTo_;
    TGradientDirection direction = sheet->tabGradient_;
    if (sheet == activePage_ && activeColor_ != clNone) {
        c = activeColor_;
        t = activeColorTo_;
    } else if (Tab == hoverTab_ && tabHoverColor_ != clNone) {
        c = tabHoverColor_;
        t = tabHoverColorTo_;
        direction = sheet->hoverGradient_;
    }
    TRect fill = F.Map(Rect);
    if (t == clNone) return Fill(Canvas, fill, c);
    // The rectangle is already mapped here, so this trim and the gradient direction are in screen
    // terms, whatever side the tab stands on.
    fill.Bottom -= 1;
    if (direction == gdHorizontal) fill.Right -= 1;
    DrawSteppedGradient(&Canvas, c, t, direction == gdHorizontal, fill, 16);
}

void TStyPageControl::PaintTabOutline(TCanvas& Canvas, Integer Tab, const TTabFrame& F, const TRect& Rect, bool Active,
                                      Integer B)
{
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Pen()->SetColor(tabBorderColor_);
    if (Active) {
        // Open toward the sheet; tsDelphi leaves out the outer side.
        F.Line(Canvas, Rect.Left, B, Rect.Left, Rect.Top);
        if (tabStyle_ != tsDelphi) F.Line(Canvas, Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top);
        // Ends at B + 1 so that row B is still drawn and both sides of the tab join the sheet
        // border.
        F.Line(Canvas, Rect.Right - 1, Rect.Top, Rect.Right - 1, B + 1);
        return;
    }
    if (tabStyle_ == tsClassic) {
        // One pixel wider, so the right edge falls on the first column of an adjoining tab and the
        // two share a line: for a tab from 10 to 60 it is drawn at 60. Within 5 pixels of the
        // strip's end it stays inside the tab.
        const Integer right = Rect.Right + (Rect.Right >= F.Length() - 5 ? 0 : 1);
        // Without a split line PaintSplitLine has overpainted the border at row B. A tab that
        // reaches B moves its lower edge down by one to draw that row again.
        const Integer bottom = Rect.Bottom + (!tabSheet3D_ && !tabSplitLine_ && Rect.Bottom >= B ? 1 : 0);
        F.Polyline(Canvas, {{Rect.Left, Rect.Top}, {right - 1, Rect.Top}, {right - 1, bottom - 1}, {Rect.Left, bottom - 1},
                            {Rect.Left, Rect.Top}});
        return;
    }
    F.Line(Canvas, Rect.Left, B, Rect.Right, B);
    // A separator before the next tab, unless that one is the active tab.
    TStyTabSheet* next = SheetOfTab(Tab + 1);
    // Without a next sheet the separator is still drawn.
    if (next && next == activePage_) return;
    if (tabStyle_ == tsDotNet) {
        Canvas.Pen()->SetColor(activeColor_);
        F.Line(Canvas, Rect.Right - 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 3);
        F.Line(Canvas, Rect.Right - 3, Rect.Top + 2, Rect.Right - 3, Rect.Bottom - 3);
    } else {
        F.Line(Canvas, Rect.Right - 2, Rect.Top, Rect.Right - 2, Rect.Bottom);
    }
}

// The picture in three slices along the tab: its first half, its middle stretched, its second half.
void TStyPageControl::PaintTabPicture(TCanvas& Canvas, const TTabFrame& F, TBitmap* Picture, const TRect& Rect)
{
    const Integer pw = Picture->Width(), ph = Picture->Height(), half = pw / 2;
    // The bottom left pixel of the picture gives the transparent colour.
    const TColor transparent = Picture->Canvas()->Pixels(0, ph - 1);
    const Integer end = Rect.Right + tabOverlap_;
    auto slice = [&](Integer From, Integer To, Integer SourceX, Integer SourceWidth) {
        if (To <= From || SourceWidth <= 0) return;
        // The global Rect function has to be qualified, since the parameter of the same name hides
        // it.
        const TRect d = F.Map(::Rect(From, Rect.Top, To, Rect.Bottom));
        Canvas.TransparentBlt(d.Left, d.Top, d.Width(), d.Height(), Picture->Canvas(), SourceX, 0, SourceWidth, ph,
                              transparent);
    };
    slice(Rect.Left, Rect.Left + half, 0, half);
    // A 20-pixel picture on a tab from 0 to 60 puts its halves at 0 to 10 and 50 to 60 and
    // stretches column 10 between them. An even width leaves no middle column, hence the minimum
    // of 1; on a tab too short for both halves this slice is skipped.
    slice(Rect.Left + half, end - half, half, std::max(1, pw - 2 * half));
    slice(end - half, end, pw - half, half);
}

// The tab's image where the caption starts, upright; returns how far the caption moves past it.
Integer TStyPageControl::PaintTabImage(TCanvas& Canvas, Integer Tab, const TTabFrame& F, const TPoint& Origin)
{
    if (!images_) return 0;
    const Integer index = GetImageIndex(Tab);
    if (index < 0 || index >= images_->Count()) return 0;
    // The image is not turned, so on side tabs its height runs along the tab. Swapping the sizes
    // here makes the mapped rectangle come out in the image's real proportions.
    const bool vertical = TabPosition() == tpLeft || TabPosition() == tpRight;
    const Integer along = vertical ? images_->Height() : images_->Width();
    const Integer across = vertical ? images_->Width() : images_->Height();
    const TRect at = F.Map(Rect(Origin.X - 2, Origin.Y, Origin.X - 2 + along, Origin.Y + across));
    images_->Draw(&Canvas, at.Left, at.Top, index);
    return along;
}

// Side tabs turn their captions: left tabs read upward, right tabs downward.
void TStyPageControl::PaintTabCaption(TCanvas& Canvas, TStyTabSheet* Sheet, const TTabFrame& F, const TPoint& Origin,
                                      bool Active)
{
    Canvas.Font()->Assign(Active ? activeFont_.get() : Font());
    // The later settings win: grey for tabEnable_ off replaces the text colour, and clGrayText for
    // a disabled sheet replaces both, on the active tab as well.
    if (!Active) Canvas.Font()->SetColor(Sheet->textColor_);
    if (!Sheet->tabEnable_) Canvas.Font()->SetColor(TColor(0x808080));
    if (!Sheet->Enabled()) Canvas.Font()->SetColor(clGrayText);
    Canvas.Brush()->SetStyle(bsClear);
    const AnsiString& caption = Sheet->Caption();
    // Measured before the font is turned, so the width is the length along the tab.
    const TSize extent = Canvas.TextExtent(caption);
    const TRect box = F.Map(Rect(Origin.X, Origin.Y, Origin.X + extent.cx, Origin.Y + extent.cy));
    if (F.Position() == tpLeft) {
        // Orientation is in tenths of a degree, counterclockwise. Upward text starts at the lower
        // left corner of its box, downward text at the upper right.
        Canvas.Font()->SetOrientation(900);
        Canvas.TextOut(box.Left, box.Bottom, caption);
    } else if (F.Position() == tpRight) {
        Canvas.Font()->SetOrientation(-900);
        Canvas.TextOut(box.Right, box.Top, caption);
    } else {
        TRect text = Rect(box.Left, box.Top, box.Left + extent.cx + 40, box.Top + extent.cy + 20);
        Canvas.DrawText(caption, text, DT_SINGLELINE | DT_NOCLIP);
    }
    // Takes back the colour and the orientation, so that whatever draws next starts from the
    // control's font.
    Canvas.Font()->Assign(Font());
}

// The box is 12 by 11 pixels. With a tab at 100 and a left margin of 4 it spans 106 to 118, and
// the caption or image offset starts from 122.
TRect TStyPageControl::CloseBoxFrameRect(Integer Tab) const
{
    const TRect tab = FrameTabRect(Tab);
    TStyTabSheet* sheet = SheetOfTab(Tab);
    const Integer x0 = tab.Left + tabMargin_->LeftMargin();
    const Integer y0 = tab.Top + tabMargin_->TopMargin() + (sheet && sheet == activePage_ ? lowerActive_ : 0);
    return Rect(x0 + 2, y0 + 2, x0 + 14, y0 + 13);
}

TRect TStyPageControl::CloseBoxRect(Integer TabIndex) const
{
    return Frame(TabSide(TabIndex)).Map(CloseBoxFrameRect(TabIndex));
}

void TStyPageControl::PaintCloseBox(TCanvas& Canvas, Integer Tab, const TTabFrame& F)
{
    const TRect box = CloseBoxFrameRect(Tab);
    const TRect shown = F.Map(box);
    if (!closeGlyph_->Empty()) {
        // A larger glyph is cropped to the box, not scaled, and the pressed and hot states do not
        // change it.
        const Integer w = std::min(12, closeGlyph_->Width()), h = std::min(11, closeGlyph_->Height());
        Canvas.TransparentBlt(shown.Left, shown.Top, w, h, closeGlyph_->Canvas(), 0, 0, w, h,
                              closeGlyph_->Canvas()->Pixels(0, closeGlyph_->Height() - 1));
        return;
    }
    const bool activeTab = SheetOfTab(Tab) == activePage_;
    // Both states apply to the active tab alone, and pressed takes precedence over hot.
    const bool pressed = activeTab && closePressed_, hot = activeTab && closeHot_ && !pressed;
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(pressed ? TColor(0xC0C0C0) : clWhite);
    Canvas.Pen()->SetColor(pressed || hot ? clBlack : TColor(0x808080));
    Canvas.Rectangle(shown);
    // Goes back to the corner before the box's inset of 2; the cross is laid out from there, each
    // diagonal as two strokes side by side.
    const Integer x0 = box.Left - 2, y0 = box.Top - 2;
    Canvas.Pen()->SetColor(hot ? TColor(0x808080) : clBlack);
    F.Line(Canvas, x0 + 5, y0 + 9, x0 + 11, y0 + 4);
    F.Line(Canvas, x0 + 6, y0 + 9, x0 + 10, y0 + 4);
    F.Line(Canvas, x0 + 5, y0 + 5, x0 + 11, y0 + 10);
    F.Line(Canvas, x0 + 6, y0 + 5, x0 + 10, y0 + 10);
}
