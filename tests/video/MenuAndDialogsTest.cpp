/*
 * Drives the popup menu and the settings dialogs of the capture panel against a fake camera. A
 * test first registers with WhenModal what a user would do in the next dialog, then opens it
 * through a property setter; the setter returns after the dialog has closed, so results can be
 * checked on the next line. Controls are found by type and position in the form, which ties the
 * tests to the order in which a dialog creates them. Menu and dialogs both hold a link to a panel,
 * and the tests check that it is dropped when the panel is deleted.
 */
#include "tests/video/VideoTest.h"

#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/ComboBox.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Panels.h"
#include "platform/ui/stdctrls/ScrollBar.h"
#include "video/VidCapDialogs.h"
#include "video/VidCapPopupMenu.h"

namespace {

// The menus sit in this derived class, so they are destroyed before anything VideoTest holds.
// Application is their owner as well, but the unique_ptr deletes them at the end of each test.
class MenuAndDialogsTest : public VideoTest {
protected:
    TVidCapPopupMenu* NewMenu()
    {
        auto* menu = new TVidCapPopupMenu(Application);
        menus_.emplace_back(menu);
        // No form description is read here, so the call that would end its loading is made by
        // hand.
        menu->Loaded();
        return menu;
    }
    static TMenuItem* Item(TVidCapPopupMenu* menu, const AnsiString& name)
    {
        // Gives null for an unknown name as well as for a component that is not a menu item.
        return dynamic_cast<TMenuItem*>(menu->FindComponent(name));
    }
    // As the user picks an entry: the list changes and says so.
    static void Pick(TComboBox* list, Integer index)
    {
        list->SetItemIndex(index);
        if (list->OnChange) list->OnChange(list);
    }
    static void Press(TForm* form, TModalResult result)
    {
        // Buttons are matched by their modal result, not their caption. If none matches, nothing
        // is clicked and the dialog stays open.
        for (Integer i = 0; i < form->ComponentCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(form->Components(i)); b && b->ModalResult() == result) b->Click();
    }

private:
    std::vector<std::unique_ptr<TVidCapPopupMenu>> menus_;
};

TEST_F(MenuAndDialogsTest, PopupItemsFollowThePanel)
{
    TVidCapPopupMenu* menu = NewMenu();
    const char* names[] = {"Start", "Stop", "Save", "Grab", "Connect", "Preview", "Overlay", "Dialogs", "DialogFormat",
                           "DialogDisplay", "DialogCompression", "DialogSource", "Copy", "SaveAsBmp", "BufferFile",
                           "CaptureDriver"};
    // Without a panel each of these entries exists but is disabled.
    for (const char* name : names) {
        TMenuItem* item = Item(menu, AnsiString("InternalMenuItem_") + name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->Enabled()) << name;
    }
    EXPECT_EQ(Item(menu, "InternalMenuItem_DialogSource")->Parent(), Item(menu, "InternalMenuItem_Dialogs"));

    TVidCap* panel = NewPanel();
    menu->SetAttachedVidCap(panel);
    EXPECT_EQ(panel->PopupMenu(), menu);
    // Enabled state before and after connecting, then the check mark while connected. Connect can
    // be used in both states, and CaptureDriver just while disconnected. Stop, Save, Copy and
    // SaveAsBmp are not in the table.
    struct TCase {
        const char* Name;
        bool Disconnected, Connected, CheckedConnected;
    } cases[] = {
        {"Start", false, true, false},        {"Grab", false, false, false},  // streaming into a file
        {"Connect", true, true, true},        {"Preview", false, true, true},
        {"Overlay", false, false, false},     {"Dialogs", false, true, false},
        {"DialogFormat", false, true, false}, {"DialogDisplay", false, false, false},
        {"DialogCompression", false, true, false}, {"DialogSource", false, true, false},
        {"BufferFile", true, true, false},    {"CaptureDriver", true, false, false},
    };
    // This pass has to run before the panel connects, as the same items are read again afterwards.
    for (const TCase& c : cases)
        EXPECT_EQ(Item(menu, AnsiString("InternalMenuItem_") + c.Name)->Enabled(), c.Disconnected) << c.Name;
    panel->SetConnected(true);
    for (const TCase& c : cases) {
        TMenuItem* item = Item(menu, AnsiString("InternalMenuItem_") + c.Name);
        EXPECT_EQ(item->Enabled(), c.Connected) << c.Name;
        EXPECT_EQ(item->Checked(), c.CheckedConnected) << c.Name;
    }
    // The entry is a toggle: clicked while connected, it disconnects.
    Item(menu, "InternalMenuItem_Connect")->Click();
    EXPECT_FALSE(panel->Connected());
    // The menu outlives the panel here, so it must forget its pointer when the panel goes.
    delete panel;
    EXPECT_EQ(menu->AttachedVidCap(), nullptr);
}

TEST_F(MenuAndDialogsTest, APanelsMenuAttachesAndTheOneBeforeLetsGo)
{
    TVidCapPopupMenu* first = NewMenu();
    TVidCapPopupMenu* second = NewMenu();
    TVidCap* panel = NewPanel();
    // The link is kept from both ends: setting the panel's menu also sets the menu's panel. One
    // menu serves one panel at a time, and each change must clear the side that is left behind.
    panel->SetPopupMenu(first);
    EXPECT_EQ(first->AttachedVidCap(), panel);
    panel->SetPopupMenu(second);
    EXPECT_EQ(first->AttachedVidCap(), nullptr);
    EXPECT_EQ(second->AttachedVidCap(), panel);
    EXPECT_EQ(panel->PopupMenu(), second);

    // A menu taken over by another panel leaves the first one without a menu.
    TVidCap* other = NewPanel();
    other->SetPopupMenu(second);
    EXPECT_EQ(second->AttachedVidCap(), other);
    EXPECT_EQ(panel->PopupMenu(), nullptr);
    other->SetPopupMenu(nullptr);
    EXPECT_EQ(second->AttachedVidCap(), nullptr);
}

TEST_F(MenuAndDialogsTest, FormatDialogOffersTheConvertibleModesAndOkAppliesOne)
{
    TVidCap* panel = NewPanel();
    panel->SetConnected(true);
    // The action has to be registered before the dialog opens, because opening blocks until a
    // button ends it.
    WhenModal([](TForm* form) { Press(form, mrCancel); });
    panel->Parameter()->SetDlgFormat(true);
    EXPECT_EQ(camera.Mode().Width, 640u);

    // Filled inside the dialog and compared after it closed, when its controls can no longer be
    // relied on.
    std::vector<AnsiString> formats, sizes;
    WhenModal([&](TForm* form) {
        // The lists come in the order format, size, frame rate.
        auto* format = Find<TComboBox>(form, 0);
        auto* size = Find<TComboBox>(form, 1);
        for (Integer i = 0; i < format->Items()->Count(); ++i) formats.push_back(format->Items()->Strings(i));
        for (Integer i = 0; i < size->Items()->Count(); ++i) sizes.push_back(size->Items()->Strings(i));
        EXPECT_EQ(Find<TComboBox>(form, 2)->Items()->Strings(0), "30 frames/s");
        // Entry 1 is 1280 x 720, which OK then sets on the camera.
        Pick(size, 1);
        Press(form, mrOk);
    });
    panel->Parameter()->SetDlgFormat(true);
    EXPECT_EQ(formats, (std::vector<AnsiString>{"YUYV 4:2:2", "Motion-JPEG"}));
    EXPECT_EQ(sizes, (std::vector<AnsiString>{"640 x 480", "1280 x 720"}));
    EXPECT_EQ(camera.Mode().Width, 1280u);
    EXPECT_EQ(panel->Parameter()->ImageWidth(), 1280);
    // At 30 frames a second 100 ms bring about three frames, so one in the new size has arrived.
    RunCamera(100);
    TPicture picture;
    ASSERT_TRUE(panel->CopyFrameTo(&picture));
    EXPECT_EQ(picture.Bitmap()->Width(), 1280);
}

TEST_F(MenuAndDialogsTest, SourceDialogChangesAtOnceAndCancelPutsBack)
{
    // An inactive control must show as a disabled check box.
    camera.SetControlInactive(TFakeCaptureDriver::AutoWhiteBalanceId, true);
    TVidCap* panel = NewPanel();
    panel->SetConnected(true);
    // Both start with values the checks below reject, so a dialog that never ran is noticed.
    Integer duringDialog = -1;
    bool balanceEnabled = true;
    auto change = [&](TForm* form) {
        Find<TScrollBar>(form)->SetPosition(200);
        Pick(Find<TComboBox>(form, 0), 1);  // input
        Pick(Find<TComboBox>(form, 1), 2);  // power line: 60 Hz
        // Read from the camera while the dialog is still open: changes are applied at once, not on
        // OK.
        duringDialog = camera.ControlValue(TFakeCaptureDriver::BrightnessId);
        balanceEnabled = Find<TCheckBox>(form)->Enabled();
    };
    WhenModal([&](TForm* form) { change(form); Press(form, mrCancel); });
    panel->Parameter()->SetDlgSource(true);
    EXPECT_EQ(duringDialog, 200);
    EXPECT_FALSE(balanceEnabled);
    EXPECT_EQ(camera.ControlValue(TFakeCaptureDriver::BrightnessId), 128);
    EXPECT_EQ(camera.ControlValue(TFakeCaptureDriver::PowerLineId), 1);
    EXPECT_EQ(camera.Input(), 0u);

    // The same changes again, this time confirmed, so the camera keeps them.
    WhenModal([&](TForm* form) { change(form); Press(form, mrOk); });
    panel->Parameter()->SetDlgSource(true);
    EXPECT_EQ(camera.ControlValue(TFakeCaptureDriver::BrightnessId), 200);
    EXPECT_EQ(camera.ControlValue(TFakeCaptureDriver::PowerLineId), 2);
    EXPECT_EQ(camera.Input(), 1u);
}

TEST_F(MenuAndDialogsTest, DriverDialogFollowsTheSelectionAndOkTakesIt)
{
    TVidCap* panel = NewPanel();
    TVidCapDialogs dialogs(nullptr);
    // Without an attached panel no dialog opens; a message box says why.
    dialogs.SetDriverDlg(true);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, vidcapconsts::SNoPanelAttached);

    dialogs.SetAttachedVidCap(panel);
    AnsiString version;
    WhenModal([&](TForm* form) {
        auto* list = Find<TComboBox>(form);
        // The list has ten entries even though there is one camera.
        EXPECT_EQ(list->Items()->Count(), 10);
        version = Find<TLabel>(form, 1)->Caption();
        Press(form, mrCancel);
    });
    dialogs.SetDriverDlg(true);
    EXPECT_EQ(version, "Version: 5.15.0");
    EXPECT_TRUE(panel->AutoDriver());

    // Nothing is selected by hand: OK alone takes the entry shown, driver 0, and turns the
    // automatic choice off.
    WhenModal([&](TForm* form) { Press(form, mrOk); });
    dialogs.SetDriverDlg(true);
    EXPECT_FALSE(panel->AutoDriver());
    EXPECT_EQ(panel->Driver(), 0);
    delete panel;
    EXPECT_EQ(dialogs.AttachedVidCap(), nullptr);
}

}  // namespace

namespace {

// Runs one scripted edit through Cancel and OK. The panel is made in a member initialiser, which
// works because the VideoTest part is constructed first, and the dialogs are destroyed before that
// part.
class SettingsDialogsTest : public MenuAndDialogsTest {
protected:
    // Opens the dialog twice: the first time changed and cancelled, the second changed and confirmed.
    void CancelThenOk(void (TVidCapDialogs::*Switch)(bool), std::function<void(TForm*)> Change,
                      std::function<void()> Unchanged)
    {
        dialogs.SetAttachedVidCap(panel);
        // Change runs in both rounds, so what it expects of the initial contents also proves that
        // Cancel left nothing behind for the second round.
        WhenModal([&](TForm* form) { Change(form); Press(form, mrCancel); });
        (dialogs.*Switch)(true);
        // Must come between the rounds, while the cancelled edit is the last thing that happened.
        Unchanged();
        WhenModal([&](TForm* form) { Change(form); Press(form, mrOk); });
        (dialogs.*Switch)(true);
    }

    TVidCap* panel = NewPanel();
    TVidCapDialogs dialogs{nullptr};
};

TEST_F(SettingsDialogsTest, PreviewRateKeepsItsEditsInStep)
{
    // 40 ms a frame are 1000 / 40 = 25 frames a second, the text expected in the first edit.
    panel->Parameter()->SetPreviewRate_mspf(40);
    AnsiString filledFps;
    CancelThenOk(&TVidCapDialogs::SetPreviewRateDlg, [&](TForm* form) {
        filledFps = Find<TEdit>(form, 0)->Text();
        Find<TEdit>(form, 0)->SetText("abc");  // ignored, refilled
        EXPECT_EQ(Find<TEdit>(form, 0)->Text(), "25");
        // 1000 / 8 = 125, which appears in the milliseconds edit without leaving the dialog.
        Find<TEdit>(form, 0)->SetText("8");
        EXPECT_EQ(Find<TEdit>(form, 1)->Text(), "125");
    }, [&] { EXPECT_EQ(panel->Parameter()->PreviewRate_mspf(), 40); });
    EXPECT_EQ(filledFps, "25");
    EXPECT_EQ(panel->Parameter()->PreviewRate_mspf(), 125);
}

TEST_F(SettingsDialogsTest, BufferFileTakesOnlyWholeSizes)
{
    const AnsiString before = panel->Parameter()->BufferFile();
    CancelThenOk(&TVidCapDialogs::SetBufferFileDlg, [&](TForm* form) {
        EXPECT_EQ(Find<TEdit>(form, 1)->Text(), "100");
        // The name has 17 + 300 + 4 = 321 characters. The panel is disconnected, so it is stored
        // without the length check made on connecting.
        Find<TEdit>(form, 0)->SetText("/tmp/a/very/long/" + AnsiString(300, 'x') + ".avi");
        // A number with trailing text is refused as a whole: the edit goes back to 100 and does
        // not take 25.
        Find<TEdit>(form, 1)->SetText("25x");
        EXPECT_EQ(Find<TEdit>(form, 1)->Text(), "100");
        Find<TEdit>(form, 1)->SetText("250");
    }, [&] { EXPECT_EQ(panel->Parameter()->BufferFile(), before); });
    EXPECT_EQ(panel->Parameter()->BufferFile(), "/tmp/a/very/long/" + AnsiString(300, 'x') + ".avi");  // never cut
    EXPECT_EQ(panel->Parameter()->BufferFileSize_Mb(), 250);
}

// The time limit's box and seconds stand in the group "Time Limit", the rate in "Capture Rate"; the seconds
// and their label follow the box.
TEST_F(SettingsDialogsTest, CaptureSettingsAndTheirTimeLimit)
{
    CancelThenOk(&TVidCapDialogs::SetCaptureSettingsDlg, [&](TForm* form) {
        auto* timeLimit = Find<TGroupBox>(form, 0);
        auto* captureRate = Find<TGroupBox>(form, 1);
        // A failed assertion leaves just this function. CancelThenOk still presses its button
        // afterwards, so the dialog closes.
        ASSERT_TRUE(timeLimit && captureRate);
        EXPECT_EQ(timeLimit->Caption(), "Time Limit");
        EXPECT_EQ(captureRate->Caption(), "Capture Rate");
        EXPECT_EQ(Find<TCheckBox>(form)->Parent(), timeLimit);
        EXPECT_EQ(Find<TCheckBox>(form)->Caption(), "Enable Time Limit");
        EXPECT_EQ(Find<TEdit>(form, 0)->Parent(), timeLimit);
        EXPECT_EQ(Find<TEdit>(form, 1)->Parent(), captureRate);
        TLabel* seconds = Find<TLabel>(form, 0);
        EXPECT_EQ(seconds->Caption(), "Seconds");
        EXPECT_EQ(seconds->Parent(), timeLimit);
        EXPECT_EQ(Find<TLabel>(form, 1)->Caption(), "Frames/Second");
        EXPECT_EQ(Find<TLabel>(form, 1)->Parent(), captureRate);
        EXPECT_FALSE(Find<TEdit>(form, 0)->Enabled());  // seconds only with the limit on
        EXPECT_FALSE(seconds->Enabled());
        Find<TCheckBox>(form)->SetChecked(true);
        EXPECT_TRUE(Find<TEdit>(form, 0)->Enabled());
        EXPECT_TRUE(seconds->Enabled());
        Find<TEdit>(form, 0)->SetText("7");
        // 25 frames a second are stored as 1000000 / 25 = 40000 microseconds a frame.
        Find<TEdit>(form, 1)->SetText("25");
    }, [&] { EXPECT_FALSE(panel->Parameter()->TimeLimitEnabled()); });
    EXPECT_TRUE(panel->Parameter()->TimeLimitEnabled());
    EXPECT_EQ(panel->Parameter()->TimeLimit(), 7);
    EXPECT_EQ(panel->Parameter()->CaptureRate_uspf(), 40000);
}

TEST_F(SettingsDialogsTest, AdvancedSettingsWithTheirDefaultBoxes)
{
    // 4 differs from the driver's default, so the box for the video buffers starts unchecked.
    panel->Parameter()->SetNumVideoRequested(4);
    CancelThenOk(&TVidCapDialogs::SetAdvCaptureSettingsDlg, [&](TForm* form) {
        EXPECT_TRUE(Find<TCheckBox>(form, 0)->Checked());   // index size: driver default
        EXPECT_FALSE(Find<TCheckBox>(form, 4)->Checked());  // video buffers: 4
        // The box comes first: unchecked, it lets the number in the edit count in place of the
        // default.
        Find<TCheckBox>(form, 0)->SetChecked(false);
        Find<TEdit>(form, 0)->SetText("2000");
        // A checked box stores 0, whatever number was there before.
        Find<TCheckBox>(form, 4)->SetChecked(true);
        Find<TEdit>(form, 5)->SetText("x");  // a non-number counts as 1
    }, [&] { EXPECT_EQ(panel->Parameter()->IndexSize(), 34952); });
    EXPECT_EQ(panel->Parameter()->IndexSize(), 2000);
    EXPECT_EQ(panel->Parameter()->NumVideoRequested(), 0);
    EXPECT_EQ(panel->Parameter()->PercentDropForError(), 1);
}

TEST_F(SettingsDialogsTest, AudioWithoutHardwareKeepsItsValues)
{
    panel->SetConnected(true);
    CancelThenOk(&TVidCapDialogs::SetAudioParameterDlg, [&](TForm* form) {
        EXPECT_EQ(Find<TLabel>(form, 0)->Caption(), "Audio Hardware Not Found");
        EXPECT_FALSE(Find<TCheckBox>(form)->Enabled());
        EXPECT_FALSE(Find<TComboBox>(form, 0)->Enabled());
        // Entry 4 is 44100 Hz. The choice is stored on OK although no audio hardware was found.
        Find<TComboBox>(form, 1)->SetItemIndex(4);
    }, [&] { EXPECT_EQ(panel->AudioParameter()->SplFrequ(), fdefault); });
    EXPECT_EQ(panel->AudioParameter()->SplFrequ(), f44100Hz);
}

}  // namespace
