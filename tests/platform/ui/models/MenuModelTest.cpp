/*
 * Checks the menu item tree and the text helpers for shortcuts and accelerator letters. Items hang
 * below a parent that keeps their order, and searches, clicks and change notices travel through
 * that tree. AddItem builds most of the trees, giving the items no owner, so the parent frees
 * them. The later tests cover the rules for moving and freeing items, including those that have
 * both an owning form and a parent.
 */
#include "platform/ui/models/MenuModel.h"

#include "platform/ui/models/Accelerators.h"
#include "platform/ui/models/ModelConsts.h"

#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

// The returned pointer stays valid only as long as the item's parent keeps it; callers do not
// delete it. Caption and shortcut are set before the item joins, so the parent reports one change
// for the addition and none for the setters.
TMenuItem* AddItem(TMenuItem& parent, const AnsiString& caption, TShortCut shortCut = scNone)
{
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    parent.Add(item);
    return item;
}

}  // namespace

TEST(MenuModel, ShortCutsReadAndWriteTheClassLibraryKeyNames)
{
    // A shortcut is a virtual key code with modifier flags added. Each row is checked in both
    // directions, so a key needs one name that reads back to the same value.
    const struct {
        TShortCut shortCut;
        AnsiString text;
    } cases[] = {
        {scCtrl | 'S', "Ctrl+S"},      {0x74, "F5"},
        {scShift | 0x2E, "Shift+Del"}, {scShift | scCtrl | scAlt | 0x22, "Shift+Ctrl+Alt+PgDn"},
        {scAlt | 0x08, "Alt+BkSp"},    {0x0D, "Enter"},
        {scCtrl | '0', "Ctrl+0"},      {0x87, "F24"},
        {scCtrl | 0xBB, "Ctrl+="},     {0x6B, "Num +"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut);
    }
    // Reading is looser than writing: case and the order of modifiers do not matter, and a caret
    // stands for Ctrl.
    EXPECT_EQ(TextToShortCut("alt+ctrl+s"), scCtrl | scAlt | 'S');
    EXPECT_EQ(TextToShortCut("^X"), scCtrl | 'X');
    // When the key is absent or unknown the whole result is scNone; the modifier already read is
    // not returned alone.
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Ctrl+Banana"), scNone);
    EXPECT_EQ(ShortCutToText(0x07), "");
}

TEST(MenuModel, AcceleratorsComeFromTheCharacterAfterASingleAmpersand)
{
    // Ampersands are taken in pairs from the left. In "R&&&D" the first two give a literal
    // ampersand and the third marks the D. One at the very end marks nothing and is dropped.
    const struct {
        AnsiString caption;
        char32_t hotkey;
        AnsiString stripped;
    } cases[] = {
        {"&File", U'F', "File"},
        {"Save &as", U'a', "Save as"},
        {"R&&D", 0, "R&D"},
        {"R&&&D", U'D', "R&D"},
        {"End&", 0, "End"},
        {"-", 0, "-"},
        {"&\xC3\xBC"
         "ber",
         U'\u00fc',
         "\xC3\xBC"
         "ber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(GetHotkey(c.caption), c.hotkey);
        EXPECT_EQ(StripHotkey(c.caption), c.stripped);
    }
    EXPECT_TRUE(IsAccel(U'f', "&File"));
    // Case is ignored beyond ASCII too. The literal is split because a hex escape would swallow
    // the following b and e as further digits.
    EXPECT_TRUE(IsAccel(U'\u00dc',
                        "&\xC3\xBC"
                        "ber"));
    EXPECT_FALSE(IsAccel(U'i', "&File"));

    TMenuItem menu(nullptr);
    TMenuItem* load = AddItem(menu, "&Load G-Code File");
    TMenuItem* hidden = AddItem(menu, "&Lost");
    hidden->SetVisible(false);
    TMenuItem* language = AddItem(menu, "&Language");
    AddItem(menu, "-");
    EXPECT_EQ(menu.FindAccelerator(U'l'), load);
    // The search starts behind the given index and wraps round. From 0 it passes the hidden item
    // at 1 and finds 2; from 2 it comes back to 0.
    EXPECT_EQ(menu.FindAccelerator(U'L', load->MenuIndex()), language);
    EXPECT_EQ(menu.FindAccelerator(U'L', language->MenuIndex()), load);
    EXPECT_EQ(menu.FindAccelerator(U'x'), nullptr);
    EXPECT_EQ(menu.Find("load g-code file"), load);
    EXPECT_TRUE(menu.Items(3)->IsLine());
}

TEST(MenuModel, RadioItemsOfAGroupCheckExclusively)
{
    TMenuItem menu(nullptr);
    TMenuItem* english = AddItem(menu, "English");
    TMenuItem* german = AddItem(menu, "German");
    TMenuItem* other = AddItem(menu, "Other group");
    TMenuItem* plain = AddItem(menu, "Plain check");
    for (TMenuItem* item : {english, german, other}) item->SetRadioItem(true);
    // Taking this item out of group 0 lets it stay checked while English and German switch. The
    // plain item shares group 0 but is no radio item, so it is left alone.
    other->SetGroupIndex(2);
    plain->SetChecked(true);
    other->SetChecked(true);
    english->SetChecked(true);
    german->SetChecked(true);
    EXPECT_FALSE(english->Checked());
    EXPECT_TRUE(german->Checked());
    EXPECT_TRUE(other->Checked());
    EXPECT_TRUE(plain->Checked());
    other->SetGroupIndex(0);  // joining the group turns the others off
    EXPECT_FALSE(german->Checked());

    english->SetDefault(true);
    german->SetDefault(true);
    EXPECT_FALSE(english->Default());
    EXPECT_TRUE(german->Default());
}

TEST(MenuModel, ShortCutsAreFoundAnywhereInTheTreeAndClickOnlyEnabledItems)
{
    TMenuItem menu(nullptr);
    TMenuItem* file = AddItem(menu, "&File");
    TMenuItem* save = AddItem(*file, "Save File", scCtrl | 'S');
    TMenuItem* help = AddItem(menu, "&Help");
    TMenuItem* info = AddItem(*help, "Info", 0x70);
    int clicks = 0;
    save->OnClick = TNotifyEvent::Bind([&](TObject* sender) {
        EXPECT_EQ(sender, save);
        ++clicks;
    });
    EXPECT_EQ(menu.FindShortCut(0x70), info);
    EXPECT_EQ(menu.FindShortCut(scNone), nullptr);
    EXPECT_TRUE(menu.DispatchShortCut(scCtrl | 'S'));
    EXPECT_EQ(clicks, 1);
    // Save itself is still enabled; a disabled item above it is enough to stop the click, and the
    // dispatch reports false.
    file->SetEnabled(false);
    EXPECT_FALSE(menu.DispatchShortCut(scCtrl | 'S'));
    EXPECT_FALSE(menu.DispatchShortCut(scCtrl | 'Q'));
    EXPECT_EQ(clicks, 1);
}

TEST(MenuModel, TreeEditingKeepsParentsRightAndRefusesCycles)
{
    TMenuItem menu(nullptr);
    TMenuItem* a = AddItem(menu, "a");
    TMenuItem* b = AddItem(menu, "b");
    TMenuItem* c = AddItem(*b, "c");
    // One error covers three cases: an item that already has a parent, an ancestor placed below
    // its own descendant, and an item added to itself.
    ExpectRaises<EMenuError>([&] { menu.Add(c); }, rtlconsts::SMenuReinserted);
    ExpectRaises<EMenuError>([&] { c->Add(&menu); }, rtlconsts::SMenuReinserted);
    ExpectRaises<EMenuError>([&] { c->Add(c); }, rtlconsts::SMenuReinserted);
    ExpectRaises<EMenuError>([&] { menu.Items(2); }, rtlconsts::SMenuIndexError);
    // Remove looks only at direct children, and c sits below b.
    ExpectRaises<EMenuError>([&] { menu.Remove(c); }, rtlconsts::SMenuNotFound);

    // Removing detaches the item without freeing it, so it can be inserted elsewhere.
    b->Remove(c);
    EXPECT_EQ(c->Parent(), nullptr);
    menu.Insert(0, c);
    EXPECT_EQ(c->MenuIndex(), 0);
    // An index past the end is cut to the last place: c moves behind a and b to 2.
    c->SetMenuIndex(5);
    EXPECT_EQ(c->MenuIndex(), 2);
    delete a;  // an item freed elsewhere leaves its parent
    EXPECT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.IndexOf(b), 0);
}

TEST(MenuModel, ChangesReachTheItemsAbove)
{
    TMenuItem menu(nullptr);
    TMenuItem* file = AddItem(menu, "&File");
    std::vector<std::pair<TMenuItem*, bool>> seen;
    menu.OnChange = TMenuChangeEvent::Bind([&](TObject*, TMenuItem* source, bool rebuild) {
        seen.push_back({source, rebuild});
    });
    TMenuItem* save = AddItem(*file, "Save");
    save->SetCaption("Save File");
    // An addition names the parent as source and asks for a rebuild; a new caption names the item
    // itself and does not.
    EXPECT_EQ(seen, (std::vector<std::pair<TMenuItem*, bool>>{{file, true}, {save, false}}));
}

TEST(MenuModel, ItemsOwnedByAFormAndHeldByAParentAreFreedOnce)
{
    TComponent form(nullptr);
    auto* file = new TMenuItem(&form);
    auto* save = new TMenuItem(&form);
    file->Add(save);
    auto* loose = new TMenuItem(nullptr);
    file->Add(loose);  // no owner: its parent frees it
    delete file;
    EXPECT_EQ(form.ComponentCount(), 0);  // the parent freed the item the form owned
    auto* root = new TMenuItem(&form);
    // No expectation follows: what is exercised is the form's destruction at the end of the scope,
    // where root frees a child that the form also owns.
    auto* child = new TMenuItem(&form);
    root->Add(child);
    root->SetComponentIndex(form.ComponentCount() - 1);  // the parent goes first when the form is freed
}

TEST(MenuModel, PublishedPropertiesForFormDescriptions)
{
    TMenuItem item(nullptr);
    // Values are set by property name, the enumeration by the name of its value, and read back
    // through the ordinary accessors to show that both reach the same state.
    SetStrProp(&item, "Caption", "&Save File");
    SetOrdProp(&item, "ShortCut", scCtrl | 'S');
    SetEnumProp(&item, "Break", "mbBarBreak");
    EXPECT_EQ(item.Caption(), "&Save File");
    EXPECT_EQ(item.ShortCut(), scCtrl | 'S');
    EXPECT_EQ(item.Break(), mbBarBreak);
    EXPECT_EQ(GetPropInfo(&item, "ShortCut")->PropType->Name, "TShortCut");
    EXPECT_EQ(GetPropInfo(&item, "ImageIndex")->Default, -1);
    EXPECT_NE(GetPropInfo(&item, "OnClick"), nullptr);
    EXPECT_TRUE(ClassOf<TMenuItem>()->Creatable());
}
