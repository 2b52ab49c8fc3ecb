/*
 * Checks two features of TStyEdit that work together: the popup of matching entries that opens
 * while the user types, and the storing of text and entries in an ini file. Load replays what
 * reading a form does, so the stored text comes in at Loaded, after the designed text. Moving the
 * focus to the second control ends an entry, and an edit is deleted before a test looks at what
 * the file holds.
 */
#include "controls/styled/StyEdit.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/styled/StyledTest.h"
#include "tests/support/TempFolder.h"

namespace {

class StyEditLookupTest : public StyledTest {
protected:
    // The name matters to persistence, since the value is stored under it; in the password test it
    // has to match the ini entry.
    TStyEdit* NewEdit(const AnsiString& Name = "Edit1", TStyEditType Type = etString)
    {
        form = NewForm();
        auto* edit = new TStyEdit(form);
        edit->SetName(Name);
        edit->SetBounds(20, 20, 120, 21);
        edit->SetEditType(Type);
        edit->SetParent(form);
        other = Child<TEdit>(form, 20, 60, 50, 21);
        form->Show();
        Pump();
        return edit;
    }
    // Applies the persistence settings the way a form description does, then ends loading.
    static void Load(TStyEdit* Edit, const AnsiString& Key, const AnsiString& Text)
    {
        Edit->IncludeState(csLoading);
        Edit->Persistence()->SetEnable(true);
        // The key is the path of the ini file.
        Edit->Persistence()->SetKey(Key);
        Edit->Persistence()->SetSection("Job");
        Edit->SetText(Text);
        static_cast<TComponent*>(Edit)->Loaded();
    }
    TForm* form = nullptr;
    TEdit* other = nullptr;
    TTempFolder folder;
};

TEST_F(StyEditLookupTest, PopupShowsMatchesOnceEnoughIsTyped)
{
    TStyEdit* edit = NewEdit();
    edit->Lookup()->SetEnabled(true);
    // Added from ab9 down to ab0, so that ab0 in the first row shows the sorting.
    for (Integer i = 9; i >= 0; --i) edit->Lookup()->DisplayList()->Add("ab" + IntToStr(i));
    edit->Lookup()->DisplayList()->Add("xyz");
    edit->SetFocus();
    Pump();
    Type(edit, "a");
    EXPECT_FALSE(edit->LookupPopup()->Visible()) << "one character is below NumChars";
    Type(edit, "b");
    TListHintWindow* popup = edit->LookupPopup();
    ASSERT_TRUE(popup->Visible());
    // 52 is 4 * 12 + 4, and the single match further down gives 12 + 4 = 16.
    EXPECT_EQ(popup->Height(), 52) << "four rows of 12 and the frame";
    EXPECT_EQ(popup->ListBox()->Items()->Count(), 10);
    EXPECT_EQ(popup->ListBox()->Items()->Strings(0), "ab0") << "sorted";
    const Integer wide = popup->Width();

    // The popup opens on row 0, so two steps down give 2. Page Down moves on by the four visible
    // rows to 6, which in the sorted list is "ab6".
    edit->Perform(WM_KEYDOWN, VK_DOWN);
    edit->Perform(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(popup->ListBox()->ItemIndex(), 2);
    edit->Perform(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(popup->ListBox()->ItemIndex(), 6);
    edit->Perform(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(edit->Text(), "ab6");
    EXPECT_FALSE(popup->Visible());

    edit->SelectAll();
    Type(edit, "ab5");
    ASSERT_TRUE(popup->Visible());
    EXPECT_EQ(popup->Height(), 16) << "one match, one row";
    popup->Hide();
    edit->SetText("ab");
    edit->SetSelStart(2);
    Type(edit, "5");
    EXPECT_LT(popup->Width(), wide) << "no scroll bar for one match";
}

TEST_F(StyEditLookupTest, PopupFollowsDeletingKeys)
{
    TStyEdit* edit = NewEdit();
    edit->Lookup()->SetEnabled(true);
    for (const char* entry : {"abc1", "abc2", "bc9"}) edit->Lookup()->DisplayList()->Add(entry);
    edit->SetFocus();
    Pump();
    Type(edit, "abc");
    TListHintWindow* popup = edit->LookupPopup();
    ASSERT_TRUE(popup->Visible());
    EXPECT_EQ(popup->ListBox()->Items()->Count(), 2);
    edit->SetSelStart(0);
    Key(VK_DELETE);
    EXPECT_EQ(edit->Text(), "bc");
    // "bc" now matches just bc9, although abc1 and abc2 contain it: entries are compared from
    // their beginning.
    EXPECT_EQ(popup->ListBox()->Items()->Count(), 1) << "Delete";
    edit->SetSelStart(2);
    Key(VK_BACK);
    EXPECT_EQ(edit->Text(), "b");
    EXPECT_FALSE(popup->Visible()) << "Backspace: below NumChars";
}

TEST_F(StyEditLookupTest, PersistenceRoundTripAndHistory)
{
    const AnsiString file = folder.Path("edits.ini");
    TStyEdit* edit = NewEdit();
    edit->Lookup()->SetEnabled(true);
    edit->Lookup()->SetHistory(true);
    Load(edit, file, "designed");
    EXPECT_EQ(edit->Text(), "designed") << "a missing key leaves the designed text";
    edit->SetFocus();
    Pump();
    edit->SetText("12 mm");
    other->SetFocus();
    Pump();
    EXPECT_EQ(edit->Lookup()->DisplayList()->Count(), 1) << "left with a new text: added to the history";
    delete edit;

    // Nothing but the file links the two edits, so the text and history found here were read back
    // from it.
    TStyEdit* again = NewEdit();
    again->Lookup()->SetEnabled(true);
    again->Lookup()->SetHistory(true);
    Load(again, file, "designed");
    EXPECT_EQ(again->Text(), "12 mm");
    ASSERT_EQ(again->Lookup()->DisplayList()->Count(), 1);
    EXPECT_EQ(again->Lookup()->DisplayList()->Strings(0), "12 mm");
    again->Persistence()->SetEnable(false);
}

TEST_F(StyEditLookupTest, PasswordsAreNeitherStoredNorRemembered)
{
    const AnsiString file = folder.Path("edits.ini");
    {
        TIniFile ini(file);
        ini.WriteString("Job", "Secret", "old-password");
        // Has to reach the disk before Load, because the edit reads the file on its own.
        ini.UpdateFile();
    }
    TStyEdit* edit = NewEdit("Secret", etPassword);
    edit->Lookup()->SetEnabled(true);
    edit->Lookup()->SetHistory(true);
    Load(edit, file, "");
    EXPECT_EQ(edit->Text(), "") << "not read back either";
    edit->SetText("hunter2");
    edit->SetFocus();
    Pump();
    other->SetFocus();
    Pump();
    EXPECT_EQ(edit->Lookup()->DisplayList()->Count(), 0);
    delete edit;
    TIniFile ini(file);
    // The entry stored beforehand has to be gone too, not merely left unused.
    EXPECT_FALSE(ini.ValueExists("Job", "Secret"));
    EXPECT_EQ(ini.ReadInteger("Job", "LOOKUPCOUNT", -1), -1);
}

}  // namespace
