// One camera frame on its way to the screen: a 1280 x 720 YUYV frame kept by the capture panel, converted,
// copied into a picture control (stretched, proportional, 521 x 391), crosshair and circle drawn, the
// control painted, headless. The median must be at most 5 ms; the same with an MJPEG frame is printed.

#include "controls/extended/QxImage.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Forms.h"
#include "tests/bench/Verdict.h"
#include "video/FrameSlot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Rounds = 60;
constexpr double LimitMilliseconds = 5;
constexpr Cardinal Width = 1280, Height = 720;

std::vector<Byte> YuyvFrame()
{
    std::vector<Byte> frame(size_t(Width) * Height * 2);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = Byte(i % 2 ? 128 : (i / 2) % 220 + 16);
    return frame;
}

std::vector<Byte> JpegFrame(const std::vector<Byte>& yuyv)
{
    TFrameSlot slot;
    slot.Put(yuyv, {cfYUYV, Width, Height, {}, Width * 2}, 1);
    return EncodeJpeg(*slot.Bitmap(), 80, false);
}

// The camera page's overlay: lines through the centre in copy mode, a circle masked into the picture.
void DrawOverlay(TCanvas* canvas, Integer w, Integer h)
{
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetColor(TColor(0xFFFF00));
    canvas->Pen()->SetWidth(2);
    canvas->MoveTo(w / 2, 0);
    canvas->LineTo(w / 2, h);
    canvas->MoveTo(0, h / 2);
    canvas->LineTo(w, h / 2);
    canvas->Pen()->SetMode(pmMask);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Ellipse(w / 2 - 100, h / 2 - 100, w / 2 + 100, h / 2 + 100);
}

double MedianMs(const std::vector<Byte>& bytes, Cardinal fourcc, TQxImage* image, TForm* form)
{
    TFrameSlot slot;
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        slot.Put(bytes, {fourcc, Width, Height, {}, fourcc == cfYUYV ? Width * 2 : 0}, UInt64(i));
        TBitmap* target = image->Picture()->Bitmap();
        slot.CopyTo(*target);
        DrawOverlay(target->Canvas(), target->Width(), target->Height());
        form->Update();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    auto* form = new TForm(Application);
    form->SetClientWidth(560);
    form->SetClientHeight(420);
    auto* image = new TQxImage(form);
    image->SetBounds(8, 8, 521, 391);
    image->SetStretch(true);
    image->SetProportional(true);
    image->SetParent(form);
    form->Show();

    const std::vector<Byte> yuyv = YuyvFrame();
    const double yuyvMs = MedianMs(yuyv, cfYUYV, image, form);
    const double jpegMs = MedianMs(JpegFrame(yuyv), cfMJPEG, image, form);
    const bool ok = yuyvMs <= LimitMilliseconds;
    std::printf("camera frame 1280x720 MJPEG to screen: %.2f ms (median, no goal)\n", jpegMs);
    std::printf("camera frame 1280x720 YUYV to screen: %.2f ms (median, limit %.0f ms) %s\n", yuyvMs,
                LimitMilliseconds, Verdict(ok));
    form->Free();
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
