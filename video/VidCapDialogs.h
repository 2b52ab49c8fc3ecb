#pragma once
// The capture panel's setting dialogs: the camera's formats and controls, and the choice of camera.

#include "platform/classes/Component.h"

class TVidCap;

// Modal dialogs; OK applies, Cancel leaves (or puts back) everything as it was.
void ShowFormatDialog(TVidCap& Panel);
void ShowSourceDialog(TVidCap& Panel);
void ShowDriverDialog(TVidCap& Panel);
void ShowBufferFileDialog(TVidCap& Panel);
void ShowCaptureSettingsDialog(TVidCap& Panel);
void ShowPreviewRateDialog(TVidCap& Panel);
void ShowAdvancedCaptureSettingsDialog(TVidCap& Panel);
void ShowAudioParameterDialog(TVidCap& Panel);
void ShowAboutDialog(TVidCap& Panel);

// Non-visual: writing True to a switch opens its dialog for the attached panel.
class TVidCapDialogs : public TComponent {
public:
    explicit TVidCapDialogs(TComponent* AOwner);
    ~TVidCapDialogs() override;

    TVidCap* AttachedVidCap() const { return panel_; }
    void SetAttachedVidCap(TVidCap* Value) { panel_ = Value; }
    // Write-only switches: True opens the dialog.
    bool DriverDlg() const { return false; }
    void SetDriverDlg(bool Value) { Open(Value, ShowDriverDialog); }
    bool BufferFileDlg() const { return false; }
    void SetBufferFileDlg(bool Value) { Open(Value, ShowBufferFileDialog); }
    bool AboutDlg() const { return false; }
    void SetAboutDlg(bool Value) { Open(Value, ShowAboutDialog); }
    bool AudioParameterDlg() const { return false; }
    void SetAudioParameterDlg(bool Value) { Open(Value, ShowAudioParameterDialog); }
    bool CaptureSettingsDlg() const { return false; }
    void SetCaptureSettingsDlg(bool Value) { Open(Value, ShowCaptureSettingsDialog); }
    bool PreviewRateDlg() const { return false; }
    void SetPreviewRateDlg(bool Value) { Open(Value, ShowPreviewRateDialog); }
    bool AdvCaptureSettingsDlg() const { return false; }
    void SetAdvCaptureSettingsDlg(bool Value) { Open(Value, ShowAdvancedCaptureSettingsDialog); }

private:
    // Without a panel a box says so.
    void Open(bool Value, void (*Show)(TVidCap&));

    TVidCap* panel_ = nullptr;
};

// A panel being destroyed lets go of every dialogs component that serves it.
void VidCapPanelDestroyed(TVidCap* Panel);
