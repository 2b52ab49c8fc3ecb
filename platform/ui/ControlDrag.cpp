// Dragging and docking of controls: the control's and the dock site's side (the drag itself is in
// DragDrop.cpp).

#include "platform/ui/Controls.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiConsts.h"

#include <algorithm>

namespace {

// Moves the form so that its client area starts at the screen point.
void PlaceClientAreaAt(TCustomForm* Form, const TPoint& At)
{
    // The offset of the client area inside the window is measured and subtracted. With the form at
    // (100, 100) and its client origin at (108, 130) on screen, the offset is (8, 30), so At (300,
    // 200) puts the form at (292, 170). The size is kept.
    const TPoint client = Form->ClientToScreen({0, 0});
    Form->SetBounds(At.X - (client.X - Form->Left()), At.Y - (client.Y - Form->Top()), Form->Width(), Form->Height());
}

}  // namespace

void TControl::BeginDrag(bool Immediate, Integer Threshold)
{
    // A call during another drag is ignored, as there is one drag control at a time.
    if (!DragControl()) BeginControlDrag(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop)
{
    // Only the control being dragged can end the drag; calls on others do nothing.
    if (DragControl() == this) EndControlDrag(Drop);
}

bool TControl::Dragging() const
{
    return DragControl() == this && ::Dragging();
}

void TControl::DoStartDrag(TDragObject*& DragObject)
{
    if (dragKind_ == dkDock) {
        // A separate variable is needed because OnStartDock takes a TDragDockObject reference.
        // Whatever DragObject held is replaced, by null if no handler supplies an object.
        TDragDockObject* dock = nullptr;
        if (OnStartDock) OnStartDock(this, dock);
        DragObject = dock;
    } else if (OnStartDrag) {
        OnStartDrag(this, DragObject);
    }
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y)
{
    const TEndDragEvent& event = dragKind_ == dkDock ? OnEndDock : OnEndDrag;
    if (event) event(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y)
{
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

bool TControl::ManualDock(TWinControl* NewDockSite)
{
    // Docking again at the current site succeeds without events; undocking a control that has no
    // site returns false.
    if (NewDockSite == hostDockSite_) return NewDockSite != nullptr;
    // Taken before undocking, while the control still has its old place on screen.
    const TPoint at = NewDockSite ? NewDockSite->ScreenToClient(ClientToScreen({0, 0})) : TPoint{0, 0};
    if (NewDockSite) {
        TRect influence = NewDockSite->BoundsRect();
        // A site without an OnGetSiteInfo handler accepts. Asking before DoUnDock means a refusal
        // leaves the control docked where it was.
        bool canDock = true;
        NewDockSite->GetSiteInfo(this, influence, ClientToScreen({0, 0}), canDock);
        if (!canDock) return false;
    }
    TWinControl* old = hostDockSite_;
    if (old && !old->DoUnDock(NewDockSite, this)) return false;
    if (NewDockSite) {
        // The object lives on the stack, so the receiver must not keep its pointer after Perform
        // returns.
        TDragDockObject dock(this);
        dock.DockRect = NewDockSite->BoundsRect();
        NewDockSite->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(&dock), PointToLParam(at));
    } else {
        SetParent(nullptr);
    }
    // The old site hears of it once the control has left it.
    if (old) old->Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(NewDockSite), reinterpret_cast<LPARAM>(this));
    // The outcome is read from hostDockSite_, which DockDrop sets only when the site really took
    // the control.
    return NewDockSite ? hostDockSite_ == NewDockSite : true;
}

bool TControl::ManualFloat(const TRect& ScreenPos)
{
    // A control that already floats keeps its window, which is just moved.
    if (auto* floating = dynamic_cast<TCustomDockForm*>(hostDockSite_)) {
        PlaceClientAreaAt(floating, ScreenPos.TopLeft());
        return true;
    }
    auto* host = new TCustomDockForm(Application);
    // The client size is set before placing, because PlaceClientAreaAt passes on the form's
    // current width and height.
    host->SetClientWidth(ScreenPos.Width());
    host->SetClientHeight(ScreenPos.Height());
    PlaceClientAreaAt(host, ScreenPos.TopLeft());
    if (!ManualDock(host)) {
        host->Free();
        return false;
    }
    if (Visible()) host->Show();
    return true;
}

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner)
{
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
}

void TCustomDockForm::DoAddDockClient(TControl* Client)
{
    // The inherited call makes the form the parent first, so the bounds and alignment below apply
    // within this form.
    TCustomForm::DoAddDockClient(Client);
    Client->SetBounds(0, 0, ClientWidth(), ClientHeight());
    Client->SetAlign(alClient);
    SetCaption(Client->Caption());
}

bool TCustomDockForm::DoUnDock(TWinControl* NewTarget, TControl* Client)
{
    if (!TCustomForm::DoUnDock(NewTarget, Client)) return false;
    // Undoes the alClient set on docking, so the control does not fill its next parent. A refused
    // undock keeps it.
    Client->SetAlign(alNone);
    return true;
}

void TCustomDockForm::DoClose(TCloseAction& Action)
{
    // The controls are hidden but stay docked here.
    for (Integer i = 0; i < DockClientCount(); ++i) DockClients(i)->SetVisible(false);
    TCustomForm::DoClose(Action);
}

void TCustomDockForm::WndProc(TMessage& Message)
{
    TCustomForm::WndProc(Message);
    // The window goes once its control has left it, docked elsewhere or freed.
    if (Message.Msg == CM_CONTROLLISTCHANGE && Message.LParam == 0 && !ComponentState().Contains(csDestroying)) {
        bool holding = false;
        // The parent decides, not the list alone: a listed control may already have moved to
        // another parent. An empty list also releases the form.
        for (Integer i = 0; i < DockClientCount(); ++i) holding = holding || DockClients(i)->Parent() == this;
        if (!holding) return Release();
    }
    if (Message.Msg != CM_DOCKNOTIFICATION) return;
    auto* client = reinterpret_cast<TControl*>(Message.WParam);
    // The form follows its control's visibility and caption, which DoAddDockClient copied only
    // once.
    if (Message.LParam == CM_VISIBLECHANGED) SetVisible(client->Visible());
    else if (Message.LParam == CM_TEXTCHANGED) SetCaption(client->Caption());
}

TControl* TWinControl::DockClients(Integer Index) const
{
    if (Index < 0 || Index >= DockClientCount()) throw EListError(rtlconsts::SListIndexError, {Index});
    return dockClients_[Index];
}

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)
{
    if (OnGetSiteInfo) OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    // BoundsRect is relative to the parent, so it is converted to the screen: a site at (10, 20)
    // in a parent whose client origin is (100, 100) gives (110, 120). The whole site is the
    // default DockRect, set before OnDockOver so that a handler can change it.
    const TPoint origin = Parent() ? Parent()->ClientToScreen(BoundsRect().TopLeft()) : BoundsRect().TopLeft();
    Source->DockRect = Bounds(origin.X, origin.Y, Width(), Height());
    if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, Integer X, Integer Y)
{
    TControl* client = Source->Control();
    DoAddDockClient(client);
    // If the control did not end up inside this site, it is not registered and OnDockDrop is not
    // called.
    if (!ContainsControl(client)) return;
    client->hostDockSite_ = this;
    dockClients_.push_back(client);
    if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

void TWinControl::DoAddDockClient(TControl* Client)
{
    Client->SetParent(this);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client)
{
    bool allow = true;
    if (OnUnDock) OnUnDock(this, Client, NewTarget, allow);
    // This only ends the registration; the control's Parent is unchanged until the caller or the
    // new site sets it.
    if (allow) RemoveDockClient(Client);
    return allow;
}

void TWinControl::RemoveDockClient(TControl* Client)
{
    dockClients_.erase(std::remove(dockClients_.begin(), dockClients_.end(), Client), dockClients_.end());
    // A control that already belongs to another site keeps that link.
    if (Client->hostDockSite_ == this) Client->hostDockSite_ = nullptr;
}
