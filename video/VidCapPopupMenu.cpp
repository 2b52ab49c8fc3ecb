/*
 * Adds the capture commands to the menu once the form has loaded, and turns clicks on them into
 * orders and settings for the attached panel. A tag from 1 to 16 links the steps: Loaded gives it
 * to an item, RefreshItem derives the item's check and enabled state from it, and ItemClick picks
 * the action by it. A new command therefore needs the same number in all three places. The panel
 * is not owned here; panel_ may be null, and a free notification clears it when the panel goes
 * away first. ItemClick changes the panel but does not itself call Refresh.
 */
#include "video/VidCapPopupMenu.h"

#include "platform/ui/stdctrls/FileDialogs.h"
#include "video/VidCap.h"
#include "video/VidCapDialogs.h"

namespace {

// AttachedVidCap is the one entry with a setter, because attaching also has to move the free
// notification and the panel's PopupMenu. The flags and captions are plain members: Loaded reads
// them once, so changing them after that does not alter items already built.
const TPublished<TVidCapPopupMenu> publishedPopupMenu =
    TPublished<TVidCapPopupMenu>()
        .Property("AttachedVidCap", &TVidCapPopupMenu::AttachedVidCap, &TVidCapPopupMenu::SetAttachedVidCap)
        .Property("IncludeStart", &TVidCapPopupMenu::IncludeStart)
        .Property("IncludeStop", &TVidCapPopupMenu::IncludeStop)
        .Property("IncludeSave", &TVidCapPopupMenu::IncludeSave)
        .Property("IncludeGrab", &TVidCapPopupMenu::IncludeGrab)
        .Property("IncludeConnect", &TVidCapPopupMenu::IncludeConnect)
        .Property("IncludePreview", &TVidCapPopupMenu::IncludePreview)
        .Property("IncludeOverlay", &TVidCapPopupMenu::IncludeOverlay)
        .Property("IncludeDialogs", &TVidCapPopupMenu::IncludeDialogs)
        .Property("IncludeCopy", &TVidCapPopupMenu::IncludeCopy)
        .Property("IncludeSaveAsBmp", &TVidCapPopupMenu::IncludeSaveAsBmp)
        .Property("IncludeBufferFile", &TVidCapPopupMenu::IncludeBufferFile)
        .Property("IncludeCaptureDriver", &TVidCapPopupMenu::IncludeCaptureDriver)
        .Property("StartCaption", &TVidCapPopupMenu::StartCaption)
        .Property("StopCaption", &TVidCapPopupMenu::StopCaption)
        .Property("SaveCaption", &TVidCapPopupMenu::SaveCaption)
        .Property("GrabCaption", &TVidCapPopupMenu::GrabCaption)
        .Property("ConnectCaption", &TVidCapPopupMenu::ConnectCaption)
        .Property("PreviewCaption", &TVidCapPopupMenu::PreviewCaption)
        .Property("OverlayCaption", &TVidCapPopupMenu::OverlayCaption)
        .Property("DialogsCaption", &TVidCapPopupMenu::DialogsCaption)
        .Property("DialogFormatCaption", &TVidCapPopupMenu::DialogFormatCaption)
        .Property("DialogDisplayCaption", &TVidCapPopupMenu::DialogDisplayCaption)
        .Property("DialogCompressionCaption", &TVidCapPopupMenu::DialogCompressionCaption)
        .Property("DialogSourceCaption", &TVidCapPopupMenu::DialogSourceCaption)
        .Property("CopyCaption", &TVidCapPopupMenu::CopyCaption)
        .Property("SaveAsBmpCaption", &TVidCapPopupMenu::SaveAsBmpCaption)
        .Property("BufferFileCaption", &TVidCapPopupMenu::BufferFileCaption)
        .Property("CaptureDriverCaption", &TVidCapPopupMenu::CaptureDriverCaption);

}  // namespace

TVidCapPopupMenu::TVidCapPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

// Takes the menu off the panel so that the panel keeps no pointer to a destroyed menu. The
// comparison with this matters because the panel may have been given another menu in the meantime,
// and that one must stay.
TVidCapPopupMenu::~TVidCapPopupMenu()
{
    if (panel_ && panel_->PopupMenu() == this) panel_->SetPopupMenu(nullptr);
}

// Moves the menu from one panel to another; null detaches it. The old panel is released completely
// before panel_ changes, and its PopupMenu is cleared only if it is still this menu. While a form
// is loading, the closing Refresh returns at once because no items exist yet, and Loaded makes up
// for it.
void TVidCapPopupMenu::SetAttachedVidCap(TVidCap* Value)
{
    if (Value == panel_) return;
    if (panel_) {
        panel_->RemoveFreeNotification(this);
        if (panel_->PopupMenu() == this) panel_->SetPopupMenu(nullptr);
    }
    panel_ = Value;
    if (panel_) {
        // Asks the panel to report its destruction, which arrives in Notification. Without this
        // panel_ would dangle after the panel is freed.
        panel_->FreeNotification(this);
        if (panel_->PopupMenu() != this) panel_->SetPopupMenu(this);
    }
    Refresh();
}

void TVidCapPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    // Notifications arrive for other components too, so only the removal of the attached panel
    // clears the pointer.
    if (Operation == opRemove && AComponent == panel_) panel_ = nullptr;
}

// The menu owns the item and so frees it. Names have to be unique within that owner only, so two
// of these menus on one form do not clash.
TMenuItem* TVidCapPopupMenu::NewItem(TMenuItem* Parent, const char* Name, const AnsiString& Caption, Integer Tag)
{
    auto* item = new TMenuItem(this);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->SetTag(Tag);
    item->OnClick = TNotifyEvent(this, &TVidCapPopupMenu::ItemClick);
    Parent->Add(item);
    return item;
}

void TVidCapPopupMenu::Loaded()
{
    TPopupMenu::Loaded();
    // The items are added once, and not at all in the form designer, where they would mix with the
    // items being edited there. A second pass would create items with names already taken.
    if (added_ || ComponentState().Contains(csDesigning)) return;
    added_ = true;
    // Remembers where the own items begin. With two items from the form the own ones start at
    // index 2, and Refresh leaves 0 and 1 alone. Items ahead of this index must not be removed
    // later, or Refresh would miss own items.
    firstOwnItem_ = Items()->Count();
    TMenuItem* root = Items();
    if (IncludeStart) NewItem(root, "InternalMenuItem_Start", StartCaption, 1);
    if (IncludeStop) NewItem(root, "InternalMenuItem_Stop", StopCaption, 2);
    if (IncludeSave) NewItem(root, "InternalMenuItem_Save", SaveCaption, 3);
    if (IncludeGrab) NewItem(root, "InternalMenuItem_Grab", GrabCaption, 4);
    if (IncludeConnect) NewItem(root, "InternalMenuItem_Connect", ConnectCaption, 5);
    if (IncludePreview) NewItem(root, "InternalMenuItem_Preview", PreviewCaption, 6);
    if (IncludeOverlay) NewItem(root, "InternalMenuItem_Overlay", OverlayCaption, 7);
    if (IncludeDialogs) {
        TMenuItem* dialogs = NewItem(root, "InternalMenuItem_Dialogs", DialogsCaption, 12);
        // This entry only opens its submenu, so the handler set by NewItem is taken off again. Tag
        // 12 remains, so that RefreshItem greys the whole group without a connection.
        dialogs->OnClick = {};
        NewItem(dialogs, "InternalMenuItem_DialogFormat", DialogFormatCaption, 8);
        NewItem(dialogs, "InternalMenuItem_DialogDisplay", DialogDisplayCaption, 9);
        NewItem(dialogs, "InternalMenuItem_DialogCompression", DialogCompressionCaption, 10);
        NewItem(dialogs, "InternalMenuItem_DialogSource", DialogSourceCaption, 11);
    }
    if (IncludeCopy) NewItem(root, "InternalMenuItem_Copy", CopyCaption, 13);
    if (IncludeSaveAsBmp) NewItem(root, "InternalMenuItem_SaveAsBmp", SaveAsBmpCaption, 14);
    if (IncludeBufferFile) NewItem(root, "InternalMenuItem_BufferFile", BufferFileCaption, 15);
    if (IncludeCaptureDriver) NewItem(root, "InternalMenuItem_CaptureDriver", CaptureDriverCaption, 16);
    Refresh();
}

void TVidCapPopupMenu::Refresh()
{
    if (!added_) return;
    // Goes one level deep, which is enough for the driver dialogs submenu.
    for (Integer i = firstOwnItem_; i < Items()->Count(); ++i) {
        TMenuItem* item = Items()->Items(i);
        for (Integer j = 0; j < item->Count(); ++j) RefreshItem(item->Items(j));
        RefreshItem(item);
    }
}

void TVidCapPopupMenu::RefreshItem(TMenuItem* Item)
{
    const Integer tag = Item->Tag();
    // Items with a tag outside the range belong to someone else and keep their state.
    if (tag < 1 || tag > 16) return;
    if (!panel_) {
        Item->SetChecked(false);
        Item->SetEnabled(false);
        return;
    }
    const bool connected = panel_->Connected();
    const bool overlayHardware = panel_->DriverCaps()->HasOverlay();
    bool checked = false;
    // The connection decides unless a case below says otherwise. Tags 1, 2, 3, 10, 12, 13 and 14
    // use this as it stands, unchecked.
    bool enabled = connected;
    switch (tag) {
    case 4: enabled = connected && panel_->Parameter()->CapTechnique() != ctStreamIntoFile; break;
    // Stays enabled without a connection, since this is the item that makes one.
    case 5:
        checked = connected;
        enabled = true;
        break;
    case 6: checked = panel_->Parameter()->Preview(); break;
    // The setting alone is not enough: with Overlay true but a driver without overlay, the item is
    // unchecked and disabled.
    case 7:
        checked = overlayHardware && panel_->Parameter()->Overlay();
        enabled = connected && overlayHardware;
        break;
    case 8: enabled = connected && panel_->DriverCaps()->HasDlgVideoFormat(); break;
    case 9: enabled = connected && panel_->DriverCaps()->HasDlgVideoDisplay(); break;
    case 11: enabled = connected && panel_->DriverCaps()->HasDlgVideoSource(); break;
    case 15: enabled = true; break;
    // The driver can be chosen only while disconnected, the reverse of most commands here.
    case 16: enabled = !connected; break;
    default: break;
    }
    Item->SetChecked(checked);
    Item->SetEnabled(enabled);
}

namespace {

// A file name from a save dialog starting at Current; empty when cancelled.
AnsiString AskFileName(TComponent* Owner, const AnsiString& Title, const AnsiString& Filter,
                       const AnsiString& Extension, const AnsiString& Current)
{
    TSaveDialog dialog(Owner);
    dialog.SetTitle(Title);
    dialog.SetFilter(Filter);
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt(Extension);
    TOpenOptions options = dialog.Options();
    // Adds to the dialog's existing options rather than replacing them.
    dialog.SetOptions(options << ofOverwritePrompt << ofPathMustExist);
    dialog.SetFileName(Current);
    return dialog.Execute() ? dialog.FileName() : AnsiString();
}

}  // namespace

void TVidCapPopupMenu::ItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || !panel_) return;
    TVidCapParameter* parameter = panel_->Parameter();
    switch (item->Tag()) {
    case 1: panel_->SetCapOrder(start); break;
    case 2: panel_->SetCapOrder(stop); break;
    // An empty name means the dialog was cancelled, and the present save file is kept.
    case 3:
        if (AnsiString name = AskFileName(this, "Save captured video as...",
                                          "AVI-Video (*.avi)|*.avi|Alle Dateien (*.*)|*.*", "avi", parameter->SaveFile());
            !name.empty())
            parameter->SetSaveFile(name);
        break;
    case 4: panel_->SetCapOrder(grab); break;
    // Tags 5 to 7 toggle: the new state is the opposite of what the panel or its settings report
    // now, not of the item's check mark.
    case 5: panel_->SetConnected(!panel_->Connected()); break;
    case 6: parameter->SetPreview(!parameter->Preview()); break;
    case 7: parameter->SetOverlay(!parameter->Overlay()); break;
    case 8: parameter->SetDlgFormat(true); break;
    case 9: parameter->SetDlgDisplay(true); break;
    case 10: parameter->SetDlgCompression(true); break;
    case 11: parameter->SetDlgSource(true); break;
    case 13: panel_->SetCopyToClipBoard(true); break;
    case 14:
        if (AnsiString name = AskFileName(this, "Save Frame As...",
                                          "Windows-Bitmap (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*", "bmp", panel_->SaveAsBMP());
            !name.empty())
            panel_->SetSaveAsBMP(name);
        break;
    case 15: ShowBufferFileDialog(*panel_); break;
    case 16: ShowDriverDialog(*panel_); break;
    default: break;
    }
}
