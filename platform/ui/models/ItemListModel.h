#pragma once
// The list box and combo box without a window: items with objects, sorted insertion, the item index, single
// and multiple selection (with extended selection: Shift ranges and Ctrl toggles), the first visible item,
// keyboard moves, incremental search by typed characters, and the combo box's text against its items.
//
// Items compare without case (AnsiCompareText), as the class library's list and combo boxes do. Changes made
// by the user (Click, KeyDown, KeyPress) fire OnSelect; changes from code do not.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/StringList.h"

#include <vector>

ZV_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable);

class TItemListModel;

// The items (Items): each a string, an object and a selected flag that moves with it.
class TListItems : public TStrings {
public:
    explicit TListItems(TItemListModel& Owner) : owner_(Owner) {}

    Integer Count() const override { return static_cast<Integer>(items_.size()); }
    // A sorted list puts the string after its equals; Insert puts it where asked.
    Integer Add(AnsiString S) override;
    Integer AddObject(AnsiString S, TObject* AObject) override;
    void Insert(Integer Index, AnsiString S) override;
    void InsertObject(Integer Index, AnsiString S, TObject* AObject) override;
    void Delete(Integer Index) override;
    void Clear() override;
    void Exchange(Integer Index1, Integer Index2) override;
    Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;

protected:
    AnsiString Get(Integer Index) const override;
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, AnsiString S) override;
    void PutObject(Integer Index, TObject* AObject) override;

private:
    friend class TItemListModel;
    struct TItem {
        AnsiString Text;
        TObject* Object;
        bool Selected;
    };
    void CheckIndex(Integer Index) const;
    void Sort();

    TItemListModel& owner_;
    std::vector<TItem> items_;
};

class TItemListModel : public TObject {
public:
    TItemListModel() = default;
    TItemListModel(const TItemListModel&) = delete;
    TItemListModel& operator=(const TItemListModel&) = delete;

    TStrings* Items() { return &items_; }
    const TStrings* Items() const { return &items_; }
    // Turning it on sorts the items there are.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);

    // The selected item (-1 for none); with MultiSelect, the item with the focus. Setting a value outside the
    // items gives -1; with MultiSelect it moves the focus and leaves the selection alone.
    Integer ItemIndex() const;
    void SetItemIndex(Integer Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool Value) { extendedSelect_ = Value; }
    bool Selected(Integer Index) const;
    // Without MultiSelect, selecting makes the item the ItemIndex and unselecting the ItemIndex clears it.
    void SetSelected(Integer Index, bool Value);
    // The number of selected items; -1 without MultiSelect, as the class library gives it.
    Integer SelCount() const;
    void ClearSelection();
    void SelectAll();

    // The first visible item; it stays within the items, and the last page shows full.
    Integer TopIndex() const { return topIndex_; }
    void SetTopIndex(Integer Value);
    // How many items the control shows; at least 1. Page Up and Page Down move one less.
    Integer PageRows() const { return pageRows_; }
    void SetPageRows(Integer Value);

    // A click on an item: alone it selects just that item; with ExtendedSelect, Shift selects the range from
    // the anchor (the last item clicked alone) and Ctrl toggles the item; MultiSelect alone toggles.
    void Click(Integer Index, bool Shift, bool Ctrl);
    // Up, Down, Page Up, Page Down, Home, End (with Shift and Ctrl as for clicks) and Space (toggles with
    // MultiSelect). Returns whether the key was the list's.
    bool KeyDown(Word Key, bool Shift, bool Ctrl);
    // Incremental search: characters typed within SearchTimeout of each other make a prefix that selects the
    // first item from the current one that starts with it; the same character repeated steps through the
    // items starting with it; Backspace starts a new prefix. TimeMs is any clock in milliseconds.
    bool KeyPress(char32_t Ch, UInt64 TimeMs);
    static constexpr UInt64 SearchTimeout = 1000;
    // The next character starts a new prefix.
    void ResetSearch() { prefix_.clear(); }

    // The first item from StartAfter + 1 on (going round to the start) that begins with Prefix, or -1.
    Integer IndexOfPrefix(const AnsiString& Prefix, Integer StartAfter = -1) const;
    // The first item equal to Text (without case), or -1.
    Integer IndexOfText(const AnsiString& Text) const { return items_.IndexOf(Text); }

    // A combo box's style and text. The drop-down styles keep any text and select the item that equals it
    // (or none); the list styles show the selected item and take only a text that one of the items has.
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle Value) { style_ = Value; }
    AnsiString Text() const;
    void SetText(const AnsiString& Value);

    TNotifyEvent OnSelect;

private:
    friend class TListItems;
    void ItemInserted(Integer Index);
    void ItemDeleted(Integer Index);
    void ItemsReordered();
    bool IsListStyle() const
    {
        return style_ == csDropDownList || style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable;
    }
    void SelectOnly(Integer Index);
    void SelectRange(Integer From, Integer To, bool KeepOthers);
    void Choose(Integer Index, bool Shift, bool Ctrl, bool Toggle);
    void ScrollIntoView(Integer Index);
    void ClampTop();
    void NotifySelect(bool Changed);
    std::vector<bool> Snapshot() const;

    TListItems items_{*this};
    bool sorted_ = false;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    Integer focus_ = -1;   // the focused item with MultiSelect
    Integer anchor_ = -1;  // where Shift ranges start
    Integer topIndex_ = 0;
    Integer pageRows_ = 1;
    TComboBoxStyle style_ = csDropDown;
    AnsiString text_;
    AnsiString prefix_;
    UInt64 lastKeyTime_ = 0;
};
