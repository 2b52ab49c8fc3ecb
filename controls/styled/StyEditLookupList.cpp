// The typed edit's lookup list and the persistence of its text and history.

#include "controls/styled/StyEdit.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

namespace {

// Must equal the item height TListHintWindow gives its list box, as the popup's height is worked
// out from it.
constexpr Integer rowHeight = 12;

bool BeginsWith(const AnsiString& Entry, const AnsiString& Start, bool CaseSensitive)
{
    // The length test keeps a shorter entry from matching. "Green" begins with "gr" unless
    // CaseSensitive is set, and an empty Start would match every entry.
    if (Entry.size() < Start.size()) return false;
    const AnsiString head = Entry.substr(0, Start.size());
    return CaseSensitive ? head == Start : AnsiSameText(head, Start);
}

}  // namespace

void TStyEdit::SetPersistence(TPersistence* Value)
{
    // The values are copied into the edit's own object; Value is not kept and must not be null.
    persistence_->SetEnable(Value->Enable());
    persistence_->SetKey(Value->Key());
    persistence_->SetSection(Value->Section());
    persistence_->SetLocation(Value->Location());
}

void TStyEdit::HideLookup()
{
    if (popup_ && popup_->Visible()) popup_->Hide();
}

void TStyEdit::LookupUpdate()
{
    if (!lookup_->Enabled() || !popup_) return;
    AnsiString search = Text();
    Integer offset = 0;
    if (lookup_->Multi()) {
        // With Multi, only the part after the last separator is looked up. For "red;gr" the search
        // is "gr" and the offset is 4, counted in decoded characters rather than bytes because
        // PosOfChar below works with character positions.
        const size_t cut = search.rfind(lookup_->Separator());
        if (cut != AnsiString::npos) {
            offset = Integer(UTF8Decode(search.substr(0, cut + 1)).size());
            search = search.substr(cut + 1);
        }
    }
    // NumChars is at least 1, since its setter ignores lower values, so an empty search closes the
    // popup here instead of listing everything.
    if (Integer(UTF8Decode(search).size()) < lookup_->NumChars()) return HideLookup();
    TListBox* list = popup_->ListBox();
    popup_->SetColor(lookup_->Color());
    list->SetColor(lookup_->Color());
    list->Font()->SetName("Arial");
    list->Font()->SetSize(8);
    list->Items()->Clear();
    TStringList* display = lookup_->DisplayList();
    // Each match carries its index in DisplayList in the object slot. Sorting moves the rows, and
    // LookupSelect needs that index to find the partner in ValueList.
    for (Integer i = 0; i < display->Count(); ++i)
        if (BeginsWith(display->Strings(i), search, lookup_->CaseSensitive()))
            list->Items()->AddObject(display->Strings(i), reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
    TStringList sorted;
    sorted.Assign(list->Items());
    sorted.Sort();
    list->Items()->Assign(&sorted);
    const Integer matches = list->Items()->Count();
    if (display->Count() > 0 && matches > 0) list->SetItemIndex(0);
    // With 6 matches and a DisplayCount of 4 the popup shows 4 rows, 52 pixels high, and the width
    // gains room for a scroll bar.
    const Integer rows = std::min(matches, lookup_->DisplayCount());
    Integer width = 50;
    TCanvas& canvas = MeasureCanvas();
    for (Integer i = 0; i < matches; ++i) width = std::max(width, canvas.TextWidth(list->Items()->Strings(i)));
    if (matches > lookup_->DisplayCount()) width += TextScrollBarSize;
    width += 10;
    const TPoint screen = ClientToScreen({0, 0});
    // The popup lines up with the start of the looked-up part, behind the prefix and any earlier
    // entries.
    const Integer left = screen.X + PosOfChar(PrefixLength() + offset).X + 8;
    const Integer top = screen.Y + Height() - 6;
    // An open popup keeps its width, which the user may have changed by its corner; position and
    // height follow the new matches.
    if (!popup_->Visible()) popup_->SetBounds(left, top, width, rows * rowHeight + 4);
    else popup_->SetBounds(left, top, popup_->Width(), rows * rowHeight + 4);
    if (matches > 0) popup_->ActivateHint(popup_->BoundsRect(), "  ");
    else HideLookup();
}

bool TStyEdit::LookupKey(Word Key)
{
    // False tells the caller that the key was not used here. This is the case whenever the popup
    // is closed.
    if (!popup_ || !popup_->Visible()) return false;
    TListBox* list = popup_->ListBox();
    const Integer last = list->Items()->Count() - 1, page = lookup_->DisplayCount(), at = list->ItemIndex();
    switch (Key) {
        case VK_HOME: list->SetItemIndex(0); return true;
        case VK_END: list->SetItemIndex(last); return true;
        // Moves stop at the ends and don't wrap: with last = 9, a page of 4 from row 7 goes to 9,
        // and a page back from row 3 goes to 0.
        case VK_NEXT: list->SetItemIndex(at + page <= last ? at + page : last); return true;
        case VK_PRIOR: list->SetItemIndex(at > page ? at - page : 0); return true;
        case VK_UP: list->SetItemIndex(std::max(0, at - 1)); return true;
        case VK_DOWN: list->SetItemIndex(std::min(last, at + 1)); return true;
        case VK_RETURN: LookupSelect(); return true;
        default: return false;
    }
}

void TStyEdit::LookupSelect()
{
    TListBox* list = popup_->ListBox();
    // The row is read before the focus moves and the popup closes, either of which may affect the
    // list.
    const Integer row = list->ItemIndex();
    if (CanFocus() && !Focused()) SetFocus();
    HideLookup();
    if (row < 0) return;
    const auto index = static_cast<Integer>(reinterpret_cast<intptr_t>(list->Items()->Objects(row)));
    TStringList* values = lookup_->ValueList();
    // ValueList may be shorter than DisplayList. With 3 display entries and 2 values, index 2 has
    // no value, and the displayed text is used.
    AnsiString value = index >= 0 && index < values->Count() ? values->Strings(index) : list->Items()->Strings(row);
    // Both handlers run before the edit's text changes.
    if (OnLookupSelect) OnLookupSelect(this, value);
    if (OnLookupIndexSelect) OnLookupIndexSelect(this, index, value);
    if (!lookup_->Multi()) {
        SetText(value);
        SelectValue();
        return;
    }
    // The part being typed is replaced and a separator added for the next entry: choosing "green"
    // for "red;gr" gives "red;green;" with the caret at the end.
    const AnsiString text = Text();
    const size_t cut = text.rfind(lookup_->Separator());
    SetText((cut == AnsiString::npos ? AnsiString() : text.substr(0, cut + 1)) + value + lookup_->Separator());
    SetCaret(PrefixLength() + ValueLength());
}

void TStyEdit::LookupClicked(TObject*)
{
    LookupSelect();
}

void TStyEdit::DrawLookupItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)
{
    auto* list = static_cast<TListBox*>(Control);
    TCanvas* canvas = list->Canvas();
    canvas->Brush()->SetColor(State.Contains(odSelected) ? clHighlight : list->Color());
    canvas->Font()->Assign(list->Font());
    if (State.Contains(odSelected)) canvas->Font()->SetColor(clHighlightText);
    canvas->FillRect(Rect);
    // A clear brush keeps TextOut from painting its own background over the row just filled.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(Rect.Left + 2, Rect.Top, list->Items()->Strings(Index));
}

void TStyEdit::AddHistory()
{
    // A password must not enter the history, because the history is shown in the popup and written
    // to the store.
    if (!lookup_->Enabled() || !lookup_->History() || editType_ == etPassword) return;
    const AnsiString entry = Trim(Text());
    // Blank text and entries already listed are left out.
    if (!entry.empty() && lookup_->DisplayList()->IndexOf(entry) < 0) lookup_->DisplayList()->Add(entry);
}

void TStyEdit::RestoreFromStore()
{
    if (!persistence_->Enable() || ComponentState().Contains(csDesigning)) return;
    if (persistence_->Location() == plRegistry && persistence_->Section().empty()) return;
    // Without a Section, the component's own name serves as the section. WriteToStore chooses it
    // the same way, so the two must stay in step.
    const AnsiString section = persistence_->Section().empty() ? Name() : persistence_->Section();
    TIniFile ini(persistence_->FileName());
    if (lookup_->Enabled() && lookup_->History() && editType_ != etPassword) {
        const Integer count = ini.ReadInteger(section, "LOOKUPCOUNT", 0);
        for (Integer n = 1; n <= count; ++n) {
            const AnsiString value = ini.ReadString(section, "LOOKUPVAL" + IntToStr(n), "");
            const AnsiString display = ini.ReadString(section, "LOOKUPDISPL" + IntToStr(n), "");
            if (!value.empty()) lookup_->ValueList()->Add(value);
            // Entries are added to what the lists already hold; nothing is cleared first.
            if (!display.empty()) lookup_->DisplayList()->Add(display);
        }
    }
    if (editType_ == etPassword) return;
    // "@" as the default marks a missing entry, so a text stored as empty is still restored as
    // empty.
    const AnsiString text = ini.ReadString(section, Name(), "@");
    if (text != "@") SetWindowText(text);
}

void TStyEdit::WriteToStore()
{
    if (!persistence_->Enable() || ComponentState().Contains(csDesigning)) return;
    const AnsiString section = persistence_->Section().empty() ? Name() : persistence_->Section();
    TIniFile ini(persistence_->FileName());
    // A password is never written, and one stored by an older version is taken out.
    if (editType_ == etPassword) {
        if (ini.ValueExists(section, Name())) ini.DeleteKey(section, Name());
        ini.UpdateFile();
        return;
    }
    ini.WriteString(section, Name(), WindowText());
    if (lookup_->Enabled() && lookup_->History()) {
        TStringList* display = lookup_->DisplayList();
        TStringList* values = lookup_->ValueList();
        // The count is that of DisplayList, and keys are numbered from 1. Values are written as
        // far as ValueList reaches.
        ini.WriteInteger(section, "LOOKUPCOUNT", display->Count());
        for (Integer n = 1; n <= display->Count(); ++n) {
            ini.WriteString(section, "LOOKUPDISPL" + IntToStr(n), display->Strings(n - 1));
            if (n <= values->Count()) ini.WriteString(section, "LOOKUPVAL" + IntToStr(n), values->Strings(n - 1));
        }
    }
    ini.UpdateFile();
}
