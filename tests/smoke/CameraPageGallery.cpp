// Shows the main window's camera page on the fake camera, started, with one frame, its crosshair and its
// circle (see GalleryMain.h for the screenshot options). Probes: the crosshair's two lines, the circle masked
// into the frame, the frame's grey and the camera's mark.

#include "app/MainForm.h"
#include "controls/extended/QxImage.h"
#include "tests/smoke/GalleryMain.h"
#include "tests/support/FakeCaptureDriver.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"
#include "video/VidCap.h"

#include <cstdlib>

namespace {

constexpr TColor FrameGrey = TColor(0x828282);
// The picture shows the 640 x 480 frame at 448 x 336: frame coordinates times 0.7.
constexpr TRect Mark{40, 40, 120, 100};
constexpr Integer CameraPage = 3;

// Made before the window and gone after it.
TFakeCaptureDriver* camera = nullptr;

// The main window's description, compiled in once more under this class's name.
class TCameraPageGalleryForm : public TForm1 {
public:
    explicit TCameraPageGalleryForm(TComponent* AOwner) : TForm1(AOwner) {}
    static const TPublished<TCameraPageGalleryForm> Published;

    void AfterConstruction() override
    {
        TForm1::AfterConstruction();
        Show();
        SetActivePage(CameraPage);
        PageControlChange(this);
        btnStartVideoClick(this);
        camera->Emit();
        Application->ProcessMessages();
        TimerVideoTimer(this);
    }

    std::vector<TGalleryProbe> Probes() const
    {
        auto at = [this](TRect R) { return OnForm(this, QxImage1, R); };
        return {{"vertical line", at({220, 20, 229, 60}), clLime},
                {"horizontal line", at({120, 164, 160, 173}), clLime},
                {"circle in the frame", at({206, 150, 221, 165}), TColor(FrameGrey & clLime)},
                {"the frame's grey", at({300, 260, 340, 300}), FrameGrey},
                {"the mark", at({35, 35, 80, 65}), clBlack}};
    }
};

const TPublished<TCameraPageGalleryForm> TCameraPageGalleryForm::Published;

}  // namespace

int main(int argc, char** argv)
{
    // The window keeps its settings: in a folder of its own, not the user's.
    TTempFolder config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    TFakeCaptureDriver fake;
    fake.SetMark({Cardinal(Mark.Left), Cardinal(Mark.Top), Cardinal(Mark.Width()), Cardinal(Mark.Height()), 16});
    camera = &fake;
    UseSourceLanguageFiles();
    const int result = RunGallery<TCameraPageGalleryForm>(argc, argv, "camera_page_gallery");
    // Freed while its settings can still be saved, as the program does.
    if (Application->MainForm()) Application->MainForm()->Free();
    return result;
}
