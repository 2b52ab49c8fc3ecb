// The description and declaration writers of the type objects, and the event type read from its delegate.

#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "storage/QuTypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace {

// Indexed directly with the kind, so the order must match TTypeKind one for one, and a kind added
// there needs its name here. The ordinal and float lists depend on their enumerations in the same
// way, with no compile-time check.
const char* const KindNames[] = {"tkUnknown", "tkInteger", "tkChar",      "tkEnumeration", "tkFloat",
                                 "tkSet",     "tkClass",   "tkMethod",    "tkWChar",       "tkLString",
                                 "tkWString", "tkInt64",   "tkInterface", "tkDynArray"};
const char* const OrdTypeNames[] = {"otSByte", "otUByte", "otSWord", "otUWord", "otSLong", "otULong"};
const char* const FloatTypeNames[] = {"ftSingle", "ftDouble", "ftExtended"};
const char* const ParamFlagNames[] = {"pfVar", "pfConst"};
const char* const IntfFlagNames[] = {"ifHasGuid", "ifDispInterface", "ifDispatch"};

// The readable form of a type's name, or the raw name when demangling fails. The demangler's
// buffer comes from malloc, so it is copied into the result and then released with free, which
// accepts null.
AnsiString Demangled(const std::type_info& Type)
{
    int status = 0;
    char* text = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status);
    AnsiString result = status == 0 && text ? text : Type.name();
    std::free(text);
    return result;
}

// The pieces of Text between the commas outside any brackets.
std::vector<AnsiString> TopLevelPieces(const AnsiString& Text)
{
    // Depth counts the open brackets, so a comma inside template arguments stays in its piece:
    // "TMap<int, bool>&, int" gives "TMap<int, bool>&" and "int".
    std::vector<AnsiString> pieces;
    int depth = 0;
    AnsiString piece;
    for (const char c : Text) {
        if (c == '<' || c == '(' || c == '[') ++depth;
        if (c == '>' || c == ')' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            pieces.push_back(Trim(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no comma after it; the test keeps an empty parameter list from giving one
    // empty piece.
    if (!Trim(piece).empty()) pieces.push_back(Trim(piece));
    return pieces;
}

// The flag comes from the spelling of the type: by value gives none, "bool&" gives pfVar,
// "AnsiString const&" gives pfConst. The type name keeps its C++ spelling, reference sign
// included.
TQuEventParamInfo Parameter(const AnsiString& Type, Integer Number)
{
    TQuEventParamInfo info{{}, "Param" + IntToStr(Number), Type};
    if (!Type.ends_with("&")) return info;
    const bool constant = Type.starts_with("const ") || Type.ends_with(" const&");
    info.Flags << (constant ? pfConst : pfVar);
    return info;
}

// "[a, b]": the names of the flags that are set.
template <class E, int MinEl, int MaxEl, size_t N>
AnsiString FlagsText(const Set<E, MinEl, MaxEl>& Flags, const char* const (&Names)[N])
{
    // Ties the name list to the set's range, so a flag added without a name stops the build.
    static_assert(MinEl == 0 && MaxEl + 1 == int(N), "a name for each flag");
    AnsiString text;
    for (int flag = MinEl; flag <= MaxEl; ++flag)
        if (Flags.Contains(static_cast<E>(flag))) text += AnsiString(text.empty() ? "" : ", ") + Names[flag];
    return "[" + text + "]";
}

// A character bound: printable ones quoted, others as "#" and their number.
AnsiString CharBound(Int64 Value)
{
    // Bounds 0 and 255 end up as #0..#255, while 65 and 90 end up as 'A'..'Z'.
    if (Value >= 32 && Value <= 126) return "'" + AnsiString(1, static_cast<char>(Value)) + "'";
    return "#" + IntToStr(Value);
}

}  // namespace

// Each override calls its base's version first, which keeps these three lines at the top of every
// description.
void TQuTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    Dest.Writeln("Name: " + Name());
    Dest.Writeln(AnsiString("Type kind: ") + KindNames[Kind()]);
    Dest.Writeln(Format("Type info: %p", {static_cast<const void*>(TypeInfo())}));
}

// Reached by kinds with no declaration writer of their own, such as Int64 and dynamic arrays; the
// line is itself a comment, so it can stand among real declarations.
void TQuTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    Dest.Writeln(Format("// Declaration for '%s' not supported.", {Name()}));
}

void TQuOrdinalTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    Dest.Writeln(AnsiString("Ordinal type: ") + OrdTypeNames[OrdinalType()]);
}

void TQuOrdinalTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    // The subclass supplies the part after the equals sign: an unsigned byte range of 0 to 100
    // gives "TPercent = 0..100; // otUByte".
    Dest.Writeln(Name() + " = " + DeclarationBody() + "; // " + OrdTypeNames[OrdinalType()]);
}

void TQuOrdinalRangeTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuOrdinalTypeInfo::WriteTo(Dest);
    Dest.Writeln("Min value: " + IntToStr(MinValue()));
    Dest.Writeln("Max value: " + IntToStr(MaxValue()));
}

AnsiString TQuOrdinalRangeTypeInfo::DeclarationBody() const
{
    if (Kind() == tkChar || Kind() == tkWChar) return CharBound(MinValue()) + ".." + CharBound(MaxValue());
    return IntToStr(MinValue()) + ".." + IntToStr(MaxValue());
}

void TQuEnumerationTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuOrdinalRangeTypeInfo::WriteTo(Dest);
    Dest.Writeln("Unit name: ");
    AnsiString names;
    // Walks the values rather than the stored name list, so the names come out in value order.
    for (Int64 value = MinValue(); value <= MaxValue(); ++value)
        names += (value == MinValue() ? "" : ", ") + Names(value);
    Dest.Writeln("Names: (" + names + ")");
}

AnsiString TQuEnumerationTypeInfo::DeclarationBody() const
{
    AnsiString names;
    for (Int64 value = MinValue(); value <= MaxValue(); ++value)
        names += (value == MinValue() ? "" : ", ") + Names(value);
    return "(" + names + ")";
}

void TQuSetTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuOrdinalTypeInfo::WriteTo(Dest);
    // Without a recorded element type the base is null, and the line is left out instead of being
    // written empty.
    if (const IQuTypeInfo base = BaseType()) Dest.Writeln("Base type: " + base->Name());
}

void TQuFloatTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    Dest.Writeln(AnsiString("Float type: ") + FloatTypeNames[FloatType()]);
}

void TQuFloatTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    Dest.Writeln(Name() + " = type " + FloatTypeNames[FloatType()] + ";");
}

void TQuStringTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    Dest.Writeln("Max length: " + IntToStr(MaxLength()));
}

void TQuStringTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    Dest.Writeln(Name() + " = " + (Kind() == tkWString ? "WideString" : "AnsiString") + ";");
}

void TQuInt64TypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    Dest.Writeln("Min value: " + IntToStr(MinValue()));
    Dest.Writeln("Max value: " + IntToStr(MaxValue()));
}

void TQuClassTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    const IQuTypeInfo parent = Parent();
    // Properties() returns the class's own properties first, so indices below this count stay
    // within the class and can't give null.
    const Integer own = Integer(ClassRef()->OwnProperties().size());
    Dest.Writeln("Class name: " + ClassRef()->ClassName());
    Dest.Writeln("Parent: " + (parent ? parent->Name() : AnsiString()));
    Dest.Writeln("Unit name: ");
    // The total with inherited properties, then the own count in brackets. The loop describes the
    // own ones; inherited ones are left to the parent's description.
    Dest.Writeln(Format("Property count: %d (%d)", {PropertyCount(), own}));
    for (Integer i = 0; i < own; ++i) {
        const IQuPropInfo prop = Properties(i);
        Dest.Writeln(prop->Name() + ": " + prop->PropType()->Name());
        if (prop->HasIndex()) Dest.Writeln(Format("[%s %d]", {"index", prop->Index()}));
        if (prop->HasDefault()) Dest.Writeln(Format("[%s %d]", {"default", prop->Default()}));
        Dest.Writeln(AnsiString("[read static method]"));
        if (prop->IsWritable()) Dest.Writeln(AnsiString("[write static method]"));
        Dest.Writeln(prop->PropInfo()->Stored ? "[stored static method]" : "[stored=True]");
    }
}

// Writes the own properties, one line each, such as "  property State: TState read [static method]
// write [static method] default stOn;". A class without a parent gets empty brackets.
void TQuClassTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    const IQuTypeInfo parent = Parent();
    Dest.Writeln(Name() + " = class(" + (parent ? parent->Name() : AnsiString()) + ")");
    Dest.Writeln("published");
    for (Integer i = 0; i < Integer(ClassRef()->OwnProperties().size()); ++i) {
        const IQuPropInfo prop = Properties(i);
        AnsiString line = "  property " + prop->Name() + ": " + prop->PropType()->Name();
        if (prop->HasIndex()) line += Format(" index %d", {prop->Index()});
        line += " read [static method]";
        if (prop->IsWritable()) line += " write [static method]";
        if (prop->PropInfo()->Stored) line += " stored [static method]";
        // An enumeration's default is given by name and any other kind's as a number, so a
        // character default appears as its code. A default outside the enumeration's range puts
        // OrdinalValueName's "Value out of range" text into the line.
        if (prop->HasDefault())
            line += " default " + (prop->PropInfo()->PropType->Kind == tkEnumeration
                                       ? OrdinalValueName(prop->PropInfo()->PropType, prop->Default())
                                       : IntToStr(prop->Default()));
        Dest.Writeln(line + ";");
    }
    Dest.Writeln("end;");
}

// "TDelegate<void (TObject*, bool&)>": the result before the parameters' bracket, the parameters in it.
TQuEventTypeInfo::TQuEventTypeInfo(PTypeInfo TypeInfo) : TQuTypeInfo(TypeInfo), resultTypeName_("void")
{
    // Without a recorded delegate type the event stays as initialised, a procedure without
    // parameters. The return below does the same for a name without template brackets.
    if (!TypeInfo->MethodType) return;
    const AnsiString text = Demangled(*TypeInfo->MethodType);
    // The first "<" and the last ">" are taken so that templates nested in the signature stay
    // inside it; the example above yields "void (TObject*, bool&)".
    const size_t open = text.find('<'), close = text.rfind('>');
    if (open == AnsiString::npos || close == AnsiString::npos || close < open) return;
    const AnsiString signature = text.substr(open + 1, close - open - 1);
    int depth = 0;
    for (size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        // The first round bracket outside any other opens the parameter list. In the example it is
        // at index 5: the text before it trims to "void", and the pieces after it are "TObject*"
        // and "bool&", giving Param1 without a flag and Param2 with pfVar. The test must come
        // before depth is raised, or it would never match.
        if (c == '(' && depth == 0) {
            resultTypeName_ = Trim(signature.substr(0, i));
            const std::vector<AnsiString> types = TopLevelPieces(signature.substr(i + 1, signature.rfind(')') - i - 1));
            // A lone "void" stands for an empty parameter list and makes no parameter.
            for (size_t n = 0; n < types.size(); ++n)
                if (types[n] != "void") parameters_.push_back(Parameter(types[n], Integer(n) + 1));
            return;
        }
        // Keeps brackets inside the result type from ending the search: in "TList<int (bool)>
        // (TObject*)" the first "(" is met at depth 1, the second at depth 0.
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
    }
}

void TQuEventTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    Dest.Writeln(AnsiString("Method kind: ") + (MethodKind() == mkProcedure ? "mkProcedure" : "mkFunction"));
    Dest.Writeln("Parameter count: " + IntToStr(ParameterCount()));
    for (const TQuEventParamInfo& param : parameters_) {
        Dest.Writeln(param.Name);
        Dest.Writeln("Type: " + param.TypeName);
        Dest.Writeln("Flags: " + FlagsText(param.Flags, ParamFlagNames));
    }
    if (MethodKind() == mkFunction) Dest.Writeln("Return type: " + resultTypeName_);
}

void TQuEventTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    AnsiString params;
    for (const TQuEventParamInfo& param : parameters_) {
        const AnsiString prefix = param.Flags.Contains(pfVar) ? "var " : param.Flags.Contains(pfConst) ? "const " : "";
        params += AnsiString(params.empty() ? "" : "; ") + prefix + param.Name + ": " + param.TypeName;
    }
    const bool function = MethodKind() == mkFunction;
    // The example signature under the name TAskEvent gives "TAskEvent = procedure(Param1:
    // TObject*; var Param2: bool&) of object;". The brackets are written even without parameters.
    Dest.Writeln(Name() + " = " + (function ? "function" : "procedure") + "(" + params + ")" +
                 (function ? ": " + resultTypeName_ : AnsiString()) + " of object;");
}

void TQuInterfaceTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    const IQuTypeInfo parent = Parent();
    // A missing parent leaves the value empty here, while the declaration falls back to IUnknown.
    Dest.Writeln("Parent: " + (parent ? parent->Name() : AnsiString()));
    Dest.Writeln("Flags: " + FlagsText(Flags(), IntfFlagNames));
    Dest.Writeln("GUID: " + GUIDToString(GUID()));
    Dest.Writeln("Unit name: " + UnitName());
    Dest.Writeln("Property count: " + IntToStr(MethodCount()));
}

void TQuInterfaceTypeInfo::DeclarationTo(IQuTypeInfoWriter& Dest) const
{
    const IQuTypeInfo parent = Parent();
    const char* kind = Flags().Contains(ifDispInterface) ? "dispinterface" : "interface";
    Dest.Writeln(Name() + " = " + kind + "(" + (parent ? parent->Name() : AnsiString("IUnknown")) + ")");
    // GUID() gives the null GUID when the flag is missing, so the flag is tested to keep that
    // value out of the declaration.
    if (Flags().Contains(ifHasGuid)) Dest.Writeln("  ['" + GUIDToString(GUID()) + "']");
    Dest.Writeln("end;");
}

void TQuDynArrayTypeInfo::WriteTo(IQuTypeInfoWriter& Dest) const
{
    TQuTypeInfo::WriteTo(Dest);
    const IQuTypeInfo element = ElementType();
    Dest.Writeln("Element size: " + IntToStr(ElementSize()));
    Dest.Writeln("Element type: " + (element ? element->Name() : AnsiString("???")));
    Dest.Writeln(AnsiString("Elements need clean up: ") + (ElementsNeedCleanup() ? "True" : "False"));
    Dest.Writeln("Variant type: " + IntToStr(VarType()));
    Dest.Writeln("Unit name: " + UnitName());
}
