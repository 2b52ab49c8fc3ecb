// The main window switches between English and German while it runs: every text of the language file
// arrives, and nothing the operator or a run has put into the window changes.

#include "app/MainForm.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyPageControl.h"
#include "i18n/LanguageController.h"
#include "i18n/LanguageFiles.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using TTexts = std::map<AnsiString, AnsiString>;

// The [TForm1] keys of a shipped language file with their values.
TTexts FileTexts(const char* File)
{
    auto file = OpenLanguageFile(ZV_SOURCE_DIR "/Langs/" + AnsiString(File));
    TStringList lines;
    file->ReadSectionValues("TForm1", &lines);
    TTexts texts;
    // The key is the part before "=", such as "Component.Property". Assigning through the map's
    // index means that a key listed twice keeps its last value.
    for (Integer i = 0; i < lines.Count(); ++i) texts[lines.Names(i)] = DecodeLanguageValue(lines.ValueFromIndex(i));
    return texts;
}

// The window's value of each key ("Component.Property").
TTexts WindowTexts(TForm1* Form, const TTexts& Keys)
{
    TTexts texts;
    for (const auto& entry : Keys) {
        const AnsiString& key = entry.first;
        // The key is split at its first dot: "btnStart.Text" gives component "btnStart" and
        // property "Text".
        const size_t dot = key.find('.');
        TComponent* component = Form->FindComponent(key.substr(0, dot));
        // A component the window lacks gets an entry too, so the result has the same keys as the
        // file and the comparison shows the name that failed.
        texts[key] = component ? GetStrProp(component, key.substr(dot + 1)) : AnsiString("(missing)");
    }
    return texts;
}

// A property of a component of the window as text (the readouts and the start switch have headers of their own
// that do not mix).
AnsiString Prop(TForm1* Form, const char* Component, const char* Name)
{
    return GetPropValue(Form->FindComponent(Component), Name);
}

// What the operator and a run leave in the window.
struct TState {
    AnsiString Input, WaitPos, ProbeHeight, Status, Switch, FirstRow, LineCount;
    bool Keyboard, SwitchChecked;
    Integer Page;
    TRect Bounds;

    // The values fill the fields by position, in the order of their declaration. Two swapped
    // strings would still compile, so a new field needs its value at the matching place.
    static TState Of(TForm1* Form)
    {
        return {Form->EditManualInput->Text(),
                Form->editToolChangeWaitPos->Text(),
                Form->lblProbeVal->Caption(),
                Prop(Form, "labelStatus1", "Caption"),
                Prop(Form, "btnStart", "Text"),
                Form->QxStringGrid1->Cells(0, 0),
                Form->Label6->Caption(),
                Form->checkBoxKeybEnable->Checked(),
                Prop(Form, "btnStart", "Checked") == "True",
                Form->PageControl->ActivePageIndex(),
                Form->BoundsRect()};
    }
    // The defaulted comparison covers every field, so one added later is compared without further
    // code.
    bool operator==(const TState&) const = default;
};

class MainFormLanguage : public testing::Test {
protected:
    void SetUp() override
    {
        // This has to come before the form is created, so that settings are looked up in the empty
        // temporary folder.
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        UseSourceLanguageFiles();
        Application->CreateForm(form);
    }
    void TearDown() override
    {
        delete form;
        Application->ProcessMessages();
        // The language manager outlives the window. A test that stops while in German would
        // otherwise pass that language on to the next one.
        LanguageManager()->SetLanguageCode("en");
    }
    void Switch(const char* Code)
    {
        auto* controller = dynamic_cast<TplsController*>(form->FindComponent("plsController1"));
        // A failed assertion here leaves only this helper; the calling test goes on and fails at
        // its comparisons.
        ASSERT_NE(controller, nullptr);
        controller->SetLanguageCode(Code);
        EXPECT_EQ(LanguageManager()->LastError(), "");
    }

    TTempFolder config;
    TScopedEnvironment environment{"XDG_CONFIG_HOME"};
    TScriptedMessageBox boxes;
    // Created in SetUp and deleted in TearDown, while the members above still exist.
    TForm1* form = nullptr;
};

TEST_F(MainFormLanguage, GermanAndBackKeepsWhatTheOperatorSet)
{
    form->EditManualInput->SetText("G0 X1");
    form->editToolChangeWaitPos->SetText("35");
    form->lblProbeVal->SetCaption("19,5");
    form->QxStringGrid1->SetCells(0, 0, "G1 X5");
    form->Label6->SetCaption("Command       Lines = 1");
    SetPropValue(form->FindComponent("labelStatus1"), "Caption", "Idle");
    form->checkBoxKeybEnable->SetChecked(true);
    form->PageControl->SetActivePageIndex(2);
    form->SetBounds(30, 40, 1100, 700);
    // Unchecked is the switch's position during a run; here it is set without a connection or a
    // run.
    form->SetStartSwitch(false, "Stop");
    // Taken after the last change above, as both later comparisons measure against it.
    const TState state = TState::Of(form);

    const TTexts english = FileTexts("Zentavor.en.lng");
    const TTexts german = FileTexts("Zentavor.de.lng");
    // With no German keys the comparison after the switch would pass without checking anything.
    ASSERT_FALSE(german.empty());
    const TTexts firstEnglish = WindowTexts(form, english);
    EXPECT_EQ(firstEnglish, english);

    Switch("de");
    EXPECT_EQ(WindowTexts(form, german), german);
    EXPECT_TRUE(TState::Of(form) == state);

    Switch("en");
    // Compared with what the window showed at the start, which shows that German left no trace.
    EXPECT_EQ(WindowTexts(form, english), firstEnglish);
    EXPECT_TRUE(TState::Of(form) == state);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
