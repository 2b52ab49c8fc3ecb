#include "platform/ui/Dialogs.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

class DialogsTest : public UiTest {
protected:
    // Runs the steps from the loop while the box is up.
    static void WhileUp(std::function<void()> Steps) { EventLoop().Queue(std::move(Steps), nullptr, true); }
    // The box is the active window while it is up; the result is null if the active window is not
    // a form.
    static TCustomForm* Box() { return dynamic_cast<TCustomForm*>(Desktop().ActiveWindow()); }
};

TEST_F(DialogsTest, TheStandInRecordsEachBoxAndAnswersFromItsScript)
{
    TScriptedMessageBox boxes;
    // One scripted answer serves the first box. The two after it fall back on their default
    // button: OK, and Cancel through MB_DEFBUTTON2.
    boxes.Answer(IDNO);
    EXPECT_EQ(Application->MessageBox("Soll Z jetzt auf Null?", "", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(Application->MessageBox("Falscher SerPort.", " Info", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(Application->MessageBox("Weiter?", "Frage", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    const TScriptedMessageBox::TBox& first = boxes.Boxes()[0];
    EXPECT_EQ(first.Text, "Soll Z jetzt auf Null?");
    EXPECT_EQ(first.Caption, "");
    EXPECT_EQ(first.Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(first.Buttons, (std::vector<Integer>{IDYES, IDNO}));
    EXPECT_EQ(boxes.Boxes()[1].Caption, " Info");
}

TEST_F(DialogsTest, MessageDlgCaptionsIconsAndButtons)
{
    struct TCase {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Caption;
        Integer Flags;
        std::vector<Integer> Answers;
        Integer Default;
    };
    Application->SetTitle("Zentavor");
    // A custom type takes the application title as its caption. Yes, All and Help match no
    // standard set, so the flags stay MB_OK while the button list carries the real answers; Help
    // closes nothing and counts as mrNone.
    const TCase cases[] = {
        {mtWarning, {mbOK}, "Warning", MB_ICONWARNING | MB_OK, {mrOk}, mrOk},
        {mtError, mbOKCancel, "Error", MB_ICONERROR | MB_OKCANCEL, {mrOk, mrCancel}, mrOk},
        {mtInformation, {mbYes, mbNo}, "Information", MB_ICONINFORMATION | MB_YESNO, {mrYes, mrNo}, mrYes},
        {mtConfirmation, mbYesNoCancel, "Confirm", MB_ICONQUESTION | MB_YESNOCANCEL, {mrYes, mrNo, mrCancel}, mrYes},
        {mtCustom, mbAbortRetryIgnore, "Zentavor", MB_ABORTRETRYIGNORE, {mrAbort, mrRetry, mrIgnore}, mrRetry},
        {mtCustom, {mbYes, mbAll, mbHelp}, "Zentavor", MB_OK, {mrYes, mrAll, mrNone}, mrYes},
    };
    for (const TCase& c : cases) {
        TScriptedMessageBox boxes;
        EXPECT_EQ(MessageDlg("Text", c.Type, c.Buttons, 0), c.Default) << c.Caption;
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Caption, c.Caption);
        EXPECT_EQ(boxes.Boxes()[0].Flags, c.Flags) << c.Caption;
        EXPECT_EQ(boxes.Boxes()[0].Buttons, c.Answers) << c.Caption;
    }
    TScriptedMessageBox boxes;
    ShowMessage("Server nicht gefunden ");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Zentavor");
    EXPECT_EQ(boxes.Boxes()[0].Flags, MB_OK);
}

TEST_F(DialogsTest, TheWindowIsTopmostAndAnswersByKeys)
{
    TForm* main = NewForm();
    main->Show();
    bool topmost = false;
    bool mainDisabled = false;
    AnsiString caption;
    // Queued before the call below, because MessageBox does not return until one of these steps
    // answers it.
    WhileUp([&] {
        topmost = Headless().Window(Box()->BackendWindow())->Topmost;
        mainDisabled = !Desktop().WindowEnabled(main);
        caption = Box()->Caption();
        Key(VK_ESCAPE);  // Yes and No only: Escape and closing do nothing
        Headless().InjectClose(Box()->BackendWindow());
        // Lets the injected close arrive while the box is still up; if it did close the box, the
        // answer would not be the IDNO that Return gives.
        Pump();
        Key(VK_RETURN);  // the default button
    });
    const Integer answer = Application->MessageBox("Ist der Fräser platziert?", " Frage",
                                                   MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_TOPMOST);
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(topmost);
    EXPECT_TRUE(mainDisabled);
    EXPECT_EQ(caption, " Frage");
    EXPECT_TRUE(Desktop().WindowEnabled(main));

    // With OK as the sole button, Escape does answer the box, unlike the Yes and No box above.
    WhileUp([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(Application->MessageBox("Fertig", "", MB_OK), IDOK);
    WhileUp([&] {
        Headless().InjectText("r");  // the accelerator of "&Retry"
        Pump();
    });
    EXPECT_EQ(Application->MessageBox("Nochmal?", "", MB_RETRYCANCEL), IDRETRY);
}

TEST_F(DialogsTest, TheWindowShowsTheIconAndFitsTheText)
{
    Integer width = 0;
    TColor icon = clNone;
    WhileUp([&] {
        TCustomForm* box = Box();
        width = box->ClientWidth();
        // Read while the box is up, at client point (13, 29), because the window is gone once
        // MessageBox returns.
        icon = Pixel(box, {12 + 1, 13 + 16});  // left edge of the round error icon
        Key(VK_RETURN);
    });
    Application->MessageBox("A message that is longer than the buttons below it", "", MB_OK | MB_ICONERROR);
    EXPECT_EQ(icon, clRed);
    // The limit is 75 + 2 * 12 = 99, so a wider client area shows that the text and not the button
    // set the width.
    EXPECT_GT(width, 75 + 2 * 12);
}

// However long the text, the box stays on the screen: a long line wraps, a text taller than half the screen
// scrolls by the page keys, its bar's thumb going from the top to the bottom.
TEST_F(DialogsTest, LongTextsWrapAndScrollInsideTheScreen)
{
    // 1 << 14 gives 16384 digits without a space, so the line has to be broken inside a word and
    // still grows taller than the box may be.
    const AnsiString line = "Zeile 1: G1 X" + AnsiString(1 << 14, '1');
    AnsiString lines;
    for (int i = 0; i < 300; ++i) lines += "Line " + std::to_string(i) + "\r\n";
    const struct {
        AnsiString text;
        bool scrolls;
    } cases[] = {{"G1 X" + AnsiString(300, '1'), false}, {line, true}, {lines, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        TRect bounds;
        bool scrolls = false, thumbAtBottom = false;
        WhileUp([&] {
            TCustomForm* box = Box();
            bounds = box->BoundsRect();
            // The bar stands at the text's right, which is the box's right margin (12) here.
            const Integer x = box->ClientWidth() - 12 - 6, top = 13 + 1;
            const Integer bottom = box->ClientHeight() - 13 - 23 - 16 - 2;
            const TColor thumb = ColorToRGB(clBtnShadow), track = ColorToRGB(clScrollBar);
            // Thumb colour at the top together with track colour at the bottom means that there is
            // a bar and that it starts at the top. A box without a bar shows neither, which leaves
            // the flag false.
            scrolls = Pixel(box, {x, top}) == thumb && Pixel(box, {x, bottom}) == track;
            // Pages down until the thumb reaches the bottom; the limit of 1000 turns a bar that
            // does not move into a failed check instead of an endless loop.
            for (int i = 0; scrolls && i < 1000 && Pixel(box, {x, bottom}) != thumb; ++i) Key(VK_NEXT);
            thumbAtBottom = Pixel(box, {x, top}) == track && Pixel(box, {x, bottom}) == thumb;
            Key(VK_RETURN);
        });
        EXPECT_EQ(Application->MessageBox(c.text, "", MB_OK | MB_ICONWARNING), IDOK);
        EXPECT_GE(bounds.Left, 0);
        EXPECT_GE(bounds.Top, 0);
        EXPECT_LE(bounds.Right, Screen->Width());
        EXPECT_LE(bounds.Bottom, Screen->Height());
        EXPECT_EQ(scrolls, c.scrolls);
        EXPECT_EQ(thumbAtBottom, c.scrolls);
    }
}

}  // namespace

namespace {

TEST(MessageBeepTest, SoundsThroughTheBackend)
{
    // This test has no fixture to set up a backend, so it installs a headless one unless an
    // earlier test left one behind.
    if (!BackendAssigned() || !HeadlessBackend()) SetBackend(std::make_unique<THeadlessBackend>());
    // Compared with the count before, since a backend that is already installed may have beeped.
    const Integer before = HeadlessBackend()->BeepCount();
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(HeadlessBackend()->BeepCount(), before + 1);
}

}  // namespace
