/*
 * Checks the type records of published properties and the access to properties by name: as typed
 * values, as text, as sets, as objects and through indexed accessors. TRflBase and TRflAll carry a
 * property of each kind needed and are published by static initializers, so that the tests only
 * look up a PPropInfo and read or write through it. The fixture gives every test that uses it a
 * new TRflAll, and results are compared with the fields directly. The remaining tests work on type
 * records alone: property lists, set and enumeration text, and maps between identifiers and
 * integers.
 */
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ordinals follow the order here: rmOff is 0, rmSlow 1, rmFast 2. Tests use these numbers as
// text ("1" reads back as rmSlow) and 3 as the first value out of range.
ZV_ENUM(TRflMode, rmOff, rmSlow, rmFast);
ZV_ENUM(TRflStyle, rsBold, rsItalic, rsUnderline, rsStrikeOut);
using TRflStyles = Set<TRflStyle, rsBold, rsStrikeOut>;
using TRflDigits = Set<int, 3, 12>;
using TRflValueEvent = TDelegate<void(TObject* Sender, Integer Value)>;

// The function-local static is built on the first call, so static initializers can use it, and
// every caller gets the same address. It keeps the kind of Integer but has its own name, which
// separates colours from ordinary integers when a map is looked up.
PTypeInfo TypeInfoTRflColor()
{
    static const TTypeInfo info = AliasTypeInfo(TypeInfo<Integer>(), "TRflColor");
    return &info;
}

const TIdentMapEntry rflColors[] = {{0x0000FF, "rfRed"}, {0xFFFFFF, "rfWhite"}};

// Gives the shared table the function form that the registration expects; the result tells whether
// the identifier was found.
bool IdentToRflColor(const AnsiString& ident, Integer& value)
{
    return IdentToInt(ident, value, rflColors);
}
bool RflColorToIdent(Integer value, AnsiString& ident)
{
    return IntToIdent(value, ident, rflColors);
}

// Every property kind, through getters and setters, fields and callables.
class TRflBase : public TComponent {
public:
    using TComponent::TComponent;

    Integer GetLeft() const { return left; }
    void SetLeft(Integer value) { left = value; }
    const AnsiString& GetCaption() const { return caption; }
    void SetCaption(const AnsiString& value) { caption = value; }
    // One accessor pair serves two properties; the index comes from the property's record. It is
    // not checked here, so only 0 and 1 may be published for it.
    Integer GetPart(Integer index) const { return parts[index]; }
    void SetPart(Integer index, Integer value) { parts[index] = value; }
    // One particular text turns storing off, which lets a test switch the answer by changing the
    // caption.
    bool IsCaptionStored() const { return caption != "stored-not"; }

    Integer left = 0;
    AnsiString caption;
    Integer parts[2] = {0, 0};
    TNotifyEvent OnClick;
};

// Adds the remaining kinds, mostly as bare fields, and inherits the published members of TRflBase.
// The start values are independent of the published defaults: flag starts false while its property
// declares true.
class TRflAll : public TRflBase {
public:
    using TRflBase::TRflBase;

    void HandleClick(TObject* Sender) { clicks++; }
    void HandleValue(TObject* Sender, Integer Value) { lastValue = Value; }

    Byte byteValue = 0;
    ShortInt shortValue = 0;
    Word wordValue = 0;
    Cardinal cardinalValue = 0;
    Int64 int64Value = 0;
    bool flag = false;
    char letter = 'a';
    WideChar wideLetter = u'a';
    TRflMode mode = rmOff;
    Single single = 0;
    Double ratio = 0;
    Extended precise = 0;
    TDateTime when = 0;
    WideString wide;
    TRflStyles styles;
    TRflDigits digits;
    Integer color = 0;
    // A plain reference that this class does not delete; one test points it at the object itself.
    TPersistent* link = nullptr;
    TStrings* GetLines() const { return lines.get(); }
    // Copies the content and keeps the list, so pointers handed out by GetLines stay valid and the
    // caller keeps its own list.
    void SetLines(TStrings* value) { lines->Assign(value); }
    std::unique_ptr<TStringList> lines = std::make_unique<TStringList>();
    TRflValueEvent OnValue;
    Integer readOnly = 7;
    Integer clicks = 0;
    Integer lastValue = 0;
};

// Default, Stored and Index refer to the Property named just before them, so their place in the
// chain matters. "First" and "Second" differ only in the index passed to the same accessors.
const auto publishBase = TPublished<TRflBase>()
                             .Property("Left", &TRflBase::GetLeft, &TRflBase::SetLeft)
                             .Default(0)
                             .Property("Caption", &TRflBase::GetCaption, &TRflBase::SetCaption)
                             .Stored(&TRflBase::IsCaptionStored)
                             .Property("First", &TRflBase::GetPart, &TRflBase::SetPart)
                             .Index(0)
                             .Property("Second", &TRflBase::GetPart, &TRflBase::SetPart)
                             .Index(1)
                             .Property("OnClick", &TRflBase::OnClick);

// The record is normally deduced from the member's type; Type replaces it where the C++ type says
// too little, as for Color, an Integer field shown as TRflColor. Default accepts the property's
// own type: a bool, an enumeration value or a list of set elements. ReadOnly has a getter and no
// setter, which makes writing it an error.
const auto publishAll =
    TPublished<TRflAll>()
        .Property("ByteValue", &TRflAll::byteValue)
        .Property("ShortValue", &TRflAll::shortValue)
        .Property("WordValue", &TRflAll::wordValue)
        .Property("CardinalValue", &TRflAll::cardinalValue)
        .Property("Int64Value", &TRflAll::int64Value)
        .Property("Flag", &TRflAll::flag)
        .Default(true)
        .Property("Letter", &TRflAll::letter)
        .Property("WideLetter", &TRflAll::wideLetter)
        .Property("Mode", &TRflAll::mode)
        .Default(rmSlow)
        .Property("Single", &TRflAll::single)
        .Property("Ratio", &TRflAll::ratio)
        .Property("Precise", &TRflAll::precise)
        .Property("When", &TRflAll::when)
        .Type(TypeInfoTDateTime())
        .Property("Wide", &TRflAll::wide)
        .Property("Styles", &TRflAll::styles)
        .Default({rsBold, rsUnderline})
        .Property("Digits", &TRflAll::digits)
        .Property("Color", &TRflAll::color)
        .Type(TypeInfoTRflColor())
        .Property("Link", &TRflAll::link)
        .Property("Lines", &TRflAll::GetLines, &TRflAll::SetLines)
        .Property("OnValue", &TRflAll::OnValue)
        .Property("ReadOnly", [](const TRflAll& object) { return object.readOnly; })
        .Property("Left", &TRflBase::GetLeft, &TRflBase::SetLeft)  // published again: another default
        .Default(10)
        .Method("HandleClick", &TRflAll::HandleClick)
        .Method("HandleValue", &TRflAll::HandleValue);

// The comma expression turns the registration into an initializer, so the map is known before the
// tests run; the bool exists only to carry that call.
const bool colorsRegistered = (RegisterIntegerConsts(TypeInfoTRflColor(), IdentToRflColor, RflColorToIdent), true);

class TypeInfoTest : public ::testing::Test {
protected:
    // A decimal comma and dots in dates differ from the invariant settings, so a conversion that
    // ignored the settings passed to it would be noticed.
    TFormatSettings comma = [] {
        TFormatSettings settings = TFormatSettings::Invariant();
        settings.DecimalSeparator = ',';
        settings.DateSeparator = '.';
        settings.ShortDateFormat = "dd.mm.yyyy";
        return settings;
    }();
    // Must be declared before instance, which is initialized from it; members are initialized in
    // the order of declaration.
    std::unique_ptr<TRflAll> object = std::make_unique<TRflAll>(nullptr);
    // Typed as TObject so that the accessors have to find the properties through the object's
    // class and not through its static type.
    TObject* instance = object.get();
};

TEST_F(TypeInfoTest, KindsAndTypeNames)
{
    // Names belong to the record, not to the C++ spelling: bool is an enumeration called Boolean,
    // a set is named after its elements or its bounds. TNotifyEvent has a name of its own, while
    // the event type declared in this file gets the general name TMethod.
    const struct {
        const char* prop;
        TTypeKind kind;
        const char* typeName;
    } cases[] = {
        {"Left", tkInteger, "Integer"},
        {"ByteValue", tkInteger, "Byte"},
        {"ShortValue", tkInteger, "ShortInt"},
        {"CardinalValue", tkInteger, "Cardinal"},
        {"Int64Value", tkInt64, "Int64"},
        {"Flag", tkEnumeration, "Boolean"},
        {"Letter", tkChar, "Char"},
        {"WideLetter", tkWChar, "WideChar"},
        {"Mode", tkEnumeration, "TRflMode"},
        {"Single", tkFloat, "Single"},
        {"Precise", tkFloat, "Extended"},
        {"When", tkFloat, "TDateTime"},
        {"Caption", tkLString, "AnsiString"},
        {"Wide", tkWString, "WideString"},
        {"Styles", tkSet, "set of TRflStyle"},
        {"Digits", tkSet, "set of 3..12"},
        {"Color", tkInteger, "TRflColor"},
        {"Link", tkClass, "TPersistent"},
        {"OnClick", tkMethod, "TNotifyEvent"},
        {"OnValue", tkMethod, "TMethod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        PPropInfo prop = GetPropInfo(instance, c.prop);
        // Ends the test at the first missing property, since the next lines dereference the
        // pointer.
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->PropType->Kind, c.kind);
        EXPECT_EQ(prop->PropType->Name, c.typeName);
    }
    // The position in the list is the ordinal, so the order is part of what is checked.
    EXPECT_EQ(GetPropInfo(instance, "Mode")->PropType->NameList,
              (std::vector<AnsiString>{"rmOff", "rmSlow", "rmFast"}));
    EXPECT_EQ(GetObjectPropClass(GetPropInfo(instance, "Link")), ClassOf<TPersistent>());
}

TEST(TypeInfoRecords, InterfacesAndDynamicArraysAreKindsOfTheirOwn)
{
    const TGUID guid = StringToGUID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    // Without ifHasGuid in the flags the GUID stays the default one; the derived interface below
    // sets both.
    const TTypeInfo base = InterfaceTypeInfo("IZvBase", nullptr, {}, TGUID(), 3, "ZvBase");
    // Holds the address of base, not a copy, so base has to outlive it.
    const TTypeInfo stream = InterfaceTypeInfo("IZvStream", &base, {ifHasGuid}, guid, 5, "ZvStreams");
    EXPECT_EQ(stream.Kind, tkInterface);
    EXPECT_EQ(stream.IntfParent, &base);
    EXPECT_EQ(stream.Guid, guid);
    EXPECT_EQ(stream.MethodCount, 5);
    const TTypeInfo words = DynArrayTypeInfo("TZvWords", 2, TypeInfo<Word>(), false, 18, "ZvWords");
    // An element type without a record is given as null. The need for cleanup is therefore passed
    // separately and cannot be read from the element type.
    const TTypeInfo opaque = DynArrayTypeInfo("TZvRecords", 24, nullptr, true, -1, "ZvRecords");
    EXPECT_EQ(words.Kind, tkDynArray);
    EXPECT_EQ(words.ElType, TypeInfo<Word>());
    EXPECT_EQ(opaque.ElType, nullptr);
    EXPECT_TRUE(opaque.ElNeedsCleanup);
    EXPECT_TRUE(tkAny.Contains(tkInterface) && tkAny.Contains(tkDynArray));
}

TEST_F(TypeInfoTest, ClassPropertiesKnowTheirClass)
{
    // The record names the declared type of the accessors, TStrings, although the object behind it
    // is a TStringList.
    PPropInfo lines = GetPropInfo(instance, "Lines");
    EXPECT_EQ(lines->PropType->Name, "TStrings");
    EXPECT_TRUE(GetObjectPropClass(lines)->InheritsFrom(ClassOf<TStrings>()));
    EXPECT_TRUE(GetObjectPropClass(lines)->InheritsFrom(ClassOf<TPersistent>()));
    EXPECT_FALSE(GetObjectPropClass(lines)->InheritsFrom(ClassOf<TComponent>()));
    // The last argument is the class the caller needs; the result is the list itself, not a copy.
    EXPECT_EQ(GetObjectProp(instance, lines, ClassOf<TStrings>()), object->lines.get());

    TStringList source;
    source.Add("one");
    SetObjectProp(instance, lines, &source);  // the setter copies, as the class decides
    EXPECT_EQ(object->lines->Count(), 1);
    EXPECT_THROW(SetObjectProp(instance, lines, instance), EPropertyError);  // a component is no TStrings
}

TEST_F(TypeInfoTest, TextRoundTripsOfEveryKind)
{
    // The third column differs from the second where reading normalizes: "$1F" is 16 + 15 = 31,
    // names come back in their declared spelling, sets in the order of declaration, dates with two
    // digits for day and month. An identifier is accepted for Color, but the value is read back as
    // a number, 0xFFFFFF being 16777215. Characters are written and read as their ordinal, not as
    // a letter.
    const struct {
        const char* prop;
        const char* text;
        const char* readBack;
    } cases[] = {
        {"Left", "-12", "-12"},
        {"Left", "$1F", "31"},
        {"ByteValue", "255", "255"},
        {"CardinalValue", "4294967295", "4294967295"},
        {"Int64Value", "-9223372036854775808", "-9223372036854775808"},
        {"Flag", "true", "True"},
        {"Flag", "0", "False"},
        {"Letter", "65", "65"},
        {"WideLetter", "8364", "8364"},
        {"Mode", "RMFAST", "rmFast"},
        {"Mode", "1", "rmSlow"},
        {"Ratio", "2,5", "2,5"},
        {"When", "24.12.2026 13:45:10", "24.12.2026 13:45:10"},
        {"When", "1.2.2026", "01.02.2026"},
        {"Precise", "1E20", "1E20"},
        {"Caption", " with blanks ", " with blanks "},
        {"Wide", "Größe €", "Größe €"},
        {"Styles", "[rsItalic, rsBold]", "rsBold,rsItalic"},
        {"Styles", "", ""},
        {"Digits", "3,5,12", "3,5,12"},
        {"Color", "rfWhite", "16777215"},
        {"Color", "123", "123"},
    };
    // All rows write to the same object, so their order counts: the empty set follows a filled one
    // and shows that the old elements are removed, and "0" follows a true flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " = " + c.text);
        PPropInfo prop = GetPropInfo(instance, c.prop);
        SetPropValue(instance, prop, c.text, comma);
        EXPECT_EQ(GetPropValue(instance, prop, comma), c.readBack);
    }
}

TEST_F(TypeInfoTest, TypedAccessReachesTheObject)
{
    // Property names are found without regard to case, here and in the "LEFT" below.
    SetOrdProp(instance, "left", 5);
    SetOrdProp(instance, "Mode", rmFast);
    SetOrdProp(instance, "Letter", 'Z');
    // The largest 64-bit value would be damaged by a way through a 32-bit integer or a double.
    SetInt64Prop(instance, "Int64Value", INT64_MAX);
    SetFloatProp(instance, "Ratio", 0.25);
    SetStrProp(instance, "Caption", "Hello");
    SetStrProp(instance, "Wide", "ä");
    SetSetProp(instance, "Styles", "[rsStrikeOut]");
    // Links the object to itself, which is possible because the property only holds a reference.
    SetObjectProp(instance, "Link", object.get());
    EXPECT_EQ(object->left, 5);
    EXPECT_EQ(object->mode, rmFast);
    EXPECT_EQ(object->letter, 'Z');
    EXPECT_EQ(object->int64Value, INT64_MAX);
    EXPECT_EQ(object->ratio, 0.25);
    EXPECT_EQ(object->caption, "Hello");
    EXPECT_EQ(object->wide, u"ä");
    EXPECT_TRUE(object->styles == TRflStyles{rsStrikeOut});
    EXPECT_EQ(object->link, object.get());

    EXPECT_EQ(GetOrdProp(instance, "LEFT"), 5);
    EXPECT_EQ(GetEnumProp(instance, "Mode"), "rmFast");
    EXPECT_EQ(GetStrProp(instance, "Wide"), "ä");
    // The two string kinds convert into each other: the narrow caption is read as wide text here,
    // the wide property as narrow text above.
    EXPECT_EQ(GetWideStrProp(instance, "Caption"), u"Hello");
    EXPECT_EQ(GetSetProp(instance, "Styles", true), "[rsStrikeOut]");
    EXPECT_EQ(GetObjectProp(instance, "Link", ClassOf<TComponent>()), object.get());
    // An object that is not of the requested class gives null and no exception.
    EXPECT_EQ(GetObjectProp(instance, "Link", ClassOf<TCollection>()), nullptr);
    EXPECT_EQ(GetOrdProp(instance, "ReadOnly"), 7);
}

TEST_F(TypeInfoTest, IndexedPropertiesShareAccessors)
{
    // Different values in both places show that each property passes its own index; a mix-up would
    // overwrite the first value.
    SetOrdProp(instance, "First", 11);
    SetOrdProp(instance, "Second", 22);
    EXPECT_EQ(object->parts[0], 11);
    EXPECT_EQ(object->parts[1], 22);
    EXPECT_EQ(GetPropInfo(instance, "Second")->Index, 1);
}

TEST_F(TypeInfoTest, BadAccessRaisesPropertyErrors)
{
    // Runs any callable and returns the message of a property error, or "no error". Errors of
    // other types are not caught, which is why the conversion errors at the end of the test use
    // EXPECT_THROW.
    const auto message = [&](auto action) {
        try {
            action();
        } catch (const EPropertyError& e) {
            return e.Message();
        }
        return AnsiString("no error");
    };
    TComponent other(nullptr);
    // A bare TObject is no TPersistent and thus does not fit Link.
    TObject plain;
    EXPECT_EQ(message([&] { GetOrdProp(instance, "Missing"); }), "Property Missing does not exist");
    EXPECT_EQ(message([&] { SetPropValue(instance, "Missing", "1"); }), "Property Missing does not exist");
    // The record belongs to TRflAll and the object does not, so the access is refused by checking
    // the object's class before the getter is reached.
    EXPECT_EQ(message([&] { GetOrdProp(&other, GetPropInfo(instance, "Mode")); }), "Property Mode does not exist");
    EXPECT_EQ(message([&] { GetStrProp(instance, "Left"); }), "Invalid property type: Integer");
    EXPECT_EQ(message([&] { GetPropValue(instance, "Link"); }), "Invalid property type: TPersistent");
    EXPECT_EQ(message([&] { SetOrdProp(instance, "ReadOnly", 1); }), "Property is read-only");
    // Ordinals are checked against the range of the type instead of being cut off: 256 would
    // otherwise become 0 in a Byte. For TRflMode the range is 0 to 2, for the elements of
    // TRflDigits 3 to 12.
    EXPECT_EQ(message([&] { SetOrdProp(instance, "ByteValue", 256); }), "Invalid property value");
    EXPECT_EQ(message([&] { SetOrdProp(instance, "Mode", 3); }), "Invalid property value");
    EXPECT_EQ(message([&] { SetEnumProp(instance, "Mode", "rmMedium"); }), "Invalid property element: rmMedium");
    EXPECT_EQ(message([&] { SetSetProp(instance, "Styles", "[rsBold,rsWide]"); }), "Invalid property element: rsWide");
    EXPECT_EQ(message([&] { SetSetProp(instance, "Digits", "2"); }), "Invalid property element: 2");
    EXPECT_EQ(message([&] { SetObjectProp(instance, "Link", &plain); }), "Invalid property value");
    // Text that is no number fails in the conversion and so raises its error type, not a property
    // error.
    EXPECT_THROW(SetPropValue(instance, "Left", "12x"), EConvertError);
    EXPECT_THROW(SetPropValue(instance, "Ratio", "2.5.1"), EConvertError);
    // The refused writes must not have reached the fields.
    EXPECT_EQ(object->byteValue, 0);
    EXPECT_EQ(object->link, nullptr);
}

}  // namespace

namespace {

// Joins the names with commas, writing the separator only once there is text before it; an empty
// list gives an empty string. One string shows both the content and the order of a list.
AnsiString Names(const TPropList& list)
{
    AnsiString names;
    for (PPropInfo prop : list) names += (names.empty() ? "" : ",") + prop->Name;
    return names;
}

TEST(PropertyListTest, DeclarationOrderWithInheritedFirst)
{
    // Name and Tag come from TComponent, so a base class's properties precede those of the class
    // itself.
    EXPECT_EQ(Names(GetPropList(ClassOf<TRflBase>())), "Name,Tag,Left,Caption,First,Second,OnClick");
    // "Left" published again by the descendant keeps its place and takes the new default.
    const TPropList all = GetPropList(ClassOf<TRflAll>());
    EXPECT_EQ(Names(TPropList(all.begin(), all.begin() + 8)), "Name,Tag,Left,Caption,First,Second,OnClick,ByteValue");
    // Seven properties from TRflBase plus 21 new ones; "Left" is published twice but counted once.
    EXPECT_EQ(all.size(), 28u);
    EXPECT_EQ(GetPropInfo(ClassOf<TRflAll>(), "left")->Default, 10);
    // Publishing again in the descendant leaves the record of the base class as it was.
    EXPECT_EQ(GetPropInfo(ClassOf<TRflBase>(), "left")->Default, 0);
    EXPECT_EQ(GetPropInfo(ClassOf<TRflAll>(), "left")->Name, "Left");
}

TEST(PropertyListTest, SortedAndFilteredByKind)
{
    // With a kind filter the list is sorted by name unless the last argument is false; then it
    // keeps the order of declaration, as two lines below.
    EXPECT_EQ(Names(GetPropList(ClassOf<TRflAll>(), {tkMethod})), "OnClick,OnValue");
    EXPECT_EQ(Names(GetPropList(ClassOf<TRflAll>(), {tkLString, tkWString})), "Caption,Name,Wide");
    EXPECT_EQ(Names(GetPropList(ClassOf<TRflBase>(), {tkInteger, tkLString}, false)),
              "Name,Tag,Left,Caption,First,Second");
    // Leaves out the two events of the 28 entries.
    EXPECT_EQ(GetPropList(ClassOf<TRflAll>(), tkProperties).size(), 26u);
    EXPECT_TRUE(GetPropList(ClassOf<TObject>()).empty());
}

TEST_F(TypeInfoTest, DefaultsAndStored)
{
    PPropInfo flag = GetPropInfo(instance, "Flag");
    EXPECT_TRUE(flag->HasDefault);
    // Defaults of ordinal types are kept as numbers, so true is 1. A set's default has a field of
    // its own, DefaultSet.
    EXPECT_EQ(flag->Default, 1);
    EXPECT_EQ(GetPropInfo(instance, "Mode")->Default, rmSlow);
    EXPECT_EQ(SetToString(GetPropInfo(instance, "Styles")->PropType, GetPropInfo(instance, "Styles")->DefaultSet),
              "rsBold,rsUnderline");
    EXPECT_FALSE(GetPropInfo(instance, "ByteValue")->HasDefault);

    EXPECT_FALSE(IsStoredProp(instance, "Name"));
    EXPECT_TRUE(IsStoredProp(instance, "Tag"));
    EXPECT_TRUE(IsStoredProp(instance, "Caption"));
    // The function given to Stored is asked anew on each call, so changing the field changes the
    // answer at once.
    object->caption = "stored-not";
    EXPECT_FALSE(IsStoredProp(instance, "Caption"));
}

TEST(SetTextTest, EnumerationAndSubrangeSets)
{
    const PTypeInfo styles = TypeInfo<TRflStyles>();
    const PTypeInfo digits = TypeInfo<TRflDigits>();
    // Reading is lenient: brackets are optional, blanks around elements and letter case do not
    // matter, and empty elements are skipped. Thus " [ rsstrikeout ,RSBOLD ] " gives the elements
    // 3 and 0, which are written back in ascending order as "rsBold,rsStrikeOut".
    const struct {
        PTypeInfo type;
        const char* text;
        const char* plain;
    } cases[] = {
        {styles, "[]", ""},
        {styles, "rsItalic", "rsItalic"},
        {styles, " [ rsstrikeout ,RSBOLD ] ", "rsBold,rsStrikeOut"},
        {styles, "[rsBold,,rsItalic,]", "rsBold,rsItalic"},
        {digits, "[12, 3, 7]", "3,7,12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TSetValue value = StringToSet(c.type, c.text);
        EXPECT_EQ(SetToString(c.type, value), c.plain);
        EXPECT_EQ(SetToString(c.type, value, true), "[" + AnsiString(c.plain) + "]");
    }
    EXPECT_THROW(StringToSet(digits, "[13]"), EPropertyError);
    // Blanks do not separate elements; without a comma the whole text counts as one name, which is
    // unknown.
    EXPECT_THROW(StringToSet(styles, "[rsBold rsItalic]"), EPropertyError);
}

TEST(SetTextTest, EnumerationNamesAndValues)
{
    const PTypeInfo mode = TypeInfo<TRflMode>();
    EXPECT_EQ(GetEnumName(mode, 2), "rmFast");
    // An ordinal out of range gives an empty name, and an unknown name gives -1 below; neither
    // raises.
    EXPECT_EQ(GetEnumName(mode, 3), "");
    EXPECT_EQ(GetEnumName(TypeInfo<bool>(), 1), "True");
    EXPECT_EQ(GetEnumValue(mode, "RMSLOW"), 1);
    EXPECT_EQ(GetEnumValue(mode, "rmMedium"), -1);
    // A type without names takes the number itself, and 300 is rejected as it exceeds the range of
    // a Byte.
    EXPECT_EQ(GetEnumValue(TypeInfo<Byte>(), "200"), 200);
    EXPECT_EQ(GetEnumValue(TypeInfo<Byte>(), "300"), -1);
}

TEST(IdentMapTest, RegisteredMapsConvertBothWays)
{
    // Without the registration the function pointers below would be null and calling them would
    // crash.
    ASSERT_TRUE(colorsRegistered);
    Integer value = 0;
    AnsiString ident;
    ASSERT_NE(FindIdentToInt(TypeInfoTRflColor()), nullptr);
    EXPECT_TRUE(FindIdentToInt(TypeInfoTRflColor())("RFRED", value));
    EXPECT_EQ(value, 0x0000FF);
    EXPECT_TRUE(FindIntToIdent(TypeInfoTRflColor())(0xFFFFFF, ident));
    EXPECT_EQ(ident, "rfWhite");
    EXPECT_FALSE(FindIntToIdent(TypeInfoTRflColor())(1, ident));
    // Maps belong to the exact type record: the alias has one, the Integer type it was made from
    // has none.
    EXPECT_EQ(FindIdentToInt(TypeInfo<Integer>()), nullptr);
}

}  // namespace
