/*
 * Checks the objects that TypeInfoObject builds around type records: which class each kind gets,
 * what the object reports about its type, and how it writes itself as a description or a
 * declaration. Sample classes published at namespace scope supply the properties, which are then
 * looked up by name and read and written as text through dotted paths. Interface and array records
 * are built by hand, because their expected texts contain the name, size and unit given there. The
 * last test follows records added at run time, whose count has to come back to where it began.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Persistent.h"
#include "storage/QuErrors.h"
#include "storage/QuTypeInfo.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

// The position in this list is the ordinal that the tests count on: tiRed is 0, tiBlue 2, tiGrey 3
// and tiWhite 4, so 5 is the first value out of range. Inserting a name shifts those numbers, the
// bounds and the expected name lists.
ZV_ENUM(TTint, tiRed, tiGreen, tiBlue, tiGrey, tiWhite);
using TTints = Set<TTint, tiRed, tiWhite>;

namespace {

class TPen2 : public TPersistent {
public:
    Integer Width = 1;
    TNotifyEvent OnChange;
};

class TShape2 : public TPersistent {
public:
    Integer Count = 0;
    char Mark = 'x';
    TTint Tint = tiRed;
    TTints Tints;
    Double Ratio = 0;
    AnsiString Text;
    // Published as a property through this getter, not through a field. The pointer leads into the
    // shape itself, so writing "Pen.Width" changes pen_, and the pointer is good only as long as
    // the shape lives.
    TPen2* Pen() { return &pen_; }

private:
    TPen2 pen_;
};

// Adds three properties to the seven of its parent, which gives the total of 10 and the "10 (3)"
// expected further down.
class TRoundShape : public TShape2 {
public:
    Cardinal Big = 0;
    Int64 Huge = 0;
    WideString Title;
};

// No test uses these three constants by name; several have locals called shape instead. The
// property names the tests look up are given here and nowhere else, so removing a constant that
// seems unused takes its names away.
const TPublished<TPen2> pen =
    TPublished<TPen2>().Property("Width", &TPen2::Width).Property("OnChange", &TPen2::OnChange);
// The order of these calls is the order in which the inherited properties are expected when a
// class lists them.
const TPublished<TShape2> shape = TPublished<TShape2>()
                                      .Property("Count", &TShape2::Count)
                                      .Property("Mark", &TShape2::Mark)
                                      .Property("Tint", &TShape2::Tint)
                                      .Property("Tints", &TShape2::Tints)
                                      .Property("Ratio", &TShape2::Ratio)
                                      .Property("Text", &TShape2::Text)
                                      .Property("Pen", &TShape2::Pen);
const TPublished<TRoundShape> roundShape = TPublished<TRoundShape>()
                                               .Property("Big", &TRoundShape::Big)
                                               .Property("Huge", &TRoundShape::Huge)
                                               .Property("Title", &TRoundShape::Title);

// Tests the dynamic type, so a class derived from T counts as a T as well, and an empty object
// gives false instead of failing.
template <class T>
bool Is(const IQuTypeInfo& object)
{
    return dynamic_cast<T*>(object.get()) != nullptr;
}

}  // namespace

TEST(QuTypeInfo, TheObjectsClassFollowsTheKind)
{
    EXPECT_TRUE(Is<TQuOrdinalRangeTypeInfo>(TypeInfoObject(TypeInfo<Integer>())));
    EXPECT_TRUE(Is<TQuOrdinalRangeTypeInfo>(TypeInfoObject(TypeInfo<char>())));
    EXPECT_TRUE(Is<TQuOrdinalRangeTypeInfo>(TypeInfoObject(TypeInfo<WideChar>())));
    EXPECT_TRUE(Is<TQuEnumerationTypeInfo>(TypeInfoObject(TypeInfo<TTint>())));
    EXPECT_TRUE(Is<TQuFloatTypeInfo>(TypeInfoObject(TypeInfo<Double>())));
    EXPECT_TRUE(Is<TQuStringTypeInfo>(TypeInfoObject(TypeInfo<AnsiString>())));
    EXPECT_TRUE(Is<TQuStringTypeInfo>(TypeInfoObject(TypeInfo<WideString>())));
    EXPECT_TRUE(Is<TQuSetTypeInfo>(TypeInfoObject(TypeInfo<TTints>())));
    EXPECT_TRUE(Is<TQuClassTypeInfo>(TypeInfoObject(TypeInfo<TPen2*>())));
    EXPECT_TRUE(Is<TQuInt64TypeInfo>(TypeInfoObject(TypeInfo<Int64>())));
    // For an event only the kind is checked here, and that the object is no ordinal one; its
    // signature has a test of its own.
    const IQuTypeInfo event = TypeInfoObject(TypeInfo<TNotifyEvent>());
    EXPECT_EQ(event->Kind(), tkMethod);
    EXPECT_FALSE(Is<TQuOrdinalTypeInfo>(event));
    // A null record gives a null object, so callers can pass on a missing type without checking it
    // first.
    EXPECT_EQ(TypeInfoObject(nullptr), nullptr);

    const auto cardinal = std::dynamic_pointer_cast<TQuOrdinalRangeTypeInfo>(TypeInfoObject(TypeInfo<Cardinal>()));
    EXPECT_EQ(cardinal->MinValue(), 0);
    // The upper bound of Cardinal does not fit a signed 32-bit integer, so the bounds have to be
    // held in a wider type; in 32 bits this one would read as -1.
    EXPECT_EQ(cardinal->MaxValue(), 4294967295LL);
    const auto shortInt = std::dynamic_pointer_cast<TQuOrdinalRangeTypeInfo>(TypeInfoObject(TypeInfo<ShortInt>()));
    EXPECT_EQ(shortInt->MinValue(), -128);
    EXPECT_EQ(shortInt->OrdinalType(), otSByte);
}

TEST(QuTypeInfo, EnumerationNamesAndSetElements)
{
    const auto tint = std::dynamic_pointer_cast<TQuEnumerationTypeInfo>(TypeInfoObject(TypeInfo<TTint>()));
    EXPECT_EQ(tint->Names(2), "tiBlue");
    // An index past the last name gives an empty string and raises nothing.
    EXPECT_EQ(tint->Names(5), "");
    // Names are found whatever their case, and an unknown name gives -1, which cannot be mistaken
    // for an ordinal because these start at 0.
    EXPECT_EQ(tint->ValueOf("TIGREY"), 3);
    EXPECT_EQ(tint->ValueOf("tiBlack"), -1);

    const auto tints = std::dynamic_pointer_cast<TQuSetTypeInfo>(TypeInfoObject(TypeInfo<TTints>()));
    EXPECT_EQ(tints->BaseType()->Name(), "TTint");
    // The range stands for the ordinals 0, 1 and 2, and tiWhite adds 4. Since 3 is absent, the
    // list cannot close up into a single range when it is written back.
    const TSetValue value = tints->ListAsSet("[tiRed .. tiBlue, tiWhite]");
    EXPECT_EQ(tints->SetAsList(value, true, true), "[tiRed .. tiBlue, tiWhite]");
    // With both flags off the same set comes out without brackets and with the range spelled out.
    // The test switches the flags together, so it does not tell which one does what.
    EXPECT_EQ(tints->SetAsList(value, false, false), "tiRed, tiGreen, tiBlue, tiWhite");
}

TEST(QuTypeInfo, ClassPropertiesOwnFirstThenInherited)
{
    // Class types are looked up through the pointer type, TRoundShape*, not through the class
    // itself.
    const auto round = std::dynamic_pointer_cast<TQuClassTypeInfo>(TypeInfoObject(TypeInfo<TRoundShape*>()));
    EXPECT_EQ(round->ClassRef(), ClassOf<TRoundShape>());
    EXPECT_EQ(round->Parent()->Name(), "TShape2");
    EXPECT_EQ(round->PropertyCount(), 10);
    // The class's own three properties come first in the order they were published, then the seven
    // of the parent in theirs. Index 3 is therefore Count, the first inherited one.
    const char* const expected[] = {"Big", "Huge", "Title", "Count", "Mark", "Tint", "Tints", "Ratio", "Text", "Pen"};
    for (Integer i = 0; i < 10; ++i) EXPECT_EQ(round->Properties(i)->Name(), expected[i]);
    // One past the last index gives null, as does a name that is not found.
    EXPECT_EQ(round->Properties(10), nullptr);
    EXPECT_EQ(round->PropByName("tints")->Name(), "Tints");
    EXPECT_EQ(round->PropByName("Tints")->PropType()->Kind(), tkSet);
    // Width belongs to the pen and not to the shape, so the plain name finds nothing; it takes the
    // path "Pen.Width" to reach it.
    EXPECT_EQ(round->PropByName("Width"), nullptr);
}

TEST(QuTypeInfo, PropertyValuesAsTextBothWays)
{
    // The format settings are shared state, so they are copied here and put back after the loop;
    // otherwise later tests would run with a decimal comma.
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    TRoundShape shape;
    const struct {
        const char* Name;
        const char* Text;
    } cases[] = {
        {"Count", "-42"},        {"Mark", "65"},     {"Tint", "tiGrey"},    {"Tints", "tiGreen,tiWhite"},
        {"Ratio", "2,5"},        {"Text", "a b"},    {"Big", "4000000000"}, {"Huge", "9007199254740993"},
        {"Huge", "-5000000000"}, {"Title", "Grüße"}, {"Pen.Width", "3"},
    };
    // All rows write to the same shape, and the text read back must equal the text put in. Some
    // values sit where a narrower route would fail: 4000000000 is beyond a signed 32-bit integer,
    // and 9007199254740993 is 2^53 + 1, which a Double cannot hold. A char travels as its ordinal,
    // so 'A' is "65".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetPropValueFromText(&shape, c.Name, c.Text);
        EXPECT_EQ(GetPropValueAsText(&shape, c.Name), c.Text);
    }
    // Two rows write Huge, and the later one stays. Checking the field itself shows that the text
    // reached the object and was not merely echoed.
    EXPECT_EQ(shape.Huge, -5000000000LL);
    EXPECT_EQ(shape.Pen()->Width, 3);
    FormatSettings() = saved;

    // Enumeration names are accepted in any case on the way in, while reading gives the declared
    // spelling.
    SetPropValueFromText(&shape, "Tint", "TIBLUE");
    EXPECT_EQ(shape.Tint, tiBlue);
    ExpectRaises<EQuRTTIError>([&] { SetPropValueFromText(&shape, "Tint", "tiBlack"); },
                               "Unknown identifier 'tiBlack'.");
    // A property that holds an object has no text of its own; only the values below it can be
    // read, as with "Pen.Width".
    ExpectRaises<EQuRTTIError>([&] { GetPropValueAsText(&shape, "Pen"); },
                               "The property Pen of type TPen2 has no string value");
    // The path leads through the pen to an event, which cannot be set from text either. Only the
    // exception class is checked here, not its message.
    EXPECT_THROW(SetPropValueFromText(&shape, "Pen.OnChange", "x"), EQuRTTIError);
}

namespace {

// Collects what a writer is given, one entry per line.
class TLines : public IQuTypeInfoWriter {
public:
    // A line may arrive in pieces: the text gathers in pending_ until Writeln adds its own part
    // and closes the entry. Write("a") followed by Writeln("b") gives the one entry "ab", and text
    // that no Writeln follows does not show up in Lines.
    void Write(const AnsiString& Text) override { pending_ += Text; }
    void Writeln(const AnsiString& Line) override
    {
        Lines.push_back(pending_ + Line);
        pending_.clear();
    }
    std::vector<AnsiString> Lines;

private:
    AnsiString pending_;
};

using TCountEvent = TDelegate<void(TObject* Sender, Integer& Count, const AnsiString& Name)>;
using TAskEvent = TDelegate<bool(TObject* Sender)>;

// Runs either the declaration or the description through a fresh TLines, so each call starts
// without text left over from an earlier one.
std::vector<AnsiString> Description(const IQuTypeInfo& Type, bool Declaration = false)
{
    TLines lines;
    if (Declaration) {
        Type->DeclarationTo(lines);
    } else {
        Type->WriteTo(lines);
    }
    return lines.Lines;
}

}  // namespace

TEST(QuTypeInfo, EventTypesReadTheirSignature)
{
    const auto counted =
        std::dynamic_pointer_cast<TQuEventTypeInfo>(TypeInfoObject(TypeInfoOf(TTypeTag<TCountEvent>())));
    ASSERT_NE(counted, nullptr);
    // The kind follows from the result type: void makes a procedure, and the bool of the second
    // event makes a function.
    EXPECT_EQ(counted->MethodKind(), mkProcedure);
    ASSERT_EQ(counted->ParameterCount(), 3);
    EXPECT_EQ(counted->Parameters(0).TypeName, "TObject*");
    // The flags come from the C++ parameter types: a plain reference counts as var and a const
    // reference as const.
    EXPECT_EQ(counted->Parameters(1).Flags, TParamFlags{pfVar});
    EXPECT_EQ(counted->Parameters(2).Flags, TParamFlags{pfConst});
    // A C++ function type does not carry its parameter names, so the names are made from the
    // position, counted from 1. The Name written in the delegate's signature is lost.
    EXPECT_EQ(counted->Parameters(2).Name, "Param3");

    const auto ask = std::dynamic_pointer_cast<TQuEventTypeInfo>(TypeInfoObject(TypeInfoOf(TTypeTag<TAskEvent>())));
    EXPECT_EQ(ask->MethodKind(), mkFunction);
    EXPECT_EQ(ask->ResultTypeName(), "bool");
    const std::vector<AnsiString> lines = Description(ask);
    // The checks below use fixed positions up to 8, so a wrong size has to end the test before
    // they read past the end.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "Type kind: tkMethod");
    EXPECT_EQ(lines[3], "Method kind: mkFunction");
    EXPECT_EQ(lines[4], "Parameter count: 1");
    EXPECT_EQ(lines[6], "Type: TObject*");
    EXPECT_EQ(lines[8], "Return type: bool");
    const std::vector<AnsiString> declaration = Description(counted, true);
    ASSERT_EQ(declaration.size(), 1u);
    // Only the start and the end of the declaration are compared. Integer appears under its C++
    // name, int, because the text is made from the C++ type.
    EXPECT_NE(declaration[0].find("= procedure(Param1: TObject*; var Param2: int"), AnsiString::npos) << declaration[0];
    EXPECT_TRUE(declaration[0].ends_with(") of object;"));
}

TEST(QuTypeInfo, DescriptionsWriteTheBaseClassLinesFirst)
{
    const std::vector<AnsiString> tint = Description(TypeInfoObject(TypeInfo<TTint>()));
    ASSERT_EQ(tint.size(), 8u);
    EXPECT_EQ(tint[0], "Name: TTint");
    EXPECT_EQ(tint[1], "Type kind: tkEnumeration");
    // 14 is the length of "Ordinal type: ", so only the label is compared and the ordinal type
    // after it is left open.
    EXPECT_EQ(tint[3].substr(0, 14), "Ordinal type: ");
    EXPECT_EQ(tint[4], "Min value: 0");
    EXPECT_EQ(tint[5], "Max value: 4");
    EXPECT_EQ(tint[7], "Names: (tiRed, tiGreen, tiBlue, tiGrey, tiWhite)");
    EXPECT_TRUE(Description(TypeInfoObject(TypeInfo<TTint>()), true)[0].starts_with(
        "TTint = (tiRed, tiGreen, tiBlue, tiGrey, tiWhite); // "));
    // Finding the text at position 4 means that exactly four characters, the type's name, stand
    // before it. A text that is not found gives npos and fails as well.
    EXPECT_EQ(Description(TypeInfoObject(TypeInfo<char>()), true)[0].find(" = #0..#255; // "), 4u);
    EXPECT_EQ(Description(TypeInfoObject(TypeInfo<Double>())).back(), "Float type: ftDouble");

    const std::vector<AnsiString> shape = Description(TypeInfoObject(TypeInfo<TRoundShape*>()));
    EXPECT_EQ(shape[3], "Class name: TRoundShape");
    EXPECT_EQ(shape[4], "Parent: TShape2");
    // The first number counts all properties and the one in brackets only the class's own: 3 of
    // 10.
    EXPECT_EQ(shape[6], "Property count: 10 (3)");
    EXPECT_EQ(shape[7], "Big: Cardinal");
    const std::vector<AnsiString> declaration = Description(TypeInfoObject(TypeInfo<TRoundShape*>()), true);
    EXPECT_EQ(declaration.front(), "TRoundShape = class(TShape2)");
    EXPECT_EQ(declaration.back(), "end;");
    // Six lines leave four between the heading and the end, too few for ten properties, so a
    // declaration does not repeat the inherited ones.
    EXPECT_EQ(declaration.size(), 6u);
}

TEST(QuTypeInfo, InterfaceAndDynamicArrayDescriptions)
{
    const TGUID guid = StringToGUID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    // The stream record below points to this one as its parent, so this record has to live at
    // least as long.
    static const TTypeInfo base = InterfaceTypeInfo("IZvBase", nullptr, {}, guid, 3, "ZvBase");
    static const TTypeInfo stream = InterfaceTypeInfo("IZvStream", &base, {ifHasGuid}, guid, 5, "ZvStreams");
    const auto intf = std::dynamic_pointer_cast<TQuInterfaceTypeInfo>(TypeInfoObject(&stream));
    ASSERT_NE(intf, nullptr);
    EXPECT_EQ(intf->GUID(), guid);
    EXPECT_EQ(TypeInfoObject(&stream)->Name(), "IZvStream");
    // The third line of a description holds the address of the record, which differs from run to
    // run, so the expected line is built from the pointer.
    const auto typeInfoLine = [](PTypeInfo type) { return Format("Type info: %p", {static_cast<const void*>(type)}); };
    EXPECT_EQ(
        Description(intf),
        (std::vector<AnsiString>{"Name: IZvStream", "Type kind: tkInterface", typeInfoLine(&stream), "Parent: IZvBase",
                                 "Flags: [ifHasGuid]", "GUID: {6B29FC40-CA47-1067-B31D-00DD010662DA}",
                                 "Unit name: ZvStreams", "Property count: 5"}));
    EXPECT_EQ(Description(intf, true),
              (std::vector<AnsiString>{"IZvStream = interface(IZvBase)", "  ['{6B29FC40-CA47-1067-B31D-00DD010662DA}']",
                                       "end;"}));
    // Without ifHasGuid the recorded GUID does not count; without a parent the declaration names IUnknown.
    EXPECT_EQ(Description(TypeInfoObject(&base)),
              (std::vector<AnsiString>{"Name: IZvBase", "Type kind: tkInterface", typeInfoLine(&base),
                                       "Parent: ", "Flags: []", "GUID: {00000000-0000-0000-0000-000000000000}",
                                       "Unit name: ZvBase", "Property count: 3"}));
    // ifDispInterface changes the keyword to dispinterface. As ifHasGuid is not among the flags,
    // the declaration has no GUID line between its heading and its end.
    static const TTypeInfo disp =
        InterfaceTypeInfo("IZvDisp", nullptr, {ifDispInterface, ifDispatch}, TGUID(), 0, "ZvBase");
    EXPECT_EQ(Description(TypeInfoObject(&disp), true),
              (std::vector<AnsiString>{"IZvDisp = dispinterface(IUnknown)", "end;"}));
    EXPECT_EQ(Description(TypeInfoObject(&disp))[4], "Flags: [ifDispInterface, ifDispatch]");

    static const TTypeInfo words = DynArrayTypeInfo("TWordArray", 2, TypeInfo<Word>(), false, 18, "ZvArrays");
    static const TTypeInfo records = DynArrayTypeInfo("TRecordArray", 24, nullptr, true, -1, "ZvRecords");
    const auto array = std::dynamic_pointer_cast<TQuDynArrayTypeInfo>(TypeInfoObject(&words));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->ElementType()->Name(), "Word");
    EXPECT_EQ(Description(array),
              (std::vector<AnsiString>{"Name: TWordArray", "Type kind: tkDynArray", typeInfoLine(&words),
                                       "Element size: 2", "Element type: Word", "Elements need clean up: False",
                                       "Variant type: 18", "Unit name: ZvArrays"}));
    EXPECT_EQ(Description(TypeInfoObject(&records)),
              (std::vector<AnsiString>{"Name: TRecordArray", "Type kind: tkDynArray", typeInfoLine(&records),
                                       "Element size: 24", "Element type: ???", "Elements need clean up: True",
                                       "Variant type: -1", "Unit name: ZvRecords"}));
    // Dynamic arrays have no declaration text. The answer is a comment line naming the type, so
    // the output still holds one line for it.
    EXPECT_EQ(Description(array, true), (std::vector<AnsiString>{"// Declaration for 'TWordArray' not supported."}));
}

TEST(QuTypeInfo, OrdinalValuesByNameOrOutOfRange)
{
    PTypeInfo tint = TypeInfo<TTint>();
    EXPECT_EQ(OrdinalValueName(tint, 2), "tiBlue");
    EXPECT_EQ(OrdinalValueName(tint, 5), "Value out of range (ordinal=5).");
    // Only the low byte counts for this enumeration: 0x101 is 257, its low byte is 1, and that is
    // tiGreen. In the same way -1 becomes 255 in the message below.
    EXPECT_EQ(OrdinalValueName(tint, 0x101), "tiGreen") << "read in the width of a byte";
    EXPECT_EQ(OrdinalValueName(tint, -1), "Value out of range (ordinal=255).");
    // An Integer has no names to offer, so even an ordinary value such as 7 gets the out of range
    // text.
    EXPECT_EQ(OrdinalValueName(TypeInfo<Integer>(), 7), "Value out of range (ordinal=7).");
}

TEST(QuTypeInfo, RuntimeRecordsAreCountedAndFreedWithTheirElementType)
{
    // Other code in the process may have added records already, so the test compares with this
    // count and not with zero.
    const Integer before = RuntimeTypeInfoCount();
    // The list takes over the record and hands back a plain pointer, which is good until the last
    // matching removal.
    PTypeInfo element = AddRuntimeTypeInfo(std::make_unique<TTypeInfo>(SubrangeTypeInfo("TDigits", 0, 9)));
    auto set = std::make_unique<TTypeInfo>(SetTypeInfo("TDigitSet", element));
    PTypeInfo digits = AddRuntimeTypeInfo(std::move(set));
    // Adding a record that is already listed only raises its use count, so the total stays at two:
    // the set and its element type.
    AddRuntimeTypeInfo(digits);
    EXPECT_EQ(RuntimeTypeInfoCount(), before + 2);
    RemoveTypeInfo(digits);
    EXPECT_EQ(RuntimeTypeInfoCount(), before + 2) << "counted twice";
    // The second removal matches the second add and lets the set go, and its element type follows
    // although nobody removed that one by name. Neither digits nor element may be used from here
    // on.
    RemoveTypeInfo(digits);
    EXPECT_EQ(RuntimeTypeInfoCount(), before) << "the set and then its element type";
    static const TTypeInfo unlisted = SubrangeTypeInfo("TUnlisted", 1, 2);
    RemoveTypeInfo(&unlisted);  // not made at run time: nothing happens
    EXPECT_EQ(RuntimeTypeInfoCount(), before);
}
