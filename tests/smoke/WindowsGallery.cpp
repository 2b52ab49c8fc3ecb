// Makes the program's seven windows in the program's order and saves each one in English and then in
// German, switched through the main window's language menu: the settings dialog on each of its tabs as the
// menu shows it and once as the macro button shows it, help on each of its pages. Every shot has probes: the window's face where no control lies, the border of a
// button, and a caption where its German text has ink and its English text none (the text colour there in
// German, none in English).
// Usage: windows_gallery --folder <dir>: writes <dir>/<shot>.png and <dir>/<shot>.probes, and the shots'
// names, one a line, to <dir>/shots.

#include "app/ProgramWindows.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/styled/StyPageControl.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowPng.h"
#include "tests/smoke/GalleryMain.h"
#include "tests/support/SourceLanguageFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// An enabled TQxXPButton's rounded border.
constexpr TColor ButtonBorder = TColor(0x733800);

// A translated caption of each window.
struct TCaption {
    const char* Window;
    const char* Control;
    const char* English;
    const char* German;
    bool Centred;
};
const TCaption Captions[] = {
    {"Form1", "Label7", "Sent", "Gesendet", false},
    {"FormInfo", "btnStop2", "Close", "Schlie\xC3\x9F" "en", true},
    {"FormHilfe", "btnStop2", "Close", "Schlie\xC3\x9F" "en", true},
    {"FormEinstellung", "btnCloseSettings", "Close", "Schlie\xC3\x9F" "en", true},
    {"FormExcellon", "btnExcellonClear", "Clear", "L\xC3\xB6schen", true},
    {"FormPleaseWait", "Label1", "Please wait . . .", "Bitte warten . . .", false},
    {"FormJob", "btnExitJobFormNoProcess", "Exit", "Beenden", true},
};

// The caption as the control places it (left-aligned from its left edge, or centred in it), in black on
// white, with the control's font, in a picture of the control's width.
struct TCaptionPicture {
    TBitmap Bitmap;
    Integer Top = 0;

    TCaptionPicture(TControl* Control, const AnsiString& Text, bool Centred, Integer Width, Integer Height)
    {
        TCanvas* canvas = Bitmap.Canvas();
        canvas->Font()->Assign(Control->Font());
        canvas->Font()->SetColor(clBlack);
        const TSize size = canvas->TextExtent(Text);
        Bitmap.SetSize(Width, Height);
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect({0, 0, Width, Height});
        canvas->TextOut(Centred ? (Control->Width() - size.cx) / 2 : 0, 0, Text);
        Top = Centred ? (Control->Height() - size.cy) / 2 : 0;
    }
    bool Black(Integer X, Integer Y) { return Bitmap.Canvas()->Pixels(X, Y) == clBlack; }
    // No ink within Reach of the point.
    bool Blank(Integer X, Integer Y, Integer Reach)
    {
        for (Integer y = Y - Reach; y <= Y + Reach; ++y) {
            for (Integer x = X - Reach; x <= X + Reach; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < Bitmap.Width() && y < Bitmap.Height();
                if (inside && Bitmap.Canvas()->Pixels(x, y) != clWhite) return false;
            }
        }
        return true;
    }
};

// A 3 x 3 box, in the form's client coordinates, where the caption in Second has the most pixels of the
// font's colour while the caption in First has no ink in it (nor a pixel around it, when centred): there the
// two languages differ.
TRect InkOnlyIn(const TForm* Form, TControl* Control, const AnsiString& First, const AnsiString& Second, bool Centred)
{
    TBitmap measure;
    measure.Canvas()->Font()->Assign(Control->Font());
    const Integer width =
        std::max({Control->Width(), measure.Canvas()->TextWidth(First), measure.Canvas()->TextWidth(Second)});
    const Integer height = measure.Canvas()->TextHeight(First + Second);
    TCaptionPicture first(Control, First, Centred, width, height);
    TCaptionPicture second(Control, Second, Centred, width, height);
    // A centred caption may lie a pixel either way of where it is measured.
    const Integer reach = Centred ? 2 : 1;
    TPoint best{0, 0};
    int bestCount = 0;
    for (Integer y = 1; y + 1 < height; ++y) {
        for (Integer x = 1; x + 1 < width; ++x) {
            if (!first.Blank(x, y, reach)) continue;
            int count = 0;
            for (Integer dy = -1; dy <= 1; ++dy) {
                for (Integer dx = -1; dx <= 1; ++dx) count += second.Black(x + dx, y + dy);
            }
            if (count > bestCount) {
                bestCount = count;
                best = TPoint{x, y};
            }
        }
    }
    return OnForm(Form, Control, TRect{best.X - 1, second.Top + best.Y - 1, best.X + 2, second.Top + best.Y + 2});
}

// A small square of the window's client area that no visible control covers (no control on the window's
// client panel, when it has one), or an empty one.
TRect FreeSpot(const TForm* Form)
{
    const TWinControl* holder = Form;
    if (Form->ControlCount() == 1 && Form->Controls(0)->Align() == alClient)
        holder = dynamic_cast<const TWinControl*>(Form->Controls(0));
    for (Integer y = Form->ClientHeight() - 8; y >= 0; y -= 4) {
        for (Integer x = Form->ClientWidth() - 8; x >= 0; x -= 4) {
            const TRect spot{x, y, x + 6, y + 6};
            bool free = true;
            for (Integer i = 0; i < holder->ControlCount() && free; ++i) {
                const TControl* control = holder->Controls(i);
                TRect common;
                free = !control->Visible() || !IntersectRect(common, spot, control->BoundsRect());
            }
            if (free) return spot;
        }
    }
    return {};
}

// Visible with every parent up to the window, as a control on an inactive page is not.
bool OnScreen(const TControl* Control)
{
    for (; Control; Control = Control->Parent()) {
        if (!Control->Visible()) return false;
    }
    return true;
}

TQxXPButton* ShownButton(const TForm* Form)
{
    for (Integer i = 0; i < Form->ComponentCount(); ++i) {
        auto* button = dynamic_cast<TQxXPButton*>(Form->Components(i));
        if (button && OnScreen(button) && button->Enabled()) return button;
    }
    return nullptr;
}

std::vector<TGalleryProbe> Probes(const TForm* Form, bool German)
{
    std::vector<TGalleryProbe> probes;
    const TRect spot = FreeSpot(Form);
    if (!IsRectEmpty(spot)) probes.push_back({"the window's face", spot, Form->Color()});
    if (const TQxXPButton* button = ShownButton(Form)) {
        probes.push_back({"the border of " + button->Name(), OnForm(Form, button, {0, 4, 1, button->Height() - 4}),
                          ButtonBorder});
    }
    for (const TCaption& caption : Captions) {
        if (Form->Name() != caption.Window) continue;
        auto* control = dynamic_cast<TControl*>(Form->FindComponent(caption.Control));
        probes.push_back({AnsiString(caption.German) + " where " + caption.English + " has no text",
                          InkOnlyIn(Form, control, caption.English, caption.German, caption.Centred),
                          control->Font()->Color(), German});
    }
    return probes;
}

class TShots {
public:
    explicit TShots(const AnsiString& Folder) : folder_(IncludeTrailingPathDelimiter(Folder)) {}

    // Shows the window, on each page of its page control when it has one, and saves it.
    void Take(TForm* Window, const AnsiString& Language, const char* Pages = nullptr)
    {
        Window->Show();
        TakePages(Window, Language, Pages);
        if (!dynamic_cast<TForm1*>(Window)) Window->Hide();
    }
    // Saves the shown window on each page of its page control when it has one.
    void TakePages(TForm* Window, const AnsiString& Language, const char* Pages = nullptr)
    {
        auto* pages = Pages ? dynamic_cast<TStyPageControl*>(Window->FindComponent(Pages)) : nullptr;
        const Integer count = pages ? pages->PageCount() : 1;
        for (Integer i = 0; i < count; ++i) {
            if (pages) pages->SetActivePageIndex(i);
            Save(Window, Window->Name() + (pages ? Format("-%d", {i}) : AnsiString()) + "-" + Language);
        }
    }
    void Save(TForm* Window, const AnsiString& Name)
    {
        Application->ProcessMessages();
        SaveWindowAsPng(Window, folder_ + Name + ".png");
        SaveProbes(*Window, Probes(Window, Name.ends_with("-de")), folder_ + Name + ".probes");
        names_.Add(Name);
    }
    void SaveList() const { names_.SaveToFile(folder_ + "shots"); }

private:
    AnsiString folder_;
    TStringList names_;
};

// Show opens the window modally; Inside runs within its loop once the window is shown and active, then the
// window closes. The close is asked again on every tick: one asked before the loop begins does not count.
void InModalLoop(TForm* Window, const std::function<void()>& Show, const std::function<void()>& Inside)
{
    bool active = false;
    bool done = false;
    Window->OnActivate = TNotifyEvent::Bind([&](TObject*) { active = true; });
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer(TNotifyEvent::Bind([&](TObject*) {
        if (!active) return;
        if (!done) {
            done = true;
            Inside();
        }
        Window->Close();
    }));
    Show();
    Window->OnActivate = nullptr;
}

void TakeAll(const TProgramWindows& W, TShots& Shots)
{
    const std::pair<const char*, std::function<void()>> languages[] = {
        {"en", [&] { W.Form1->English1Click(W.Form1); }},
        {"de", [&] { W.Form1->German1Click(W.Form1); }},
    };
    for (const auto& [code, choose] : languages) {
        // Showing the main window starts it in English; the job builder, shown last, hides it.
        W.Form1->Show();
        choose();
        Shots.Take(W.Form1, code);
        Shots.Take(W.FormInfo, code);
        Shots.Take(W.FormHilfe, code, "PageControlHilfe");
        TFormEinstellung* settings = W.FormEinstellung;
        const AnsiString language = code;
        InModalLoop(settings, [&] { settings->ShowMenuMode(); },
                    [&] { Shots.TakePages(settings, language, "PageControlEinstellung"); });
        InModalLoop(settings, [&] { settings->ShowMacroMode(); },
                    [&] { Shots.Save(settings, "FormEinstellung-macro-" + language); });
        Shots.Take(W.FormExcellon, code);
        Shots.Take(W.FormPleaseWait, code);
        Shots.Take(W.FormJob, code);
    }
    Shots.SaveList();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--folder") != 0) {
        std::fprintf(stderr, "usage: windows_gallery --folder <dir>\n");
        return 2;
    }
    TShots shots(argv[2]);
    TProgramWindows windows;
    bool saved = false;
    bool started = false;
    try {
        UseSourceLanguageFiles();
        Application->Initialize();
        Application->SetTitle("Zentavor");
        windows.Create();
        Application->OnIdle = decltype(Application->OnIdle)::Bind([&](TObject*, bool&) {
            if (started) return;
            started = true;
            try {
                TakeAll(windows, shots);
                saved = true;
            } catch (const Exception& e) {
                std::fprintf(stderr, "windows_gallery: %s\n", e.Message().c_str());
            }
            Application->Terminate();
        });
        Application->Run();
        Application->OnIdle = nullptr;
    } catch (const Exception& e) {
        std::fprintf(stderr, "windows_gallery: %s\n", e.Message().c_str());
    }
    windows.Free();
    return saved ? 0 : 1;
}
