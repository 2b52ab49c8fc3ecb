/*
 * Runs a combo box on a form with a headless backend and checks what it shows, selects and
 * reports. A test loads the combo from a form description or builds it with NewCombo, then acts on
 * it through setters, ChooseItem, injected keys, mouse moves or elapsed time. Afterwards it reads
 * back the state, single pixels, or a list of strings that the event handlers filled in the order
 * they ran. Pixel, focus and mouse checks come after form->Show(), while the recently used block
 * is also tested without showing the form.
 */
#include "controls/edits/ZvComboBox.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <cctype>
#include <vector>

namespace {

// The camera page's colour chooser, as its description gives it.
const char description[] = R"(object Form1: TForm
  ClientHeight = 100
  ClientWidth = 200
  object ComboVideoColor: TZvComboBox
    Left = 10
    Top = 10
    Width = 100
    Height = 21
    Flat = True
    ThemeMode = ttmNone
    Ctl3D = False
    Color = clWhite
    ItemHeight = 16
    Font.Height = -13
    Font.Name = 'Arial'
    Enabled = False
    Items.Strings = (
      'black'
      'red'
      'lime'
      'aqua'
      'fuchsia'
      'white')
  end
end
)";

// The using-declarations make ChooseItem, RowHeight and PaintItem callable from a test. Nothing is
// overridden, so a test calling them runs the combo's own code.
class TTestCombo : public TZvComboBox {
public:
    using TZvComboBox::TZvComboBox;
    using TZvComboBox::ChooseItem;
    using TZvComboBox::RowHeight;
    using TZvComboBox::PaintItem;
};

// Copies the list out so that one EXPECT_EQ compares content, order and length together and prints
// both lists on failure.
std::vector<AnsiString> Strings(TStrings* Items)
{
    std::vector<AnsiString> result;
    for (Integer i = 0; i < Items->Count(); ++i) result.push_back(Items->Strings(i));
    return result;
}

class ZvComboBoxTest : public FrameworkTest {
protected:
    // Adds the items before the caller sets any option. Options such as SetMRUList and SetSearch
    // therefore meet a list that is already filled.
    TTestCombo* NewCombo(TForm* Form, std::initializer_list<const char*> Items)
    {
        auto* combo = Child<TTestCombo>(Form, 10, 10, 100, 21);
        for (const char* item : Items) combo->Items()->Add(item);
        return combo;
    }
    void Type(const char* Letter)
    {
        // Letter keys have the code of the upper-case letter, so "l" is sent as key 'L' and the
        // real case travels in the injected text. The cast to unsigned char is needed because
        // toupper is undefined for negative values.
        Key(static_cast<Word>(std::toupper(static_cast<unsigned char>(Letter[0]))));
        Headless().InjectText(Letter);
        Pump();
    }
};

TEST_F(ZvComboBoxTest, TheColourChooserLoadsAndFollowsItsText)
{
    TForm* form = NewForm();
    ReadFormDescription(form, description, "camera.txt");
    auto* combo = static_cast<TZvComboBox*>(form->FindComponent("ComboVideoColor"));
    // The static_cast keeps a null result null, so this assertion stops the test before the first
    // call through the pointer.
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->Flat());
    EXPECT_EQ(combo->ThemeMode(), ttmNone);
    EXPECT_EQ(combo->Color(), clWhite);
    EXPECT_FALSE(combo->Enabled());
    ASSERT_EQ(combo->Items()->Count(), 6);
    // Setting a text that equals an item also selects that item: "lime" is the third one, hence
    // index 2.
    combo->SetText("lime");
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "lime");
    // The colour is changed while the combo is still disabled from the description, so the pixel
    // check also shows that the disabled state does not replace the colour.
    combo->SetColor(clYellow);
    form->Show();
    EXPECT_EQ(Pixel(combo, {60, 3}), clYellow) << "the edit part shows Color";
}

TEST_F(ZvComboBoxTest, FlatFrameWhenIdleThreeDimensionalWhenHotOrFocused)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"black", "red"});
    combo->SetThemeMode(ttmNone);
    combo->SetFlat(true);
    combo->SetTabStop(false);  // not focused when the form shows
    form->Show();
    const TPoint corner{-2, -2};  // the window's top left, outside the client edge
    // Pixel takes client coordinates, so the frame lies at negative positions. ColorToRGB is
    // needed because clBtnFace names a system colour, while the pixel holds the resolved value.
    EXPECT_EQ(Pixel(combo, corner), ColorToRGB(clBtnFace)) << "idle";
    EXPECT_EQ(Pixel(combo, {-1, -1}), ColorToRGB(clBtnFace));
    MoveTo(combo, {5, 5});
    EXPECT_EQ(Pixel(combo, corner), ColorToRGB(clBtnShadow)) << "hot";
    // Moving to a far point of the form makes the mouse leave the combo, which must bring the flat
    // frame back before the focus case is tried.
    MoveTo(form, {190, 90});
    EXPECT_EQ(Pixel(combo, corner), ColorToRGB(clBtnFace)) << "left again";
    combo->SetFocus();
    EXPECT_EQ(Pixel(combo, corner), ColorToRGB(clBtnShadow)) << "focused";
}

TEST_F(ZvComboBoxTest, RecentlyUsedBlock)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"a", "b", "c", "d", "e", "f", "g"});
    combo->SetMRUList(true);
    EXPECT_EQ(combo->Style(), csOwnerDrawFixed);
    // MRUCount() is read again on each pass because the block grows and shifts the original items
    // down. With a block of one, 1 + 2 = 3 addresses "c" in b, a, b, c, so i always means the same
    // original item.
    for (Integer i : {1, 2, 3, 4, 5, 6}) combo->ChooseItem(combo->MRUCount() + i);
    // Each choice puts a copy on top; the sixth pushes the oldest ("b") out.
    EXPECT_EQ(combo->MRUCount(), 5);
    EXPECT_EQ(Strings(combo->Items()),
              (std::vector<AnsiString>{"g", "f", "e", "d", "c", "a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(combo->ItemIndex(), 0);
    // Row 3 is "d" inside the block g, f, e, d, c. It is neither moved to the top nor copied
    // again, so the count stays at 5 + 7 = 12.
    combo->ChooseItem(3);
    EXPECT_EQ(combo->ItemIndex(), 3) << "a choice within the block only selects it";
    EXPECT_EQ(combo->Items()->Count(), 12);
    combo->ChooseItem(8);  // "d" below the block: its entry is found
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Items()->Count(), 12);

    // A smaller maximum drops the oldest entries from the block's end, here "d" and "c", and
    // leaves the seven original items alone.
    combo->SetMRUMax(3);
    EXPECT_EQ(combo->MRUCount(), 3);
    EXPECT_EQ(Strings(combo->Items()),
              (std::vector<AnsiString>{"g", "f", "e", "a", "b", "c", "d", "e", "f", "g"}));
    // Switching the block off removes just the copies, which gives back the list as it was first
    // filled.
    combo->SetMRUList(false);
    EXPECT_EQ(combo->MRUCount(), 0);
    EXPECT_EQ(Strings(combo->Items()), (std::vector<AnsiString>{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST_F(ZvComboBoxTest, NoBlockWhenTheMaximumIsZeroOrLess)
{
    TForm* form = NewForm();
    for (Integer max : {0, -1}) {
        auto* combo = NewCombo(form, {"a", "b", "c"});
        combo->SetMRUList(true);
        combo->ChooseItem(1);
        // Asserts that a block exists first, since otherwise the next call would have nothing to
        // remove and the test would prove nothing.
        ASSERT_EQ(combo->MRUCount(), 1);
        combo->SetMRUMax(max);
        EXPECT_EQ(Strings(combo->Items()), (std::vector<AnsiString>{"a", "b", "c"})) << max;
        // With no block in front, row 2 is "c" itself. The choice must select it in place and must
        // not start a new block.
        combo->ChooseItem(2);
        EXPECT_EQ(combo->MRUCount(), 0) << max;
        EXPECT_EQ(combo->Items()->Count(), 3) << max;
        EXPECT_EQ(combo->ItemIndex(), 2) << max;
        // The form owns the combo, but it is deleted here so that the next pass does not put a
        // second one on the same spot.
        delete combo;
    }
}

TEST_F(ZvComboBoxTest, BlockRowsMakeRoomForTheSeparator)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"a", "b"});
    combo->SetItemHeight(16);
    combo->SetMRUList(true);
    form->Show();
    // With the block on, a row is 4 pixels higher than the item height: 16 + 4 = 20.
    EXPECT_EQ(combo->RowHeight(), 20);
    EXPECT_EQ(combo->Height(), 20 + 6) << "the edit part takes the row height and its frame";
    // The first call picks "b" and gives b, a, b. Row 1 is then "a", so the same call again gives
    // the block a, b, whose last row is index 1.
    combo->ChooseItem(1);
    combo->ChooseItem(1);
    ASSERT_EQ(combo->MRUCount(), 2);
    // The block's last row ends with two black lines in the list, never in the edit part.
    TBitmap picture;
    picture.SetSize(50, 20);
    const TRect row{0, 0, 50, 20};
    struct TCase {
        Integer Index;
        TOwnerDrawState State;
        bool Lines;
    };
    // Row 1 ends the block and gets the lines. Row 0 is inside the block and row 2 below it, and
    // the last case paints row 1 again as the edit part.
    const TCase cases[] = {{1, {}, true}, {0, {}, false}, {2, {}, false}, {1, {odComboBoxEdit}, false}};
    for (const TCase& c : cases) {
        combo->PaintItem(picture.Canvas(), c.Index, row, c.State);
        // Two separate lines are wanted, so row 18 between them must not be black. Column 40 is
        // far to the right of the one-letter text, which therefore cannot be mistaken for a line.
        const bool lines = picture.Canvas()->Pixels(40, 17) == clBlack && picture.Canvas()->Pixels(40, 19) == clBlack &&
                           picture.Canvas()->Pixels(40, 18) != clBlack;
        EXPECT_EQ(lines, c.Lines) << c.Index;
    }
}

TEST_F(ZvComboBoxTest, IncrementalSearchAfterAPause)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"aqua", "Lilac", "lime", "lilac", "red"});
    combo->SetSearch(true);
    // Switching the search on also sorts the list, so "lilac" comes before "lime" as a match for
    // "li".
    EXPECT_TRUE(combo->Sorted());
    form->Show();
    combo->SetFocus();
    combo->SetText("");
    Type("l");
    Type("i");
    // 1490 ms is still too early and 20 ms more is enough, which puts the search delay between
    // 1490 and 1510 ms after the last key.
    Elapse(1490);
    EXPECT_EQ(combo->Text(), "li") << "not before the interval";
    Elapse(20);
    EXPECT_EQ(combo->Text(), "lilac");
    // The two typed letters stay unselected and the added "lac" is selected, so going on typing
    // replaces the completion.
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 3);

    combo->SetText("");
    // The search keeps to the typed case: "li" above ended in "lilac", while "Li" below must end
    // in "Lilac".
    Type("L");
    Type("i");
    Type("x");
    Elapse(1600);
    EXPECT_EQ(combo->Text(), "Lix") << "no item begins so";
    // Removing the "x" leaves "Li", which has a match again. It is still not completed after 1600
    // ms, but it is after 2600 ms.
    Key(VK_BACK);
    Elapse(1600);
    EXPECT_EQ(combo->Text(), "Li") << "after Backspace the search waits longer";
    Elapse(1000);
    EXPECT_EQ(combo->Text(), "Lilac");
    // The timer must be off once a search is done, or it would complete the text again without a
    // new key.
    ASSERT_NE(combo->SearchTimer(), nullptr);
    EXPECT_FALSE(combo->SearchTimer()->Enabled());
}

TEST_F(ZvComboBoxTest, AChoiceFiresChangeThenSelectThenHandsTheFocusOver)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"a", "b", "c"});
    auto* next = Child<TProbeControl>(form, 10, 50, 40, 20);
    next->SetTabStop(true);
    combo->SetFocusControl(next);
    std::vector<AnsiString> events;
    combo->OnChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("change"); });
    combo->OnSelect = TNotifyEvent::Bind([&](TObject*) {
        // Recording the text inside the handler proves that the new item is already in place when
        // OnSelect runs.
        events.push_back("select " + combo->Text());
    });
    form->Show();
    combo->SetFocus();
    combo->ChooseItem(1);
    EXPECT_EQ(events, (std::vector<AnsiString>{"change", "select b"}));
    EXPECT_TRUE(next->Focused());

    combo->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_TRUE(combo->Focused()) << "arrow keys browse without handing over";
    Key(VK_RETURN);
    EXPECT_TRUE(next->Focused()) << "Enter hands over";

    // The combo holds a pointer to a control it does not own, so it must clear it when that
    // control is destroyed.
    delete next;
    EXPECT_EQ(combo->FocusControl(), nullptr);
}

// Records each value it is asked about; "b" is an error of level 2.
class TRecordingValidator : public TZvValidationEntity {
public:
    // Keeps a reference to the test's own list, so validator calls and event handlers write into
    // one common order. The list must live as long as the validator is in use.
    TRecordingValidator(TComponent* AOwner, std::vector<AnsiString>& Events)
        : TZvValidationEntity(AOwner), events_(Events)
    {
    }
    Integer Validate(IZvValidatedControl* Control, bool) override
    {
        const AnsiString value = UTF8Encode(Control->GetValidatedValue());
        events_.push_back("validate " + value);
        const Integer level = value == "b" ? 2 : 0;
        // Level 0 is reported too. It clears an earlier error on the control without firing
        // OnValidationError, as the second half of the test expects.
        Control->ReportValidationError(level);
        return level;
    }

private:
    std::vector<AnsiString>& events_;
};

TEST_F(ZvComboBoxTest, TheValidatorChecksAChoiceBeforeChangeAndAfterSelect)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"a", "b", "c"});
    std::vector<AnsiString> events;
    auto* validator = new TRecordingValidator(form, events);
    combo->SetValidator(validator);
    combo->OnChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("change"); });
    combo->OnSelect = TNotifyEvent::Bind([&](TObject*) { events.push_back("select"); });
    combo->OnValidationError = TZvValidationErrorEvent::Bind([&](TObject*, Integer Level) { events.push_back("error " + IntToStr(Level)); });
    form->Show();
    // Validation reports but does not block: "b" is an error, yet the change and the selection
    // still go through.
    combo->ChooseItem(1);
    EXPECT_EQ(events, (std::vector<AnsiString>{"validate b", "error 2", "change", "select", "validate b",
                                               "error 2"}));
    EXPECT_TRUE(combo->HasValidationError());

    events.clear();
    // From here the validator is given the index instead of the text. Choosing "c" is recorded as
    // "validate 2" and is no error.
    combo->SetValidatedValue(vlvIndex);
    combo->ChooseItem(2);
    EXPECT_EQ(events, (std::vector<AnsiString>{"validate 2", "change", "select", "validate 2"}));
    EXPECT_FALSE(combo->HasValidationError());

    delete validator;
    EXPECT_EQ(combo->GetValidator(), nullptr);
    // Choosing once more after the validator is gone checks that the combo does not call through
    // an old pointer.
    combo->ChooseItem(0);
}

TEST_F(ZvComboBoxTest, EditClickOnlyInTheEditPart)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"a", "b"});
    Integer clicks = 0;
    combo->OnEditClick = TNotifyEvent::Bind([&](TObject*) { ++clicks; });
    form->Show();
    Click(combo, {10, 5});
    EXPECT_EQ(clicks, 1);
    // The same point is clicked again in a style without an edit part, so the counter must stay at
    // 1.
    combo->SetStyle(csDropDownList);
    Click(combo, {10, 5});
    EXPECT_EQ(clicks, 1) << "no edit part in the list style";
}

}  // namespace

namespace {

TEST_F(ZvComboBoxTest, AnAttachedLabelStaysBesideAndLoadsFromSubLabel)
{
    TForm* form = NewForm();
    // "TPF0", TLabel "Label1", Caption = 'Colour', no children.
    ReadFormDescription(form, R"(object TForm
  object Label1: TLabel
  end
  object Combo1: TZvComboBox
    Left = 50
    Top = 40
    Width = 100
    Label = Label1
    LabelPosition = lpLeftSide
    LabelSpacing = 4
    SubLabel = {5450463006544C6162656C064C6162656C310743617074696F6E0606436F6C6F75720000}
  end
end
)", "combo");
    auto* combo = static_cast<TZvComboBox*>(form->FindComponent("Combo1"));
    auto* label = static_cast<TLabel*>(form->FindComponent("Label1"));
    // The description gives Label1 no caption, so this text can only have come from the SubLabel
    // stream.
    EXPECT_EQ(label->Caption(), "Colour");
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(label->Left() + label->Width() + 4, 50) << "left of the combo at the spacing";
    EXPECT_EQ(label->Top(), 40);
    combo->SetTop(60);
    EXPECT_EQ(label->Top(), 60);
    combo->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    // A new position takes effect at once, with the label's top at the combo's bottom edge plus
    // the spacing of 4.
    combo->AttachedLabel().SetPosition(lpBelow);
    EXPECT_EQ(label->Top(), combo->Top() + combo->Height() + 4);
}

}  // namespace

TEST_F(ZvComboBoxTest, TheButtonStatesAndTheUnthemedColour)
{
    TForm* form = NewForm();
    auto* combo = NewCombo(form, {"black", "red"});
    combo->SetTabStop(false);
    form->Show();
    EXPECT_EQ(combo->ButtonWidth(), 16) << "without a theme, the system's thumb width";
    // Five pixels in from the right edge lies within the 16 pixel wide button.
    const TPoint onButton{combo->ClientWidth() - 5, 5};
    MoveTo(combo, onButton);
    EXPECT_TRUE(combo->Hot());
    EXPECT_TRUE(combo->ArrowHot());
    MoveTo(combo, {5, 5});
    EXPECT_TRUE(combo->Hot());
    EXPECT_FALSE(combo->ArrowHot());
    Press(combo, onButton);
    EXPECT_TRUE(combo->Pressed());
    Release(combo, onButton);
    EXPECT_FALSE(combo->Pressed());
    // The press may have left the list open. It is closed so that the next mouse move counts as
    // leaving the combo.
    if (combo->DroppedDown()) combo->SetDroppedDown(false);
    MoveTo(form, {190, 90});
    EXPECT_FALSE(combo->Hot() || combo->ArrowHot() || combo->Pressed());

    EXPECT_EQ(combo->UnthemedColor(), clNone) << "not learned yet";
    combo->SetColor(clYellow);
    EXPECT_EQ(combo->UnthemedColor(), clYellow);
    // The combo answers the theme message with 1 and marks its background to be erased.
    EXPECT_EQ(combo->Perform(WM_THEMECHANGED), 1);
    EXPECT_TRUE(combo->NeedErase());
    combo->SetThemeMode(ttmNone);
    EXPECT_EQ(combo->Color(), clYellow) << "unthemed, the remembered colour stays";
    EXPECT_EQ(combo->Items()->Count(), 2) << "the window made again keeps the items";
}
