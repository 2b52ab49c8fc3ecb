/*
 * Looks up what is typed into an edit in the chosen string list, completes it in place, offers the
 * matches in a list and stores new entries. EditChanged passes the text to CompleteText, which
 * finds the inline completion and also refreshes or hides the list. While the list is up, edit_ is
 * the edit whose messages are hooked, shown_ holds the rows and lit_ the lit row. A choice by key
 * or mouse ends in TakeEntry. updating_ is set around the changes made here, so that EditChanged
 * does not answer them with another completion.
 */
#include "controls/edits/ZvEditAutoComplete.h"

#include "controls/edits/ZvCustomEdit.h"
#include "controls/foundation/ZvListItems.h"
#include "controls/foundation/ZvTextDraw.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

TZvEditAutoComplete::TZvEditAutoComplete(TComponent* AOwner) : TComponent(AOwner) {}

TZvEditAutoComplete::~TZvEditAutoComplete()
{
    // Hiding comes first because it takes the window hook, which points at this object, off the
    // edit.
    HideDropDown();
    delete list_;
    SetStringList(nullptr);
}

bool TZvEditAutoComplete::DroppedDown() const
{
    return list_ && list_->Visible();
}

void TZvEditAutoComplete::SetStringList(TZvStringList* Value)
{
    if (stringList_ == Value) return;
    if (stringList_) stringList_->RemoveFreeNotification(this);
    stringList_ = Value;
    if (Value) Value->FreeNotification(this);
}

TStringList* TZvEditAutoComplete::Items() const
{
    // An index outside the container gives null, which the callers treat as having no entries.
    if (!stringList_ || ListIndex < 0 || ListIndex >= stringList_->Count()) return nullptr;
    return stringList_->Items(ListIndex)->Items();
}

void TZvEditAutoComplete::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == stringList_) stringList_ = nullptr;
    // The edit owns the list and may free it first; forgetting it here prevents a second delete.
    if (AComponent == list_) list_ = nullptr;
    if (AComponent == edit_) edit_ = nullptr;
}

// ---- Lookup ----

AnsiString TZvEditAutoComplete::Key(const AnsiString& Text) const
{
    return CaseSensitive ? Text : AnsiUpperCase(Text);
}

bool TZvEditAutoComplete::Matches(const AnsiString& Entry, const AnsiString& Typed) const
{
    const AnsiString entry = Key(Entry);
    const AnsiString typed = Key(Typed);
    // An entry shorter than the typed text does not match by prefix, since compare stops at the
    // entry's end.
    return ExactMatch ? entry == typed : entry.compare(0, typed.size(), typed) == 0;
}

void TZvEditAutoComplete::CompleteText(TZvCustomEdit* Edit, const AnsiString& Typed, AnsiString& Result)
{
    Result = Typed;
    lastTyped_ = Typed;
    // Every entry begins with an empty text, so without this return clearing the edit would fill
    // it with the first entry.
    if (Typed.empty()) {
        if (DropDown) HideDropDown();
        return;
    }
    TStringList* items = Items();
    if (InlineComplete && items) {
        // List order decides here, whereas the drop-down is sorted: with Paris stored before
        // Palermo, "Pa" completes to Paris but the list shows Palermo first.
        for (Integer i = 0; i < items->Count(); ++i) {
            if (!Matches(items->Strings(i), Typed)) continue;
            Result = items->Strings(i);
            break;
        }
    }
    if (DropDown) ShowDropDown(Edit, Matches(Typed));
}

std::vector<AnsiString> TZvEditAutoComplete::Matches(const AnsiString& Prefix) const
{
    std::vector<AnsiString> found;
    TStringList* items = Items();
    if (!items || Prefix.empty()) return found;
    std::vector<AnsiString> sorted;
    for (Integer i = 0; i < items->Count(); ++i) sorted.push_back(items->Strings(i));
    // Sorting a copy by key leaves the stored order alone and brings all entries with the same
    // beginning together, so the two searches below only have to find the ends of one run.
    std::sort(sorted.begin(), sorted.end(), [this](const AnsiString& A, const AnsiString& B) { return Key(A) < Key(B); });
    const auto begins = [&](const AnsiString& Entry) { return Key(Entry).compare(0, Prefix.size(), Key(Prefix)) == 0; };
    auto first = std::find_if(sorted.begin(), sorted.end(), begins);
    auto last = std::find_if_not(first, sorted.end(), begins);
    found.assign(first, last);
    return found;
}

void TZvEditAutoComplete::StoreEntry(TZvCustomEdit* Edit, const AnsiString& Text)
{
    TStringList* items = Items();
    if (!Active || !items || Text.empty()) return;
    for (Integer i = 0; i < items->Count(); ++i) {
        // Compared by key: unless CaseSensitive is set, "PARIS" is not stored beside "Paris".
        if (Key(items->Strings(i)) == Key(Text)) return;
    }
    bool handled = false;
    bool accept = true;
    AnsiString text = Text;
    if (OnAddEntry) OnAddEntry(this, Edit, handled, accept, text);
    // The event can rewrite the text, refuse it through accept, or set handled, which also skips
    // the adding here.
    if (accept && !handled) items->Add(text);
}

// ---- The edit's calls ----

void TZvEditAutoComplete::EditChanged(TZvCustomEdit* Edit)
{
    if (!Active || updating_) return;
    const AnsiString text = UTF8Encode(Edit->WideText());
    AnsiString result;
    CompleteText(Edit, text, result);
    // Nothing to add, or an entry that differs only in case: typing "paris" in full keeps its
    // small p although the list has "Paris".
    if (Key(result) == Key(text) && result.size() == text.size()) return;
    updating_ = true;
    // The caret position is 1-based and lies just after the typed text: 3 for "Pa".
    Edit->CompleteTo(UTF8Decode(result), static_cast<Integer>(Edit->WideText().size()) + 1);
    updating_ = false;
}

void TZvEditAutoComplete::EditReturn(TZvCustomEdit* Edit)
{
    if (StoreOnReturn) StoreEntry(Edit, UTF8Encode(Edit->WideText()));
}

void TZvEditAutoComplete::EditExit(TZvCustomEdit* Edit)
{
    HideDropDown();
    if (StoreOnExit) StoreEntry(Edit, UTF8Encode(Edit->WideText()));
}

// ---- Drop-down ----

void TZvEditAutoComplete::SetDropDownEdit(TZvCustomEdit* Edit)
{
    // At most one edit is hooked at a time; the old one is released before the new one is taken.
    // The free notification clears edit_ if the edit is destroyed while hooked.
    if (edit_ == Edit) return;
    if (edit_) {
        edit_->UnhookWindowProc(TWindowHook(this, &TZvEditAutoComplete::EditMessage));
        edit_->RemoveFreeNotification(this);
    }
    edit_ = Edit;
    if (Edit) {
        Edit->FreeNotification(this);
        Edit->HookWindowProc(TWindowHook(this, &TZvEditAutoComplete::EditMessage));
    }
}

void TZvEditAutoComplete::ShowDropDown(TZvCustomEdit* Edit, std::vector<AnsiString> Found)
{
    // A single match that equals the text already there offers no choice, so the list is hidden.
    const bool onlyTheText = Found.size() == 1 && Key(Found[0]) == Key(UTF8Encode(Edit->WideText()));
    if (Found.empty() || onlyTheText) return HideDropDown();
    shown_ = std::move(Found);
    // With no row lit, Return still belongs to the edit until Up or Down has picked one.
    lit_ = -1;
    // The canvas needs the edit's font before the measuring; the height of the first entry then
    // serves for every row.
    Edit->Canvas()->Font()->Assign(Edit->Font());
    rowHeight_ = TextHeightWide(Edit->Canvas(), UTF8Decode(shown_[0]));
    if (list_ && list_->Owner() != Edit) {
        HideDropDown();
        // Freeing the list sends opRemove to Notification, which sets list_ to null, so the test
        // below makes a new list owned by this edit.
        delete list_;
    }
    SetDropDownEdit(Edit);
    if (!list_) {
        list_ = new TDropDownList(Edit, *this);
        list_->FreeNotification(this);
    }
    const TPoint origin = Edit->ClientToScreen(TPoint{0, Edit->Height()});
    // At least one row is shown even for a MaxRows of 0. With 20 matches, MaxRows 8 and rows 16
    // high, the list gets 8 rows and a height of 133.
    const Integer rows = std::min(static_cast<Integer>(shown_.size()), std::max(MaxRows, 1));
    list_->Open(origin, Edit->Width(), rows, lit_);
    list_->SetHeight(rowHeight_ * rows + 5);
}

// The list is only closed here: a choice arrives from inside its own mouse handling.
void TZvEditAutoComplete::HideDropDown()
{
    if (DroppedDown()) list_->Close();
    // This also sets edit_ to null, so a caller that still needs the edit must keep its own
    // pointer.
    SetDropDownEdit(nullptr);
}

void TZvEditAutoComplete::TakeEntry(Integer Index)
{
    // Both the edit and the text are taken before HideDropDown, which clears edit_.
    TZvCustomEdit* edit = edit_;
    if (!edit || Index < 0 || Index >= static_cast<Integer>(shown_.size())) return HideDropDown();
    const WideString text = UTF8Decode(shown_[static_cast<size_t>(Index)]);
    HideDropDown();
    updating_ = true;
    // One step, so the entry taken can be undone.
    edit->SelectAll();
    // If the insertion is refused, the text is set directly instead.
    if (!edit->InsertText(text)) edit->SetWideText(text);
    edit->SetCaretPos(static_cast<Integer>(text.size()) + 1);
    updating_ = false;
}

// Up and Down move in the list, Enter takes the lit entry, Escape hides the list.
bool TZvEditAutoComplete::EditMessage(TMessage& Message)
{
    if (Message.Msg != CN_KEYDOWN || !list_) return false;
    const auto count = static_cast<Integer>(shown_.size());
    switch (Message.WParam) {
        // From -1, where no row is lit, both Up and Down light row 0; after that they stop at the
        // ends and do not wrap.
        case VK_UP: lit_ = std::max(lit_ - 1, 0); break;
        case VK_DOWN: lit_ = std::min(lit_ + 1, count - 1); break;
        case VK_RETURN:
            // Nothing chosen: the key goes on to the edit as an ordinary Return.
            if (lit_ < 0) return false;
            TakeEntry(lit_);
            break;
        case VK_ESCAPE: HideDropDown(); break;
        default: return false;
    }
    if (list_) list_->Follow(lit_);
    Message.Result = 1;
    return true;
}

Integer TZvEditAutoComplete::DropDownItemHeight(Integer)
{
    return rowHeight_;
}

void TZvEditAutoComplete::DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    const bool lit = State.Contains(odSelected);
    Canvas->Brush()->SetColor(lit ? clHighlight : clWindow);
    Canvas->FillRect(Rect);
    Canvas->Font()->SetColor(lit ? clHighlightText : clWindowText);
    Canvas->SetBkMode(TRANSPARENT);
    Canvas->ExtTextOut(Rect.Left + 2, Rect.Top, 0, nullptr, std::u16string_view(UTF8Decode(shown_[static_cast<size_t>(Index)])));
}

namespace {

// The defaults repeat the field initialisers in the class; change both together, because streaming
// leaves out a property that equals its default.
const TPublished<TZvEditAutoComplete> autoComplete =
    TPublished<TZvEditAutoComplete>()
        .Property("Active", &TZvEditAutoComplete::Active)
        .Default(true)
        .Property("CaseSensitive", &TZvEditAutoComplete::CaseSensitive)
        .Default(false)
        .Property("DropDown", &TZvEditAutoComplete::DropDown)
        .Default(false)
        .Property("ExactMatch", &TZvEditAutoComplete::ExactMatch)
        .Default(false)
        .Property("InlineComplete", &TZvEditAutoComplete::InlineComplete)
        .Default(true)
        .Property("ListIndex", &TZvEditAutoComplete::ListIndex)
        .Default(0)
        .Property("MaxRows", &TZvEditAutoComplete::MaxRows)
        .Default(8)
        .Property("StoreOnExit", &TZvEditAutoComplete::StoreOnExit)
        .Default(false)
        .Property("StoreOnReturn", &TZvEditAutoComplete::StoreOnReturn)
        .Default(true)
        .Property("StringList", &TZvEditAutoComplete::StringList, &TZvEditAutoComplete::SetStringList)
        .Property("OnAddEntry", &TZvEditAutoComplete::OnAddEntry);

}  // namespace
