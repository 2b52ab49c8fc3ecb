#pragma once
// Completion for the self-drawn edit from a list of earlier entries: inline (the rest of the first entry that
// begins with the typed text, selected), a drop-down list of the matching entries under the edit, and the
// storing of new entries on Return or when the edit loses the focus.

#include "controls/foundation/ZvContainers.h"
#include "platform/classes/Component.h"
#include "platform/ui/stdctrls/DropDownList.h"

#include <memory>
#include <vector>

class TZvCustomEdit;
class TStringList;

using TZvAddEntryEvent =
    TDelegate<void(TObject* Sender, TZvCustomEdit* Edit, bool& Handled, bool& Accept, AnsiString& Text)>;

class TZvEditAutoComplete : public TComponent, private IDropDownSource {
public:
    explicit TZvEditAutoComplete(TComponent* AOwner);
    ~TZvEditAutoComplete() override;

    bool CaseSensitive = false;
    bool Active = true;
    bool InlineComplete = true;
    bool DropDown = false;
    bool StoreOnExit = false;
    bool StoreOnReturn = true;
    // Lookup by equality instead of by prefix.
    bool ExactMatch = false;
    Integer MaxRows = 8;
    Integer ListIndex = 0;
    TZvAddEntryEvent OnAddEntry;

    TZvStringList* StringList() const { return stringList_; }
    void SetStringList(TZvStringList* Value);
    // The entries: the chosen item of the string-list container, or null.
    TStringList* Items() const;
    const AnsiString& LastTyped() const { return lastTyped_; }

    // Result: the entry that completes Typed, else Typed; an empty Typed completes to nothing.
    void CompleteText(TZvCustomEdit* Edit, const AnsiString& Typed, AnsiString& Result);
    // Adds Text unless an equal entry exists or the add-entry event refuses it.
    void StoreEntry(TZvCustomEdit* Edit, const AnsiString& Text);
    // The matching entries in sorted order, as the drop-down shows them.
    std::vector<AnsiString> Matches(const AnsiString& Prefix) const;
    bool DroppedDown() const;
    // The list, made on first use for the edit that shows it (which owns it).
    TDropDownList* List() const { return list_; }
    void HideDropDown();
    // Inline completion runs: Backspace then takes the character before the caret with the selection.
    bool Completing() const { return Active && InlineComplete; }

    // Called by the edit.
    void EditChanged(TZvCustomEdit* Edit);
    void EditReturn(TZvCustomEdit* Edit);
    void EditExit(TZvCustomEdit* Edit);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    AnsiString Key(const AnsiString& Text) const;
    bool Matches(const AnsiString& Entry, const AnsiString& Typed) const;
    void ShowDropDown(TZvCustomEdit* Edit, std::vector<AnsiString> Found);
    void TakeEntry(Integer Index);
    bool EditMessage(TMessage& Message);
    void SetDropDownEdit(TZvCustomEdit* Edit);

    Integer DropDownItemCount() override { return static_cast<Integer>(shown_.size()); }
    Integer DropDownItemHeight(Integer Index) override;
    void DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void DropDownItemClicked(Integer Index) override { TakeEntry(Index); }
    void DropDownCancelled() override { HideDropDown(); }

    TZvStringList* stringList_ = nullptr;
    AnsiString lastTyped_;
    TZvCustomEdit* edit_ = nullptr;
    TDropDownList* list_ = nullptr;
    std::vector<AnsiString> shown_;
    Integer lit_ = 0;
    Integer rowHeight_ = 0;
    bool updating_ = false;
};
