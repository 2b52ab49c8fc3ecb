#include "tests/i18n/I18nTest.h"

namespace {

class Translate : public I18nTest {
protected:
    // Loads one language file "a.de.lng" with the section's lines.
    void Load(const AnsiString& Section, const AnsiString& Lines)
    {
        // Lines follow the section header directly, so a test can open a further section inside
        // them.
        WriteLanguage("a.de.lng", "Deutsch", "[" + Section + "]\n" + Lines);
        manager.SetLanguageCode("de");
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_EQ(manager.LastError(), "");
    }
    template <class T>
    T* Find(TComponent* Window, const AnsiString& Name)
    {
        // Gives null both for a name not found and for a component of another type.
        return dynamic_cast<T*>(Window->FindComponent(Name));
    }
};

TEST_F(Translate, CaptionsHintsListsAndShortCuts)
{
    TStandInForm* window = NewWindow();
    // The doubled backslash puts a literal \n into the file, which the manager turns into a line
    // break. A Caption without "self." does not reach the window, and the unknown Missing1 is
    // passed over without an error.
    Load("TStandInForm",
         "self.Caption=Hauptfenster\nCaption=Nothing\nButton1.Caption=Verbinden\nButton1.Hint=Mit dem Port\n"
         "Memo1.Lines.TEXT=eins\\nzwei\\ndrei\nMemo1.Lines.Strings=ignored\nmnuSave.ShortCut=Ctrl+S\n"
         "mnuSave.Caption=&Speichern\nLabel1.Left=17\nMissing1.Caption=nobody\n");
    EXPECT_TRUE(manager.TranslateComponent(window)) << manager.LastError();
    EXPECT_EQ(window->Caption(), "Hauptfenster");
    EXPECT_EQ(Find<TButton>(window, "Button1")->Caption(), "Verbinden");
    EXPECT_EQ(Find<TButton>(window, "Button1")->Hint(), "Mit dem Port");
    EXPECT_EQ(Find<TMemo>(window, "Memo1")->Lines()->Text(), "eins\nzwei\ndrei\n");
    EXPECT_EQ(Find<TMenuItem>(window, "mnuSave")->ShortCut(), 'S' | scCtrl);
    EXPECT_EQ(Find<TMenuItem>(window, "mnuSave")->Caption(), "&Speichern");
    EXPECT_EQ(Find<TLabel>(window, "Label1")->Left(), 17);
}

// A key given twice is applied twice, in the order given: the later value stays.
TEST_F(Translate, AKeyGivenTwiceEndsWithTheLaterValue)
{
    TStandInForm* window = NewWindow();
    // The second header and its key differ from the first in case alone, so they join the same
    // section: Button1 twice and self once make the three entries expected below.
    Load("TStandInForm", "Button1.Caption=Eins\nself.Caption=Haupt\n[tstandinform]\nbutton1.caption=Zwei\n");
    EXPECT_TRUE(manager.TranslateComponent(window)) << manager.LastError();
    EXPECT_EQ(manager.Properties()->Count(), 3);
    EXPECT_EQ(Find<TButton>(window, "Button1")->Caption(), "Zwei");
    EXPECT_EQ(window->Caption(), "Haupt");
}

TEST_F(Translate, CollectionItemsByIdThenIndexAndObjectPaths)
{
    TStandInForm* window = NewWindow();
    auto* grid = Find<TStandInGrid>(window, "Grid1");
    for (int i = 0; i < 4; ++i) grid->Columns()->Add();
    grid->Columns()->Delete(0);  // IDs 1, 2, 3 at indexes 0, 1, 2
    // ID 3 sits at index 2, so the first key changes caption(2). ID 0 went with the deleted item,
    // so [0] falls back to the index. [9] is neither an ID nor an index and is skipped without
    // failing the call.
    Load("TStandInForm", "Grid1.Columns[3].Caption=by ID\nGrid1.Columns[0].Caption=by index\n"
                         "Grid1.Title.Caption=Titel\nGrid1.Columns[9].Caption=none\n");
    EXPECT_TRUE(manager.TranslateComponent(window)) << manager.LastError();
    auto caption = [&](Integer Index) { return static_cast<TStandInColumn*>(grid->Columns()->Items(Index))->Caption; };
    EXPECT_EQ(caption(2), "by ID");
    EXPECT_EQ(caption(0), "by index");
    EXPECT_EQ(caption(1), "");
    EXPECT_EQ(grid->Title()->Caption, "Titel");
}

TEST_F(Translate, OnlyTextsAndPlacementCanBeSetAndAFailingKeyStopsNoOther)
{
    TStandInForm* window = NewWindow();
    // The good key stands last, so its caption shows that the eight failing keys before it did not
    // end the run.
    Load("TStandInForm",
         "QxAppIniFileStorage1.FileName=/tmp/elsewhere.ini\nButton1.Name=Other\nButton1.Font.Name=Wingdings\n"
         "Button1.OnClick=ButtonClick\nQxAppIniFileStorage1.Enabled=False\nGrid1.Title.Name=x\n"
         "Button1.Nonsense=1\nLabel1.Width=wide\nButton1.Caption=Verbinden\n");
    EXPECT_FALSE(manager.TranslateComponent(window));
    auto* storage = Find<TStandInStorage>(window, "QxAppIniFileStorage1");
    auto* button = Find<TButton>(window, "Button1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(storage->FileName, "settings.ini");
    EXPECT_TRUE(storage->Enabled);
    EXPECT_NE(button->Font()->Name(), "Wingdings");
    EXPECT_EQ(Find<TStandInGrid>(window, "Grid1")->Title()->Name, "");
    EXPECT_EQ(button->Caption(), "Verbinden");
    const AnsiString& error = manager.LastError();
    // Every refused key must have its own entry in LastError, headed by the section and key in
    // upper case.
    for (const char* key : {"QXAPPINIFILESTORAGE1.FILENAME", "BUTTON1.NAME", "BUTTON1.FONT.NAME", "BUTTON1.ONCLICK",
                            "QXAPPINIFILESTORAGE1.ENABLED", "GRID1.TITLE.NAME", "BUTTON1.NONSENSE", "LABEL1.WIDTH"}) {
        EXPECT_NE(error.find("\r\n\r\nTLanguageManager (TSTANDINFORM." + AnsiString(key) + "):\r\n      "),
                  AnsiString::npos)
            << key;
    }
    EXPECT_NE(error.find("Property FileName cannot be set from a language file"), AnsiString::npos) << error;
    EXPECT_EQ(error.find("BUTTON1.CAPTION"), AnsiString::npos);
}

TEST_F(Translate, PrefixAndOnlyComponentChooseWhatChanges)
{
    TStandInForm* window = NewWindow();
    Load("Other", "self.Caption=Anders\nButton1.Caption=Knopf\nLabel1.Caption=Text\n");
    EXPECT_TRUE(manager.TranslateComponent(window));
    EXPECT_EQ(window->Caption(), "Built in") << "the class name's section is empty";
    auto* label = Find<TLabel>(window, "Label1");
    // The prefix finds section Other whatever its case, and the third argument limits the change
    // to the label, though the section also has keys for the window and the button.
    EXPECT_TRUE(manager.TranslateComponent(window, "other", label));
    EXPECT_EQ(label->Caption(), "Text");
    EXPECT_EQ(window->Caption(), "Built in");
    EXPECT_EQ(Find<TButton>(window, "Button1")->Caption(), "Connect");
}

}  // namespace
