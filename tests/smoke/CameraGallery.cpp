// Shows the capture panel on the fake camera: a grey frame with a black mark, and a disconnected panel
// with its logo. --screenshot <file.png> [--probes <file>] as the other galleries.

#include "tests/smoke/GalleryMain.h"
#include "tests/support/FakeCaptureDriver.h"
#include "video/VidCap.h"

namespace {

// The frame's grey (luma 128) and the mark (luma 16) after conversion.
constexpr TColor FrameGrey = TColor(0x828282);
constexpr TRect Mark{200, 150, 260, 200};

class TCameraGalleryForm : public TForm {
public:
    explicit TCameraGalleryForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Camera gallery");
        SetClientWidth(660 + 200);
        SetClientHeight(500);
        camera_.SetMark({Cardinal(Mark.Left), Cardinal(Mark.Top), Cardinal(Mark.Width()), Cardinal(Mark.Height()), 16});
        VidCap1 = Place<TVidCap>(this, 10, 10, 640, 480);
        VidCap1->CapWndDimensions()->SetScaleOrder(soOriginalSize);
        VidCap1->SetConnected(true);
        Idle = Place<TVidCap>(this, 660, 10, 190, 150);
        camera_.Emit();
    }

    std::vector<TGalleryProbe> Probes() const
    {
        return {{"the frame's grey", OnForm(this, VidCap1, {20, 60, 40, 80}), FrameGrey},
                {"the mark", OnForm(this, VidCap1, {Mark.Left + 5, Mark.Top + 5, Mark.Right - 5, Mark.Bottom - 5}), clBlack},
                {"no grey in the mark", OnForm(this, VidCap1, {Mark.Left + 5, Mark.Top + 5, Mark.Right - 5, Mark.Bottom - 5}), FrameGrey, false},
                {"frame number 1 in row 0", OnForm(this, VidCap1, {0, 0, 1, 1}), clWhite}};
    }

    TVidCap* VidCap1;
    TVidCap* Idle;

private:
    TFakeCaptureDriver camera_;
};

const TPublished<TCameraGalleryForm> published;

}  // namespace

int main(int argc, char** argv)
{
    return RunGallery<TCameraGalleryForm>(argc, argv, "camera_gallery");
}
