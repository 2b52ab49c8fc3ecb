#pragma once
// The main window's camera page: the live picture with crosshair and circle, and the camera-to-spindle
// offset that "Cal" stores and "Use" moves the work zero by. It acts on the window through TCameraView, which
// the main window implements (MainFormCamera.cpp); tests put a fake in its place.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Types.h"

#include <vector>

class TCanvas;

// The controls the page switches on and off or shows and hides.
enum class TCameraPart {
    Start,
    Circle,       // the circle's size
    LineWidth,    // the crosshair's width
    ColourBox,
    Cal,
    Use,
    Offsets,      // the two offset labels
    Picture,
    ClearButton,  // the clear button of the other pages
};

class TCameraView {
public:
    virtual ~TCameraView() = default;

    virtual void SetCameraPartEnabled(TCameraPart Part, bool Enabled) = 0;
    virtual void SetCameraPartVisible(TCameraPart Part, bool Visible) = 0;

    // The capture panel: true once connected (a failed connect leaves it disconnected); the frame timer; the
    // newest frame copied into the picture, its canvas to draw on (null while no new frame has come); the
    // capture's size; the picture's pen back to black where the picture holds a frame.
    virtual bool ConnectCamera() = 0;
    virtual void DisconnectCamera() = 0;
    virtual void SetFrameTimer(bool Enabled) = 0;
    virtual TCanvas* NextFrame() = 0;
    virtual TSize CaptureSize() = 0;
    virtual void ResetPicturePen() = 0;

    // The overlay as its controls give it.
    virtual AnsiString CrossColourName() = 0;
    virtual Integer CrossWidth() = 0;
    virtual Integer CircleRadius() = 0;

    // The work position's readouts and the stored offsets (axis 0, 1: X, Y); the offsets into the settings
    // file.
    virtual AnsiString Readout(Integer Axis) = 0;
    virtual AnsiString CalOffset(Integer Axis) = 0;
    virtual void SetCalOffset(Integer Axis, const AnsiString& Caption) = 0;
    virtual void StoreCalOffsets() = 0;

    // The machine: the work zero's Z offset, the line, the lines of a manual operation (they stop where the
    // line fails; the distance mode is put back after them), "Go Home" offered.
    virtual Integer HomeOffsetZ() = 0;
    virtual bool PortOpen() = 0;
    virtual void SendManual(const std::vector<AnsiString>& Lines) = 0;
    virtual void OfferGoHome() = 0;

    // Boxes (MB_ flags; the answer) and serving pending messages.
    virtual Integer MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags) = 0;
    virtual void ProcessMessages() = 0;
};

class TCameraPage {
public:
    explicit TCameraPage(TCameraView& View) : view_(View) {}

    // The page control shows this page or another one; leaving it disconnects the camera.
    void PageChanged(bool Shown);
    void StartClick();
    void CameraConnected(bool Connected);
    void FrameTick();
    void CalClick();
    void UseClick();

    // The crosshair's colour; a colour text the page does not know keeps it.
    TColor CrossColor() const { return crossColor_; }

private:
    void EnableTools();
    void DrawOverlay(TCanvas& Canvas);

    TCameraView& view_;
    TColor crossColor_ = clLime;
};
