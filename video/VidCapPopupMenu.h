#pragma once
// A popup menu that adds the capture commands to its own items and keeps their checks and enabled states
// in step with its capture panel.

#include "platform/ui/stdctrls/Menus.h"

class TVidCap;

class TVidCapPopupMenu : public TPopupMenu {
public:
    explicit TVidCapPopupMenu(TComponent* AOwner);
    ~TVidCapPopupMenu() override;

    TVidCap* AttachedVidCap() const { return panel_; }
    void SetAttachedVidCap(TVidCap* Value);

    bool IncludeStart = true, IncludeStop = true, IncludeSave = true, IncludeGrab = true, IncludeConnect = true,
         IncludePreview = true, IncludeOverlay = true, IncludeDialogs = true, IncludeCopy = true,
         IncludeSaveAsBmp = true, IncludeBufferFile = true, IncludeCaptureDriver = true;
    AnsiString StartCaption = "Start", StopCaption = "Stop", SaveCaption = "Save", GrabCaption = "Grab",
               ConnectCaption = "Connect", PreviewCaption = "Preview", OverlayCaption = "Overlay",
               DialogsCaption = "Driver Dialogs...", DialogFormatCaption = "Format...",
               DialogDisplayCaption = "Display...", DialogCompressionCaption = "Compression...",
               DialogSourceCaption = "Source...", CopyCaption = "Copy To Clipboard",
               SaveAsBmpCaption = "Save As *.Bmp", BufferFileCaption = "Buffer File ...",
               CaptureDriverCaption = "Capture Driver ...";

    void Loaded() override;
    // Every own item's check and enabled state from the panel; unchecked and disabled without one.
    void Refresh();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuItem* NewItem(TMenuItem* Parent, const char* Name, const AnsiString& Caption, Integer Tag);
    void RefreshItem(TMenuItem* Item);
    void ItemClick(TObject* Sender);

    TVidCap* panel_ = nullptr;
    Integer firstOwnItem_ = 0;
    bool added_ = false;
};
