#pragma once
// The styled main menu: every item drawn in one look, which a separate style component holds (an external
// TStyMenuStyler, or the menu's own).

#include "controls/styled/StyMenuParts.h"
#include "platform/ui/stdctrls/Menus.h"

ZV_ENUM(TAntiAlias, aaNone, aaClearType, aaAntiAlias);

class TStyMainMenu;

class TCustomStyMenuStyler : public TComponent {
public:
    explicit TCustomStyMenuStyler(TComponent* AOwner);
    ~TCustomStyMenuStyler() override;

    TAntiAlias AntiAlias() const { return antiAlias_; }
    void SetAntiAlias(TAntiAlias Value);
    TBackground* Background() const { return background_.get(); }
    void SetBackground(TBackground* Value) { background_->Assign(Value); }
    TIconBar* IconBar() const { return iconBar_.get(); }
    void SetIconBar(TIconBar* Value) { iconBar_->Assign(Value); }
    TSelectedItem* SelectedItem() const { return selectedItem_.get(); }
    void SetSelectedItem(TSelectedItem* Value) { selectedItem_->Assign(Value); }
    TRootItem* RootItem() const { return rootItem_.get(); }
    void SetRootItem(TRootItem* Value) { rootItem_->Assign(Value); }
    TMenuGlyphs* Glyphs() const { return glyphs_.get(); }
    void SetGlyphs(TMenuGlyphs* Value) { glyphs_->Assign(Value); }
    TSideBar* SideBar() const { return sideBar_.get(); }
    void SetSideBar(TSideBar* Value) { sideBar_->Assign(Value); }
    TSeparator* Separator() const { return separator_.get(); }
    void SetSeparator(TSeparator* Value) { separator_->Assign(Value); }
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    TFont* NotesFont() const { return notesFont_.get(); }
    void SetNotesFont(TFont* Value) { notesFont_->Assign(Value); }
    bool UseSystemFont() const { return useSystemFont_; }
    void SetUseSystemFont(bool Value);
    TColor MenuBorderColor() const { return menuBorderColor_; }
    void SetMenuBorderColor(TColor Value);

    void Assign(TPersistent* Source) override;
    // The menu it styles (null while none).
    TStyMainMenu* Menu() const { return menu_; }
    void SetMenu(TStyMainMenu* Value) { menu_ = Value; }
    // A part or a font changed: the menu shows it.
    void PartChanged();

private:
    TAntiAlias antiAlias_ = aaNone;
    std::unique_ptr<TBackground> background_;
    std::unique_ptr<TIconBar> iconBar_;
    std::unique_ptr<TSelectedItem> selectedItem_;
    std::unique_ptr<TRootItem> rootItem_;
    std::unique_ptr<TMenuGlyphs> glyphs_;
    std::unique_ptr<TSideBar> sideBar_;
    std::unique_ptr<TSeparator> separator_;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TFont> notesFont_;
    bool useSystemFont_ = true;
    TColor menuBorderColor_ = 0x7C7C94;
    TStyMainMenu* menu_ = nullptr;
};

class TStyMenuStyler : public TCustomStyMenuStyler {
public:
    using TCustomStyMenuStyler::TCustomStyMenuStyler;
};

class TStyMainMenu : public TMainMenu {
public:
    explicit TStyMainMenu(TComponent* AOwner);
    ~TStyMainMenu() override;

    TCustomStyMenuStyler* MenuStyler() const { return styler_; }
    void SetMenuStyler(TCustomStyMenuStyler* Value);
    // The styler in use: the published one, else the menu's own.
    TCustomStyMenuStyler* CurrentStyler() const { return styler_ ? styler_ : ownStyler_; }
    bool ShowNotes() const { return showNotes_; }
    void SetShowNotes(bool Value);
    TCustomImageList* DisabledImages() const { return disabledImages_; }
    void SetDisabledImages(TCustomImageList* Value);
    AnsiString Version() const;
    void SetVersion(const AnsiString&) {}
    // Right-to-left menus read and align their text from the right.
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value);
    bool IsRightToLeft() const;
    bool OwnerDrawForced() const { return OwnerDraw(); }
    void SetOwnerDrawForced(bool) { SetOwnerDraw(true); }

    void BeginUpdate();
    void EndUpdate();
    // Puts the menu's measure and draw handlers on the item and its sub-items (all items for null), except
    // on items with handlers of their own.
    void InstallDrawHandlers(TMenuItem* Item);
    // Shows a change of look.
    void UpdateMenu();

    void MeasureItem(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height);
    void DrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);
    void PaintDropDownFrame(TMenuWindow* Window, TCanvas* Canvas) override;

protected:
    virtual Cardinal PackedVersion() const;
    void Loaded() override;
    void MenuChanged(TMenuItem* Source, bool Rebuild) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void MakeOwnStyler();
    void BindStyler();
    // Painting (the item painter).
    // The side bar stands beside the item's level (by VisibleIn) and the item lies in its first column.
    bool SideBarApplies(TMenuItem* Item) const;
    TRect LevelRect(TMenuItem* Item, const TRect& Fallback) const;
    void DrawItemBackground(TCanvas* Canvas, const TRect& Area, TRect Clip, const TRect& Level);
    void DrawSideBar(TCanvas* Canvas, const TRect& Rect);
    void DrawSideBarCaption(TCanvas* Canvas, const TRect& Rect);
    void DrawSeparator(TCanvas* Canvas, TRect Rect);
    void DrawBarItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State);
    void DrawBarGradient(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, bool Lit);
    bool IsLastBarItem(TMenuItem* Item) const;
    void DrawDropDownItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State);
    void DrawGlyph(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State);
    void DrawMenuText(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State);
    void SelectItemFont(TMenuItem* Item, TCanvas* Canvas, TOwnerDrawState State);

    TCustomStyMenuStyler* styler_ = nullptr;
    TCustomStyMenuStyler* ownStyler_ = nullptr;
    bool showNotes_ = true;
    Integer updateCount_ = 0;
    TCustomImageList* disabledImages_ = nullptr;
    TBiDiMode biDiMode_ = bdLeftToRight;
};
