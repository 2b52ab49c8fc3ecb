/*
 * Converts shortcuts to and from text and runs the tree of menu items. Items are linked both ways,
 * by items_ and parent_, and Insert, Delete and SetMenuIndex keep the two in agreement. Setters
 * store their value and call Changed, which climbs parent_ and fires OnChange on each level, so a
 * handler on the root hears of the whole tree. Lookups go down through items_, while
 * DispatchShortCut climbs again to check that the way to the item is enabled.
 */
#include "platform/ui/models/MenuModel.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/models/Accelerators.h"
#include "platform/ui/models/ModelConsts.h"

#include <algorithm>

namespace {

struct TKeyName {
    Word Key;
    const char* Name;
};

// Keys named by the class library beside digits, letters and function keys; the punctuation keys by the
// characters of the US layout.
constexpr TKeyName KeyNames[] = {
    {0x08, "BkSp"},    {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"}, {0x21, "PgUp"},
    {0x22, "PgDn"},    {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"},
    {0x28, "Down"},    {0x2D, "Ins"},   {0x2E, "Del"},   {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"},
    {0x6E, "Num Del"}, {0x6F, "Num /"}, {0xBA, ";"},     {0xBB, "="},     {0xBC, ","},     {0xBD, "-"},
    {0xBE, "."},       {0xBF, "/"},     {0xC0, "`"},     {0xDB, "["},     {0xDC, "\\"},    {0xDD, "]"},
    {0xDE, "'"},
};

AnsiString KeyName(Word Key)
{
    if (Key >= '0' && Key <= '9') return AnsiString(1, static_cast<char>(Key));
    if (Key >= 'A' && Key <= 'Z') return AnsiString(1, static_cast<char>(Key));
    // The number pad digits get the same names as the digit row: 0x61 gives "1", as '1' does.
    if (Key >= 0x60 && Key <= 0x69) return AnsiString(1, static_cast<char>('0' + Key - 0x60));
    // 0x70 gives F1 and 0x87 gives F24.
    if (Key >= 0x70 && Key <= 0x87) return "F" + std::to_string(Key - 0x6F);
    for (const TKeyName& k : KeyNames) {
        if (k.Key == Key) return k.Name;
    }
    return AnsiString();
}

// Takes Front off the start of Text when Text starts with it (without case).
bool TakeFront(AnsiString& Text, const char* Front)
{
    // Text is left as it was when the front does not match, so a caller can try one front after
    // another.
    const size_t length = std::char_traits<char>::length(Front);
    if (Text.size() < length || !SameText(Text.substr(0, length), Front)) return false;
    Text.erase(0, length);
    return true;
}

// TShortCut is only another name for Word in C++, so the name "TShortCut" has to be attached by
// hand.
const TTypeInfo ShortCutType = AliasTypeInfo(TypeInfo<Word>(), "TShortCut");

// A Default or Type belongs to the Property right before it, so they must be moved together.
const TPublished<TMenuItem> published = TPublished<TMenuItem>()
                                            .Property("Bitmap", &TMenuItem::Bitmap, &TMenuItem::SetBitmap)
                                            .Property("Break", &TMenuItem::Break, &TMenuItem::SetBreak)
                                            .Default(mbNone)
                                            .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
                                            .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
                                            .Default(false)
                                            .Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault)
                                            .Default(false)
                                            .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
                                            .Default(true)
                                            .Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex)
                                            .Default(Byte(0))
                                            .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
                                            .Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex)
                                            .Default(-1)
                                            .Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem)
                                            .Default(false)
                                            .Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
                                            .Type(&ShortCutType)
                                            .Default(scNone)
                                            .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
                                            .Default(true)
                                            .Property("OnClick", &TMenuItem::OnClick);

}  // namespace

AnsiString ShortCutToText(TShortCut ShortCut)
{
    // The low byte is the key and the high bits are the modifiers: 0x602E is key 0x2E with scShift
    // and scCtrl, and gives "Shift+Ctrl+Del".
    const AnsiString name = KeyName(ShortCut & 0xFF);
    if (name.empty()) return AnsiString();
    AnsiString text;
    if (ShortCut & scShift) text += "Shift+";
    if (ShortCut & scCtrl) text += "Ctrl+";
    if (ShortCut & scAlt) text += "Alt+";
    return text + name;
}

TShortCut TextToShortCut(const AnsiString& Text)
{
    AnsiString rest = Text;
    TShortCut shift = 0;
    // Takes modifiers off until none is left in front. "^Shift+F5" sets scCtrl, then scShift, and
    // leaves "F5", which the search below finds at key 0x74, so the result is 0x6074.
    for (;;) {
        if (TakeFront(rest, "Shift+")) {
            shift |= scShift;
        } else if (TakeFront(rest, "^") || TakeFront(rest, "Ctrl+")) {
            shift |= scCtrl;
        } else if (TakeFront(rest, "Alt+")) {
            shift |= scAlt;
        } else {
            break;
        }
    }
    // Modifiers alone, such as "Ctrl+", are no shortcut.
    if (rest.empty()) return scNone;
    // The lowest key with the name wins, so "1" gives the digit row's 0x31 and not the number
    // pad's 0x61.
    for (Word key = 0x08; key <= 0xFF; ++key) {
        const AnsiString name = KeyName(key);
        if (!name.empty() && AnsiSameText(rest, name)) return key | shift;
    }
    return scNone;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner)
{
    // Changes to the bitmap are reported through this handler, which is why SetBitmap does not
    // call Changed itself.
    bitmap_->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(false); });
}

TMenuItem::~TMenuItem()
{
    Destroying();  // its own OnChange stays quiet while its items go
    Clear();
    // Deleting an item that is still in a menu is therefore allowed: the parent drops its pointer
    // and reports a rebuild.
    if (parent_) parent_->Delete(parent_->IndexOf(this));
}

void TMenuItem::Changed(bool Rebuild)
{
    // Source stays the item that changed while Sender climbs. A handler must not free the item it
    // is called for, since parent_ is read after it returns.
    for (TMenuItem* item = this; item; item = item->parent_) {
        if (item->OnChange && !item->ComponentState().Contains(csDestroying)) item->OnChange(item, this, Rebuild);
    }
}

void TMenuItem::SetCaption(const AnsiString& Value)
{
    caption_ = Value;
    Changed(false);
}

// Sets the siblings' field directly and reports each one that was checked. The callers have stored
// their own new state before, so a handler called from here already sees it.
void TMenuItem::TurnSiblingsOff()
{
    if (!parent_) return;
    for (TMenuItem* sibling : parent_->items_) {
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_ && sibling->checked_) {
            sibling->checked_ = false;
            sibling->Changed(false);
        }
    }
}

void TMenuItem::SetChecked(bool Value)
{
    if (checked_ == Value) return;
    checked_ = Value;
    // Only checking touches the siblings; unchecking a radio item can leave its group with none
    // checked.
    if (checked_ && radioItem_) TurnSiblingsOff();
    Changed(false);
}

void TMenuItem::SetRadioItem(bool Value)
{
    if (radioItem_ == Value) return;
    radioItem_ = Value;
    if (checked_ && radioItem_) TurnSiblingsOff();
    Changed(false);
}

void TMenuItem::SetGroupIndex(Byte Value)
{
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    // A checked radio item that joins another group takes the check mark from the one that had it
    // there.
    if (checked_ && radioItem_) TurnSiblingsOff();
    Changed(false);
}

void TMenuItem::SetDefault(bool Value)
{
    if (default_ == Value) return;
    if (Value && parent_) {
        // The siblings get no event of their own; the one Changed below reaches the parent with
        // this item as Source.
        for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
    }
    default_ = Value;
    Changed(false);
}

void TMenuItem::SetEnabled(bool Value)
{
    enabled_ = Value;
    Changed(false);
}

void TMenuItem::SetVisible(bool Value)
{
    visible_ = Value;
    // Rebuild is true here and in SetBreak although no item is added, removed or moved.
    Changed(true);
}

void TMenuItem::SetBreak(TMenuBreak Value)
{
    break_ = Value;
    Changed(true);
}

void TMenuItem::SetBitmap(TBitmap* Value)
{
    bitmap_->Assign(Value);
}

void TMenuItem::SetImageIndex(Integer Value)
{
    imageIndex_ = Value;
    Changed(false);
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    shortCut_ = Value;
    Changed(false);
}

TMenuItem* TMenuItem::Items(Integer Index) const
{
    if (Index < 0 || Index >= Count()) throw EMenuError(rtlconsts::SMenuIndexError);
    return items_[Index];
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

Integer TMenuItem::MenuIndex() const
{
    return parent_ ? parent_->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(Integer Value)
{
    if (!parent_) return;
    TMenuItem* parent = parent_;
    // The target counts places after the item has been taken out: moving A to 2 in A, B, C, D
    // gives B, C, A, D. The parent holds at least this item, so the upper limit is not below 0.
    const Integer target = std::clamp(Value, 0, parent->Count() - 1);
    parent->items_.erase(parent->items_.begin() + MenuIndex());
    parent->items_.insert(parent->items_.begin() + target, this);
    Changed(true);
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item)
{
    // An item inside another menu, and this item or one above it, cannot go in.
    for (const TMenuItem* above = this; above; above = above->parent_) {
        if (above == Item) throw EMenuError(rtlconsts::SMenuReinserted);
    }
    // All checks come before the first change, so a refused item leaves both sides untouched.
    // Letting in an item from above would close a ring in which Changed climbs without end.
    if (Item->parent_) throw EMenuError(rtlconsts::SMenuReinserted);
    if (Index < 0 || Index > Count()) throw EMenuError(rtlconsts::SMenuIndexError);
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    Changed(true);
}

void TMenuItem::Delete(Integer Index)
{
    // Items raises EMenuError for a bad index before anything is changed. Afterwards the caller is
    // responsible for the item.
    TMenuItem* item = Items(Index);
    items_.erase(items_.begin() + Index);
    item->parent_ = nullptr;
    Changed(true);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const Integer index = IndexOf(Item);
    if (index < 0) throw EMenuError(rtlconsts::SMenuNotFound);
    Delete(index);
}

// Each deleted item takes itself out of items_ in its destructor through the parent's Delete;
// without that the loop would not end. Going from the back spares moving the rest.
void TMenuItem::Clear()
{
    while (!items_.empty()) delete items_.back();
}

TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const
{
    // Both captions are stripped, so "Open" finds "&Open". Only direct children are searched.
    const AnsiString caption = StripHotkey(ACaption);
    for (TMenuItem* item : items_) {
        if (AnsiSameText(StripHotkey(item->caption_), caption)) return item;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    if (enabled_ && OnClick) OnClick(this);
}

TMenuItem* TMenuItem::FindAccelerator(char32_t Ch, Integer StartAfter) const
{
    const Integer count = Count();
    // With 4 items and StartAfter 2 the order is 3, 0, 1, 2, so the item started from comes last
    // and is found again when no other matches. After the last item start is 4, which the
    // remainder turns into 0; an empty menu never reaches the division.
    const Integer start = std::clamp(StartAfter + 1, 0, count);
    for (Integer k = 0; k < count; ++k) {
        TMenuItem* item = items_[(start + k) % count];
        // Disabled items are found too; Click is what holds them back.
        if (item->visible_ && IsAccel(Ch, item->caption_)) return item;
    }
    return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut ShortCut) const
{
    if (ShortCut == scNone) return nullptr;
    for (TMenuItem* item : items_) {
        // An item is compared before its own children, and these before its next sibling. Neither
        // visible_ nor enabled_ matters here.
        if (item->shortCut_ == ShortCut) return item;
        if (TMenuItem* found = item->FindShortCut(ShortCut)) return found;
    }
    return nullptr;
}

bool TMenuItem::DispatchShortCut(TShortCut ShortCut)
{
    TMenuItem* item = FindShortCut(ShortCut);
    if (!item) return false;
    // Starts at the item itself and goes on to the root, past the item the search began at. One
    // disabled level ends the attempt, and no second item with the same shortcut is looked for.
    for (const TMenuItem* above = item; above; above = above->parent_) {
        if (!above->enabled_) return false;
    }
    item->Click();
    return true;
}
