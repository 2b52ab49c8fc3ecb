// Shows the converter window in plotter mode with a plotter file and its program, as the user sees it after
// Process (see GalleryMain.h for the screenshot options). Probes: the texts of both memos, the scale field
// that only the plotter mode shows, and the drill mode's tool-change box left out.
// With ZV_GALLERY_CONVERTING=<file.png> and ZV_BACKEND=headless it saves instead, in German, the converter in
// the middle of a second long drill conversion as the screen holds it then, with the please-wait window at its
// place (by hand: too slow for the smoke tests).

#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/styled/StySpin.h"
#include "generators/ConverterWindow.h"
#include "generators/HandOverFile.h"
#include "generators/PleaseWaitWindow.h"
#include "generators/PlotterConverter.h"
#include "i18n/LanguageController.h"
#include "platform/graphics/PngWriter.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/smoke/GalleryMain.h"
#include "tests/support/SourceLanguageFiles.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const char* const PlotterInput = "IN;\nPU0,0;\nPD;\nPA400,400;\nPR40,-40;\nPU;\nPA-40,120;\n";

// The converter window's description, compiled in once more under this class's name.
class TConverterGalleryForm : public TFormExcellon {
public:
    explicit TConverterGalleryForm(TComponent* AOwner) : TFormExcellon(AOwner) {}
    static const TPublished<TConverterGalleryForm> Published;

    void AfterConstruction() override
    {
        TFormExcellon::AfterConstruction();
        Prepare(cmPlotter);
        Memo1->Lines()->SetText(PlotterInput);
        LabelLinesIn->SetCaption(LinesCaption(Memo1->Lines()->Count()));
        TPlotterSettings settings;
        settings.Format = FormatSettings();
        const TConversion program = ConvertPlotterFile(PlotterInput, settings);
        Memo2->SetText(HandOverText(program.Lines));
        LabelLinesOut->SetCaption(LinesCaption(Memo2->Lines()->Count()));
        Show();
    }

    std::vector<TGalleryProbe> Probes() const
    {
        auto whole = [this](const TControl* control) { return OnForm(this, control, control->ClientRect()); };
        return {
            {"input text", whole(Memo1), clWindowText},
            {"program text", whole(Memo2), clWindowText},
            {"scale field", whole(editHPGLSkalFact), clWindow},
            {"scale label", whole(LabelHPGLSkalFact), clWindowText},
            {"laser switch caption", whole(checkBoxLaserCut), clWindowText},
        };
    }
};

const TPublished<TConverterGalleryForm> TConverterGalleryForm::Published;

}  // namespace

namespace {

// A drill file of many holes.
AnsiString LongDrillFile(Integer Holes)
{
    AnsiString text = "M48\nMETRIC\nT1C0.800\n%\nT1\n";
    for (Integer i = 0; i < Holes; ++i) text += "X" + IntToStr(i % 1000) + ".0Y" + IntToStr(i / 1000) + ".0\n";
    return text + "M30\n";
}

// The client area of Window copied into Picture (client coordinates of Base) where they overlap.
void CopyClient(TCustomForm* Window, TCustomForm* Base, std::vector<Byte>& Picture, const TSurfacePixels& Target)
{
    const TSurfacePixels source = Desktop().Backend().Surface(Window->BackendWindow());
    const TPoint at = Window->ClientToScreen({0, 0}), origin = Base->ClientToScreen({0, 0});
    const Integer dx = at.X - origin.X, dy = at.Y - origin.Y;
    for (Integer y = std::max(0, -dy); y < source.Height && y + dy < Target.Height; ++y) {
        const Integer from = std::max(0, -dx), to = std::min(source.Width, Target.Width - dx);
        if (from >= to) continue;
        std::memcpy(&Picture[size_t(y + dy) * Target.Stride + size_t(from + dx) * 4],
                    source.Bits + size_t(y) * source.Stride + size_t(from) * 4, size_t(to - from) * 4);
    }
}

// A black line around the window's client area in Picture, so that it stands out from the one below.
void FrameClient(TCustomForm* Window, TCustomForm* Base, std::vector<Byte>& Picture, const TSurfacePixels& Target)
{
    const TPoint at = Window->ClientToScreen({0, 0}), origin = Base->ClientToScreen({0, 0});
    const TRect frame{at.X - origin.X - 1, at.Y - origin.Y - 1, at.X - origin.X + Window->ClientWidth() + 1,
                      at.Y - origin.Y + Window->ClientHeight() + 1};
    for (Integer y = std::max(frame.Top, 0); y < std::min(frame.Bottom, Target.Height); ++y) {
        for (Integer x = std::max(frame.Left, 0); x < std::min(frame.Right, Target.Width); ++x) {
            const bool edge = y == frame.Top || y == frame.Bottom - 1 || x == frame.Left || x == frame.Right - 1;
            if (edge) std::memset(&Picture[size_t(y) * Target.Stride + size_t(x) * 4], 0, 3);
        }
    }
}

// Runs a second conversion of a long file within the event loop while a watcher saves the screen's state
// half a second into the work; 1 when the work ended before the picture was taken.
int ShootConversion(const char* FileName)
{
    Application->Initialize();
    TFormExcellon* converter = nullptr;
    TFormPleaseWait* wait = nullptr;
    Application->CreateForm(converter);
    Application->CreateForm(wait);
    converter->SetFormPleaseWait(wait);
    for (TComponent* form : std::initializer_list<TComponent*>{converter, wait})
        dynamic_cast<TplsController*>(form->FindComponent("plsController1"))->SetLanguageCode("de");
    converter->Prepare(cmDrill);
    const AnsiString input = IncludeTrailingPathDelimiter(GetHandOverFolder()) + "gallery.drl";
    WriteHandOverText(input, LongDrillFile(500000));
    converter->LoadInput(input);
    std::remove(input.c_str());
    converter->btnProcessexcellonClick(nullptr);
    converter->Show();
    Application->ProcessMessages();

    std::atomic<bool> working{false}, done{false}, shot{false};
    wait->OnShow = TNotifyEvent::Bind([&](TObject*) { working = true; });
    std::thread watcher([&] {
        while (!working && !done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The user-interface thread converts and paints nothing until the work is done.
        const TSurfacePixels client = Desktop().Backend().Surface(converter->BackendWindow());
        std::vector<Byte> picture(size_t(client.Height) * client.Stride);
        std::memcpy(picture.data(), client.Bits, picture.size());
        CopyClient(wait, converter, picture, client);
        FrameClient(wait, converter, picture, client);
        shot = working.load();
        SavePngToFile(FileName, {picture.data(), client.Width, client.Height, client.Stride, 4}, false);
    });
    EventLoop().Queue([&] { converter->btnProcessexcellonClick(nullptr); }, nullptr, true);
    Application->ProcessMessages();
    working = false;
    done = true;
    watcher.join();
    if (!shot) std::fprintf(stderr, "converter_gallery: the conversion ended before the picture\n");
    return shot ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    UseSourceLanguageFiles();
    if (const char* during = std::getenv("ZV_GALLERY_CONVERTING")) return ShootConversion(during);
    return RunGallery<TConverterGalleryForm>(argc, argv, "converter_gallery");
}
