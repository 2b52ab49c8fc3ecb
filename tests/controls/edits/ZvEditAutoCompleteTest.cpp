/*
 * Attaches a completion object to an edit and types into it, checking inline completion, the
 * drop-down list of matches and the storing of new entries. The entries are the strings of the one
 * item in a string list; the completion points to that list and the edit points to the completion.
 * Each test starts with the edit focused and empty and sets the completion options it needs.
 */
#include "controls/edits/ZvCustomEdit.h"
#include "controls/edits/ZvEditAutoComplete.h"
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvListItems.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <vector>

namespace {

class ZvEditAutoCompleteTest : public FrameworkTest {
protected:
    ZvEditAutoCompleteTest()
    {
        ZvApplication()->SetKeyState(ZvKeyInsert);
        form_ = NewForm();
        list_ = new TZvStringList(form_);
        auto* item = static_cast<TZvStringListItem*>(list_->Items(list_->Add(nullptr)));
        // The entries are deliberately unsorted and in mixed case: apricot comes before Apple,
        // which tells list order from the sorted order of the drop-down.
        for (const char* entry : {"Banana", "apricot", "Apple", "cherry"}) item->Items()->Add(entry);
        complete_ = new TZvEditAutoComplete(form_);
        complete_->SetStringList(list_);
        edit_ = Child<TZvCustomEdit>(form_, 10, 10, 120, 21);
        edit_->SetAutoComplete(complete_);
        form_->Show();
        edit_->SetFocus();
        Pump();
    }
    void Type(const char* Text)
    {
        Headless().InjectText(Text);
        Pump();
    }
    TStringList* Entries() { return complete_->Items(); }

    TForm* form_;
    TZvStringList* list_;
    TZvEditAutoComplete* complete_;
    TZvCustomEdit* edit_;
};

TEST_F(ZvEditAutoCompleteTest, CompletesInlineWithTheRestSelected)
{
    Type("ap");
    EXPECT_EQ(edit_->WideText(), u"apricot") << "the first entry in list order, case ignored";
    EXPECT_EQ(edit_->SelText(), u"ricot");
    EXPECT_EQ(edit_->CaretPos(), 3);
    // The typed p replaces the selected rest. With app, apricot no longer matches, and the text
    // takes on the capital letter of the entry.
    Type("p");
    EXPECT_EQ(edit_->WideText(), u"Apple");
    EXPECT_EQ(edit_->SelText(), u"le");

    // Backspace takes the character before the caret with the completion; an emptied field stays empty.
    Key(VK_BACK);
    // From App with le selected, Backspace leaves Ap, which is completed afresh to the first
    // match.
    EXPECT_EQ(edit_->WideText(), u"apricot");
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(edit_->WideText(), u"");

    complete_->CaseSensitive = true;
    Type("ap");
    EXPECT_EQ(edit_->WideText(), u"apricot");
    edit_->DeleteAll();
    complete_->ExactMatch = true;
    Type("cherr");
    EXPECT_EQ(edit_->WideText(), u"cherr") << "only an equal entry is taken";
}

// The completion belongs to the key's step: one change per key, and undo walks back through the keys.
TEST_F(ZvEditAutoCompleteTest, CompletionIsPartOfTheKeysStep)
{
    Integer changes = 0;
    WideString seen;
    edit_->OnChange = TNotifyEvent::Bind([&](TObject*) {
        ++changes;
        // Reads the text inside the handler, so a notice sent before the completion was in place
        // would show up as a bare a.
        seen = edit_->WideText();
    });
    Type("a");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, u"apricot") << "the one change shows the completed text";
    Type("pp");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edit_->WideText(), u"Apple");
    EXPECT_EQ(edit_->SelText(), u"le");

    ASSERT_TRUE(edit_->CanUndo());
    ASSERT_TRUE(edit_->Undo());
    EXPECT_EQ(edit_->WideText(), u"apricot");
    EXPECT_EQ(edit_->SelText(), u"ricot") << "the text before the last key, its completion selected";
    ASSERT_TRUE(edit_->Undo());
    ASSERT_TRUE(edit_->Undo());
    EXPECT_EQ(edit_->WideText(), u"");
    EXPECT_FALSE(edit_->CanUndo());
}

TEST_F(ZvEditAutoCompleteTest, DropDownShowsTheMatchesSorted)
{
    // Inline completion is off, so the edit keeps just the typed letters and the list alone offers
    // the matches.
    complete_->InlineComplete = false;
    complete_->DropDown = true;
    complete_->MaxRows = 5;
    Type("ap");
    ASSERT_TRUE(complete_->DroppedDown());
    EXPECT_EQ(complete_->Matches("ap"), (std::vector<AnsiString>{"Apple", "apricot"}));
    TDropDownList* list = complete_->List();
    EXPECT_EQ(list->Width(), edit_->Width());
    // The row height is measured on the edit's canvas, which needs the edit's font first. Two
    // matches need two rows, fewer than MaxRows allows.
    edit_->Canvas()->Font()->Assign(edit_->Font());
    EXPECT_EQ(list->Height(), edit_->Canvas()->TextHeight("Apple") * 2 + 5);
    EXPECT_EQ(list->Top(), edit_->ClientToScreen(TPoint{0, edit_->Height()}).Y);

    // The first Down reaches Apple and the second apricot, which Return then puts into the edit.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(complete_->DroppedDown());
    EXPECT_EQ(edit_->WideText(), u"apricot");

    edit_->DeleteAll();
    Type("b");
    EXPECT_TRUE(complete_->DroppedDown());
    Key(VK_ESCAPE);
    EXPECT_FALSE(complete_->DroppedDown());
    Type("anana");
    EXPECT_FALSE(complete_->DroppedDown()) << "one match equal to the text";
}

TEST_F(ZvEditAutoCompleteTest, StoresNewEntriesOnReturnAndExit)
{
    complete_->Active = true;
    complete_->InlineComplete = false;
    Integer asked = 0;
    complete_->OnAddEntry = TZvAddEntryEvent::Bind(
        [&](TObject*, TZvCustomEdit*, bool&, bool& Accept, AnsiString& Text) {
            // Refuses the text no and appends a mark to every text, so an index found for kiwi!
            // proves that the changed text was stored.
            ++asked;
            Accept = Text != "no";
            Text += "!";
        });
    Type("kiwi");
    Key(VK_RETURN);
    EXPECT_EQ(Entries()->IndexOf("kiwi!"), 4);
    // Differs from Apple in case alone, which counts as equal, so the handler is not asked.
    edit_->SetWideText(u"APPLE");
    Key(VK_RETURN);
    EXPECT_EQ(asked, 1) << "an equal entry is not stored again";
    edit_->SetWideText(u"no");
    Key(VK_RETURN);
    // Four entries from the fixture and kiwi! make five; the refused text was not added.
    EXPECT_EQ(Entries()->Count(), 5);

    complete_->StoreOnExit = true;
    edit_->SetWideText(u"plum");
    auto* other = Child<TZvCustomEdit>(form_, 10, 40, 120, 21);
    other->SetFocus();
    Pump();
    EXPECT_EQ(Entries()->IndexOf("plum!"), 5);

    // Deleted from the inside out: the completion must drop its pointer to the list, and then the
    // edit its pointer to the completion.
    delete list_;
    EXPECT_EQ(complete_->StringList(), nullptr);
    delete complete_;
    EXPECT_EQ(edit_->AutoComplete(), nullptr);
}

}  // namespace
