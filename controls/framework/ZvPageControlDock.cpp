// The page control as a dock site: a page per docked control, and dragging a docked control off its tab.

#include "controls/framework/ZvPageControl.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"

#include <cmath>

// A control counts as docked here only when its parent is one of the pages and its dock site is
// this page control, so a control merely placed on a page is not found. A null Client gives null.
TZvTabSheet* TZvPageControl::HostPage(TControl* Client) const
{
    for (Integer i = 0; i < PageCount(); ++i)
        if (Client && Client->Parent() == Pages(i) && Client->HostDockSite() == this) return Pages(i);
    return nullptr;
}

TControl* TZvPageControl::DockedOn(Integer PageIndex) const
{
    // MouseDown passes TabAt's result straight in, and that is -1 where there is no tab.
    if (PageIndex < 0) return nullptr;
    for (Integer i = 0; i < DockClientCount(); ++i)
        if (HostPage(DockClients(i)) == Pages(PageIndex)) return DockClients(i);
    return nullptr;
}

void TZvPageControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)
{
    // A control that already has a page here is refused; the base class receives that answer and
    // may still change it.
    CanDock = !HostPage(Client);
    TZvCustomTabControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
}

void TZvPageControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    TZvCustomTabControl::DockOver(Source, X, Y, State, Accept);
    if (!Accept) return;
    // DockRect is in screen coordinates and covers the whole page control, because a docked
    // control fills a page rather than a part of one.
    const TPoint origin = Parent() ? Parent()->ClientToScreen(BoundsRect().TopLeft()) : BoundsRect().TopLeft();
    Source->DockRect = Bounds(origin.X, origin.Y, Width(), Height());
}

void TZvPageControl::DoAddDockClient(TControl* Client)
{
    // While DockClient runs, the new sheet becomes the parent, which is what lets HostPage find
    // the client later. The cast is needed because the two pointer types have no common type of
    // their own.
    Client->SetParent(newDockSheet_ ? static_cast<TWinControl*>(newDockSheet_) : this);
}

void TZvPageControl::DockClient(TMessage& Message)
{
    TControl* client = reinterpret_cast<TDragDockObject*>(Message.WParam)->Control();
    auto* sheet = new TZvTabSheet(this);
    try {
        if (auto* form = dynamic_cast<TCustomForm*>(client)) sheet->SetCaption(form->Caption());
        // The sheet has to be in place and stored in newDockSheet_ before the base class handles
        // the message, since DoAddDockClient reads that field. If anything throws, the field is
        // cleared, the sheet deleted and the exception passed on.
        InsertSheet(sheet, false);
        newDockSheet_ = sheet;
        TZvCustomTabControl::WndProc(Message);
        newDockSheet_ = nullptr;
    } catch (...) {
        newDockSheet_ = nullptr;
        delete sheet;
        throw;
    }
    sheet->SetSheetVisible(client->Visible());
    sheet->SetCaption(client->Name());
    if (client->Visible()) SetActivePage(sheet);
    client->SetAlign(alClient);
    Message.Result = 0;
}

bool TZvPageControl::DoUnDock(TWinControl* NewTarget, TControl* Client)
{
    // Looked up before the base call, because HostPage depends on the parent and dock site that
    // undocking changes. A refused undock leaves undockingPage_ untouched.
    TZvTabSheet* page = HostPage(Client);
    if (!TZvCustomTabControl::DoUnDock(NewTarget, Client)) return false;
    undockingPage_ = page;
    Client->SetAlign(alNone);
    return true;
}

void TZvPageControl::ClientUndocked()
{
    // The exchange empties the field, so one undocking can delete its page only once.
    TZvTabSheet* page = std::exchange(undockingPage_, nullptr);
    if (!page || ComponentState().Contains(csDestroying)) return;
    delete page;
    TZvCustomSheet* active = ActiveSheet();
    if (!active || PageCount() == 0) return;
    // The search runs forward unless the active page is the last: with three pages left, index 1
    // looks forward and index 2 backward.
    const bool forward = ActivePageIndex() < PageCount() - 1;
    if (TZvCustomSheet* next = FindNextSheet(active, forward, true)) SetActivePage(static_cast<TZvTabSheet*>(next));
}

void TZvPageControl::DockNotification(TControl* Client, UINT Msg)
{
    TZvTabSheet* page = HostPage(Client);
    if (!page) return;
    if (Msg == CM_TEXTCHANGED) {
        const AnsiString& text = Client->Caption();
        // A tab shows one line, so the caption is cut at the first line break: "Log\r\nerrors"
        // gives "Log". Without a break, find_first_of returns npos and the whole text is kept.
        page->SetCaption(text.substr(0, text.find_first_of("\r\n")));
    } else if (Msg == CM_VISIBLECHANGED) {
        page->SetSheetVisible(Client->Visible());
    }
}

void TZvPageControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_DOCKCLIENT:
            return DockClient(Message);
        case CM_UNDOCKCLIENT:
            // The base class handles the undocking first; the page is deleted after that.
            TZvCustomTabControl::WndProc(Message);
            return ClientUndocked();
        case CM_DOCKNOTIFICATION:
            return DockNotification(reinterpret_cast<TControl*>(Message.WParam), static_cast<UINT>(Message.LParam));
        default:
            TZvCustomTabControl::WndProc(Message);
    }
}

void TZvPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomTabControl::MouseDown(Button, Shift, X, Y);
    TControl* client = Button == mbLeft ? DockedOn(TabAt({X, Y})) : nullptr;
    if (!client) return;
    // A double click starts the drag at once; a single press only notes the client and the point,
    // and MouseMove decides.
    if (Shift.Contains(ssDouble)) return client->BeginDrag(true);
    tabDragClient_ = client;
    tabDragPoint_ = {X, Y};
}

void TZvPageControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomTabControl::MouseMove(Shift, X, Y);
    if (!tabDragClient_) return;
    // The distance is rounded before the test: a move by (3, 3) is 4.24, rounds to 4 and does
    // nothing, while (4, 3) is 5 and starts the drag.
    if (std::lround(std::hypot(X - tabDragPoint_.X, Y - tabDragPoint_.Y)) <= 4) return;
    // The client is cleared before BeginDrag, so mouse moves that arrive during the drag cannot
    // start a second one.
    std::exchange(tabDragClient_, nullptr)->BeginDrag(true);
}

void TZvPageControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    tabDragClient_ = nullptr;
    TZvCustomTabControl::MouseUp(Button, Shift, X, Y);
}

void TZvPageControl::MouseLeave()
{
    tabDragClient_ = nullptr;
    TZvCustomTabControl::MouseLeave();
}
