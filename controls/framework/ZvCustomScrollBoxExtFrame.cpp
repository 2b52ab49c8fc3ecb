// The scroll box's window messages: its frame in the window's border, painting, moves and sizes, colour
// and theme changes.

#include "controls/framework/ZvCustomScrollBoxExt.h"
#include "controls/framework/ZvSBar.h"

// In bmWindows mode the system draws the edge, sunken or as a thin border depending on Ctl3D. The
// other modes add no window style, so their frame rests on ShrinkByFrame and PaintFrame alone.
void TZvCustomScrollBoxExt::CreateParams(TCreateParams& Params)
{
    TZvBackPanel::CreateParams(Params);
    if (GetFaceBevel()->Mode() != bmWindows) return;
    if (Ctl3D()) {
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    } else {
        Params.Style |= WS_BORDER;
    }
}

void TZvCustomScrollBoxExt::ShrinkByFrame(NCCALCSIZE_PARAMS& Params)
{
    TRect& r = Params.Rects[0];
    const TZvBevel* bevel = GetFaceBevel();
    r.Left += bevel->Extent();
    r.Top += bevel->Extent();
    // The maxima keep the rectangle from turning inside out in a window smaller than its frame:
    // Left 100 and Right 103 with 2 pixels off either side give Left 102 and Right max(102, 101) =
    // 102, a width of 0.
    r.Right = std::max(r.Left, r.Right - bevel->ClientInset());
    r.Bottom = std::max(r.Top, r.Bottom - bevel->ClientInset());
    if (IsThemed() && Ctl3D()) InflateRect(r, 1, 1);
}

void TZvCustomScrollBoxExt::PaintFrame()
{
    if (Destroying() || (Loading() && !Visible()) || !Showing()) return;
    TCanvas* canvas = frameCanvas_.get();
    const TRect window{0, 0, Width(), Height()};
    if (IsThemed()) {
        const TRect insets = NonClientInsets();
        // Disabled is tested before focus, so a disabled box takes 5 whether or not it is focused.
        const Integer state = !Enabled() ? 5 : Focused() ? 6 : 2;
        canvas->SaveDC();
        // DrawEdit is given the whole window, so the client area is clipped out first; otherwise
        // the theme's edit background could cover what is shown there. RestoreDC(-1) drops the
        // clip again.
        canvas->ExcludeClipRect(insets.Left, insets.Top, Width() - insets.Right, Height() - insets.Bottom);
        GetZvThemeServices()->DrawEdit(GetActiveThemeMode(), canvas, nullptr, window, state);
        canvas->RestoreDC(-1);
    } else {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        TRect inner;
        GetFaceBevel()->PaintBevel(canvas, window, inner, false);
    }
    // The next frame takes the window's place anew.
    frameCanvas_->FreeHandle();
}

void TZvCustomScrollBoxExt::Paint()
{
    if (Loading()) return;
    PaintBackground();
    if (OnPaint) OnPaint(this);
}

void TZvCustomScrollBoxExt::FirstPaint()
{
    if (painted_) return;
    // Set before the work below, so that a further WM_PAINT arriving meanwhile returns at once.
    painted_ = true;
    ReThemeBars();
    UpdateScrollBars(false);
    if (ManageChildHandles) ManageHandles();
}

void TZvCustomScrollBoxExt::ReThemeBars()
{
    for (TZvScrollBar* bar : {vertBar_, horzBar_}) {
        if (!bar) continue;
        if (bar->ThemeMode() == ThemeMode()) {
            bar->ThemeChanged();
        } else {
            bar->SetThemeMode(ThemeMode());
        }
        if (!bar->IsThemed()) continue;
        bar->Bevel()->SetMode(bmStandard);
        bar->Bevel()->SetStandardStyle(lsNone);
    }
}

void TZvCustomScrollBoxExt::ThemeChanged()
{
    if (!(Loading() || Reading())) {
        // The space ShrinkByFrame takes depends on whether the box is themed, so the window is
        // made anew and its border measured again.
        if (HandleAllocated()) RecreateWnd();
        for (Integer i = 0; i < ControlCount(); ++i) {
            // The box's own parts are left out here; ReThemeBars below sees to the bars.
            if (!IsOwnPart(Controls(i))) Controls(i)->Perform(CM_ZVTHEMECHANGED);
        }
    }
    ReThemeBars();
    UpdateScrollBars(false);
}

void TZvCustomScrollBoxExt::ColorChanged()
{
    if (Transparent() || Loading()) return;
    // The corner piece shows the box's colour.
    if (corner_) corner_->SetColor(Color());
    Invalidate();
}

void TZvCustomScrollBoxExt::WndProc(TMessage& Message)
{
    // The inherited handler runs first in every case, because the code after it adjusts its result
    // or draws on top of it.
    switch (Message.Msg) {
        case WM_NCCALCSIZE:
            TZvBackPanel::WndProc(Message);
            return ShrinkByFrame(*reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam));
        case WM_NCPAINT:
            TZvBackPanel::WndProc(Message);
            return PaintFrame();
        case WM_PAINT:
            TZvBackPanel::WndProc(Message);
            return FirstPaint();
        case WM_MOVE:
            TZvBackPanel::WndProc(Message);
            return UpdateScrollBars(true);
        case WM_SIZE:
            TZvBackPanel::WndProc(Message);
            if (FullRepaint) {
                Invalidate();
            } else {
                // The frame follows the window's outer size, so it is redrawn even when the client
                // area is not invalidated.
                PaintFrame();
            }
            return UpdateScrollBars(false);
        case CM_COLORCHANGED:
        case CM_PARENTCOLORCHANGED:
            TZvBackPanel::WndProc(Message);
            return ColorChanged();
        case WM_NCHITTEST:
            TZvBackPanel::WndProc(Message);
            if (Designing() && (Message.Result == HTNOWHERE || Message.Result == HTSIZE)) Message.Result = HTCLIENT;
            return;
        default:
            TZvBackPanel::WndProc(Message);
    }
}
