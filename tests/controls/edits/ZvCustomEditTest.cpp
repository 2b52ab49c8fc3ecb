/*
 * Exercises TZvCustomEdit through the ways a user or program reaches it: keys, typed text, input
 * method, mouse, clipboard, edit messages and form descriptions. NewEdit supplies a shown and
 * focused edit, and Type and Key feed it input through the message queue. The results are read
 * from the text, the selection, the caret bounds, recorded events or painted pixels. Later tests
 * cover what is attached to the edit: 3D text, buttons, image lists and a label that moves with
 * it. Character positions such as CaretPos and SelStart count from 1, while the edit messages
 * count from 0.
 */
#include "controls/edits/ZvCustomEdit.h"
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/ui/Caret.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <functional>
#include <vector>

namespace {

class TTestEdit : public TZvCustomEdit {
public:
    using TZvCustomEdit::TZvCustomEdit;
    using TZvCustomEdit::CharIndexAt;
    using TZvCustomEdit::ScrollOffset;
    using TZvCustomEdit::TextRect;
    using TZvCustomEdit::Loaded;
    // Called with the text about to go in. It may change that text, and an empty function means no
    // call.
    std::function<void(WideString&)> OnInsert;

protected:
    void BeforeInsert(Integer Position, WideString& Text) override
    {
        // The base class goes first, so the hook sees its result and has the last word on what is
        // inserted.
        TZvCustomEdit::BeforeInsert(Position, Text);
        if (OnInsert) OnInsert(Text);
    }
};

// Calls every text an error of level 1 when it contains "!".
class TBangValidator : public TZvValidationEntity {
public:
    TBangValidator(TComponent* AOwner, std::vector<AnsiString>& Events) : TZvValidationEntity(AOwner), events_(Events) {}
    Integer Validate(IZvValidatedControl* Control, bool) override
    {
        // Recorded before the level is reported, so "validate" stands in front of the "error"
        // entry that the report causes.
        events_.push_back("validate");
        const Integer level = Control->GetValidatedValue().find(u'!') != WideString::npos ? 1 : 0;
        Control->ReportValidationError(level);
        return level;
    }

private:
    std::vector<AnsiString>& events_;
};

class ZvCustomEditTest : public FrameworkTest {
protected:
    // Insert or overwrite is a state of the application, not of one edit. Setting it before and
    // after each test keeps a test that presses Insert from changing the next one.
    ZvCustomEditTest() { ZvApplication()->SetKeyState(ZvKeyInsert); }
    ~ZvCustomEditTest() override { ZvApplication()->SetKeyState(ZvKeyInsert); }

    TTestEdit* NewEdit(Integer Width = 200)
    {
        form_ = NewForm();
        auto* edit = Child<TTestEdit>(form_, 10, 10, Width, 21);
        // The form is shown before the focus is set, since a window that is not visible cannot
        // take it. The messages this causes are then worked off before the test begins.
        form_->Show();
        edit->SetFocus();
        Pump();
        return edit;
    }
    void Type(const char* Text)
    {
        // Sends text without a key press, in UTF-8, so one call can carry several characters or
        // one outside the basic plane.
        Headless().InjectText(Text);
        Pump();
    }
    TForm* form_ = nullptr;
};

TEST_F(ZvCustomEditTest, KeysEditTheText)
{
    TTestEdit* edit = NewEdit();
    Type("ab cd");
    EXPECT_EQ(edit->WideText(), u"ab cd");
    EXPECT_EQ(edit->Text(), "ab cd");
    Key(VK_LEFT, bmCtrl);
    // Ctrl+Left from the end stops before the space, not before "cd". Position 3 is therefore the
    // space, and Shift+End selects it as well.
    EXPECT_EQ(edit->CaretPos(), 3);
    Key(VK_END, bmShift);
    EXPECT_EQ(edit->SelText(), u" cd");
    Key(VK_HOME);
    Key(VK_RIGHT, bmShift | bmCtrl);
    EXPECT_EQ(edit->SelText(), u"ab");
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->SelLength(), 0);

    // Insert switches every edit to overwrite.
    Key(VK_HOME);
    Key(VK_INSERT);
    // In overwrite mode the "X" replaces the "a" instead of pushing it to the right.
    Type("X");
    EXPECT_EQ(edit->WideText(), u"Xb cd");
    Key(VK_INSERT);
    Key(VK_END);
    Key(VK_BACK);
    EXPECT_EQ(edit->WideText(), u"Xb c");
    Key(VK_UP);
    EXPECT_EQ(edit->CaretPos(), 4) << "Up moves as Left";

    // Delete at the end changes and fires nothing.
    Key(VK_END);
    // The edits above have set the flag, so it is cleared first; otherwise it could not show
    // whether Delete changed anything.
    edit->SetModified(false);
    Integer changes = 0;
    edit->OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    Key(VK_DELETE);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(edit->Modified());

    // Read-only must stop both ways of changing the text, adding by typing and removing by
    // Backspace.
    edit->SetReadOnly(true);
    Type("z");
    Key(VK_BACK);
    EXPECT_EQ(edit->WideText(), u"Xb c");
}

TEST_F(ZvCustomEditTest, ASurrogatePairGoesInWhole)
{
    TTestEdit* edit = NewEdit();
    edit->SetCharCase(ecUpperCase);
    Type("a\xF0\x9F\x98\x80");  // a and a face outside the basic plane
    EXPECT_EQ(edit->WideText(), u"A\U0001F600");
    // One undo step for the letter and one for the face, although the face takes two UTF-16 units.
    // One Backspace must likewise remove both units, as half a pair is no valid text.
    EXPECT_EQ(edit->Model().UndoCount(), 2);
    Key(VK_BACK);
    EXPECT_EQ(edit->WideText(), u"A");
}

TEST_F(ZvCustomEditTest, AnInputMethodResultGoesInOnceInTheEditsCase)
{
    TTestEdit* edit = NewEdit();
    Integer beforeInsert = 0;
    // The added "x" marks each call in the text. It stays small in an upper-case edit, which shows
    // that the case is applied before this hook runs.
    edit->OnInsert = [&](WideString& text) {
        ++beforeInsert;
        text += u"x";
    };
    edit->SetCharCase(ecUpperCase);
    Type("\xC3\xA9");  // typed: Unicode's case too, whatever the process locale
    EXPECT_EQ(edit->WideText(), u"\u00C9x");
    beforeInsert = 0;
    // Starts a composition with an unfinished text. The edit must not take it in before the input
    // method delivers its result.
    Headless().InjectComposition("\xC3\xA9t", 2);
    Pump();
    EXPECT_EQ(edit->WideText(), u"\u00C9x");  // the composition itself is not text yet
    Headless().InjectText("\xC3\xA9t\xC3\xA9");
    Pump();
    EXPECT_EQ(edit->WideText(), u"\u00C9x\u00C9T\u00C9x");
    // The three characters of the result arrive as one insertion, so the hook adds a single "x" at
    // the end.
    EXPECT_EQ(beforeInsert, 1);
    EXPECT_EQ(edit->Model().UndoCount(), 2);  // one step, not one per character

    edit->SetReadOnly(true);
    // A read-only edit must take neither the composition nor its result.
    Headless().InjectComposition("b", 1);
    Headless().InjectText("b");
    Pump();
    EXPECT_EQ(edit->WideText(), u"\u00C9x\u00C9T\u00C9x");
}

TEST_F(ZvCustomEditTest, TheCompositionWindowStartsAtTheCaret)
{
    TTestEdit* edit = NewEdit();
    Type("abc");
    // Moves the caret away from the end, so that a rectangle placed at the end of the text would
    // fail.
    Key(VK_LEFT);
    const auto expectAtCaret = [&] {
        const TRect text = edit->TextRect();
        const TPoint caret = InWindow(edit, TPoint{CaretInfo().Bounds.Left, text.Top});
        // The input area reaches from the caret to the right edge of the text and is as high as
        // the text. The backend wants window coordinates, hence the conversion by InWindow.
        EXPECT_EQ(Headless().TextInputRect(), (TBackendRect{caret.X, caret.Y, text.Right - CaretInfo().Bounds.Left,
                                                           text.Height()}));
    };
    Headless().InjectComposition("k", 1);
    Pump();
    expectAtCaret();
    Headless().InjectText("k");
    // Home comes after the composition has ended, so the area must follow the caret even when
    // nothing is being composed.
    Key(VK_HOME);
    EXPECT_EQ(Headless().TextInputRect().Left, InWindow(edit, CaretInfo().Bounds.TopLeft()).X);  // the caret moved
    Headless().InjectComposition("k", 1);
    Pump();
    expectAtCaret();
}

TEST_F(ZvCustomEditTest, ChangeEventsRunInOrderAndEndInTheValidator)
{
    TTestEdit* edit = NewEdit();
    std::vector<AnsiString> events;
    auto* validator = new TBangValidator(form_, events);
    edit->SetValidator(validator);
    edit->OnTextChangedAt = TZvTextChangeEvent::Bind([&](TObject*, Integer At) { events.push_back("at " + IntToStr(At)); });
    edit->OnChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("change"); });
    edit->OnModified = TNotifyEvent::Bind([&](TObject*) { events.push_back("modified"); });
    edit->OnValidationError = TZvValidationErrorEvent::Bind([&](TObject*, Integer Level) {
        events.push_back("error " + IntToStr(Level));
    });
    Type("a!");
    // Each of the two characters runs its own chain of position, change and validation. "modified"
    // appears once, because the flag is already set at the second character. Just the text "a!" is
    // an error, so "a" causes no error event.
    EXPECT_EQ(events, (std::vector<AnsiString>{"modified", "at 1", "change", "validate", "at 2", "change", "validate",
                                               "error 1"}));
    EXPECT_TRUE(edit->IsError());
    // The edit must drop its pointer when the validator is destroyed.
    delete validator;
    EXPECT_EQ(edit->GetValidator(), nullptr);
}

TEST_F(ZvCustomEditTest, PasswordTextNeverReachesTheClipboard)
{
    TTestEdit* edit = NewEdit();
    edit->SetWideText(u"abc");
    edit->SetPasswordChar(u'*');
    EXPECT_EQ(edit->DisplayText(), u"***");
    ClipboardSetWideText(u"before");
    // Tries keys, window messages and direct calls, as each is a way of its own to the clipboard.
    // Everything is selected first, so that a refusal cannot come from an empty selection.
    const auto tryAll = [&] {
        edit->SelectAll();
        Key('C', bmCtrl);
        Key('X', bmCtrl);
        Key(VK_INSERT, bmCtrl);
        Key(VK_DELETE, bmShift);
        edit->Perform(WM_COPY);
        edit->Perform(WM_CUT);
        EXPECT_FALSE(edit->CopyToClipboard());
        EXPECT_FALSE(edit->CutToClipboard());
    };
    tryAll();
    // The text put there beforehand is still on the clipboard, and the edit lost nothing to the
    // cut commands.
    EXPECT_EQ(ClipboardGetWideText(), u"before");
    EXPECT_EQ(edit->WideText(), u"abc");

    // Without the password character the same edit cuts and pastes as usual, so the refusals above
    // came from that character.
    edit->SetPasswordChar(0);
    edit->SelectAll();
    EXPECT_TRUE(edit->CutToClipboard());
    EXPECT_EQ(ClipboardGetWideText(), u"abc");
    EXPECT_EQ(edit->WideText(), u"");
    EXPECT_TRUE(edit->PasteFromClipboard());
    EXPECT_EQ(edit->WideText(), u"abc");
    Headless().ClearClipboard();
    EXPECT_FALSE(edit->PasteFromClipboard()) << "an empty clipboard pastes nothing";
}

TEST_F(ZvCustomEditTest, StandardEditMessages)
{
    TTestEdit* edit = NewEdit();
    edit->SetWideText(u"abcd");
    struct {
        // With four characters in the edit, an end of -1 means the end of the text, a start of -5
        // becomes 0 and an end of 100 becomes 4. For 5 and 1 the ends are swapped and limited to 1
        // and 4, which gives SelStart 2 and length 3.
        Integer Start, End, SelStart, SelLength;
    } const cases[] = {{2, -1, 3, 2}, {-5, 3, 1, 3}, {0, 100, 1, 4}, {5, 1, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << "," << c.End);
        edit->Perform(EM_SETSEL, static_cast<WPARAM>(c.Start), c.End);
        EXPECT_EQ(edit->SelStart(), c.SelStart);
        EXPECT_EQ(edit->SelLength(), c.SelLength);
        Cardinal start = 0;
        Cardinal end = 0;
        edit->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // The message answers in positions from 0, one less than SelStart, and with the end rather
        // than the length.
        EXPECT_EQ(start, static_cast<Cardinal>(c.SelStart - 1));
        EXPECT_EQ(end, static_cast<Cardinal>(c.SelStart - 1 + c.SelLength));
    }
    // The buffer's first character gives its room; the answer is what was copied.
    for (Word room : {0, 2, 100}) {
        // The first element holds the room and the others are zero. Room 0 copies nothing, 2 gives
        // "ab", and 100 gives the four characters there are.
        WideChar buffer[100] = {room};
        const LRESULT copied = edit->Perform(EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(copied, std::min<LRESULT>(room, 4));
        EXPECT_EQ(WideString(buffer, static_cast<size_t>(copied)), WideString(u"abcd").substr(0, copied));
    }
    EXPECT_EQ(edit->Perform(WM_GETTEXTLENGTH), 4);
    // Starts with values the answer cannot have, so a message that left the point alone would be
    // noticed.
    TPoint at{-1, -1};
    edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 2);
    // Index 2 counts from 0, so the place asked for is behind "ab".
    EXPECT_EQ(at.X, edit->TextRect().Left + edit->TextWidth(u"ab"));
    EXPECT_EQ(at.Y, 0);
    edit->Perform(EM_SETSEL, 0, -1);
    // The replacement is passed as narrow text, and the 1 makes it a step that can be undone.
    edit->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("xy"));
    EXPECT_EQ(edit->WideText(), u"xy");
    EXPECT_EQ(edit->Perform(EM_UNDO), 0);
    EXPECT_EQ(edit->WideText(), u"abcd");
    // Without a text the message does nothing: the selection and the undo steps stay.
    edit->Perform(EM_SETSEL, 1, 3);
    EXPECT_NO_THROW(edit->Perform(EM_REPLACESEL, 0, 0));
    EXPECT_EQ(edit->WideText(), u"abcd");
    // The selection from 1 to 3 is still two characters long, so the null pointer was not taken as
    // an empty replacement.
    EXPECT_EQ(edit->SelLength(), 2);
}

TEST_F(ZvCustomEditTest, MouseSetsTheCaretAndTripleClickSelectsAll)
{
    TTestEdit* edit = NewEdit();
    edit->SetWideText(u"abcd efgh");
    const Integer left = edit->TextRect().Left;
    const Integer w = edit->TextWidth(u"a");
    // Exactly on the middle of "b" the caret goes before it; past the middle after it.
    EXPECT_EQ(edit->CharIndexAt(left + w + w / 2), 2);
    EXPECT_EQ(edit->CharIndexAt(left + w + w / 2 + 1), 3);
    // Far to the right of the text the answer is the place after the last character: 9 characters,
    // so 10.
    EXPECT_EQ(edit->CharIndexAt(1000), 10);

    const TPoint inFirstWord{left + w + w / 2, 10};
    Click(edit, inFirstWord);
    EXPECT_EQ(edit->CaretPos(), 2);
    // The clock stands still between these clicks, so they count as the second and third of one
    // series.
    Click(edit, inFirstWord);
    EXPECT_EQ(edit->SelText(), u"abcd") << "a double click selects the word";
    Click(edit, inFirstWord);
    EXPECT_EQ(edit->SelText(), u"abcd efgh");

    // One second is longer than the time allowed between clicks of a series.
    clock_.Advance(1000);
    Click(edit, inFirstWord);
    EXPECT_EQ(edit->SelLength(), 0) << "a click after a pause starts a new count";
}

TEST_F(ZvCustomEditTest, PaintsSelectionCueBannerAndScrollsTheCaretIntoView)
{
    // An edit 60 pixels wide is too narrow for the text typed below, which forces it to scroll.
    TTestEdit* edit = NewEdit(60);
    edit->SetWideText(u"abc");
    edit->SelectAll();
    const TRect r = edit->TextRect();
    EXPECT_EQ(Pixel(edit, {r.Left + 1, r.Top + 2}), ColorToRGB(clHighlight));

    // Typing past the right edge scrolls so that the caret stands 2 pixels inside; Home scrolls back.
    Key(VK_END);
    Type("defghijklmnop");
    EXPECT_GT(edit->ScrollOffset(), 0);
    EXPECT_EQ(CaretInfo().Bounds.Left, r.Right - 2);
    Key(VK_HOME);
    EXPECT_EQ(edit->ScrollOffset(), 0);

    auto* other = Child<TTestEdit>(form_, 10, 40, 60, 21);
    other->SetCueBanner(u"Name");
    Pump();
    const TRect o = other->TextRect();
    // Any grey pixel in the text area will do, since where the letters fall depends on the font.
    // Both loops stop at the first one.
    bool grey = false;
    for (Integer x = o.Left; x < o.Right && !grey; ++x)
        for (Integer y = o.Top; y < o.Bottom && !grey; ++y) grey = Pixel(other, {x, y}) == ColorToRGB(clGray);
    EXPECT_TRUE(grey) << "the banner shows while the empty edit has no focus";
    // Taking the focus must hide the banner although the edit is still empty.
    other->SetFocus();
    grey = false;
    for (Integer x = o.Left; x < o.Right && !grey; ++x)
        for (Integer y = o.Top; y < o.Bottom && !grey; ++y) grey = Pixel(other, {x, y}) == ColorToRGB(clGray);
    EXPECT_FALSE(grey);
}

TEST_F(ZvCustomEditTest, SunkenAndRaisedTextMoveTheCaretByTheirDepth)
{
    TTestEdit* edit = NewEdit();
    edit->SetWideText(u"abc");
    Key(VK_END);
    // Measured before a style is set, so the cases compare just the shift that a style adds.
    const Integer plain = CaretInfo().Bounds.Left;
    edit->Font3D()->SetDepth(0, 2);
    edit->Font3D()->SetDepth(1, 3);
    // Sunken styles move the caret by depth 1 (3) and raised styles by depth 0 (2). The last two
    // do not move it.
    struct {
        TZvThreeDStyle Style;
        Integer Offset;
    } const cases[] = {
        {tdSunken, 3}, {tdSunkenShadow, 3}, {tdRaised, 2}, {tdRaisedShadow, 2}, {tdShadow, 0}, {tdNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        edit->Font3D()->SetStyle(c.Style);
        // The caret is already at the end; pressing End again has it placed under the new style
        // before it is read.
        Key(VK_END);
        EXPECT_EQ(CaretInfo().Bounds.Left - plain, c.Offset);
    }
}

TEST_F(ZvCustomEditTest, TheSelectionGrowsByTheDepthsOfThe3DText)
{
    TTestEdit* edit = NewEdit();
    edit->SetHeight(40);  // room below the text for every depth
    edit->SetWideText(u"abc");
    edit->SelectAll();
    // Counts the highlighted pixels in one column just inside the left of the text, which gives
    // the height of the painted selection. Each comparison adds 0 or 1.
    const auto height = [&] {
        const Integer x = edit->TextRect().Left + 1;
        Integer rows = 0;
        for (Integer y = 0; y < edit->ClientHeight(); ++y) rows += Pixel(edit, {x, y}) == ColorToRGB(clHighlight);
        return rows;
    };
    const Integer plain = height();
    edit->Font3D()->SetDepth(0, 2);  // light
    edit->Font3D()->SetDepth(1, 3);  // shadow
    edit->Font3D()->SetOrientation(toBottomRight);  // the selection stays where it is
    // With light 2 and shadow 3, plain sunken and raised text adds the light depth and
    // tdExtrudeEnh adds both, 2 + 3 = 5. The shadowed styles have 3 in the text height already and
    // add both depths on top, 3 + 5 = 8.
    struct {
        TZvThreeDStyle Style;
        Integer Added;
    } const cases[] = {
        // The text height of the shadowed styles takes in the shadow already.
        {tdSunken, 2}, {tdRaised, 2}, {tdSunkenShadow, 3 + 5}, {tdRaisedShadow, 3 + 5}, {tdExtrudeEnh, 5}, {tdExtrude, 3},
        {tdShadow, 3 + 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        edit->Font3D()->SetStyle(c.Style);
        EXPECT_EQ(height() - plain, c.Added);
    }
}

TEST_F(ZvCustomEditTest, AnExtrusionToTheLeftMovesTheSelectionRight)
{
    TTestEdit* edit = NewEdit();
    edit->SetHeight(40);
    edit->SetWideText(u"abc");
    edit->SelectAll();
    // Looks from the right edge to the left for the first highlighted pixel, which is the end of
    // the selection. A result of -1 means that none was found.
    const auto right = [&] {  // the caret stands at the left end
        const Integer y = edit->TextRect().Top + 2;
        for (Integer x = edit->ClientWidth() - 1; x >= 0; --x)
            if (Pixel(edit, {x, y}) == ColorToRGB(clHighlight)) return x;
        return -1;
    };
    const Integer plain = right();
    edit->Font3D()->SetDepth(0, 2);  // light
    edit->Font3D()->SetDepth(1, 3);  // shadow
    // The shift is the sum of both depths, 2 + 3 = 5, and needs tdExtrudeEnh together with a
    // direction to the left. To the right, or with tdExtrude, the selection stays in place.
    struct {
        TZvThreeDStyle Style;
        TZvThreeDOrientation Orientation;
        Integer Shift;
    } const cases[] = {
        {tdExtrudeEnh, toBottomLeft, 5}, {tdExtrudeEnh, toTopLeft, 5},  {tdExtrudeEnh, toBottomRight, 0},
        {tdExtrudeEnh, toTopRight, 0},   {tdExtrude, toBottomLeft, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Orientation));
        edit->Font3D()->SetStyle(c.Style);
        edit->Font3D()->SetOrientation(c.Orientation);
        EXPECT_EQ(right() - plain, c.Shift);
    }
}

TEST_F(ZvCustomEditTest, ButtonsTakeTheRightOfTheTextAndReportClicks)
{
    TTestEdit* edit = NewEdit(120);
    const TRect plain = edit->TextRect();
    std::vector<AnsiString> clicks;
    for (Integer i = 0; i < 3; ++i) {
        TZvSpecialButton* item = edit->Buttons()->Add();
        item->OnClick = TZvOnCustomBtnClick::Bind([&clicks](TObject*, Integer Index) {
            clicks.push_back("item " + IntToStr(Index));
        });
    }
    // Three buttons of 16 pixels each take 48 from the right of the text area.
    EXPECT_EQ(plain.Right - edit->TextRect().Right, 48);
    TZvSpeedButton* last = edit->Buttons()->Items(2)->SpeedButton();
    // The two buttons before the last one fill the first 32 pixels after the text.
    EXPECT_EQ(last->Left(), edit->TextRect().Right + 32);
    EXPECT_EQ(last->Width(), 16);

    edit->OnCustomButtonClick = TZvCustomButtonClickEvent::Bind([&](TObject*, TZvSpeedButton* Button, Integer Index) {
        EXPECT_EQ(Button, last);
        clicks.push_back("edit " + IntToStr(Index));
    });
    Click(last, {4, 4});
    // The item's own handler runs before the edit's, and both are given the same index.
    EXPECT_EQ(clicks, (std::vector<AnsiString>{"item 2", "edit 2"}));

    edit->Bevel()->SetMode(bmStandard);
    // The bevel was changed directly, so the edit is told to lay out its buttons again before the
    // text area is measured.
    edit->ButtonsChanged();
    TRect framed = edit->TextRect();
    edit->Buttons()->Clear();
    // With this bevel the buttons take one pixel more than their widths, 48 + 1 = 49, and clearing
    // them gives all of it back.
    EXPECT_EQ(edit->TextRect().Right - framed.Right, 49);
}

TEST_F(ZvCustomEditTest, ButtonsFollowTheEditsImageListAndTheme)
{
    TTestEdit* edit = NewEdit(120);
    for (Integer i = 0; i < 2; ++i) edit->Buttons()->Add();
    edit->Buttons()->Items(0)->SetImageIndexOf(0, 0);
    // The list will hold one picture, so index 3 lies past its end while index 0 is valid.
    edit->Buttons()->Items(1)->SetImageIndexOf(0, 3);
    auto* images = new TImageList(form_);
    images->SetWidth(4);
    images->SetHeight(4);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(4, 4);
    images->Add(bitmap.get(), nullptr);
    edit->SetImageList(images);
    for (Integer i = 0; i < 2; ++i) EXPECT_EQ(edit->Buttons()->Items(i)->ImageList(), images) << i;
    EXPECT_EQ(edit->Buttons()->Items(0)->ImageIndexOf(0), 0);
    EXPECT_EQ(edit->Buttons()->Items(1)->ImageIndexOf(0), -1) << "past the list's end";

    // Without visual styles each button is told that the theme changed when the edit has loaded.
    Integer told = 0;
    // The hook counts the theme messages that reach the first button.
    edit->Buttons()->SpeedButton(0)->HookWindowProc(TWindowHook::Bind([&](TMessage& Message) {
        if (Message.Msg == WM_THEMECHANGED) ++told;
        return false;
    }));
    // Called by hand because this edit was made in code and not read from a description.
    edit->Loaded();
    EXPECT_EQ(told, 1);

    // Taking the list away from the edit must take it away from the buttons too, before the list
    // is deleted below.
    edit->SetImageList(nullptr);
    EXPECT_EQ(edit->Buttons()->Items(0)->ImageList(), nullptr);

    // The caret keeps a list by name only, and lets it go with the list.
    edit->Caret()->SetImageList(images);
    delete images;
    EXPECT_EQ(edit->Caret()->ImageList(), nullptr);
}

TEST_F(ZvCustomEditTest, AttachedLabelStaysBesideTheEdit)
{
    TForm* form = NewForm();
    auto* edit = new TTestEdit(form);
    edit->SetBounds(50, 40, 100, 21);
    auto* label = new TProbeControl(form);
    label->SetBounds(0, 0, 30, 12);
    // The label is attached while neither control has a parent. Giving the edit a parent must then
    // put the label on the same form.
    edit->SetLabel(label);
    edit->SetParent(form);
    EXPECT_EQ(label->Parent(), form);
    // The edit covers 50 to 150 across and 40 to 61 down, and the label keeps 3 pixels away: above
    // it ends at 40 - 3 = 37, on the right it starts at 153. Following the size, it takes the
    // edit's width of 100 when above and its height of 21 when at the side.
    struct {
        TZvLabelPosition Position;
        bool Follow;
        TRect Bounds;
    } const cases[] = {
        {lpAbove, false, TRect{50, 25, 80, 37}},  {lpBelow, false, TRect{50, 64, 80, 76}},
        {lpLeftSide, false, TRect{17, 40, 47, 52}}, {lpRightSide, false, TRect{153, 40, 183, 52}},
        {lpAbove, true, TRect{50, 25, 150, 37}},  {lpLeftSide, true, TRect{17, 40, 47, 61}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Position));
        // Following is switched off first, so that the label can be given back its own size of 30
        // by 12. Since that also moves it to 0, 0, the expected bounds can only come from a new
        // placement.
        edit->AttachedLabel().SetFollowSize(false);
        edit->SetLabelPosition(c.Position);
        label->SetBounds(0, 0, 30, 12);
        edit->AttachedLabel().SetFollowSize(c.Follow);
        EXPECT_EQ(label->BoundsRect(), c.Bounds);
    }
    edit->AttachedLabel().SetFollowSize(false);
    edit->SetLabelPosition(lpAbove);
    // Moving, disabling and hiding the edit are each passed on to the label.
    edit->SetLeft(60);
    EXPECT_EQ(label->Left(), 60);
    edit->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    edit->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    delete label;
    EXPECT_EQ(edit->Label(), nullptr);
}

TEST_F(ZvCustomEditTest, StoredLabelStreamIsReadIntoTheAttachedLabel)
{
    // "TPF0", TLabel "Label1", Caption = 'Name', Font.Color = clRed, no children.
    const char* const stream = "5450463006544C6162656C064C6162656C310743617074696F6E06044E616D650A466F6E742E436F6C6F72"
                               "0705636C5265640000";
    // Builds a form with one label and one edit and returns the label. The first argument is a
    // whole property line, so a test can leave the label unattached by passing some other
    // property.
    const auto read = [&](const char* Label, const char* Data) {
        TForm* form = NewForm();
        ReadFormDescription(form, AnsiString("object TForm\n  object Label1: TLabel\n  end\n") +
                                      "  object Edit1: TZvCustomEdit\n    " + Label + "\n    SubLabel = {" + Data +
                                      "}\n  end\nend\n", "test");
        return static_cast<TLabel*>(form->FindComponent("Label1"));
    };
    const TLabel* attached = read("Label = Label1", stream);
    EXPECT_EQ(attached->Caption(), "Name");
    EXPECT_EQ(attached->Font()->Color(), clRed);
    EXPECT_EQ(attached->Name(), "Label1");
    EXPECT_EQ(read("Left = 1", stream)->Caption(), "") << "without an attached label nothing is read";
    // A stream that breaks off after five bytes must raise an error and not leave a half-read
    // label unnoticed.
    EXPECT_THROW(read("Label = Label1", "5450463006"), EParserError);
}

TEST_F(ZvCustomEditTest, LoadsFromADescription)
{
    TForm* form = NewForm();
    ReadFormDescription(form, R"(object Form1: TForm
  object Edit1: TZvCustomEdit
    Left = 4
    Top = 4
    Width = 120
    Text = 'hello'
    MaxLength = 8
    ReadOnly = True
    CueBanner = 'Name'
    CtlXP = False
    CustomButtonStyle = ubsFlat
    Buttons = <
      item
        Caption = '...'
        CtlXP = True
        ParentFont = False
        Font.Color = clRed
        UsePngGlyph = True
        Layout.ArrowIndent = 5
      end>
  end
end
)", "test");
    // The dynamic_cast gives null for a missing component and for one of another class, and the
    // assertion below catches both.
    auto* edit = dynamic_cast<TZvCustomEdit*>(form->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->WideText(), u"hello");
    EXPECT_EQ(edit->MaxLength(), 8);
    EXPECT_TRUE(edit->ReadOnly());
    // CtlXP is read as a theme mode: False becomes ttmNone on the edit, and True becomes
    // ttmPlatform on the button, which keeps its own setting.
    EXPECT_EQ(edit->ThemeMode(), ttmNone);
    EXPECT_EQ(edit->ButtonStyle(), ubsFlat);
    ASSERT_EQ(edit->Buttons()->Count(), 1);
    EXPECT_EQ(edit->Buttons()->Items(0)->Caption(), "...");
    EXPECT_EQ(edit->Buttons()->Items(0)->ThemeMode(), ttmPlatform);
    // The item passes its font, glyph and layout properties on to the real button, so they are
    // checked there and not on the item.
    const TZvSpeedButton* button = edit->Buttons()->Items(0)->SpeedButton();
    EXPECT_FALSE(button->ParentFont());
    EXPECT_EQ(button->Font()->Color(), clRed);
    EXPECT_TRUE(button->UsePngGlyph());
    EXPECT_EQ(button->ButtonLayout()->ArrowIndent(), 5);
}

}  // namespace
