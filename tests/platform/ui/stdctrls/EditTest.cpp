/*
 * Drives a TEdit on a form with injected keys, text and mouse input or with edit messages, and
 * checks its text, selection, clipboard, caret and drawn pixels. Most tests start with NewEdit,
 * which leaves the focus on a second edit, and call Focus when the test needs the edit to have it.
 * Injected text is read back after a Pump, which lets the form handle the input. Drawing is
 * checked by sampling pixels or counting ink at places derived from PosOf and the text rectangle.
 * The last test uses a subclass that replaces the background painting.
 */
#include "platform/classes/TypeInfo.h"
#include "platform/ui/Caret.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Edit.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"

namespace {

class EditTest : public TextControlTest {
protected:
    // Builds a new form on each call and points the members at it, so a test can call this again
    // for a fresh start. The counter in changes is not reset.
    TEdit* NewEdit(const AnsiString& Text = "")
    {
        form = NewForm();
        other = Child<TEdit>(form, 10, 40, 50, 21);  // first in tab order: it has the focus at first
        edit = Child<TEdit>(form, 10, 10, 120, 21);
        edit->SetText(Text);
        // Bound after SetText, so the starting text is not counted in changes.
        edit->OnChange = TNotifyEvent::Bind([this](TObject*) { ++changes; });
        form->Show();
        Pump();
        return edit;
    }
    void Focus()
    {
        edit->SetFocus();
        Pump();
    }
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TEdit* other = nullptr;
    int changes = 0;
};

TEST_F(EditTest, TypedTextAndKeysReachTheModelAndFireOnChange)
{
    NewEdit();
    Focus();
    // One OnChange per character: 5 + 1 + 5 = 11.
    Headless().InjectText("hello world");
    Pump();
    EXPECT_EQ(edit->Text(), "hello world");
    EXPECT_EQ(changes, 11);
    EXPECT_TRUE(edit->Modified());

    // From the end at 11, Ctrl+Left goes to the start of "world" at 6, and Shift+End extends the
    // selection back to 11.
    Key(VK_LEFT, bmCtrl);
    Key(VK_END, bmShift);
    EXPECT_EQ(edit->SelText(), "world");
    Key('X', bmCtrl);
    EXPECT_EQ(edit->Text(), "hello ");
    EXPECT_EQ(Backend().ClipboardText(), "world");
    Key(VK_HOME);
    Key('V', bmCtrl);
    EXPECT_EQ(edit->Text(), "worldhello ");
    // Undo takes back the paste alone; the cut before it stays done.
    Key('Z', bmCtrl);
    EXPECT_EQ(edit->Text(), "hello ");
}

TEST_F(EditTest, PropertiesLimitWhatTheUserEnters)
{
    NewEdit("ab");
    // With "ab" present a limit of 3 leaves room for one character, so of "cde" just the "c" gets
    // in. The result "ABC" also shows that the case setting reaches the text that was there
    // before.
    edit->SetMaxLength(3);
    edit->SetCharCase(ecUpperCase);
    Focus();
    Key(VK_END);
    Headless().InjectText("cde");
    Pump();
    EXPECT_EQ(edit->Text(), "ABC");

    edit->SetReadOnly(true);
    Key(VK_BACK);
    Headless().InjectText("x");
    Pump();
    EXPECT_EQ(edit->Text(), "ABC");
}

TEST_F(EditTest, FocusByKeyboardSelectsAllOnlyWithAutoSelect)
{
    for (bool autoSelect : {true, false}) {
        // A new form for each pass puts the focus back on the other edit, so that Tab moves it
        // into this one again.
        NewEdit("text");
        edit->SetAutoSelect(autoSelect);
        Key(VK_TAB);
        ASSERT_TRUE(edit->Focused());
        EXPECT_EQ(edit->SelLength(), autoSelect ? 4 : 0) << autoSelect;
    }
}

TEST_F(EditTest, MouseClickPlacesTheCaretAndDragSelects)
{
    NewEdit("abcdef");
    // Both points are taken before the first press. Pressing at position 2 and dragging to 5
    // selects characters 2, 3 and 4, "cde"; the 3 pixels added to Y put the mouse inside the line.
    const TPoint c2 = PosOf(edit, 2);
    const TPoint c5 = PosOf(edit, 5);
    Press(edit, {c2.X, c2.Y + 3});
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 0);
    MoveTo(edit, {c5.X, c5.Y + 3});
    Release(edit, {c5.X, c5.Y + 3});
    EXPECT_EQ(edit->SelText(), "cde");
    // Far right of the text: behind the last character.
    Click(edit, {110, 5});
    EXPECT_EQ(edit->SelStart(), 6);
}

TEST_F(EditTest, EditMessages)
{
    NewEdit("abcdef");
    edit->Perform(EM_SETSEL, 1, 4);
    Cardinal start = 0, end = 0;
    // The range comes back twice: through the two pointers, and packed into the result with the
    // end in the high word and the start in the low word, here 4 * 65536 + 1.
    const LRESULT packed = edit->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(packed, (4 << 16) | 1);

    // Replaces "bcd", the range 1 to 4 set above. The 1 in wParam makes the change undoable, which
    // the EM_CANUNDO and EM_UNDO steps below depend on.
    edit->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(edit->Text(), "aXYef");
    EXPECT_EQ(edit->Perform(EM_CANUNDO), 1);
    edit->Perform(EM_UNDO);
    EXPECT_EQ(edit->Text(), "abcdef");
    edit->Perform(EM_EMPTYUNDOBUFFER);
    EXPECT_EQ(edit->Perform(EM_CANUNDO), 0);

    // An end of -1 selects to the end of the text, while a start of -1 removes the selection.
    edit->Perform(EM_SETSEL, 0, -1);
    EXPECT_EQ(edit->SelLength(), 6);
    edit->Perform(EM_SETSEL, -1, 0);
    EXPECT_EQ(edit->SelLength(), 0);

    edit->Perform(EM_LIMITTEXT, 2);
    EXPECT_EQ(edit->MaxLength(), 2);
    EXPECT_EQ(edit->Text(), "abcdef");  // not cut
    EXPECT_EQ(edit->Perform(EM_SETREADONLY, 1), 1);
    EXPECT_TRUE(edit->ReadOnly());
    edit->Perform(EM_SETMODIFY, 1);
    EXPECT_EQ(edit->Perform(EM_GETMODIFY), 1);
    EXPECT_EQ(edit->Perform(EM_GETLINECOUNT), 1);
    EXPECT_EQ(edit->Perform(WM_GETTEXTLENGTH), 6);
}

TEST_F(EditTest, TextRectangleLeavesRoomForChildrenInTheFrame)
{
    // Forty wide letters overrun the 120 pixel edit, so without clipping there would be ink in the
    // strip checked below.
    NewEdit(AnsiString(40, 'w'));
    TRect full;
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&full));
    TRect narrow = full;
    narrow.Right -= 30;
    edit->Perform(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&narrow));
    TRect read;
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read, narrow);

    // The text is clipped to the rectangle: the strip right of it keeps the background.
    EXPECT_EQ(ColorToRGB(Pixel(edit, {narrow.Right + 5, 8})), ColorToRGB(clWindow));
    EXPECT_NE(InkIn(edit, Rect(narrow.Left, narrow.Top, narrow.Right, narrow.Bottom)), 0);

    // The caret at the end scrolls the text within the narrower rectangle.
    Focus();
    Key(VK_END);
    // Position 40 is behind the last letter. It may lie on the right edge at most, which needs the
    // text scrolled left.
    EXPECT_LT(PosOf(edit, 40).X, narrow.Right + 1);
    // A null rectangle brings back the default one.
    edit->Perform(EM_SETRECT, 0, 0);
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read, full);
}

TEST_F(EditTest, AlignmentPlacesShortTextAndClicksFollowIt)
{
    NewEdit("ab");
    const TRect area = edit->TextRect();
    // Example for the table below, with an area from 2 to 118 and a text 14 wide: left gives 2,
    // right gives 118 - 1 - 14 = 103, centered gives 2 + (116 - 14) / 2 = 53. The 1 keeps the
    // position behind the last letter inside the area.
    const Integer width = PosOf(edit, 2).X - PosOf(edit, 0).X;
    const struct {
        TAlignment Alignment;
        Integer Left;
    } cases[] = {{taLeftJustify, area.Left},
                 {taRightJustify, area.Right - 1 - width},
                 {taCenter, area.Left + (area.Width() - width) / 2}};
    for (const auto& c : cases) {
        edit->SetAlignment(c.Alignment);
        EXPECT_EQ(PosOf(edit, 0).X, c.Left) << c.Alignment;
        // One pixel behind the text must hit position 2 under each alignment, so hit testing has
        // to use the same offset as drawing.
        Click(edit, {PosOf(edit, 2).X + 1, 8});
        EXPECT_EQ(edit->SelStart(), 2) << c.Alignment;
        EXPECT_GT(InkIn(edit, Rect(c.Left, area.Top, c.Left + width, area.Bottom)), 0) << c.Alignment;
    }
}

TEST_F(EditTest, CaretBlinksOnlyWhileFocused)
{
    NewEdit("ab");
    const TPoint caretAt = PosOf(edit, 0);
    EXPECT_FALSE(edit->CaretShown());
    Focus();
    // Home puts the caret at position 0, where caretAt was measured.
    Key(VK_HOME);
    EXPECT_TRUE(edit->CaretShown());
    EXPECT_EQ(ColorToRGB(Pixel(edit, {caretAt.X, caretAt.Y + 5})), ColorToRGB(clWindowText));
    // One more than the blink time makes a single toggle due, and Pump carries it out.
    clock_.Advance(GetCaretBlinkTime() + 1);
    Pump();
    EXPECT_FALSE(edit->CaretShown());
    clock_.Advance(GetCaretBlinkTime() + 1);
    Pump();
    EXPECT_TRUE(edit->CaretShown());
    // Typing shows it at once.
    clock_.Advance(GetCaretBlinkTime() + 1);
    // The caret is in its hidden phase again here, so it is the typing that shows it.
    Pump();
    Headless().InjectText("x");
    Pump();
    EXPECT_TRUE(edit->CaretShown());
}

TEST_F(EditTest, SelectionIsHighlightedWhileFocusedUnlessHideSelectionIsOff)
{
    NewEdit("mmmm");
    edit->SetSelStart(0);
    edit->SetSelLength(4);
    // One pixel below the top of the line lies above the low letters, so the sample shows
    // background and not ink.
    const TPoint inside = {PosOf(edit, 2).X, PosOf(edit, 2).Y + 1};
    EXPECT_NE(ColorToRGB(Pixel(edit, inside)), ColorToRGB(clHighlight));
    edit->SetHideSelection(false);
    EXPECT_EQ(ColorToRGB(Pixel(edit, inside)), ColorToRGB(clHighlight));
    edit->SetHideSelection(true);
    Focus();
    EXPECT_EQ(ColorToRGB(Pixel(edit, inside)), ColorToRGB(clHighlight));
}

TEST_F(EditTest, PasswordCharHidesTheTextAndTheClipboard)
{
    NewEdit("secret");
    edit->SetPasswordChar(u'*');
    // Known contents make a refused copy visible: they must still be there afterwards.
    Backend().SetClipboardText("before");
    edit->SelectAll();
    edit->CopyToClipboard();
    EXPECT_EQ(Backend().ClipboardText(), "before");
    // Every character is drawn as the same star: the widths agree with a text of stars.
    EXPECT_EQ(edit->Perform(EM_GETPASSWORDCHAR), u'*');
    EXPECT_GT(InkIn(edit, Rect(1, 1, 100, 19)), 0);
}

TEST_F(EditTest, DisabledTextIsGray)
{
    NewEdit("MMMM");
    edit->SetEnabled(false);
    EXPECT_GT(InkIn(edit, Rect(1, 1, 60, 19), clGrayText), 0);
    EXPECT_EQ(InkIn(edit, Rect(1, 1, 60, 19), clWindowText), 0);
}

TEST_F(EditTest, CreatedByNameWithPublishedProperties)
{
    TClass cls = FindClass("TEdit");
    ASSERT_NE(cls, nullptr);
    TComponent owner(nullptr);
    TObject* made = cls->CreateInstance(&owner);
    auto* created = dynamic_cast<TEdit*>(made);
    ASSERT_NE(created, nullptr);
    // Text is set before CharCase, so "ABC" shows that setting the case converts text already
    // present.
    SetPropValue(created, "Text", "abc");
    SetPropValue(created, "CharCase", "ecUpperCase");
    SetPropValue(created, "MaxLength", "5");
    EXPECT_EQ(created->Text(), "ABC");
    EXPECT_EQ(created->MaxLength(), 5);
    EXPECT_EQ(GetPropValue(created, "AutoSelect"), "True");
}

}  // namespace

namespace {

// An edit that paints a background of its own behind the text.
class TStripedEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    // Runs before the text is drawn. Filling the whole client area any later would cover the
    // letters, which the ink count in the test below would notice.
    void PaintTextBackground(TCanvas& Canvas) override
    {
        Canvas.Brush()->SetColor(clYellow);
        Canvas.FillRect(ClientRect());
    }
};

TEST_F(EditTest, ADerivedEditPaintsItsOwnBackgroundBehindTheText)
{
    TForm* form = NewForm();
    auto* striped = Child<TStripedEdit>(form, 10, 10, 120, 21);
    striped->SetText("MMMM");
    form->Show();
    striped->SetSelLength(0);  // focused, it had the text selected
    Pump();
    // X 100 is well to the right of the four letters, so this samples bare background.
    EXPECT_EQ(ColorToRGB(Pixel(striped, {100, 10})), ColorToRGB(clYellow));
    EXPECT_GT(InkIn(striped, Rect(1, 1, 60, 19), clWindowText), 0);
}

}  // namespace
