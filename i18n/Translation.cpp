/*
 * Follows a dotted path from a root component to an object and sets one permitted property of it
 * from text. ApplyTranslation finds the first part among the root's components, walks the middle
 * parts with Step and leaves the last to ApplyToLastPart, because that part may name a string list
 * whose whole text is replaced. Properties are checked against a fixed set of names and kinds
 * before they are written. Objects that are not found end the work quietly, while refused
 * properties raise.
 */
#include "i18n/Translation.h"

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/models/MenuModel.h"

#include <vector>

namespace {

bool IsOneOf(const AnsiString& Name, std::initializer_list<const char*> Names)
{
    for (const char* name : Names) {
        if (SameText(Name, name)) return true;
    }
    return false;
}

// The name alone is not enough: the kind must fit too, so a Caption that is not a string, or a
// Width that is not an integer, is refused.
bool IsTranslatable(const TPropInfo& Prop)
{
    const TTypeKind kind = Prop.PropType->Kind;
    if (IsOneOf(Prop.Name, {"Caption", "Text", "Hint", "Title", "Filter", "LabelCaption"}))
        return kind == tkLString || kind == tkWString;
    if (IsOneOf(Prop.Name, {"ShortCut", "Left", "Top", "Width", "Height"})) return kind == tkInteger;
    return false;
}

PPropInfo TranslatableProp(TObject* Instance, const AnsiString& PropName)
{
    PPropInfo prop = FindPropInfo(Instance, PropName);
    if (!IsTranslatable(*prop)) throw EPropertyError(SNotTranslatable, {prop->Name});
    return prop;
}

// There is at least one part, even for an empty path, so front() and back() are valid on the
// result. "Grid.Columns[2]" gives "Grid" and "Columns[2]".
std::vector<AnsiString> SplitPath(const AnsiString& Path)
{
    std::vector<AnsiString> parts;
    size_t begin = 0;
    for (size_t dot = Path.find('.'); dot != AnsiString::npos; dot = Path.find('.', begin)) {
        parts.push_back(Path.substr(begin, dot - begin));
        begin = dot + 1;
    }
    parts.push_back(Path.substr(begin));
    return parts;
}

bool IsItemPart(const AnsiString& Part)
{
    return Part.find('[') != AnsiString::npos && Part.ends_with(']');
}

// "Columns[2]" of Instance: the item of the collection Columns whose ID is 2, else the item at index 2.
TObject* CollectionItem(TObject* Instance, const AnsiString& Part)
{
    const size_t open = Part.find('[');
    // For "Columns[12]" open is 7 and the size 11, so two characters are taken from position 8:
    // "12". Text that is no number raises in StrToInt.
    const Integer number = StrToInt(Part.substr(open + 1, Part.size() - open - 2));
    auto* collection = dynamic_cast<TCollection*>(GetObjectProp(Instance, Part.substr(0, open)));
    if (!collection || number < 0) return nullptr;
    // The ID goes before the index: with items whose IDs are 0, 2 and 1, "[2]" gives the second
    // item, not the third.
    if (TCollectionItem* item = collection->FindItemID(number)) return item;
    return number < collection->Count() ? collection->Items(number) : nullptr;
}

// The object a part of a path leads to from Instance: a collection item or an object property.
TObject* Step(TObject* Instance, const AnsiString& Part)
{
    // Passing null through lets the caller walk a whole path and check once at the end.
    if (!Instance) return nullptr;
    return IsItemPart(Part) ? CollectionItem(Instance, Part) : GetObjectProp(Instance, Part);
}

void SetListText(TStrings* List, const AnsiString& ListName, const AnsiString& Which, const AnsiString& Value)
{
    // This test comes before the one on the list's name, so other entries are skipped silently
    // even for lists that would be refused.
    if (!IsOneOf(Which, {"TEXT", "COMMATEXT", "DELIMITEDTEXT"})) return;
    if (!IsOneOf(ListName, {"Items", "Lines", "Tabs"})) throw EPropertyError(SNotTranslatable, {ListName});
    if (SameText(Which, "TEXT")) {
        List->SetText(Value);
    } else if (SameText(Which, "COMMATEXT")) {
        List->SetCommaText(Value);
    } else {
        List->SetDelimitedText(Value);
    }
}

// The last part of a path with a "." in it, reached from Instance.
void ApplyToLastPart(TObject* Instance, const AnsiString& Part, const AnsiString& PropName, const AnsiString& Value)
{
    TObject* target = nullptr;
    AnsiString listName;
    if (IsItemPart(Part)) {
        target = CollectionItem(Instance, Part);
    } else {
        PPropInfo prop = FindPropInfo(Instance, Part);
        target = GetObjectProp(Instance, prop);
        listName = prop->Name;
    }
    // listName stays empty for a collection item, which is therefore handled by its properties.
    if (auto* list = dynamic_cast<TStrings*>(target); list && !listName.empty()) {
        SetListText(list, listName, PropName, Value);
    } else if (target) {
        SetPropValue(target, TranslatableProp(target, PropName), Value, FormatSettings());
    }
}

}  // namespace

void ApplyTranslation(TComponent* Root, const AnsiString& Path, const AnsiString& PropName, const AnsiString& Value,
                      TObject* OnlyComponent, bool ShortCutFromText)
{
    const std::vector<AnsiString> parts = SplitPath(Path);
    TObject* target = SameText(parts.front(), "self") ? Root : Root->FindComponent(parts.front());
    if (parts.size() == 1) {
        if (!target || (OnlyComponent && OnlyComponent != target)) return;
        PPropInfo prop = TranslatableProp(target, PropName);
        // Only a one-part path gets here; a ShortCut reached through a longer path is converted by
        // SetPropValue whatever the flag says.
        if (ShortCutFromText && SameText(prop->Name, "ShortCut")) {
            SetOrdProp(target, prop, TextToShortCut(Value));
        } else {
            SetPropValue(target, prop, Value, FormatSettings());
        }
        return;
    }
    // Stops before the last part: "Grid.Columns[0].Title" steps into Columns[0] only, and Title is
    // left to ApplyToLastPart.
    for (size_t i = 1; i + 1 < parts.size(); ++i) target = Step(target, parts[i]);
    if (!target || (OnlyComponent && OnlyComponent != target)) return;
    ApplyToLastPart(target, parts.back(), PropName, Value);
}
