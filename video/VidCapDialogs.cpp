#include "video/VidCapDialogs.h"

#include "platform/ui/Dialogs.h"
#include "video/VidCap.h"

#include <algorithm>

namespace {

// Kept for the whole run: forms are freed after the exit handlers.
std::vector<TVidCapDialogs*>& DialogComponents()
{
    static auto* list = new std::vector<TVidCapDialogs*>();
    return *list;
}

const TPublished<TVidCapDialogs> publishedDialogs =
    TPublished<TVidCapDialogs>()
        .Property("AttachedVidCap", &TVidCapDialogs::AttachedVidCap, &TVidCapDialogs::SetAttachedVidCap)
        .Property("DriverDlg", &TVidCapDialogs::DriverDlg, &TVidCapDialogs::SetDriverDlg);

}  // namespace

TVidCapDialogs::TVidCapDialogs(TComponent* AOwner) : TComponent(AOwner) { DialogComponents().push_back(this); }
TVidCapDialogs::~TVidCapDialogs() { std::erase(DialogComponents(), this); }

void TVidCapDialogs::SetDriverDlg(bool Value)
{
    if (!Value) return;
    if (!panel_) {
        ShowMessageBox(vidcapconsts::SNoPanelAttached, "", MB_ICONERROR | MB_OK);
        return;
    }
    ShowDriverDialog(*panel_);
}

void VidCapPanelDestroyed(TVidCap* Panel)
{
    for (TVidCapDialogs* dialogs : DialogComponents())
        if (dialogs->AttachedVidCap() == Panel) dialogs->SetAttachedVidCap(nullptr);
}
