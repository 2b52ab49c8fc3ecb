/*
 * Connects a menu to a styler and to the draw events of its items. A change in the styler reaches
 * PartChanged, which asks the bound menu to refresh; UpdateMenu then offers the menu's handlers to
 * the items and requests a repaint. The menu works with an outside styler or with one it makes and
 * owns, and SetMenuStyler, Loaded and Notification manage the change between the two.
 */
#include "controls/styled/StyMenus.h"

#include "controls/styled/StyVersion.h"

// ---- TCustomStyMenuStyler ----

TCustomStyMenuStyler::TCustomStyMenuStyler(TComponent* AOwner)
    : TComponent(AOwner),
      background_(std::make_unique<TBackground>()),
      iconBar_(std::make_unique<TIconBar>()),
      selectedItem_(std::make_unique<TSelectedItem>()),
      rootItem_(std::make_unique<TRootItem>()),
      glyphs_(std::make_unique<TMenuGlyphs>()),
      sideBar_(std::make_unique<TSideBar>()),
      separator_(std::make_unique<TSeparator>()),
      font_(std::make_unique<TFont>()),
      notesFont_(std::make_unique<TFont>())
{
    font_->Assign(MenuFont());
    notesFont_->Assign(MenuFont());
    notesFont_->SetSize(notesFont_->Size() - 2);
    notesFont_->SetColor(TColor(0x808080));
    for (TStyMenuPart* part : std::initializer_list<TStyMenuPart*>{background_.get(), iconBar_.get(), selectedItem_.get(),
                                                                   rootItem_.get(), glyphs_.get(), sideBar_.get(),
                                                                   separator_.get()})
        part->SetStyler(this);
    // Bound last, so the font set-up above does not call PartChanged.
    font_->OnChange = TNotifyEvent::Bind([this](TObject*) { PartChanged(); });
}

TCustomStyMenuStyler::~TCustomStyMenuStyler() = default;

// Stores and refreshes without comparing, so setting the same value again also refreshes a bound
// menu; the two setters below work the same way.
void TCustomStyMenuStyler::SetAntiAlias(TAntiAlias Value)
{
    antiAlias_ = Value;
    PartChanged();
}

void TCustomStyMenuStyler::SetUseSystemFont(bool Value)
{
    useSystemFont_ = Value;
    PartChanged();
}

void TCustomStyMenuStyler::SetMenuBorderColor(TColor Value)
{
    menuBorderColor_ = Value;
    PartChanged();
}

// Does nothing while no menu is bound, so a styler can be set up before it is attached.
void TCustomStyMenuStyler::PartChanged()
{
    if (menu_) menu_->UpdateMenu();
}

void TCustomStyMenuStyler::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TCustomStyMenuStyler*>(Source);
    if (!other) return TComponent::Assign(Source);
    SetBackground(other->Background());
    SetIconBar(other->IconBar());
    SetSelectedItem(other->SelectedItem());
    SetRootItem(other->RootItem());
    SetGlyphs(other->Glyphs());
    SetSideBar(other->SideBar());
    SetSeparator(other->Separator());
    SetFont(other->Font());
    SetUseSystemFont(other->UseSystemFont());
}

// ---- TStyMainMenu ----

TStyMainMenu::TStyMainMenu(TComponent* AOwner) : TMainMenu(AOwner)
{
    SetOwnerDraw(true);
    MakeOwnStyler();
}

TStyMainMenu::~TStyMainMenu()
{
    // The outside styler may live on, so it must forget this menu; otherwise its next PartChanged
    // would call a destroyed object.
    if (styler_) {
        styler_->SetMenu(nullptr);
        styler_->RemoveFreeNotification(this);
    }
    delete ownStyler_;
}

Cardinal TStyMainMenu::PackedVersion() const
{
    return PackVersion(2, 5, 1, 1);
}

AnsiString TStyMainMenu::Version() const
{
    return VersionText(PackedVersion());
}

void TStyMainMenu::MakeOwnStyler()
{
    // Created without an owner, so the menu has to delete it. The old pointer is overwritten
    // unchecked: call this only while ownStyler_ is null, as the callers here ensure.
    ownStyler_ = new TStyMenuStyler(nullptr);
    ownStyler_->SetName("InternalMenuStyler");
    BindStyler();
}

void TStyMainMenu::BindStyler()
{
    CurrentStyler()->SetMenu(this);
    UpdateMenu();
}

void TStyMainMenu::SetMenuStyler(TCustomStyMenuStyler* Value)
{
    if (Value == styler_) return;
    if (styler_) {
        styler_->RemoveFreeNotification(this);
        styler_->SetMenu(nullptr);
    }
    styler_ = Value;
    if (Value) {
        // While loading, the own styler is kept until Loaded removes it. std::exchange clears the
        // member before the delete runs, so code reached from the destructor cannot see a dangling
        // pointer there.
        if (!ComponentState().Contains(csLoading)) delete std::exchange(ownStyler_, nullptr);
        Value->FreeNotification(this);
        BindStyler();
    } else {
        // The own styler can still exist here when an outside one was set and cleared during
        // loading; it is then reused.
        if (!ownStyler_) MakeOwnStyler();
        else BindStyler();
    }
}

void TStyMainMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMainMenu::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == styler_) {
        // The styler is being destroyed, so the pointer is dropped and nothing is called on it. A
        // replacement is made unless the menu itself is going.
        styler_ = nullptr;
        if (!ComponentState().Contains(csDestroying) && !ownStyler_) MakeOwnStyler();
    }
    if (AComponent == disabledImages_) disabledImages_ = nullptr;
}

void TStyMainMenu::SetShowNotes(bool Value)
{
    showNotes_ = Value;
    UpdateMenu();
}

void TStyMainMenu::SetBiDiMode(TBiDiMode Value)
{
    biDiMode_ = Value;
    UpdateMenu();
}

void TStyMainMenu::SetDisabledImages(TCustomImageList* Value)
{
    disabledImages_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TStyMainMenu::Loaded()
{
    // Has to run first: it ends the csLoading state, and InstallDrawHandlers returns at once while
    // that is set.
    TMainMenu::Loaded();
    SetOwnerDraw(true);
    InstallDrawHandlers(nullptr);
    if (styler_) delete std::exchange(ownStyler_, nullptr);
    UpdateMenu();
}

// Null stands for the whole menu. Children are visited even when their parent already has the
// handler, so items added later under it are reached too.
void TStyMainMenu::InstallDrawHandlers(TMenuItem* Item)
{
    if (ComponentState().Contains(csLoading)) return;
    if (!Item) {
        for (Integer i = 0; i < Items()->Count(); ++i) InstallDrawHandlers(Items()->Items(i));
        return;
    }
    TMenuItemDrawEvents& events = MenuItemDrawEvents(Item);
    const TAdvancedMenuDrawItemEvent mine(this, &TStyMainMenu::DrawItem);
    if (!(events.OnAdvancedDrawItem == mine)) {
        if (!events.OnMeasureItem) events.OnMeasureItem = TMenuMeasureItemEvent(this, &TStyMainMenu::MeasureItem);
        // An item that already has a draw handler of either kind keeps it, so drawing supplied by
        // the application wins.
        if (!events.OnAdvancedDrawItem && !events.OnDrawItem) events.OnAdvancedDrawItem = mine;
    }
    for (Integer i = 0; i < Item->Count(); ++i) InstallDrawHandlers(Item->Items(i));
}

void TStyMainMenu::MenuChanged(TMenuItem* Source, bool Rebuild)
{
    if (ComponentState().Contains(csDestroying)) return TMainMenu::MenuChanged(Source, Rebuild);
    // Inside an update batch the handlers go to the changed item and its children; the full pass
    // waits for EndUpdate.
    if (updateCount_ > 0) InstallDrawHandlers(Source);
    else UpdateMenu();
    TMainMenu::MenuChanged(Source, Rebuild);
}

void TStyMainMenu::UpdateMenu()
{
    // A batch holds back only this walk over the items; the repaint requests below go out
    // regardless.
    if (updateCount_ == 0) InstallDrawHandlers(nullptr);
    if (Bar()) Bar()->Invalidate();
    if (TMenuWindow* window = OpenWindow()) window->Invalidate();
}

void TStyMainMenu::BeginUpdate()
{
    ++updateCount_;
}

void TStyMainMenu::EndUpdate()
{
    // Batches nest: after two BeginUpdate calls the first EndUpdate leaves 1 and the second 0,
    // which refreshes. A surplus call stays at 0 and refreshes as well.
    updateCount_ = std::max(0, updateCount_ - 1);
    if (updateCount_ == 0) UpdateMenu();
}

namespace {

// A value written through one of these setters takes the usual path: SetAntiAlias stores it and
// then calls PartChanged.
const TPublished<TCustomStyMenuStyler> publishedStyler =
    TPublished<TCustomStyMenuStyler>()
        .Property("AntiAlias", &TCustomStyMenuStyler::AntiAlias, &TCustomStyMenuStyler::SetAntiAlias)
        .Default(aaNone)
        .Property("Background", &TCustomStyMenuStyler::Background, &TCustomStyMenuStyler::SetBackground)
        .Property("IconBar", &TCustomStyMenuStyler::IconBar, &TCustomStyMenuStyler::SetIconBar)
        .Property("SelectedItem", &TCustomStyMenuStyler::SelectedItem, &TCustomStyMenuStyler::SetSelectedItem)
        .Property("RootItem", &TCustomStyMenuStyler::RootItem, &TCustomStyMenuStyler::SetRootItem)
        .Property("Glyphs", &TCustomStyMenuStyler::Glyphs, &TCustomStyMenuStyler::SetGlyphs)
        .Property("SideBar", &TCustomStyMenuStyler::SideBar, &TCustomStyMenuStyler::SetSideBar)
        .Property("Separator", &TCustomStyMenuStyler::Separator, &TCustomStyMenuStyler::SetSeparator)
        .Property("Font", &TCustomStyMenuStyler::Font, &TCustomStyMenuStyler::SetFont)
        .Property("NotesFont", &TCustomStyMenuStyler::NotesFont, &TCustomStyMenuStyler::SetNotesFont)
        .Property("UseSystemFont", &TCustomStyMenuStyler::UseSystemFont, &TCustomStyMenuStyler::SetUseSystemFont)
        .Default(true)
        .Property("MenuBorderColor", &TCustomStyMenuStyler::MenuBorderColor,
                  &TCustomStyMenuStyler::SetMenuBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x7C7C94);

const TPublished<TStyMenuStyler> publishedMenuStyler;

const TPublished<TStyMainMenu> publishedMenu =
    TPublished<TStyMainMenu>()
        .Property("MenuStyler", &TStyMainMenu::MenuStyler, &TStyMainMenu::SetMenuStyler)
        .Property("OwnerDraw", &TStyMainMenu::OwnerDrawForced, &TStyMainMenu::SetOwnerDrawForced)
        .Default(true)
        .Property("ShowNotes", &TStyMainMenu::ShowNotes, &TStyMainMenu::SetShowNotes)
        .Default(true)
        .Property("DisabledImages", &TStyMainMenu::DisabledImages, &TStyMainMenu::SetDisabledImages)
        .Property("BiDiMode", &TStyMainMenu::BiDiMode, &TStyMainMenu::SetBiDiMode)
        .Default(bdLeftToRight)
        .Property("Version", &TStyMainMenu::Version, &TStyMainMenu::SetVersion);

}  // namespace
