/*
 * Runs at most one drag at a time, kept in Session(): either data offered to registered drop
 * targets, or a control carried over other controls and dock sites. Creating a session hooks the
 * source's messages and captures the mouse; Hook then turns moves, button release, Escape and loss
 * of focus into calls of Waiting, Move and Finish. Finish goes through Release, which undoes the
 * hook and capture and empties Session() before the source hears the end. Targets and controls are
 * held as raw pointers, so they must be revoked or forgotten before they go away. Drops from other
 * programs use the same target map but no session.
 */
#include "platform/ui/DragDrop.h"

#include "platform/ui/Cursors.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <cstdlib>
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

// Keeps only the effects the source permits: a target answering DROPEFFECT_MOVE (2) when only
// DROPEFFECT_COPY (1) is allowed gives 2 & 1 = 0, which is DROPEFFECT_NONE, a refusal.
Integer Allowed(Integer Effect, Integer AllowedEffects)
{
    return Effect & AllowedEffects;
}

// One drag started in the program: it watches the source's messages until the button comes up.
class TDragSession {
public:
    explicit TDragSession(TControl* Source) : source_(Source), hook_(this, &TDragSession::Hook)
    {
        source_->HookWindowProc(hook_);
        source_->SetMouseCapture(true);
    }
    virtual ~TDragSession() = default;

    TControl* Source() const { return source_; }
    virtual void Move(const TPoint& At) = 0;
    virtual void Finish(bool Drop, const TPoint& At) = 0;
    virtual void Forget(TControl* Control) = 0;
    // True while the mouse has not moved far enough for the drag to start.
    virtual bool Waiting(const TPoint& At) { return false; }
    // S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL cancels.
    virtual HRESULT QueryContinue(bool Escape, Cardinal KeyState)
    {
        if (Escape) return DRAGDROP_S_CANCEL;
        return (KeyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }

protected:
    // Lets the source go and takes the session out of the program; the caller holds it while it reports.
    std::unique_ptr<TDragSession> Release();

    TControl* source_;

private:
    bool Hook(TMessage& Message);
    void Decide(HRESULT Answer, const TPoint& At)
    {
        // Any other answer, such as S_OK, leaves the session running, even when the button has
        // just come up.
        if (Answer == DRAGDROP_S_DROP || Answer == DRAGDROP_S_CANCEL) Finish(Answer == DRAGDROP_S_DROP, At);
    }

    TWindowHook hook_;
};

std::unique_ptr<TDragSession>& Session()
{
    static std::unique_ptr<TDragSession> session;
    return session;
}

TPoint ScreenPointOf(TControl* Control, LPARAM LParam)
{
    // The casts to SmallInt keep the sign. With the mouse captured, the pointer can be left of or
    // above the source: a low word of 0xFFF6 must become -10, not 65526.
    return Control->ClientToScreen({static_cast<SmallInt>(LParam & 0xFFFF), static_cast<SmallInt>((LParam >> 16) & 0xFFFF)});
}

bool TDragSession::Hook(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_MOUSEMOVE: {
            const TPoint at = ScreenPointOf(source_, Message.LParam);
            // Waiting can itself start the drag, and it also answers true when the session ended
            // while starting; no member may be touched on this path.
            if (Waiting(at)) return false;
            Move(at);
            return true;
        }
        case WM_LBUTTONUP: {
            const TPoint at = ScreenPointOf(source_, Message.LParam);
            if (!Waiting(at)) {
                // The left button is masked out so that the default QueryContinue sees it released
                // and drops, whatever the key state still says.
                Decide(QueryContinue(false, DragKeyState() & ~MK_LBUTTON), at);
                return true;
            }
            Release();  // a click, not a drag
            return false;
        }
        case WM_KEYDOWN:
            if (Message.WParam == VK_ESCAPE) {
                TPoint at;
                GetCursorPos(at);
                Decide(QueryContinue(true, DragKeyState()), at);
            }
            // Answers true for every key while the session lives, not only for Escape.
            return true;
        case WM_CANCELMODE:
        case WM_KILLFOCUS:
            // Cancels without asking QueryContinue, so a drop source has no say here. Finish
            // destroys the session, so only the return may follow.
            Finish(false, {});
            return false;
        default:
            return false;
    }
}

std::unique_ptr<TDragSession> TDragSession::Release()
{
    // Undoes what the constructor did. Moving out of Session() leaves it null, so a new drag can
    // begin, while the returned pointer keeps this object alive; a caller that discards it
    // destroys the session at once.
    source_->UnhookWindowProc(hook_);
    source_->SetMouseCapture(false);
    Screen->SetCursor(crDefault);
    return std::move(Session());
}

// Data dragged to the registered drop targets.
class TDataDrag : public TDragSession {
public:
    TDataDrag(TWinControl* Source, TDropData Data, TInterfaceRef<IDropSource> DropSource, Integer AllowedEffects,
              TDragFinished Finished)
        : TDragSession(Source), data_(std::move(Data)), dropSource_(std::move(DropSource)), allowed_(AllowedEffects),
          finished_(std::move(Finished))
    {
    }

    HRESULT QueryContinue(bool Escape, Cardinal KeyState) override
    {
        // A drop source replaces the default rule entirely; it can keep the drag going after
        // Escape or cancel it on release.
        return dropSource_ ? dropSource_->QueryContinueDrag(Escape, KeyState) : TDragSession::QueryContinue(Escape, KeyState);
    }

    void Move(const TPoint& At) override
    {
        TWinControl* under = DropTargetControlAt(At);
        if (under != over_) {
            // The old target hears DragLeave before the new one hears DragEnter, so no two targets
            // think they hold the drag.
            if (IDropTarget* old = over_ ? TargetOf(over_) : nullptr) old->DragLeave();
            over_ = under;
            // The target lookup needs no null check because DropTargetControlAt returns only
            // controls that have a target. Over nothing, the effect falls back to 0, so a stale
            // one cannot allow a drop.
            effect_ = over_ ? Allowed(TargetOf(over_)->DragEnter(data_, DragKeyState(), At), allowed_) : 0;
        } else if (over_) {
            effect_ = Allowed(TargetOf(over_)->DragOver(DragKeyState(), At), allowed_);
        }
        if (!dropSource_ || dropSource_->GiveFeedback(effect_) == DRAGDROP_S_USEDEFAULTCURSORS)
            Screen->SetCursor(effect_ == DROPEFFECT_NONE ? crNoDrop : crDrag);
    }

    void Finish(bool Drop, const TPoint& At) override
    {
        Integer effect = DROPEFFECT_NONE;
        // The drop goes to the target found by the last Move, not to a fresh lookup at At. A
        // target that refused, or a cancelled drag, gets DragLeave instead, so each DragEnter is
        // closed by one or the other.
        if (over_ && TargetOf(over_)) {
            IDropTarget* target = TargetOf(over_);
            if (Drop && effect_ != DROPEFFECT_NONE) effect = Allowed(target->Drop(data_, DragKeyState(), At), allowed_);
            else target->DragLeave();
        }
        const TDragFinished finished = finished_;
        // The session goes before the source hears the result, so the source may start another drag.
        const std::unique_ptr<TDragSession> self = Release();
        // A drop that the target refuses, or answers with an effect outside the allowed ones, is
        // reported as cancelled with DROPEFFECT_NONE.
        if (finished) finished(Drop && effect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL, effect);
    }

    void Forget(TControl* Control) override
    {
        // No DragLeave is sent. Clearing over_ makes the next Move look the target up as if newly
        // entered.
        if (Control == over_) over_ = nullptr;
    }

private:
    TDropData data_;
    TInterfaceRef<IDropSource> dropSource_;
    Integer allowed_;
    TDragFinished finished_;
    TWinControl* over_ = nullptr;
    Integer effect_ = DROPEFFECT_NONE;
};

// The innermost control under a screen point (disabled ones left out), or null.
TControl* ControlAtScreen(const TPoint& ScreenPoint)
{
    // The first listed window whose client area holds the point decides; later ones are not
    // searched. The descent converts the screen point anew at each level and ends at a control
    // with no child there or one that is not a TWinControl.
    for (TWinControl* top : Desktop().WindowsInZOrder()) {
        if (!PtInRect(top->ClientRect(), top->ScreenToClient(ScreenPoint))) continue;
        TControl* control = top;
        while (auto* window = dynamic_cast<TWinControl*>(control)) {
            TControl* child = window->ControlAtPos(window->ScreenToClient(ScreenPoint), false, true);
            if (!child) break;
            control = child;
        }
        return control;
    }
    return nullptr;
}

}  // namespace

// A control dragged to other controls or, with dkDock, to dock sites.
class TControlDrag : public TDragSession {
public:
    // A negative threshold means 5 pixels. With 5, a press at x = 100 still waits at 105 and
    // starts at 106.
    TControlDrag(TControl* Source, Integer Threshold) : TDragSession(Source), threshold_(Threshold < 0 ? 5 : Threshold)
    {
        GetCursorPos(start_);
        const TPoint origin = Source->ClientToScreen({0, 0});
        // Offset of the mouse inside the control, used to float it where it is let go: taken at x
        // = 130 with its origin at 100 gives 30, so letting go at 500 puts its left edge at 470.
        grab_ = {start_.X - origin.X, start_.Y - origin.Y};
    }

    bool Started() const { return started_; }

    // Starts the drag (OnStartDrag); the session may have ended when it returns.
    void Start()
    {
        // Set before the event, so that Dragging() and EndControlDrag() called from the handler
        // see a started drag.
        started_ = true;
        TDragObject* made = nullptr;
        source_->DoStartDrag(made);
        if (!Alive()) return;
        made_ = made;
        // The object's type must match Docking(), since Tell casts it to TDragDockObject; the
        // source's DragKind must therefore stay the same during the drag.
        object_ = Docking() ? std::make_unique<TDragDockObject>(source_) : std::make_unique<TDragObject>(source_);
        Screen->SetCursor(crNoDrop);
    }

    bool Waiting(const TPoint& At) override
    {
        if (started_) return false;
        if (std::abs(At.X - start_.X) <= threshold_ && std::abs(At.Y - start_.Y) <= threshold_) return true;
        Start();
        // True here means the handler ended the session during Start, and tells Hook to stop
        // without calling Move.
        return Session() == nullptr;
    }

    void Move(const TPoint& At) override
    {
        TControl* under = Docking() ? DockSiteAt(At) : ControlAtScreen(At);
        bool accepted = false;
        if (under != over_) {
            if (over_) Tell(over_, At, dsDragLeave);
            // The leave event runs program code that may have ended the drag, so the members are
            // not used again until this check passes.
            if (!Alive()) return;
            over_ = under;
            accepted = over_ && Tell(over_, At, dsDragEnter);
        } else if (over_) {
            accepted = Tell(over_, At, dsDragMove);
        }
        if (!Alive()) return;
        accepted_ = accepted;
        object_->target_ = over_;
        object_->pos_ = At;
        Screen->SetCursor(accepted_ ? source_->DragCursor() : crNoDrop);
    }

    void Finish(bool Drop, const TPoint& At) override
    {
        // A last Move brings over_ and accepted_ up to date for the point of release, which may
        // differ from the last mouse move.
        if (Drop) Move(At);
        if (!Alive()) return;
        TControl* source = source_;
        TControl* target = Drop && accepted_ ? over_ : nullptr;
        // A control that was under the mouse but gets no drop, because it refused or the drag was
        // cancelled, still hears dsDragLeave.
        TControl* left = target ? nullptr : over_;
        // Holding the session here keeps object_ and source_ usable for the events below, although
        // Session() is already empty.
        const std::unique_ptr<TDragSession> self = Release();
        if (left) Tell(left, At, dsDragLeave);
        const TPoint point = target ? target->ScreenToClient(At) : TPoint{0, 0};
        if (target && Docking()) {
            // A failed dock clears the target, so DoEndDrag reports that nothing took the control.
            if (!source->ManualDock(static_cast<TWinControl*>(target))) target = nullptr;
        } else if (target) {
            target->DragDrop(EventSource(), point.X, point.Y);
        } else if (Drop && Docking() && source->HostDockSite()) {
            // Dropped on no site: a docked control floats where it was let go.
            source->ManualFloat(Bounds(At.X - grab_.X, At.Y - grab_.Y, source->Width(), source->Height()));
        }
        source->DoEndDrag(target, point.X, point.Y);
    }

    void Forget(TControl* Control) override
    {
        if (Control == over_) over_ = nullptr;
        // Destroys the session without DoEndDrag. EndControlDrag relies on this to drop a drag
        // that never started.
        if (Control == source_) Release();
    }

private:
    bool Docking() const { return source_->DragKind() == dkDock; }
    // Compares addresses only. It turns false once Release has emptied Session() or another drag
    // has taken its place.
    bool Alive() const { return Session().get() == this; }

    // What the events name as the source: the drag object OnStartDrag made, else the control.
    TObject* EventSource() const { return made_ ? static_cast<TObject*>(made_) : source_; }

    bool Tell(TControl* Target, const TPoint& At, TDragState State)
    {
        const TPoint point = Target->ScreenToClient(At);
        if (Docking()) {
            auto* site = static_cast<TWinControl*>(Target);
            bool accept = true;
            site->DockOver(static_cast<TDragDockObject*>(object_.get()), point.X, point.Y, State, accept);
            return accept;
        }
        // The answer starts as true only if the control has an OnDragOver handler; without one it
        // refuses unless DragOver itself sets accept.
        bool accept = static_cast<bool>(Target->OnDragOver);
        Target->DragOver(EventSource(), point.X, point.Y, State, accept);
        return accept;
    }

    // The innermost dock site under the point that would take the control.
    TWinControl* DockSiteAt(const TPoint& At) const
    {
        for (TControl* c = ControlAtScreen(At); c; c = c->Parent()) {
            auto* site = dynamic_cast<TWinControl*>(c);
            // Climbs through the parents, passing over the dragged control itself so that it
            // cannot dock into itself. A site can still decline through canDock, and the search
            // then goes on outward.
            if (!site || !site->DockSite() || site == source_) continue;
            TRect influence = site->BoundsRect();
            bool canDock = true;
            site->GetSiteInfo(source_, influence, At, canDock);
            if (canDock) return site;
        }
        return nullptr;
    }

    Integer threshold_;
    bool started_ = false;
    TPoint start_;
    TPoint grab_;  // where the control was taken, from its client origin
    std::unique_ptr<TDragObject> object_;
    // Not owned: nothing in the session deletes it, unlike object_.
    TDragObject* made_ = nullptr;
    TControl* over_ = nullptr;
    bool accepted_ = false;
};

namespace {

TControlDrag* ControlSession()
{
    // Null both when no drag runs and when the running one carries data.
    return dynamic_cast<TControlDrag*>(Session().get());
}

}  // namespace

void RegisterDragDrop(TWinControl* Control, IDropTarget* Target)
{
    // One target per control: registering again replaces the earlier one.
    Targets()[Control] = Target;
}

void RevokeDragDrop(TWinControl* Control)
{
    Targets().erase(Control);
    // The map entry goes first, then the running drag forgets the control, so over_ is not left
    // naming a control without a target.
    if (Session()) Session()->Forget(Control);
}

void ForgetDragControl(TControl* Control)
{
    if (Session()) Session()->Forget(Control);
}

TControl* DragControl()
{
    return ControlSession() ? ControlSession()->Source() : nullptr;
}

void BeginControlDrag(TControl* Control, bool Immediate, Integer Threshold)
{
    // A request during another drag of either kind is ignored silently.
    if (Session()) return;
    auto drag = std::make_unique<TControlDrag>(Control, Threshold);
    TControlDrag* session = drag.get();
    // The session must be stored before Start, because Alive() compares it with Session() and
    // would otherwise stop the start halfway.
    Session() = std::move(drag);
    if (Immediate) session->Start();
}

void EndControlDrag(bool Drop)
{
    TControlDrag* drag = ControlSession();
    if (!drag) return;
    TPoint at;
    GetCursorPos(at);
    if (drag->Started()) drag->Finish(Drop, at);
    else ForgetDragControl(drag->Source());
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
        // From the innermost window, climbs to the nearest registered parent. If the window at the
        // point has none, the answer is null; windows behind it are not tried.
        for (; control; control = control->Parent())
            if (TargetOf(control)) return control;
        return nullptr;
    }
    return nullptr;
}

Cardinal DragKeyState()
{
    Cardinal state = 0;
    // GetKeyState gives a negative value while the key is down, as its high bit is then set.
    if (GetKeyState(VK_LBUTTON) < 0) state |= MK_LBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
    return state;
}

void DoDragDrop(TWinControl* Source, const TDropData& Data, Integer AllowedEffects, const TDragFinished& Finished)
{
    DoDragDrop(Source, Data, nullptr, AllowedEffects, Finished);
}

void DoDragDrop(TWinControl* Source, const TDropData& Data, TInterfaceRef<IDropSource> DropSource,
                Integer AllowedEffects, const TDragFinished& Finished)
{
    if (Session()) {
        // Only one drag can run, so the new one is reported as cancelled at once, before this call
        // returns. Otherwise the call returns immediately and Finished runs later from the message
        // hook.
        if (Finished) Finished(DRAGDROP_S_CANCEL, DROPEFFECT_NONE);
        return;
    }
    Session() = std::make_unique<TDataDrag>(Source, Data, std::move(DropSource), AllowedEffects, Finished);
}

Word RegisterClipboardFormat(const AnsiString& Name)
{
    static std::map<AnsiString, Word> formats;
    if (Name.empty()) return 0;
    const auto found = formats.find(Name);
    if (found != formats.end()) return found->second;
    // Ids count up from the map's size: the first name gets 0xC000, the second 0xC001. Entries are
    // never removed, which keeps ids unique; a Word has room for 16384 of them.
    const Word id = static_cast<Word>(0xC000 + formats.size());
    formats.emplace(Name, id);
    return id;
}

bool Dragging()
{
    // A control drag still waiting for its threshold does not count, though DragControl() already
    // names it.
    return Session() != nullptr && !(ControlSession() && !ControlSession()->Started());
}

Integer DropFromOutside(const TDropData& Data, const TPoint* ScreenPoint)
{
    TWinControl* control = ScreenPoint ? DropTargetControlAt(*ScreenPoint) : nullptr;
    // Without a point, only the focused control's own target is used, its parents are not
    // searched, and its client origin stands in for the pointer.
    if (!ScreenPoint) control = Desktop().Focus();
    IDropTarget* target = control ? TargetOf(control) : nullptr;
    if (!target) return DROPEFFECT_NONE;
    const TPoint point = ScreenPoint ? *ScreenPoint : control->ClientToScreen({0, 0});
    const Cardinal keys = DragKeyState();
    if (target->DragEnter(Data, keys, point) == DROPEFFECT_NONE) {
        // A refusal is still followed by DragLeave, so the target can discard what it set up on
        // entering.
        target->DragLeave();
        return DROPEFFECT_NONE;
    }
    return target->Drop(Data, keys, point);
}
