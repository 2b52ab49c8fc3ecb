// The info window: its system labels on show, and the link that needs a configured address.

#include "app/dialogs/InfoWindow.h"

#include "controls/foundation/ZvSysInfo.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/SourceLanguageFiles.h"

namespace {

class InfoWindow : public UiTest {
protected:
    InfoWindow()
    {
        UseSourceLanguageFiles();
        TForm* main = NewForm(400, 300);
        sysInfo = new TZvSysInfo(main);
        Application->CreateForm(window);
        // The window must have its source of system texts before FormShow, which fills the labels
        // from it.
        window->SetZvSysInfo1(sysInfo);
    }
    ~InfoWindow() override { window->Free(); }

    TZvSysInfo* sysInfo = nullptr;
    TFormInfo* window = nullptr;
};

TEST_F(InfoWindow, ShowFillsTheSystemLabelsAndTheLinkNeedsAnAddress)
{
    window->FormShow(window);
    // The expected texts come from the same sysInfo object, so the test holds on any machine and
    // for any user.
    EXPECT_EQ(window->LabelSystem->Caption(),
              "System: " + sysInfo->GetString(10) + "   User: " + sysInfo->GetString(0));
    EXPECT_EQ(window->LabelTempFile->Caption(), "TempPath: " + sysInfo->GetString(11));
    // No address has been set yet, so the link starts disabled. From here it must follow each
    // SetWebSite call at once, in both directions, without another FormShow.
    EXPECT_FALSE(window->LabelWebsiteOpen->Enabled());
    window->SetWebSite("https://example.org/");
    EXPECT_TRUE(window->LabelWebsiteOpen->Enabled());
    window->SetWebSite("");
    EXPECT_FALSE(window->LabelWebsiteOpen->Enabled());
}

}  // namespace
