#pragma once
// Menu items without drawing: the TMenuItem tree with captions ("&" marks the accelerator, "-" makes a
// separator), shortcuts, check marks with radio groups, the default item, and the lookups a menu needs:
// accelerator characters among an item's children and shortcuts anywhere in a tree.
//
// An item frees the items it holds; an item freed elsewhere (by its owner) leaves its parent first.

#include "platform/classes/Component.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

ZV_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak);

ZV_EXCEPTION_CLASS(EMenuError, Exception);

// A key with its modifier bits: 'S' | scCtrl is Ctrl+S.
using TShortCut = Word;
inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// "Ctrl+S", "F5", "Shift+Del", "Ctrl+Alt+PgDn": modifiers in the order Shift+, Ctrl+, Alt+, then the key's name;
// empty for a key without a name.
AnsiString ShortCutToText(TShortCut ShortCut);
// Reads that text back, modifiers in any order and without case ("^" also stands for Ctrl+); 0 when it is
// no shortcut.
TShortCut TextToShortCut(const AnsiString& Text);

class TMenuItem;
// (Sender, Source, Rebuild): the item whose OnChange fires, the item that changed, and whether items were
// added, removed or moved (rather than only changed).
using TMenuChangeEvent = TDelegate<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& Value);
    bool IsLine() const { return caption_ == "-"; }
    // Checking a radio item unchecks the other radio items of its parent with the same GroupIndex.
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value);
    Byte GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(Byte Value);
    // At most one default item among siblings: making one the default clears the others.
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TMenuBreak Break() const { return break_; }
    void SetBreak(TMenuBreak Value);
    Integer ImageIndex() const { return imageIndex_; }
    void SetImageIndex(Integer Value);
    // Shown in the glyph column when the menu's Images has no image for the item.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(TBitmap* Value);
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value) { hint_ = Value; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);

    Integer Count() const { return static_cast<Integer>(items_.size()); }
    // Raises EMenuError "Menu index out of range".
    TMenuItem* Items(Integer Index) const;
    TMenuItem* Parent() const { return parent_; }
    // The position among the parent's items; -1 without parent.
    Integer MenuIndex() const;
    void SetMenuIndex(Integer Value);
    // Add and Insert raise EMenuError "Menu inserted twice" for an item that has a parent already.
    void Add(TMenuItem* Item);
    void Insert(Integer Index, TMenuItem* Item);
    // Takes the item out without freeing it.
    void Delete(Integer Index);
    // Raises EMenuError "Sub-menu is not in menu" for an item that is not one of these.
    void Remove(TMenuItem* Item);
    // Frees every item.
    void Clear();
    Integer IndexOf(const TMenuItem* Item) const;
    // The item whose caption without accelerator marks equals ACaption's (without case), or null.
    TMenuItem* Find(const AnsiString& ACaption) const;

    // Runs OnClick when enabled.
    virtual void Click();
    // The next visible item after StartAfter (going round) whose accelerator is Ch, or null; calling again
    // with the item found steps through items that share it.
    TMenuItem* FindAccelerator(char32_t Ch, Integer StartAfter = -1) const;
    // The first item of this item's tree (itself excluded) with that shortcut, depth first, or null.
    TMenuItem* FindShortCut(TShortCut ShortCut) const;
    // Clicks the item FindShortCut gives when it and every item above it are enabled; returns whether it did.
    bool DispatchShortCut(TShortCut ShortCut);

    TNotifyEvent OnClick;
    // Fires on the item that changed and on every item above it.
    TMenuChangeEvent OnChange;

private:
    void Changed(bool Rebuild);
    void TurnSiblingsOff();

    AnsiString caption_;
    bool checked_ = false;
    bool radioItem_ = false;
    Byte groupIndex_ = 0;
    bool default_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TMenuBreak break_ = mbNone;
    Integer imageIndex_ = -1;
    std::unique_ptr<TBitmap> bitmap_ = std::make_unique<TBitmap>();
    AnsiString hint_;
    TShortCut shortCut_ = scNone;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};
