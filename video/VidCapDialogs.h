#pragma once
// The capture panel's setting dialogs: the camera's formats and controls, and the choice of camera.

#include "platform/classes/Component.h"

class TVidCap;

// Non-visual: writing True to a switch opens its dialog for the attached panel.
class TVidCapDialogs : public TComponent {
public:
    explicit TVidCapDialogs(TComponent* AOwner);
    ~TVidCapDialogs() override;

    TVidCap* AttachedVidCap() const { return panel_; }
    void SetAttachedVidCap(TVidCap* Value) { panel_ = Value; }
    bool DriverDlg() const { return false; }
    void SetDriverDlg(bool Value);

private:
    TVidCap* panel_ = nullptr;
};

// A panel being destroyed lets go of every dialogs component that serves it.
void VidCapPanelDestroyed(TVidCap* Panel);
// Modal dialogs; OK applies, Cancel leaves (or puts back) everything as it was.
void ShowFormatDialog(TVidCap& Panel);
void ShowSourceDialog(TVidCap& Panel);
void ShowDriverDialog(TVidCap& Panel);
