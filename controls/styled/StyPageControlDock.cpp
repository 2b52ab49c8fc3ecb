// The styled page control as a dock site: a sheet per docked control, dragging a docked control off its
// tab, and a double click that undocks it.

#include "controls/styled/StyPageControl.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"

#include <utility>

TStyTabSheet* TStyPageControl::HostPage(TControl* Client) const
{
    for (TStyTabSheet* sheet : pages_)
        if (Client && Client->Parent() == sheet && Client->HostDockSite() == this) return sheet;
    return nullptr;
}

TControl* TStyPageControl::DockedOn(Integer TabIndex) const
{
    TStyTabSheet* sheet = SheetOfTab(TabIndex);
    if (!sheet) return nullptr;
    for (Integer i = 0; i < DockClientCount(); ++i)
        if (HostPage(DockClients(i)) == sheet) return DockClients(i);
    return nullptr;
}

void TStyPageControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)
{
    CanDock = !HostPage(Client);
    TCustomTabControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
}

void TStyPageControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    TCustomTabControl::DockOver(Source, X, Y, State, Accept);
    if (!Accept) return;
    const TPoint origin = ClientToScreen({0, 0});
    Source->DockRect = Bounds(origin.X, origin.Y, Width(), Height());
}

void TStyPageControl::DoAddDockClient(TControl* Client)
{
    Client->SetParent(newDockSheet_ ? static_cast<TWinControl*>(newDockSheet_) : this);
}

void TStyPageControl::DockClient(TMessage& Message)
{
    TControl* client = reinterpret_cast<TDragDockObject*>(Message.WParam)->Control();
    auto* sheet = new TStyTabSheet(this);
    try {
        if (auto* form = dynamic_cast<TCustomForm*>(client)) sheet->SetCaption(form->Caption());
        sheet->SetPageControl(this);
        newDockSheet_ = sheet;
        TCustomTabControl::WndProc(Message);
        newDockSheet_ = nullptr;
    } catch (...) {
        newDockSheet_ = nullptr;
        delete sheet;
        throw;
    }
    client->SetAlign(alClient);
    if (client->Visible()) SetActivePage(sheet);
    Message.Result = 0;
}

bool TStyPageControl::DoUnDock(TWinControl* NewTarget, TControl* Client)
{
    TStyTabSheet* page = HostPage(Client);
    if (!TCustomTabControl::DoUnDock(NewTarget, Client)) return false;
    undockingPage_ = page;
    Client->SetAlign(alNone);
    return true;
}

// The sheet of a client that left goes, once the next page is selected.
void TStyPageControl::ClientUndocked()
{
    TStyTabSheet* page = std::exchange(undockingPage_, nullptr);
    if (!page || ComponentState().Contains(csDestroying)) return;
    if (page == activePage_) SetActivePage(NextVisibleSheet(page));
    delete page;
}

void TStyPageControl::DockNotification(TControl* Client, UINT Msg)
{
    TStyTabSheet* page = HostPage(Client);
    if (!page) return;
    if (Msg == CM_TEXTCHANGED) {
        if (dynamic_cast<TCustomForm*>(Client)) page->SetCaption(Client->Caption());
    } else if (Msg == CM_VISIBLECHANGED) {
        page->SetTabVisible(Client->Visible());
    }
}

void TStyPageControl::DockedTabPressed(TShiftState Shift, Integer X, Integer Y)
{
    TControl* client = DockedOn(IndexOfTabAt(X, Y));
    if (!client) return;
    if (!Shift.Contains(ssDouble)) {
        client->BeginDrag(false);
    } else if (dynamic_cast<TCustomForm*>(client)) {
        client->ManualDock(nullptr);
    } else {
        const TPoint at = client->ClientToScreen({0, 0});
        client->ManualFloat(Bounds(at.X, at.Y, client->Width(), client->Height()));
    }
}

void TStyPageControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_DOCKCLIENT:
            return DockClient(Message);
        case CM_UNDOCKCLIENT:
            TCustomTabControl::WndProc(Message);
            return ClientUndocked();
        case CM_DOCKNOTIFICATION:
            return DockNotification(reinterpret_cast<TControl*>(Message.WParam), static_cast<UINT>(Message.LParam));
        default:
            TCustomTabControl::WndProc(Message);
    }
}
