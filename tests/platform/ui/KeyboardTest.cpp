/*
 * Tests how keys, characters and the focus travel through a form: tab order, dialog messages,
 * enter and exit events, key preview, accelerators, key state and input method composition. The
 * focusable probe control answers the dialog code query as a test wants and writes its enter and
 * exit events to a log that the fixture owns. Input is injected into the headless backend and
 * reaches the controls only when the queue is pumped, so tests that inject directly must pump
 * before they check. Hooks that only watch return false, which lets the message go on to the
 * control.
 */
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/UiConsts.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// A control that takes the focus and may ask for special keys.
class TFocusable : public TProbeControl {
public:
    // Tab stop is switched on here so that the Tab key can land on the control, and a test that
    // wants a mere container switches it off again.
    explicit TFocusable(TComponent* AOwner) : TProbeControl(AOwner) { SetTabStop(true); }
    // Zero asks for no special keys, which leaves Tab to the form's navigation.
    LRESULT DialogCode = 0;
    // Not owned, and null means no logging. All controls of a test share one log, so the order
    // between them shows.
    std::vector<AnsiString>* Log = nullptr;

    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_GETDLGCODE) {
            // Replaces the inherited answer altogether instead of adding to it.
            Message.Result = DialogCode;
            return;
        }
        TProbeControl::WndProc(Message);
    }

protected:
    void DoEnter() override
    {
        // Logged before the inherited call, so the entry comes ahead of anything that call may set
        // off.
        if (Log) Log->push_back(Name() + " enter");
        TProbeControl::DoEnter();
    }
    void DoExit() override
    {
        if (Log) Log->push_back(Name() + " exit");
        TProbeControl::DoExit();
    }
};

class KeyboardTest : public UiTest {
protected:
    // The log is attached after creation, so nothing is recorded while the control is being built.
    TFocusable* Field(TWinControl* Parent, const char* Name, Integer Left)
    {
        auto* field = Child<TFocusable>(Parent, Left, 0, 30, 20);
        field->SetName(Name);
        field->Log = &log;
        return field;
    }
    AnsiString FocusedName() const
    {
        // The focus is asked of the desktop and not of the form, so this tells where keys really
        // go.
        TWinControl* focus = Desktop().Focus();
        return focus ? focus->Name() : AnsiString("none");
    }
    std::vector<AnsiString> log;
};

TEST_F(KeyboardTest, TabFollowsTabOrderAndSkipsWhatCannotTakeTheFocus)
{
    TForm* form = NewForm();
    Field(form, "a", 0);
    auto* group = Child<TProbeControl>(form, 40, 0, 200, 100);
    group->SetName("group");
    auto* b = Field(group, "b", 0);
    auto* c = Field(group, "c", 40);
    auto* d = Field(form, "d", 250);
    auto* hidden = Field(form, "hidden", 100);
    auto* off = Field(form, "off", 150);
    hidden->SetVisible(false);
    off->SetEnabled(false);
    // Setting the order to 0 moves a control to the front of its parent's list and shifts the
    // others back.
    d->SetTabOrder(0);  // d a group(b c) hidden off
    c->SetTabOrder(0);  // inside the group: c b
    form->Show();
    EXPECT_EQ(FocusedName(), "d");  // the first control in tab order takes the focus

    std::vector<AnsiString> order;
    // From d, four Tabs give a, c, b and then d again: the group is entered but never stopped at,
    // the hidden and the disabled field are passed over, and the end wraps to the start.
    for (int i = 0; i < 4; ++i) {
        Key(VK_TAB);
        order.push_back(FocusedName());
    }
    EXPECT_EQ(order, (std::vector<AnsiString>{"a", "c", "b", "d"}));
    // Going back from d, the first in the order, wraps to the last control that can take the
    // focus. That is b, because hidden and off come after the group but do not count.
    Key(VK_TAB, bmShift);
    EXPECT_EQ(FocusedName(), "b");
    EXPECT_EQ(form->ActiveControl(), b);
    EXPECT_EQ(Screen->ActiveControl(), b);
}

TEST_F(KeyboardTest, NextDialogControlMessageMovesTheFocus)
{
    TForm* form = NewForm();
    Field(form, "a", 0);
    Field(form, "b", 40);
    auto* c = Field(form, "c", 80);
    form->Show();
    ASSERT_EQ(FocusedName(), "a");
    // With LParam zero, WParam only gives the direction, and zero means forward.
    form->Perform(WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(FocusedName(), "b");
    form->Perform(WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(FocusedName(), "a") << "a non-zero WParam goes back";
    form->Perform(WM_NEXTDLGCTL, static_cast<WPARAM>(c->Handle()), 1);
    EXPECT_EQ(FocusedName(), "c") << "with LParam set WParam names the control";
}

TEST_F(KeyboardTest, EnterAndExitRunAlongTheWayBetweenContainers)
{
    TForm* form = NewForm();
    auto* a = Field(form, "a", 0);
    auto* group = Child<TFocusable>(form, 40, 0, 200, 100);
    group->SetName("group");
    // The group can no longer be reached by Tab itself. It is here to show the events of a
    // container whose child gets the focus.
    group->SetTabStop(false);
    group->Log = &log;
    auto* b = Field(group, "b", 0);
    form->Show();
    a->SetFocus();
    // Drops the events of showing the form and of the first focus change, so that only the two
    // moves below are compared.
    log.clear();
    b->SetFocus();
    a->SetFocus();
    // On the way in the container comes before its child, and on the way out the child comes
    // before its container. The form holds both ends of each move, so it is neither left nor
    // entered.
    EXPECT_EQ(log, (std::vector<AnsiString>{"a exit", "group enter", "b enter", "b exit", "group exit", "a enter"}));
}

TEST_F(KeyboardTest, AControlThatWantsTabGetsItAsAKey)
{
    TForm* form = NewForm();
    auto* a = Field(form, "a", 0);
    Field(form, "b", 40);
    // Claims Tab for the control, so the key arrives as a key down and the focus stays although
    // another field could take it.
    a->DialogCode = DLGC_WANTTAB;
    form->Show();
    a->SetFocus();
    std::vector<Word> keys;
    a->OnKeyDown = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); });
    Key(VK_TAB);
    EXPECT_EQ(FocusedName(), "a");
    EXPECT_EQ(keys, std::vector<Word>{VK_TAB});
}

TEST_F(KeyboardTest, KeyPreviewLetsTheFormSeeKeysFirst)
{
    TForm* form = NewForm();
    auto* a = Field(form, "a", 0);
    Field(form, "b", 40);
    form->Show();
    a->SetFocus();
    std::vector<AnsiString> seen;
    form->OnKeyDown = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) {
        seen.push_back("form " + std::to_string(Key));
        // Setting the key to zero consumes it: 88, the code of X, is logged by the form but never
        // by the field.
        if (Key == 'X') Key = 0;
    });
    form->OnKeyPress = TKeyPressEvent::Bind([&](TObject*, WideChar& Key) {
        seen.push_back(AnsiString("form char ") + static_cast<char>(Key));
        // The handler gets the character by reference, so the field receives the changed one and
        // logs Q for the typed q.
        if (Key == 'q') Key = 'Q';
    });
    a->OnKeyDown =
        TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) { seen.push_back("a " + std::to_string(Key)); });
    a->OnKeyPress = TKeyPressEvent::Bind(
        [&](TObject*, WideChar& Key) { seen.push_back(AnsiString("a char ") + static_cast<char>(Key)); });

    Key('Y');
    EXPECT_EQ(seen, (std::vector<AnsiString>{"a 89"}));  // without KeyPreview the form sees nothing
    seen.clear();
    form->SetKeyPreview(true);
    Key('Y');
    Key('X');  // taken by the form
    Headless().InjectText("q");
    Key(VK_UP);  // the form sees arrows before they move the focus
    EXPECT_EQ(seen, (std::vector<AnsiString>{"form 89", "a 89", "form 88", "form char q", "a char Q", "form 38"}));
    // The arrow up goes back from a, the first of two fields, and wraps round to b. The field
    // itself logs no 38, because the key was used for navigation.
    EXPECT_EQ(FocusedName(), "b");
}

TEST_F(KeyboardTest, AcceleratorsReachTheControlsAsDialogChars)
{
    TForm* form = NewForm();
    auto* a = Field(form, "a", 0);
    form->Show();
    a->SetFocus();
    std::vector<WideChar> chars;
    form->HookWindowProc(TWindowHook::Bind([&](TMessage& m) {
        // Records each dialog character the form is offered, in the order of arrival.
        if (m.Msg == CM_DIALOGCHAR) chars.push_back(static_cast<WideChar>(m.WParam));
        return false;
    }));
    // Alt with the O key arrives as a lower case o, which the expected list relies on.
    Key('O', bmAlt);
    Headless().InjectText("k");  // a does not want characters: offered as an accelerator first
    Pump();
    EXPECT_EQ(chars, (std::vector<WideChar>{u'o', u'k'}));

    struct TCase {
        Word Key;
        const char* Caption;
        bool Accel;
    };
    // The letter after a single ampersand is the accelerator, compared without regard to case. A
    // doubled ampersand is a literal one and marks nothing: in "Save && &Send" the S comes from
    // the last word, and "A&&B" has no accelerator at all.
    const TCase cases[] = {{'O', "&Open", true},         {'o', "&Open", true}, {'P', "&Open", false},
                           {'S', "Save && &Send", true}, {'A', "A&&B", false}, {'X', "", false}};
    for (const TCase& c : cases) EXPECT_EQ(IsAccel(c.Key, c.Caption), c.Accel) << c.Caption;
}

TEST_F(KeyboardTest, FocusingAnInvisibleControlFails)
{
    TForm* form = NewForm();
    auto* a = Field(form, "a", 0);
    form->Show();
    // The control had been able to take the focus, so being invisible is the one thing that makes
    // the call fail.
    a->SetVisible(false);
    try {
        a->SetFocus();
        // Reached only when SetFocus returns normally, which would mean the refusal was lost.
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), rtlconsts::SCannotFocus);
    }
}

TEST_F(KeyboardTest, HidingTheFocusedControlGivesTheFocusToTheForm)
{
    TForm* form = NewForm();
    auto* a = Field(form, "a", 0);
    form->Show();
    a->SetFocus();
    a->SetVisible(false);
    EXPECT_EQ(Desktop().Focus(), form);
    // The form holds the focus itself now, so it has no active control.
    EXPECT_EQ(form->ActiveControl(), nullptr);
    // Freeing the control after it lost the focus must not move the focus again.
    delete a;
    EXPECT_EQ(Desktop().Focus(), form);
}

TEST_F(KeyboardTest, KeyStateFollowsTheDeliveredInput)
{
    TForm* form = NewForm();
    form->Show();
    Headless().InjectKeyDown(VK_SHIFT);
    // A negative value means the key is down. The plain state changes as messages are delivered,
    // while the asynchronous state follows the injection at once.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not delivered yet
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(KeyboardStateToShiftState(), TShiftState{ssShift});
    // This release stays in the queue and is delivered together with the Caps Lock key that
    // follows, so Shift is up in the check after it.
    Headless().InjectKeyUp(VK_SHIFT);
    Key(VK_CAPITAL);
    // The lowest bit is the toggle state: the first press turns it on and the second one turns it
    // off.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    Key(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

}  // namespace

namespace {

TEST_F(KeyboardTest, KeypadDecimalCharacterIsMarkedInItsKeyData)
{
    TForm* form = NewForm();
    auto* field = Field(form, "a", 0);
    std::vector<std::pair<WideChar, bool>> chars;
    field->HookWindowProc(TWindowHook::Bind([&](TMessage& m) {
        // The mark travels in the key data of the character message, since the character itself is
        // the same full stop in all cases.
        if (m.Msg == WM_CHAR) chars.emplace_back(WideChar(m.WParam), (m.LParam & KF_KEYPADDECIMAL) != 0);
        return false;
    }));
    form->Show();
    field->SetFocus();
    Pump();
    // Three ways to type the same character: with the keypad key down, with the main keyboard's
    // period key down, and with no key at all. Only the first may carry the mark, and releasing
    // the keypad key must end its effect.
    Headless().InjectKeyDown(VK_DECIMAL);
    Headless().InjectText(".");
    Headless().InjectKeyUp(VK_DECIMAL);
    Headless().InjectKeyDown(VK_OEM_PERIOD);
    Headless().InjectText(".");
    Headless().InjectText(".");
    Pump();
    const std::vector<std::pair<WideChar, bool>> expected{{u'.', true}, {u'.', false}, {u'.', false}};
    EXPECT_EQ(chars, expected);
}

}  // namespace

namespace {

// The composition messages and typed characters a control gets, with what it reads of the composition.
class CompositionTest : public KeyboardTest {
protected:
    CompositionTest()
    {
        form = NewForm();
        // The field has to exist before the hook is bound, because the lambda copies the pointer
        // at that moment.
        field = Field(form, "a", 0);
        // Only composition messages and characters reach the log: none comes while the fixture goes.
        field->HookWindowProc(TWindowHook::Bind([this, f = field](TMessage& m) {
            const HWND h = f->Handle();
            switch (m.Msg) {
                case WM_IME_STARTCOMPOSITION: seen.push_back("start"); break;
                case WM_IME_ENDCOMPOSITION: seen.push_back("end"); break;
                case WM_IME_COMPOSITION:
                    // One message can carry both a result and a new composition string, so the two
                    // flags are tested separately, with the result first.
                    if (m.LParam & GCS_RESULTSTR) seen.push_back("result " + UTF8Encode(ImmGetCompositionString(h, GCS_RESULTSTR)));
                    if (m.LParam & GCS_COMPSTR)
                        seen.push_back("compose " + UTF8Encode(ImmGetCompositionString(h, GCS_COMPSTR)) + " " +
                                       IntToStr(ImmGetCompositionCursor(h)));
                    break;
                case WM_CHAR: seen.push_back("char " + UTF8Encode(WideString(1, WideChar(m.WParam)))); break;
                default: break;
            }
            // Returning false passes the message on, and that is what lets a result be typed as
            // characters later.
            return false;
        }));
        form->Show();
        field->SetFocus();
        Pump();
    }
    TForm* form;
    TFocusable* field;
    std::vector<AnsiString> seen;
};

TEST_F(CompositionTest, AResultEndsTheCompositionAndIsTypedWhereTheControlDoesNotTakeIt)
{
    // The first string starts the composition, and the second only updates it, so there is one
    // start and two compose entries.
    Headless().InjectComposition("n", 1);
    Headless().InjectComposition("ni", 1);
    // Text arriving during a composition is its result. The control does not consume it, so it
    // also comes as a character, before the end message.
    Headless().InjectText("你");
    Headless().InjectText("a");  // no composition runs: plain typing
    Pump();
    const std::vector<AnsiString> expected{"start",      "compose n 1", "compose ni 1", "result 你",
                                           "char 你", "end",         "char a"};
    EXPECT_EQ(seen, expected);
    // The result can be read only while its message is handled, and afterwards the string is
    // empty.
    EXPECT_EQ(ImmGetCompositionString(field->Handle(), GCS_RESULTSTR), WideString());
}

TEST_F(CompositionTest, AnEmptyCompositionCancelsIt)
{
    Headless().InjectComposition("x", 9);  // the cursor stays inside the string
    // An empty string ends the running composition without a result, so no character is typed
    // between the start and the end.
    Headless().InjectComposition("", 0);
    Headless().InjectComposition("", 0);  // none runs: nothing
    Headless().InjectText("b");
    Pump();
    EXPECT_EQ(seen, (std::vector<AnsiString>{"start", "compose x 1", "end", "char b"}));
}

}  // namespace
