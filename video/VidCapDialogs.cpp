/*
 * Opens a capture panel's setting dialogs when a boolean switch is set to true. A switch's setter
 * hands Open its value and the function that shows the dialog; Open calls that function with the
 * attached panel or reports that there is none. The panel is borrowed, so a shared list holds
 * every live component, and VidCapPanelDestroyed walks it to clear pointers to a panel that is
 * going away.
 */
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

// The switches read back false, so only the attached panel is left to be stored.
const TPublished<TVidCapDialogs> publishedDialogs =
    TPublished<TVidCapDialogs>()
        .Property("AttachedVidCap", &TVidCapDialogs::AttachedVidCap, &TVidCapDialogs::SetAttachedVidCap)
        .Property("BufferFileDlg", &TVidCapDialogs::BufferFileDlg, &TVidCapDialogs::SetBufferFileDlg).Stored(false)
        .Property("AboutDlg", &TVidCapDialogs::AboutDlg, &TVidCapDialogs::SetAboutDlg).Stored(false)
        .Property("DriverDlg", &TVidCapDialogs::DriverDlg, &TVidCapDialogs::SetDriverDlg).Stored(false)
        .Property("AudioParameterDlg", &TVidCapDialogs::AudioParameterDlg, &TVidCapDialogs::SetAudioParameterDlg).Stored(false)
        .Property("CaptureSettingsDlg", &TVidCapDialogs::CaptureSettingsDlg, &TVidCapDialogs::SetCaptureSettingsDlg).Stored(false)
        .Property("PreviewRateDlg", &TVidCapDialogs::PreviewRateDlg, &TVidCapDialogs::SetPreviewRateDlg).Stored(false)
        .Property("AdvCaptureSettingsDlg", &TVidCapDialogs::AdvCaptureSettingsDlg, &TVidCapDialogs::SetAdvCaptureSettingsDlg).Stored(false);

}  // namespace

TVidCapDialogs::TVidCapDialogs(TComponent* AOwner) : TComponent(AOwner) { DialogComponents().push_back(this); }
TVidCapDialogs::~TVidCapDialogs() { std::erase(DialogComponents(), this); }

void TVidCapDialogs::Open(bool Value, void (*Show)(TVidCap&))
{
    if (!Value) return;
    if (!panel_) {
        ShowMessageBox(vidcapconsts::SNoPanelAttached, "", MB_ICONERROR | MB_OK);
        return;
    }
    Show(*panel_);
}

void VidCapPanelDestroyed(TVidCap* Panel)
{
    // Detaching only clears a pointer, so the list does not change during the loop.
    for (TVidCapDialogs* dialogs : DialogComponents())
        if (dialogs->AttachedVidCap() == Panel) dialogs->SetAttachedVidCap(nullptr);
}
