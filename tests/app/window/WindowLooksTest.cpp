// How the windows look: the labels of the main window, the job builder, the settings dialog and the converter
// show their whole text in English and in German (measured with the label's own font, the text fits the
// label, stays inside its parent and lies under no windowed control beside it), the start switch's lines fit
// its face, the machine's states fit the state read-out, and the windows shown modally offer no minimise or
// maximise button.

#include "app/MainForm.h"
#include "app/dialogs/InfoWindow.h"
#include "app/console/ConsoleState.h"
#include "app/dialogs/SettingsWindow.h"
#include "controls/framework/ZvCustomSimpleLabel.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "generators/ConverterWindow.h"
#include "generators/JobWindow.h"
#include "i18n/LanguageManager.h"
#include "instruments/RockerSwitch.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where a label's text stands, in its parent's client coordinates.
TRect TextRect(const TControl* Label, TAlignment Alignment)
{
    TBitmap measure;
    measure.Canvas()->Font()->Assign(Label->Font());
    const Integer width = measure.Canvas()->TextWidth(Label->Caption());
    const TRect bounds = Label->BoundsRect();
    Integer left = bounds.Left;
    if (Alignment == taRightJustify) left = bounds.Right - width;
    if (Alignment == taCenter) left = bounds.Left + (bounds.Width() - width) / 2;
    return TRect{left, bounds.Top, left + width, bounds.Bottom};
}

// What hides part of a label's text, or nothing.
AnsiString Hidden(const TControl* Label, TAlignment Alignment)
{
    const TRect text = TextRect(Label, Alignment);
    const TRect bounds = Label->BoundsRect();
    if (text.Left < bounds.Left || text.Right > bounds.Right) return "its own width";
    const TWinControl* parent = Label->Parent();
    const TRect client = parent->ClientRect();
    if (text.Left < client.Left || text.Right > client.Right) return "the edge of " + parent->Name();
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        const auto* sibling = dynamic_cast<const TWinControl*>(parent->Controls(i));
        if (!sibling || !sibling->Visible()) continue;
        TRect overlap{};
        if (IntersectRect(overlap, text, sibling->BoundsRect())) return sibling->Name() + " on top";
    }
    return "";
}

// Every label of the window whose text is partly hidden, with what hides it.
std::vector<AnsiString> HiddenTexts(const TWinControl* Window)
{
    std::vector<AnsiString> found;
    const std::function<void(const TWinControl*)> walk = [&](const TWinControl* Parent) {
        for (Integer i = 0; i < Parent->ControlCount(); ++i) {
            TControl* control = Parent->Controls(i);
            if (!control->Visible()) continue;
            if (auto* inner = dynamic_cast<const TWinControl*>(control)) walk(inner);
            AnsiString why;
            if (auto* label = dynamic_cast<const TCustomLabel*>(control); label && !label->WordWrap())
                why = Hidden(label, label->Alignment());
            else if (auto* simple = dynamic_cast<const TZvCustomSimpleLabel*>(control))
                why = Hidden(simple, taCenter);
            if (!why.empty()) found.push_back("\"" + control->Caption() + "\" (" + control->Name() + "): " + why);
        }
    };
    walk(Window);
    return found;
}

class WindowLooks : public testing::Test {
protected:
    void SetUp() override { UseSourceLanguageFiles(); }
    void TearDown() override { LanguageManager()->SetLanguageCode("en"); }

    // The window made and translated into the language; Prepare sets it up as the user sees it.
    template <class TWindow>
    void Check(const char* Code, const std::function<void(TWindow*)>& Prepare = nullptr)
    {
        LanguageManager()->SetLanguageCode(Code);
        TWindow* window = nullptr;
        Application->CreateForm(window);
        LanguageManager()->TranslateComponent(window);
        if (Prepare) Prepare(window);
        EXPECT_EQ(HiddenTexts(window), std::vector<AnsiString>{}) << window->Name() << " in " << Code;
        window->Free();
    }
    TScriptedMessageBox boxes;
};

TEST_F(WindowLooks, LabelsFitInEveryWindowAndLanguage)
{
    for (const char* code : {"en", "de"}) {
        Check<TForm1>(code);
        Check<TFormJob>(code);
        Check<TFormEinstellung>(code);
        for (const TConverterMode mode : {cmDrill, cmPlotter})
            Check<TFormExcellon>(code, [mode](TFormExcellon* Window) { Window->Prepare(mode); });
    }
}

// Each line of the switch's text in its run and rest positions, with room for the face's edges.
TEST_F(WindowLooks, StartSwitchLinesFitItsFace)
{
    TForm1* form = nullptr;
    Application->CreateForm(form);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(form->btnStart->Font());
    for (const char* line : {"Start", "File", "Stop"})
        EXPECT_LE(measure.Canvas()->TextWidth(line), form->btnStart->Width() - 8) << line;
    form->Free();
}

// Every caption of the machine's state fits the state read-out at its large font.
TEST_F(WindowLooks, MachineStatesFitTheStateReadout)
{
    TForm1* form = nullptr;
    Application->CreateForm(form);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(form->labelStatus1->Font());
    for (const TMachineState state : {TMachineState::Unknown, TMachineState::Idle, TMachineState::Busy,
                                      TMachineState::Hold, TMachineState::Alarm, TMachineState::Offline}) {
        const TSize text = measure.Canvas()->TextExtent(MachineLabel(state).Caption);
        EXPECT_LE(text.cx, form->labelStatus1->Width() - 8) << MachineLabel(state).Caption;
        EXPECT_LE(text.cy, form->labelStatus1->Height()) << MachineLabel(state).Caption;
    }
    form->Free();
}

TEST_F(WindowLooks, ModalWindowsOfferNoMinimiseOrMaximise)
{
    TFormInfo* info = nullptr;
    TFormEinstellung* settings = nullptr;
    Application->CreateForm(info);
    Application->CreateForm(settings);
    EXPECT_EQ(info->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(settings->BorderIcons(), TBorderIcons{biSystemMenu});
    settings->Free();
    info->Free();
}

}  // namespace
