/*
 * Checks how an ini storage turns published properties, string lists and sets into keys and back.
 * A test writes through a path, compares the document text or single keys, and reads into a fresh
 * or deliberately stale object. Lists and sets become folders of keys unless a registered engine
 * or an option makes them one text. The engine list is shared by the whole process and nothing
 * here unregisters an engine, so the closing test uses a child process to control when that list
 * is built.
 */
#include "platform/graphics/Color.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/StringList.h"
#include "StorageTestSupport.h"
#include "storage/QuErrors.h"
#include "storage/QuRtti.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The order matters: a is 0 and e is 4, so the stored text 3 reads back as d.
ZV_ENUM(TLetter, a, b, c, d, e);
using TLetters = Set<TLetter, a, e>;

namespace {

class TSample : public TPersistent {
public:
    TColor Color = clBlack;
    Cardinal Big = 0;
    Int64 Huge = 0;
    TLetter Letter = a;
    TLetters Letters;
    AnsiString Text;
    TStringList* GetLines() { return &lines_; }
    static const TPublished<TSample> Published;

private:
    TStringList lines_;
};

// Type applies to the property named just before it and lets Color be stored by name, as clWhite.
const TPublished<TSample> TSample::Published = TPublished<TSample>()
                                                   .Property("Color", &TSample::Color)
                                                   .Type(TypeInfoTColor())
                                                   .Property("Big", &TSample::Big)
                                                   .Property("Huge", &TSample::Huge)
                                                   .Property("Letter", &TSample::Letter)
                                                   .Property("Letters", &TSample::Letters)
                                                   .Property("Text", &TSample::Text)
                                                   .Property("Lines", &TSample::GetLines);

TEST_F(IniStorageTest, AShorterListDeletesItsSurplusItems)
{
    auto s = MakeStorage();
    TStringList lines;
    lines.SetText("one\ntwo\nthree\n");
    s->WriteStringList("F\\Memo", &lines);
    EXPECT_EQ(s->GetDocumentText(), "[F\\Memo]\nItem0=one\nItem1=two\nItem2=three\nCount=3\n");
    lines.SetText("only\n");
    s->WriteStringList("F\\Memo", &lines);
    EXPECT_EQ(s->GetDocumentText(), "[F\\Memo]\nItem0=only\nCount=1\n");
    // Two stale lines go in first, so that a read which merely appended would be noticed.
    lines.SetText("x\ny\n");
    EXPECT_EQ(s->ReadStringList("F\\Memo", &lines), 1);
    EXPECT_EQ(lines[0], "only");

    Text(*s, "[F]\nMemo=a\\nb\n");  // no count: one text, one line per line break
    // The file holds a backslash and an n, not a line break. With ReplaceCRLF on, the read turns
    // the pair into a break, giving the lines a and b.
    s->IniOptions()->ReplaceCRLF = true;
    EXPECT_EQ(s->ReadStringList("F\\Memo", &lines), 2);
    EXPECT_EQ(lines[1], "b");
}

TEST_F(IniStorageTest, PropertiesByTheirTypes)
{
    auto s = MakeStorage();
    TSample sample;
    sample.Color = clWhite;
    sample.Big = 4000000000u;
    // 2^53 + 1 = 9007199254740993 is the first positive whole number a double cannot hold, so a
    // detour through one would show.
    sample.Huge = (Int64{1} << 53) + 1;
    sample.Letter = c;
    sample.Letters << a << b << c << e;
    sample.Text = "t";
    sample.GetLines()->SetText("l1\nl2\n");
    s->WritePersistent("P", &sample);
    EXPECT_EQ(s->ReadString("P\\Color"), "clWhite");
    EXPECT_EQ(s->ReadString("P\\Big"), "4000000000");
    EXPECT_EQ(s->ReadString("P\\Huge"), "9007199254740993");
    EXPECT_EQ(s->ReadString("P\\Letter"), "c");
    EXPECT_EQ(s->ReadString("P\\Letters\\d"), "FALSE");
    EXPECT_EQ(s->ReadString("P\\Lines\\Item1"), "l2");

    TSample back;
    s->ReadPersistent("P", &back);
    EXPECT_EQ(back.Color, clWhite);
    EXPECT_EQ(back.Big, 4000000000u);
    EXPECT_EQ(back.Huge, sample.Huge);
    EXPECT_EQ(back.Letter, c);
    EXPECT_TRUE(back.Letters == sample.Letters);
    EXPECT_EQ(back.GetLines()->Text(), sample.GetLines()->Text());

    // Other spellings a read accepts: decimal 1193046 is 0x123456, -1 wraps to 2^32 - 1 =
    // 4294967295, and 3 is the ordinal of d.
    s->WriteString("P\\Color", "1193046");
    s->WriteString("P\\Big", "-1");  // the signed text of older files
    s->WriteString("P\\Letter", "3");
    s->ReadPersistent("P", &back);
    EXPECT_EQ(back.Color, 0x123456);
    EXPECT_EQ(back.Big, 4294967295u);
    EXPECT_EQ(back.Letter, d);
    sample.Color = 0x123456;
    s->WriteProperty("P\\Color", &sample, "Color");
    EXPECT_EQ(s->ReadString("P\\Color"), "1193046");
}

TEST_F(IniStorageTest, SetsAsElementsOrText)
{
    auto s = MakeStorage();
    static const TTypeInfo charSet = SetTypeInfo("TCharSet", TypeInfo<char>());
    TSetValue chars;
    for (size_t code : {0, 32, 65, 255}) chars.set(code);
    s->WriteSet("S\\Chars", &charSet, chars);
    EXPECT_EQ(s->ReadString("S\\Chars\\Char_A"), "TRUE");
    EXPECT_EQ(s->ReadString("S\\Chars\\Char#97"), "FALSE");  // keys ignore case: a lower-case letter by code
    EXPECT_EQ(s->ReadString("S\\Chars\\Char#255"), "TRUE");
    EXPECT_EQ(s->ReadString("S\\Chars\\Char#32"), "TRUE");
    EXPECT_EQ(s->ReadSet("S\\Chars", &charSet, TSetValue()), chars);

    const PTypeInfo letters = TypeInfo<TLetters>();
    TSetValue value;
    for (size_t n : {0, 1, 2, 4}) value.set(n);
    s->StorageOptions()->SetAsString = true;
    s->WriteSet("S\\Letters", letters, value);
    EXPECT_EQ(s->ReadString("S\\Letters"), "[a,b,c,e]");
    EXPECT_EQ(s->ReadSet("S\\Letters", letters, TSetValue()), value);
    s->WriteString("S\\Letters", "[a .. c, e]");  // ranges read too
    EXPECT_EQ(s->ReadSet("S\\Letters", letters, TSetValue()), value);
}

TEST(SetText, ElementsAndRangesBothWays)
{
    const PTypeInfo letters = TypeInfo<TLetters>();
    // The rightmost digit is element 0, so 10111 sets bits 0, 1, 2 and 4: a, b, c and e.
    const TSetValue abce("10111");
    // The third argument asks for brackets, the fourth for ranges; an empty set without brackets
    // is the empty text.
    EXPECT_EQ(SetToText(letters, abce, true, true), "[a .. c, e]");
    EXPECT_EQ(SetToText(letters, abce, false, false), "a, b, c, e");
    EXPECT_EQ(SetToText(letters, TSetValue(), true, true), "[]");
    EXPECT_EQ(SetToText(letters, TSetValue(), false, true), "");

    const PTypeInfo numbers = TypeInfo<Set<Byte, 3, 12>>();
    const struct {
        PTypeInfo type;
        const char* text;
        TSetValue expected;
    } cases[] = {
        {letters, "[a .. c, e]", abce},
        {letters, "a,b,c,e", abce},
        {letters, "[]", TSetValue()},
        {letters, "  B  ", TSetValue("10")},
        {numbers, "[3, 5 .. 7]", TSetValue("11101000")},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToSet(c.type, c.text), c.expected) << c.text;
    EXPECT_EQ(SetToText(numbers, TSetValue("11101000"), true, true), "[3, 5 .. 7]");
    // The error depends on the element type: an unknown enum name raises EQuRTTIError, a text that
    // is no number raises EConvertError.
    ExpectRaises<EQuRTTIError>([&] { TextToSet(letters, "[a, x]"); }, "Unknown identifier 'x'.");
    EXPECT_THROW(TextToSet(numbers, "3, y"), EConvertError);
}

TEST_F(IniStorageTest, WithoutStoringDefaultsEmptyValuesAreLeftOut)
{
    auto s = MakeStorage();
    s->StorageOptions()->StoreDefaultValues = false;
    TSample sample;
    // Letter is moved off its first value; Huge stays 0 and Text empty, so neither gets a key.
    sample.Letter = b;
    s->WritePersistent("P", &sample);
    TStringList keys;
    s->GetStoredValues("P", &keys);
    EXPECT_EQ(keys.CommaText(), "Color,Big,Letter");  // no declared default: written; the set is a folder
}

}  // namespace

namespace {

// A class of its own, so that plain TSample objects keep the storage's normal form although the
// engine stays registered.
class TEngineSample : public TSample {
public:
    static const TPublished<TEngineSample> Published;
};
const TPublished<TEngineSample> TEngineSample::Published = TPublished<TEngineSample>();

// Keeps the lines of a TEngineSample as one comma text.
class TCommaTextEngine : public TQxAppStoragePropertyBaseEngine {
public:
    // Both casts must succeed, and a null pointer fails them. The static_casts in ReadProperty and
    // WriteProperty depend on this check having passed.
    bool Supports(TObject* AObject, TObject* AProperty) override
    {
        return dynamic_cast<TEngineSample*>(AObject) && dynamic_cast<TStrings*>(AProperty);
    }
    void ReadProperty(TQxCustomAppStorage* AStorage, const AnsiString& APath, TStrings*, bool, bool, TObject* AProperty,
                      TObject*) override
    {
        static_cast<TStrings*>(AProperty)->SetCommaText(AStorage->ReadString(APath));
    }
    void WriteProperty(TQxCustomAppStorage* AStorage, const AnsiString& APath, TStrings*, bool, TObject* AProperty,
                       TObject*) override
    {
        AStorage->WriteString(APath, static_cast<TStrings*>(AProperty)->CommaText());
    }
};

TEST_F(IniStorageTest, ARegisteredEngineStoresThePropertiesItSupports)
{
    TQxAppStoragePropertyEngineList* engines = RegisteredAppStoragePropertyEngineList();
    ASSERT_EQ(engines, RegisteredAppStoragePropertyEngineList());
    engines->RegisterEngine(std::make_unique<TCommaTextEngine>());
    auto s = MakeStorage();
    TSample plain;
    TEngineSample own;
    for (TSample* sample : {&plain, static_cast<TSample*>(&own)}) sample->GetLines()->SetText("a\nb\n");
    s->WriteProperty("P\\Lines", &plain, "Lines");
    s->WriteProperty("E\\Lines", &own, "Lines");
    EXPECT_EQ(s->GetDocumentText(), "[P\\Lines]\nItem0=a\nItem1=b\nCount=2\n\n[E]\nLines=a,b\n");
    EXPECT_EQ(engines->GetEngine(&plain, plain.GetLines()), nullptr);

    own.GetLines()->Clear();
    s->ReadProperty("E\\Lines", &own, "Lines");
    EXPECT_EQ(own.GetLines()->Count(), 2);
    s->WriteProperty("N\\Lines", &own, "Lines", nullptr, false);  // not recursive: no engine
    EXPECT_TRUE(s->ListStored("N\\Lines"));
}

TQxAppIniFileStorage* exitStorage = nullptr;

// Runs after the engine list has been torn down: the store finds no list and keeps to its own forms.
void WriteAtExit()
{
    TSample sample;
    sample.GetLines()->SetText("a\n");
    exitStorage->WriteProperty("X\\Lines", &sample, "Lines");
    // Asked before the store is deleted. Calling std::exit again from an exit handler is
    // undefined, so a failure leaves through std::_Exit, and code 3 misses the expected 0.
    const bool written = exitStorage->ListStored("X\\Lines");
    delete exitStorage;
    if (!written) std::_Exit(3);
}

TEST(PropertyEngineListDeathTest, AStoreWritingAfterTheListIsGoneUsesNoEngine)
{
    // The threadsafe style starts the test program anew for the child. A forked child could
    // inherit an engine list built by an earlier test, which would then outlive the handler.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs handlers and destroys static objects in reverse order of registration and
    // construction. The list is built after the handler is registered, so it goes first; a
    // recursive first write could build it too early.
    EXPECT_EXIT(
        {
            exitStorage = new TQxAppIniFileStorage(nullptr);
            TSample sample;
            exitStorage->WriteProperty("W\\Lines", &sample, "Lines", nullptr, false);  // no engine asked yet
            std::atexit(WriteAtExit);
            RegisteredAppStoragePropertyEngineList();  // made after the handler: torn down before it runs
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
