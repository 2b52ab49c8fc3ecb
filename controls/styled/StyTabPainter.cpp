// The tabs of the styled page control, painted over the classic ones: the strip behind the tabs, the sheet
// border with chamfered corners, each tab's fill, outline, caption and close box, and the hover outline.
// The painter draws tabs at the top; at the other sides the classic tabs stand.

#include "controls/styled/StyPageControl.h"

#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Numbers.h"

namespace {

void Line(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

void Fill(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Rect);
}

}  // namespace

void TStyPageControl::DrawSteppedGradient(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& Rect,
                                          Integer Steps)
{
    const TColorRef from = ColorToRGB(From), to = ColorToRGB(To);
    const Integer length = Horizontal ? Rect.Width() : Rect.Height();
    auto channel = [&](Integer shift, Integer i) {
        const Integer a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        return static_cast<TColorRef>(a + Round(Extended(i) * (b - a) / Steps)) << shift;
    };
    for (Integer i = 0; i < Steps; ++i) {
        const TColor band = TColor(channel(0, i) | channel(8, i) | channel(16, i));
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

void TStyPageControl::Paint()
{
    TCustomTabControl::Paint();
    if (TabPosition() == tpTop) PaintTabs(*Canvas());
}

void TStyPageControl::PaintTabs(TCanvas& Canvas)
{
    const TColor parent = Parent() ? Parent()->Brush()->Color() : clBtnFace;
    Canvas.Font()->Assign(Font());
    const Integer tabs = Model().TabCount();
    Integer b = 2, r = 0;
    for (Integer i = 0; i < tabs; ++i) {
        const TRect t = TabRect(i);
        b = i == 0 ? t.Bottom : std::max(b, t.Bottom);
        r = std::max(r, t.Right);
        Fill(Canvas, Rect(t.Left - 2, t.Top - 2, t.Right + 2, t.Bottom), parent);
    }
    if (!MultiLine()) {
        Fill(Canvas, Rect(Width() - 35, 0, Width(), b), Color());
        Canvas.Pen()->SetColor(clWhite);
        Line(Canvas, std::max(Width() - 35, r), b, Width(), b);
    }
    Fill(Canvas, Rect(0, 0, Width(), b), tabBackGroundColor_);
    const bool banded = activePage_ && activePage_->Color() != clNone;
    if (banded) Fill(Canvas, Rect(1, b + 1, Width() - 1, b + 4), activePage_->Color());
    if (!tabSheet3D_) PaintSheetFrame(Canvas, b, banded);
    if (!tabSplitLine_ && tabs > 0) {
        Canvas.Pen()->SetColor(banded ? activePage_->Color() : Color());
        Line(Canvas, 3, b, r + tabOverlap_, b);
    }
    for (Integer i = tabs - 1; i >= 0; --i) PaintTab(Canvas, i, b);
    const Integer active = activePage_ ? activePage_->TabIndex() : -1;
    if (hoverTab_ >= 0 && hoverTab_ != active && tabHoverBorder_ != clNone) {
        const TRect t = TabRect(hoverTab_);
        Canvas.Pen()->SetColor(tabHoverBorder_);
        Canvas.MoveTo(t.Left, t.Bottom - 1);
        Canvas.LineTo(t.Left, t.Top);
        Canvas.LineTo(t.Right - 1, t.Top);
        Canvas.LineTo(t.Right - 1, t.Bottom);
    }
}

void TStyPageControl::PaintSheetFrame(TCanvas& Canvas, Integer B, bool Banded)
{
    const Integer w = Width(), h = Height();
    Canvas.Pen()->SetColor(tabSheetBorderColor_);
    Line(Canvas, 0, B, 0, h);
    Line(Canvas, 0, h - 1, w, h - 1);
    Line(Canvas, w - 1, h - 2, w - 1, B - 1);
    Line(Canvas, 0, B, w, B);
    if (!Banded) {
        Canvas.Pen()->SetColor(Color());
        Line(Canvas, 1, h - 2, w - 1, h - 2);
        Line(Canvas, w - 2, B + 1, w - 2, h - 1);
    }
    if (!roundEdges_) return;
    // The bottom corners: the last pixels erased, then a two-pixel chamfer.
    Canvas.Pen()->SetColor(Color());
    Line(Canvas, 0, h - 5, 0, h);
    Line(Canvas, 0, h - 1, 5, h - 1);
    Line(Canvas, w - 5, h - 1, w, h - 1);
    Line(Canvas, w - 1, h - 6, w - 1, h);
    Canvas.Pen()->SetColor(tabSheetBorderColor_);
    Line(Canvas, 1, h - 4, 1, h - 2);
    Line(Canvas, 2, h - 2, 4, h - 2);
    Line(Canvas, w - 4, h - 2, w - 2, h - 2);
    Line(Canvas, w - 2, h - 3, w - 2, h - 5);
}

void TStyPageControl::PaintTab(TCanvas& Canvas, Integer Tab, Integer B)
{
    TStyTabSheet* sheet = SheetOfTab(Tab);
    if (!sheet) return;
    const bool active = sheet == activePage_;
    TColor c = sheet->tabColor_, t = sheet->tabColorTo_;
    TGradientDirection direction = sheet->tabGradient_;
    if (active && activeColor_ != clNone) {
        c = activeColor_;
        t = activeColorTo_;
    } else if (Tab == hoverTab_ && tabHoverColor_ != clNone) {
        c = tabHoverColor_;
        t = tabHoverColorTo_;
        direction = sheet->hoverGradient_;
    }
    TRect r = TabRect(Tab);
    r.Top -= 1;
    if (!OnDrawTab) {
        if (t != clNone) {
            TRect g = r;
            g.Bottom -= 1;
            if (direction == gdHorizontal) g.Right -= 1;
            DrawSteppedGradient(&Canvas, c, t, direction == gdHorizontal, g, 16);
        } else {
            Fill(Canvas, r, c);
        }
    }
    PaintTabOutline(Canvas, r, active, B);
    if (sheet->showClose_) PaintCloseBox(Canvas, Tab);
    if (OnDrawTab) {
        OnDrawTab(this, Tab, TabRect(Tab), active);
        return;
    }
    const TRect tab = TabRect(Tab);
    const Integer x = tab.Left + (sheet->showClose_ ? 18 : 4) + tabMargin_->LeftMargin();
    const Integer y = tab.Top + 1 + (active ? lowerActive_ : 0) + tabMargin_->TopMargin();
    Canvas.Font()->Assign(active ? activeFont_.get() : Font());
    if (!active) Canvas.Font()->SetColor(sheet->textColor_);
    if (!sheet->tabEnable_) Canvas.Font()->SetColor(TColor(0x808080));
    if (!sheet->Enabled()) Canvas.Font()->SetColor(clGrayText);
    Canvas.Brush()->SetStyle(bsClear);
    TRect text = Rect(x, y, tab.Right + 40, tab.Bottom + 20);
    Canvas.DrawText(sheet->Caption(), text, DT_SINGLELINE | DT_NOCLIP);
    Canvas.Font()->Assign(Font());
    if (active && showFocus_ && Focused()) {
        Canvas.Pen()->SetColor(clBlack);
        Canvas.Pen()->SetStyle(psDot);
        Canvas.Rectangle(tab.Left + 5, tab.Top + 3, tab.Right - 5, tab.Bottom - 3);
        Canvas.Pen()->SetStyle(psSolid);
    }
}

void TStyPageControl::PaintTabOutline(TCanvas& Canvas, const TRect& Tab, bool Active, Integer B)
{
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Pen()->SetColor(tabBorderColor_);
    if (Active) {
        // Open toward the sheet.
        Canvas.MoveTo(Tab.Left, B);
        Canvas.LineTo(Tab.Left, Tab.Top);
        Canvas.LineTo(Tab.Right - 1, Tab.Top);
        Canvas.LineTo(Tab.Right - 1, B + 1);
        return;
    }
    if (tabStyle_ != tsClassic) {
        Line(Canvas, Tab.Left, B, Tab.Right, B);
        return;
    }
    const Integer right = Tab.Right + (Tab.Right >= Width() - 5 ? 0 : 1);
    const Integer bottom = Tab.Bottom + (!tabSheet3D_ && !tabSplitLine_ && Tab.Bottom >= B ? 1 : 0);
    Canvas.Rectangle(Tab.Left, Tab.Top, right, bottom);
}

void TStyPageControl::PaintCloseBox(TCanvas& Canvas, Integer Tab)
{
    const TRect box = CloseBoxRect(Tab);
    const bool activeTab = SheetOfTab(Tab) == activePage_;
    const bool pressed = activeTab && closePressed_, hot = activeTab && closeHot_ && !pressed;
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(pressed ? TColor(0xC0C0C0) : clWhite);
    Canvas.Pen()->SetColor(pressed || hot ? clBlack : TColor(0x808080));
    Canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
    const Integer x0 = box.Left - 2, y0 = box.Top - 2;
    Canvas.Pen()->SetColor(hot ? TColor(0x808080) : clBlack);
    Line(Canvas, x0 + 5, y0 + 9, x0 + 11, y0 + 4);
    Line(Canvas, x0 + 6, y0 + 9, x0 + 10, y0 + 4);
    Line(Canvas, x0 + 5, y0 + 5, x0 + 11, y0 + 10);
    Line(Canvas, x0 + 6, y0 + 5, x0 + 10, y0 + 10);
}
