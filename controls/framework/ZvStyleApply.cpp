/*
 * Picks the INI section that suits a control's class, folds it and its parents into one work
 * section, and writes a section's keys into an object's published properties. ChooseStyleSection
 * works on the sorted name list alone. MergeStyleSection writes parents before children, so a
 * child's value replaces the parent's under the same key. ApplyStyleSection resolves a key's
 * property path and converts its text by the property's type. The work section is not cleared
 * here: the caller must erase it before a merge, or keys of an earlier style stay in it.
 */
#include "controls/framework/ZvStyleApply.h"

#include "controls/foundation/ZvObject.h"
#include "controls/framework/ZvFaceIntf.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/graphics/Graphic.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"

#include <algorithm>

namespace {

const char* const DefaultSection = "(Default)";

bool BeginsWith(const AnsiString& Text, const AnsiString& Start)
{
    return Text.size() >= Start.size() && AnsiSameText(Text.substr(0, Start.size()), Start);
}

bool EndsWith(const AnsiString& Text, const AnsiString& End)
{
    return Text.size() >= End.size() && AnsiSameText(Text.substr(Text.size() - End.size()), End);
}

Integer Dots(const AnsiString& Text)
{
    return static_cast<Integer>(std::count(Text.begin(), Text.end(), '.'));
}

// The control's class and its ancestors up to TControl.
std::vector<TClass> ClassChain(TClass ControlClass)
{
    std::vector<TClass> chain;
    for (TClass c = ControlClass; c; c = c->ClassParent()) {
        chain.push_back(c);
        if (c == ClassOf<TControl>()) break;
    }
    return chain;
}

AnsiString ChooseAmongSubStyles(const TStringList& Names, Integer Start, TClass ControlClass, const AnsiString& StyleName)
{
    // The control's own class comes first, its ancestors after it; chain.front() below needs
    // ControlClass to be non-null.
    const std::vector<TClass> chain = ClassChain(ControlClass);
    AnsiString ancestorMatch;
    // Relies on the sorted list, where names that share the prefix follow one another from Start
    // on.
    for (Integer i = Start; i < Names.Count() && BeginsWith(Names.Strings(i), StyleName); ++i) {
        const AnsiString& name = Names.Strings(i);
        // Skips StyleName itself and a name with nothing after the separator. For "Flat", the name
        // "Flat.TButton" leaves "TButton" as rest; the one character between them is dropped
        // whatever it is.
        if (name.size() <= StyleName.size() + 1) continue;
        const AnsiString rest = name.substr(StyleName.size() + 1);
        if (rest.find('.') != AnsiString::npos) continue;
        if (rest.find(chain.front()->ClassName()) != AnsiString::npos) return name;
        // An ancestor's match is only remembered, because a later name may still contain the
        // control's own class.
        for (size_t c = 1; c < chain.size(); ++c) {
            if (rest.find(chain[c]->ClassName()) != AnsiString::npos) ancestorMatch = name;
        }
    }
    return ancestorMatch.empty() ? StyleName : ancestorMatch;
}

// Goes from the control's class up to TControl and looks for a section named after the class. With
// an empty StyleName that section is the answer; otherwise a variant of it is sought. For TButton
// and "Flat", the names "TButton" and "TButton|Flat" give "TButton|Flat". When no class has a
// match, StyleName comes back unchanged.
AnsiString ChooseByClass(const TStringList& Names, TClass ControlClass, const AnsiString& StyleName)
{
    for (TClass c : ClassChain(ControlClass)) {
        const AnsiString& className = c->ClassName();
        for (Integer i = Names.Count() - 1; i >= 0; --i) {
            const AnsiString& name = Names.Strings(i);
            if (!EndsWith(name, className) || name.find('|') != AnsiString::npos) continue;
            if (StyleName.empty()) return name;
            // The variant begins with the class section's name, so in the sorted list the search
            // can start at that section. Equal dot counts keep out deeper sub-styles.
            for (Integer j = i; j < Names.Count(); ++j) {
                const AnsiString& candidate = Names.Strings(j);
                if (BeginsWith(candidate, name) && EndsWith(candidate, StyleName) && Dots(candidate) == Dots(StyleName))
                    return candidate;
            }
            // One class section is tried per class; without a fitting variant the search moves on
            // to the parent class.
            break;
        }
    }
    return StyleName;
}

}  // namespace

bool IsStateStyleName(const AnsiString& Section)
{
    // The markers are lower case, so the name is lowered first; a marker counts anywhere in it,
    // not just at the end.
    const AnsiString lower = LowerCase(Section);
    for (const char* marker : {".focused", ".hot", ".pressed", ".modified", ".readonly", ".wrongdata", ".disabled"}) {
        if (lower.find(marker) != AnsiString::npos) return true;
    }
    return false;
}

AnsiString ChooseStyleSection(const TStringList& StyleNames, TClass ControlClass, const AnsiString& StyleName)
{
    const Integer index = StyleName.empty() ? -1 : StyleNames.IndexOf(StyleName);
    // A name that exists as a section may still give way to a sub-style made for the control's
    // class.
    if (index >= 0) return ChooseAmongSubStyles(StyleNames, index, ControlClass, StyleName);
    return ChooseByClass(StyleNames, ControlClass, StyleName);
}

void MergeStyleSection(TCustomIniFile& Ini, const AnsiString& Section, std::set<AnsiString>& Used)
{
    // Marked before the parents merge, so a cycle of names ends.
    if (!Used.insert(LowerCase(Section)).second) return;
    if (!AnsiSameText(Section, DefaultSection)) {
        // Cutting at the last bar removes one level at a time: "A|B|C" leads to "A|B", then "A",
        // then "(Default)". The writes then happen in the opposite order, from "(Default)" down to
        // "A|B|C".
        const size_t bar = Section.rfind('|');
        MergeStyleSection(Ini, bar == AnsiString::npos ? AnsiString(DefaultSection) : Section.substr(0, bar), Used);
    }
    TStringList values;
    Ini.ReadSectionValues(Section, &values);
    for (Integer i = 0; i < values.Count(); ++i) {
        const AnsiString& line = values.Strings(i);
        // The first equals sign ends the key, so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        // A key the store cannot hold as written (a stray bracket or comment sign) is skipped, as bad values are.
        try {
            Ini.WriteString(ZvStyleTempSection, line.substr(0, eq), line.substr(eq + 1));
        } catch (const EIniFileException&) {
        }
    }
}

namespace {

// Follows "Font.Color" to the object that holds the last property; null when the path breaks.
TObject* FollowPath(TObject* Target, const AnsiString& Path, AnsiString& Last)
{
    TObject* object = Target;
    AnsiString rest = Path;
    for (size_t dot = rest.find('.'); dot != AnsiString::npos; dot = rest.find('.')) {
        PPropInfo prop = GetPropInfo(object, rest.substr(0, dot));
        // Only a class property can be stepped into. For "Font.Color" the object becomes the font,
        // and "Color" is left over as Last.
        if (!prop || prop->PropType->Kind != tkClass) return nullptr;
        object = GetObjectProp(object, prop);
        // The path does not enter another component, so a style cannot change one that the target
        // merely refers to. Last is left unset on such a failure, and the caller must test the
        // result first.
        if (!object || dynamic_cast<TComponent*>(object)) return nullptr;
        rest = rest.substr(dot + 1);
    }
    Last = rest;
    return object;
}

void SetStyleValue(TCustomIniFile& Ini, const AnsiString& Section, const AnsiString& Key, TObject* Object,
                   PPropInfo Prop, const AnsiString& Value)
{
    // Conversions that fail throw, and ApplyStyleSection catches that for the single key.
    switch (Prop->PropType->Kind) {
        case tkInteger:
        case tkEnumeration:
        case tkInt64:
            // Colours may be written by name, as in "clRed"; other ordinals, enumerations
            // included, must be numbers.
            if (Prop->PropType == TypeInfoTColor()) {
                SetOrdProp(Object, Prop, StringToColor(Value));
            } else {
                SetOrdProp(Object, Prop, StrToInt64(Value));
            }
            break;
        case tkChar:
        case tkWChar:
        case tkLString:
        case tkWString:
            SetStrProp(Object, Prop, Value);
            break;
        case tkFloat:
            // Invariant settings let a stored number read the same under any regional settings.
            SetFloatProp(Object, Prop, StrToFloat(Value, TFormatSettings::Invariant()));
            break;
        case tkSet:
            SetSetProp(Object, Prop, Value.empty() ? AnsiString("[]") : Value);
            break;
        case tkClass:
            // The graphic that the property already holds is loaded in place; a null or another
            // kind of object is left alone. The data is read again through the INI by Section and
            // the full Key, so Value is not used here.
            if (auto* graphic = dynamic_cast<TGraphic*>(GetObjectProp(Object, Prop))) {
                TMemoryStream stream;
                Ini.ReadBinaryStream(Section, Key, &stream);
                stream.SetPosition(0);
                graphic->LoadFromStream(&stream);
            }
            break;
        default:
            break;
    }
}

// Holds the target's update bracket; the end repaints.
class TUpdateBracket {
public:
    // A target may have either interface, both or neither; a failed cast leaves null and that part
    // is skipped.
    explicit TUpdateBracket(TObject* Target) : object_(dynamic_cast<TZvObject*>(Target)), host_(dynamic_cast<IZvUpdateBracket*>(Target))
    {
        if (object_) object_->BeginUpdate();
        if (host_) host_->BeginUpdate();
    }
    ~TUpdateBracket()
    {
        if (object_) object_->EndUpdate(true);
        if (host_) host_->EndUpdate(true);
    }

private:
    TZvObject* object_;
    IZvUpdateBracket* host_;
};

}  // namespace

Integer ApplyStyleSection(TCustomIniFile& Ini, const AnsiString& Section, TObject* Target)
{
    TStringList values;
    Ini.ReadSectionValues(Section, &values);
    // Opened after the section has been read, and closed by the destructor when the function is
    // left, also by an exception.
    TUpdateBracket bracket(Target);
    Integer applied = 0;
    for (Integer i = 0; i < values.Count(); ++i) {
        const AnsiString& line = values.Strings(i);
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        // The key keeps its ":TColor" part, since a graphic is looked up again under the whole
        // key.
        const AnsiString key = line.substr(0, eq);
        if (AnsiSameText(key, "_StyleKind:integer")) continue;
        const size_t colon = key.find(':');
        const AnsiString path = key.substr(0, colon);
        AnsiString name;
        TObject* object = FollowPath(Target, path, name);
        PPropInfo prop = object ? GetPropInfo(object, name) : nullptr;
        // A property without a setter is skipped, except a class property, whose object can be
        // changed without one.
        if (!prop || (!prop->Set && prop->PropType->Kind != tkClass)) continue;
        // A type name in the key must match the property's type; a key without one is accepted for
        // any type.
        if (colon != AnsiString::npos && !AnsiSameText(key.substr(colon + 1), prop->PropType->Name)) continue;
        try {
            SetStyleValue(Ini, Section, key, object, prop, line.substr(eq + 1));
            ++applied;
        } catch (const Exception&) {
            // A value that does not fit the property leaves it as it was.
        }
    }
    return applied;
}
