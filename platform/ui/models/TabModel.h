#pragma once
// The tab and page control without a window: the pages in order with caption, tab visibility and tab
// enabling, the active page, and the rules of changing it.
//
// A page's index counts every page; a tab's index counts only the pages whose tab is visible. Setting the
// active page from code fires nothing; the user's choice (SelectTab, SelectNextPage, SelectByAccelerator)
// first asks OnChanging, then fires OnChange. A page whose tab is disabled cannot become active, although
// choosing its tab still reports OnChange. Page indexes outside the pages raise EListError
// "List index out of bounds (%d)".

#include "platform/rtl/TObject.h"

#include <functional>
#include <vector>

using TTabChangingEvent = TDelegate<void(TObject* Sender, bool& AllowChange)>;

class TTabModel : public TObject {
public:
    TTabModel() = default;

    Integer PageCount() const { return static_cast<Integer>(pages_.size()); }
    Integer AddPage(const AnsiString& Caption, TObject* Data = nullptr);
    void InsertPage(Integer Index, const AnsiString& Caption, TObject* Data = nullptr);
    // The active page goes to the next page with a visible tab after it (going round), or none.
    void DeletePage(Integer Index);
    // Moves a page, as setting its PageIndex does.
    void MovePage(Integer CurIndex, Integer NewIndex);

    AnsiString Caption(Integer Index) const { return Page(Index).Caption; }
    void SetCaption(Integer Index, const AnsiString& Value) { Page(Index).Caption = Value; }
    // What the control keeps with the page (its sheet); IndexOfData finds the page again.
    TObject* Data(Integer Index) const { return Page(Index).Data; }
    Integer IndexOfData(TObject* Data) const;
    bool TabVisible(Integer Index) const { return Page(Index).TabVisible; }
    void SetTabVisible(Integer Index, bool Value) { Page(Index).TabVisible = Value; }
    // Changing it for the active page raises Exception "Can not disable active tab." and changes nothing.
    bool TabEnabled(Integer Index) const { return Page(Index).TabEnabled; }
    void SetTabEnabled(Integer Index, bool Value);
    // A highlighted tab is drawn in the highlight colours.
    bool Highlighted(Integer Index) const { return Page(Index).Highlighted; }
    void SetHighlighted(Integer Index, bool Value) { Page(Index).Highlighted = Value; }

    // -1 for none. An index outside the pages selects none; a disabled tab's page is not taken.
    Integer ActivePageIndex() const { return active_; }
    void SetActivePageIndex(Integer Value);
    Integer TabCount() const;
    // The visible tab of the active page, -1 when none is active or its tab is hidden.
    Integer TabIndex() const { return TabOfPage(active_); }
    Integer TabOfPage(Integer PageIndex) const;
    Integer PageOfTab(Integer TabIndex) const;

    // The user's choices; each returns whether OnChange fired.
    bool SelectTab(Integer TabIndex);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next (previous) page with a visible, enabled tab, going round.
    bool SelectNextPage(bool GoForward);
    // The first page with a visible tab whose caption has Ch as its accelerator and whose tab CanShow
    // (given the tab index) allows.
    bool SelectByAccelerator(char32_t Ch, const std::function<bool(Integer TabIndex)>& CanShow = nullptr);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

private:
    struct TPage {
        AnsiString Caption;
        TObject* Data;
        bool TabVisible;
        bool TabEnabled;
        bool Highlighted;
    };
    TPage& Page(Integer Index);
    const TPage& Page(Integer Index) const;
    bool Choose(Integer PageIndex);

    std::vector<TPage> pages_;
    Integer active_ = -1;
};
