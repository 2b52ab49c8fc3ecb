// The windowed control base's messages: moving and sizing by hit codes, focus and hot tracking, erasing,
// and the library's own notifications.

#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvCustomControl.h"
#include "controls/framework/ZvFaceController.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventLoop.h"

LRESULT MoveSizeHitTest(const TZvMoveSizeState& State, const TPoint& P, const TRect& Client, const TRect& Grip,
                        const TRect& Move, LRESULT Inherited)
{
    // The tests run in order of precedence: a lock overrules everything, sizing comes before
    // moving, and only a plain client hit is reinterpreted, so other platform codes pass through.
    if (State.ControlLocked) return Inherited;
    if (State.AllowSizing && Inherited == HTCLIENT) {
        LRESULT code = 0;
        if (State.SizeGrip) {
            // Only the grip's left and top are compared, since a client hit cannot lie beyond the
            // other two sides. With Grip {84, 24, 100, 40} the point (90, 30) sizes and (90, 10)
            // goes on to the move test.
            if (P.X >= Grip.Left && P.Y >= Grip.Top) code = HTBOTTOMRIGHT;
        } else {
            code = BorderHitTest(P, Client, State.SizingBorder);
        }
        if (code != 0) return code;
    }
    // An aligned control can still be sized, but its position belongs to the alignment.
    if (State.Aligned) return Inherited;
    if (State.AllowMoving && Inherited == HTCLIENT && PtInRect(Move, P)) return HTCAPTION;
    return Inherited;
}

void TZvCustomControl::HitTest(TMessage& Message)
{
    if (controlLocked_ || Designing()) return;
    const TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
    TZvMoveSizeState state{allowMoving_, allowSizing_, sizeGrip_, controlLocked_, Align() != alNone, SizingBorder};
    TRect grip;
    GetSizeGripRect(grip);
    TRect move;
    GetMoveRect(move);
    // Over a child only the free area moves the control, when asked for.
    if (MoveOnFreeAreaOnly && ControlAtPos(p, true, true)) state.AllowMoving = false;
    const LRESULT code = MoveSizeHitTest(state, p, ClientRect(), grip, move, Message.Result);
    // Message.Result holds the platform's answer, so an equal code means there is nothing to
    // override.
    if (code == Message.Result) return;
    Message.Result = code;
    if (code == HTCAPTION) {
        // The flag stays set until the next WM_MOVE, where HandleMove turns it into DoMove. Under
        // HTCAPTION Windows sends non-client mouse messages instead of client ones, so MouseMove
        // is called by hand.
        moving_ = true;
        MouseMove(TShiftState{}, p.X, p.Y);
    }
    if (BringToFrontOnMove) BringToFront();
}

void TZvCustomControl::HandleMove()
{
    if (moving_) {
        // Clearing the flag first keeps a handler that moves the control itself from being called
        // again for that move.
        moving_ = false;
        DoMove();
    }
    if (UsesSharedBackground()) {
        // What shows through depends on the control's position over its parent, so the buffer is
        // out of date after a move.
        GetFaceBackFX()->ResetBuffer();
        Invalidate();
    }
}

void TZvCustomControl::HandleSize()
{
    if (UsesSharedBackground()) {
        // This also resets the buffer and refreshes the controls that draw on this background,
        // which Invalidate alone would not do.
        RefreshBackground();
    } else {
        Invalidate();
    }
}

void TZvCustomControl::HandleErase(TMessage& Message)
{
    // The parent's background goes straight into the message's device context, and PaintBackground
    // then leaves it alone.
    if (IsThemed() && !ControlStyle().Contains(csOpaque)) {
        TRect r = ClientRect();
        GetZvThemeServices()->DrawParentBackground(GetActiveThemeMode(), Handle(), reinterpret_cast<HDC>(Message.WParam), &r);
        Message.Result = 1;
        return;
    }
    if (!UsesSharedBackground()) return TZvBaseCustomControl::WndProc(Message);
    // Reporting the erase as done without drawing avoids a flash of plain color before Paint
    // covers the area.
    Message.Result = 1;
}

void TZvCustomControl::DoMove()
{
    if (OnMove) OnMove(this);
}

void TZvCustomControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_ERASEBKGND:
            return HandleErase(Message);
        case WM_NCHITTEST:
            // The platform must answer first, because HitTest refines the code left in
            // Message.Result.
            TZvBaseCustomControl::WndProc(Message);
            return HitTest(Message);
        case WM_MOVE:
            TZvBaseCustomControl::WndProc(Message);
            return HandleMove();
        case WM_SIZE:
            TZvBaseCustomControl::WndProc(Message);
            return HandleSize();
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TZvBaseCustomControl::WndProc(Message);
            // Posting lets the focus change finish before OnAfterEnter or OnAfterExit runs, so a
            // handler may move the focus again. The handle is tested because it may be gone after
            // the inherited handling.
            if (HandleAllocated())
                PostMessage(Handle(), Message.Msg == WM_SETFOCUS ? CM_ZVAFTERENTER : CM_ZVAFTEREXIT, 0, 0);
            if (FaceController()) {
                ApplyFaceState();
                SubObjectChanged(nullptr);
            }
            return;
        case CM_ENABLEDCHANGED:
            ApplyFaceState();
            return TZvBaseCustomControl::WndProc(Message);
        case CM_ZVAFTERENTER:
            if (OnAfterEnter) OnAfterEnter(this);
            return;
        case CM_ZVAFTEREXIT:
            if (OnAfterExit) OnAfterExit(this);
            return;
        case CM_ZVTRANSPARENTCHANGED:
            if (Visible() && HandleAllocated()) RecreateWnd();
            return;
        case CM_ZVPARENTSCROLLED:
            if (UsesSharedBackground()) NotifyControls(CM_ZVREFRESHBACKGROUND);
            return;
        case CM_ZVTHEMECHANGED:
            return ThemeChanged();
        case WM_THEMECHANGED:
            TZvBaseCustomControl::WndProc(Message);
            return ThemeChanged();
        case CM_SYSCOLORCHANGE:
            TZvBaseCustomControl::WndProc(Message);
            if (!transparent_) Invalidate();
            return;
        default:
            TZvBaseCustomControl::WndProc(Message);
    }
}

void TZvCustomControl::DoEnter()
{
    TZvBaseCustomControl::DoEnter();
    // The flag is set before the border is drawn, and DoExit clears it first, so that anything
    // called from here sees the new state.
    entered_ = true;
    ApplyFaceState();
    if (flat_ || FaceController()) DrawCtl3DBorder();
}

void TZvCustomControl::DoExit()
{
    entered_ = false;
    ApplyFaceState();
    DrawFlatBorder();
    TZvBaseCustomControl::DoExit();
}

void TZvCustomControl::ApplyFaceState()
{
    if (FaceController()) FaceController()->ApplyControlState(this);
}

void TZvCustomControl::FaceStateChanged(bool Hot)
{
    ApplyFaceState();
    faceHot_ = Hot;
    Realign();
    // SubObjectChanged repaints only while RepaintOnChange; RefreshBackground repaints regardless,
    // unless loading or destroying, and reaches the controls on top as well.
    SubObjectChanged(nullptr);
    RefreshBackground();
}

void TZvCustomControl::MouseEnter()
{
    TZvBaseCustomControl::MouseEnter();
    // faceHot_ survives a visit to a child, so coming back does not apply the face a second time.
    if (FaceController() && !faceHot_) FaceStateChanged(true);
    hot_ = true;
}

void TZvCustomControl::MouseExit()
{
    // This must come first, since DrawFlatBorder draws nothing while hot_ is set.
    hot_ = false;
    if (!entered_ && flat_ && !faceHot_) DrawFlatBorder();
    // Leaving for a child keeps the hot face: only a cursor outside the client area ends it.
    TPoint cursor;
    // In a 100 by 40 client area a cursor at (50, 20), over a child, keeps the hot face, while
    // (120, 20) ends it. If the cursor position cannot be read, the face stays hot.
    if (FaceController() && GetCursorPos(cursor) && !PtInRect(ClientRect(), ScreenToClient(cursor)))
        FaceStateChanged(false);
    TZvBaseCustomControl::MouseExit();
}
