// The settings dialog's pages as they are painted: the labels and boxes on them show the grey the page shows,
// in both languages.

#include "app/dialogs/SettingsWindow.h"
#include "controls/styled/StyPageControl.h"
#include "i18n/LanguageManager.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"

namespace {

class SettingsPagesLook : public UiTest {
protected:
    SettingsPagesLook() { UseSourceLanguageFiles(); }
    ~SettingsPagesLook() override { LanguageManager()->SetLanguageCode("en"); }

    TScriptedMessageBox boxes;
};

// Each control is probed at its right end, where its caption leaves it bare.
TEST_F(SettingsPagesLook, LabelsAndBoxesShowThePagesColour)
{
    const struct {
        const char* Page;
        std::vector<const char*> Controls;
    } pages[] = {
        {"TabGraph", {"LabelRange", "RadioButton1", "RadioButton4", "ckBoxToggleCrosshair"}},
        {"TabProbe", {"rbF2", "rbF10", "LabelProbeSteps"}},
    };
    for (const char* code : {"en", "de"}) {
        LanguageManager()->SetLanguageCode(code);
        TFormEinstellung* dialog = nullptr;
        Application->CreateForm(dialog);
        LanguageManager()->TranslateComponent(dialog);
        dialog->Show();
        for (const auto& page : pages) {
            auto* sheet = dynamic_cast<TStyTabSheet*>(dialog->FindComponent(page.Page));
            dialog->PageControlEinstellung->SetActivePage(sheet);
            const TColor shown = Pixel(sheet, {sheet->ClientWidth() - 4, sheet->ClientHeight() - 4});
            EXPECT_EQ(shown, ColorToRGB(clBtnFace)) << page.Page << " in " << code;
            for (const char* name : page.Controls) {
                auto* control = dynamic_cast<TControl*>(dialog->FindComponent(name));
                EXPECT_EQ(Pixel(control, {control->Width() - 1, control->Height() - 1}), shown)
                    << name << " in " << code;
            }
        }
        dialog->Free();
    }
}

}  // namespace
