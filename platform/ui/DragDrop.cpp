#include "platform/ui/DragDrop.h"

#include "platform/ui/Cursors.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <map>
#include <memory>

namespace {

std::map<TWinControl*, IDropTarget*>& Targets()
{
    static std::map<TWinControl*, IDropTarget*> targets;
    return targets;
}

IDropTarget* TargetOf(TWinControl* Control)
{
    const auto found = Targets().find(Control);
    return found == Targets().end() ? nullptr : found->second;
}

Integer Allowed(Integer Effect, Integer AllowedEffects)
{
    return Effect & AllowedEffects;
}

// One drag started in the program: it watches the source's messages until the button comes up.
class TDragSession {
public:
    TDragSession(TWinControl* Source, TDropData Data, Integer AllowedEffects, TDragFinished Finished)
        : source_(Source), data_(std::move(Data)), allowed_(AllowedEffects), finished_(std::move(Finished)),
          hook_(this, &TDragSession::Hook)
    {
        source_->HookWindowProc(hook_);
        source_->SetMouseCapture(true);
    }

    void Move(const TPoint& At)
    {
        TWinControl* under = DropTargetControlAt(At);
        if (under != over_) {
            if (IDropTarget* old = over_ ? TargetOf(over_) : nullptr) old->DragLeave();
            over_ = under;
            effect_ = over_ ? Allowed(TargetOf(over_)->DragEnter(data_, DragKeyState(), At), allowed_) : 0;
        } else if (over_) {
            effect_ = Allowed(TargetOf(over_)->DragOver(DragKeyState(), At), allowed_);
        }
        Screen->SetCursor(effect_ == DROPEFFECT_NONE ? crNoDrop : crDrag);
    }

    void Finish(bool Drop, const TPoint& At)
    {
        Integer effect = DROPEFFECT_NONE;
        if (over_ && TargetOf(over_)) {
            IDropTarget* target = TargetOf(over_);
            if (Drop && effect_ != DROPEFFECT_NONE) effect = Allowed(target->Drop(data_, DragKeyState(), At), allowed_);
            else target->DragLeave();
        }
        End(Drop && effect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL, effect);
    }

    void Forget(TWinControl* Control)
    {
        if (Control == over_) over_ = nullptr;
    }

private:
    bool Hook(TMessage& Message);
    void End(HRESULT Result, Integer Effect);

    TWinControl* source_;
    TDropData data_;
    Integer allowed_;
    TDragFinished finished_;
    TWindowHook hook_;
    TWinControl* over_ = nullptr;
    Integer effect_ = DROPEFFECT_NONE;
};

std::unique_ptr<TDragSession>& Session()
{
    static std::unique_ptr<TDragSession> session;
    return session;
}

TPoint ScreenPointOf(TWinControl* Control, LPARAM LParam)
{
    return Control->ClientToScreen({static_cast<SmallInt>(LParam & 0xFFFF), static_cast<SmallInt>((LParam >> 16) & 0xFFFF)});
}

bool TDragSession::Hook(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_MOUSEMOVE:
            Move(ScreenPointOf(source_, Message.LParam));
            return true;
        case WM_LBUTTONUP:
            Finish(true, ScreenPointOf(source_, Message.LParam));
            return true;
        case WM_KEYDOWN:
            if (Message.WParam == VK_ESCAPE) Finish(false, {});
            return true;
        case WM_CANCELMODE:
        case WM_KILLFOCUS:
            Finish(false, {});
            return false;
        default:
            return false;
    }
}

void TDragSession::End(HRESULT Result, Integer Effect)
{
    source_->UnhookWindowProc(hook_);
    source_->SetMouseCapture(false);
    Screen->SetCursor(crDefault);
    const TDragFinished finished = finished_;
    // The session goes before the source hears the result, so the source may start another drag.
    std::unique_ptr<TDragSession> self = std::move(Session());
    if (finished) finished(Result, Effect);
}

}  // namespace

void RegisterDragDrop(TWinControl* Control, IDropTarget* Target)
{
    Targets()[Control] = Target;
}

void RevokeDragDrop(TWinControl* Control)
{
    Targets().erase(Control);
    if (Session()) Session()->Forget(Control);
}

TWinControl* DropTargetControlAt(const TPoint& ScreenPoint)
{
    for (TWinControl* top : Desktop().WindowsInZOrder()) {
        const TPoint client = top->ScreenToClient(ScreenPoint);
        if (!PtInRect(top->ClientRect(), client)) continue;
        TWinControl* control = top;
        for (TControl* child = top; child;) {
            auto* window = dynamic_cast<TWinControl*>(child);
            if (!window) break;
            control = window;
            child = window->ControlAtPos(window->ScreenToClient(ScreenPoint), false, true);
        }
        for (; control; control = control->Parent())
            if (TargetOf(control)) return control;
        return nullptr;
    }
    return nullptr;
}

Cardinal DragKeyState()
{
    Cardinal state = 0;
    if (GetKeyState(VK_LBUTTON) < 0) state |= MK_LBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
    return state;
}

void DoDragDrop(TWinControl* Source, const TDropData& Data, Integer AllowedEffects, const TDragFinished& Finished)
{
    if (Session()) {
        if (Finished) Finished(DRAGDROP_S_CANCEL, DROPEFFECT_NONE);
        return;
    }
    Session() = std::make_unique<TDragSession>(Source, Data, AllowedEffects, Finished);
}

bool Dragging()
{
    return Session() != nullptr;
}

Integer DropFromOutside(const TDropData& Data, const TPoint* ScreenPoint)
{
    TWinControl* control = ScreenPoint ? DropTargetControlAt(*ScreenPoint) : nullptr;
    if (!ScreenPoint) control = Desktop().Focus();
    IDropTarget* target = control ? TargetOf(control) : nullptr;
    if (!target) return DROPEFFECT_NONE;
    const TPoint point = ScreenPoint ? *ScreenPoint : control->ClientToScreen({0, 0});
    const Cardinal keys = DragKeyState();
    if (target->DragEnter(Data, keys, point) == DROPEFFECT_NONE) {
        target->DragLeave();
        return DROPEFFECT_NONE;
    }
    return target->Drop(Data, keys, point);
}
