/*
 * Checks the storage layer that lies between typed reads and writes and the ini file: path
 * joining, routing to mounted sub-storages, conversion of each value type, update brackets, text
 * hooks and read-only stores. A call on a storage resolves its path first, then runs in the
 * storage that path belongs to, with the mount's root cut off. Spy subclasses count or record the
 * inner calls, so a test can see which layer was reached as well as what was stored. Options are
 * changed in the middle of several tests, so the order of the statements there is part of the
 * check.
 */
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "StorageTestSupport.h"
#include "storage/QxTranslateString.h"
#include "tests/support/ExpectRaises.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(JoinPaths, NormalisesSegmentsAndDots)
{
    struct Case {
        std::vector<AnsiString> parts;
        AnsiString expected;
    };
    // A segment of n dots climbs n - 1 levels: two dots turn a\b into a, three turn a\b\c into a.
    // Climbing past the top stops at the empty path, as five dots after a show. A later part that
    // starts with a backslash begins again at the root, so a, \b, c gives b\c. Doubled, leading
    // and trailing backslashes vanish.
    const Case cases[] = {
        {{"x\\a\\b", ".."}, "x\\a"},
        {{"a\\b", ".."}, "a"},
        {{"a\\b\\c", "..."}, "a"},
        {{"a", ".", "b"}, "a\\b"},
        {{"\\\\a\\\\b\\", ""}, "a\\b"},
        {{"a", "....."}, ""},
        {{"Form1\\", "lblCalX_Caption"}, "Form1\\lblCalX_Caption"},
        {{"a\\b", "..\\c"}, "a\\c"},
        {{"a", "\\b", "c"}, "b\\c"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TQxCustomAppStorage::JoinPaths(c.parts), c.expected);
}

class SubStorageTest : public IniStorageTest {
protected:
    void SetUp() override
    {
        main = MakeStorage("main.ini");
        a = MakeStorage("a.ini");
        ab = MakeStorage("ab.ini");
        Mount(*main, "A\\B", ab.get());  // a deeper root first: A\B under A would be covered by A
        Mount(*main, "A", a.get());
    }
    // The host's collection creates the entry; the mounted storage still belongs to the caller.
    static TQxAppSubStorage* Mount(TQxCustomAppStorage& host, const AnsiString& root, TQxCustomAppStorage* storage)
    {
        TQxAppSubStorage* entry = host.SubStorages()->Add();
        entry->SetRootPath(root);
        entry->SetAppStorage(storage);
        return entry;
    }
    // Members are destroyed in reverse order, so ab and a go before main, and their entries are
    // dropped while main still exists.
    std::unique_ptr<TSpyIniStorage> main, a, ab;
};

TEST_F(SubStorageTest, RoutesToTheLongestRoot)
{
    struct Case {
        AnsiString path;
        TQxCustomAppStorage* target;
        AnsiString within;
    };
    // Roots match without regard to case and by whole segments: A\Bx does not lie under A\B, so it
    // goes to A with \Bx left over. The root itself is not routed, so A stays a value of main.
    // What is left always starts with a backslash.
    const Case cases[] = {
        {"A\\B\\x", ab.get(), "\\x"},
        {"a\\b\\x", ab.get(), "\\x"},
        {"A\\Bx", a.get(), "\\Bx"},
        {"A", main.get(), "\\A"},
        {"Other\\x", main.get(), "\\Other\\x"},
    };
    for (const Case& c : cases) {
        TQxCustomAppStorage* target = nullptr;
        AnsiString within;
        main->ResolvePath(c.path, target, within);
        EXPECT_EQ(target, c.target) << c.path;
        EXPECT_EQ(within, c.within) << c.path;
    }
    main->WriteWideString("A\\B\\s\\w", u"\u00e9");
    EXPECT_EQ(ab->ReadString("s\\w"), "\xC3\xA9");
    EXPECT_EQ(main->ReadWideString("A\\B\\s\\w"), u"\u00e9");
}

TEST_F(SubStorageTest, RefusesCoveredRootsAndLoops)
{
    auto other = MakeStorage("o.ini");
    TQxAppSubStorage* entry = main->SubStorages()->Add();
    ExpectRaises<EQxAppStorageError>([&] { entry->SetRootPath("A"); }, "'A' is not a unique root path");
    ExpectRaises<EQxAppStorageError>([&] { entry->SetRootPath("\\a\\"); }, "'a' is not a unique root path");
    ExpectRaises<EQxAppStorageError>([&] { entry->SetRootPath("A\\C"); }, "'A\\C' is not a unique root path");
    entry->SetRootPath("Z");
    ExpectRaises<EQxAppStorageError>([&] { entry->SetAppStorage(main.get()); }, "Circular reference of storages");
    // This makes the chain main, a, other. Mounting main in other would close the loop two steps
    // away, so the check has to follow the mounts of mounted storages too.
    Mount(*a, "X", other.get());
    TQxAppSubStorage* back = other->SubStorages()->Add();
    ExpectRaises<EQxAppStorageError>([&] { back->SetAppStorage(main.get()); }, "Circular reference of storages");
}

TEST_F(SubStorageTest, FreeingAMountedStorageDropsItsEntry)
{
    ab.reset();
    ASSERT_EQ(main->SubStorages()->Count(), 1);
    EXPECT_EQ(main->SubStorages()->Items(0)->AppStorage(), a.get());
    // With the deeper mount gone, A is the longest root left, so the same path now lands in a as
    // B\x.
    main->WriteString("A\\B\\x", "v");
    EXPECT_EQ(a->ReadString("B\\x"), "v");
}

TEST_F(IniStorageTest, BooleansReadFromEitherListOrAsNumbers)
{
    auto s = MakeStorage();
    Text(*s, "[b]\nyes=yes\nY=Y\nt=true\nno=no\none=1\nzero=0\nabc=abc\n");
    const std::pair<const char*, bool> cases[] = {{"yes", true}, {"Y", true},   {"t", true},
                                                  {"no", false}, {"one", true}, {"zero", false}};
    // The default passed is the opposite of the expected value, so falling back to it would fail
    // the test.
    for (const auto& [key, expected] : cases) EXPECT_EQ(s->ReadBoolean(AnsiString("b\\") + key, !expected), expected) << key;
    EXPECT_THROW(s->ReadBoolean("b\\abc", true), EConvertError);
    s->StorageOptions()->DefaultIfReadConvertError = true;
    EXPECT_TRUE(s->ReadBoolean("b\\abc", true));

    s->WriteBoolean("w\\t", true);
    EXPECT_EQ(s->ReadString("w\\t"), "TRUE");
    // The list now starts with an empty item, which leaves no text to write for true.
    // BooleanAsString turns false and the values are written as 1 and 0, hence 10 below.
    s->StorageOptions()->SetBooleanStringTrueValues(", on");
    EXPECT_FALSE(s->StorageOptions()->BooleanAsString());
    s->WriteBoolean("w\\t", true);
    s->WriteBoolean("w\\f", false);
    EXPECT_EQ(s->ReadString("w\\t") + s->ReadString("w\\f"), "10");
}

TEST_F(IniStorageTest, AMissingValueGivesTheDefaultWithoutABackEndRead)
{
    auto s = MakeStorage();
    EXPECT_EQ(s->ReadInteger("x\\missing", 7), 7);
    EXPECT_EQ(s->IntegerReads, 0);
    // Without this option the storage no longer answers for a missing key itself. The back end is
    // asked, which the counter shows, and still returns the default.
    s->StorageOptions()->DefaultIfValueNotExists = false;
    EXPECT_EQ(s->ReadInteger("x\\missing", 8), 8);
    EXPECT_EQ(s->IntegerReads, 1);
}

TEST_F(IniStorageTest, AnUpdateBracketFlushesOnceAtItsOutermostEnd)
{
    auto s = MakeStorage();
    s->AutoFlush = true;
    s->WriteInteger("x\\a", 1);
    EXPECT_EQ(s->Flushes, 1);
    // Inside the nested brackets the two writes cause no flush; the inner EndUpdate does not
    // either, and the outer one makes a single flush for both.
    s->BeginUpdate();
    s->BeginUpdate();
    s->WriteInteger("x\\a", 2);
    s->WriteInteger("x\\b", 3);
    s->EndUpdate();
    EXPECT_EQ(s->Flushes, 1);
    s->EndUpdate();
    EXPECT_EQ(s->Flushes, 2);
    // One EndUpdate too many must not push the nesting count below zero, or a later bracket would
    // go wrong.
    s->EndUpdate();
    EXPECT_FALSE(s->IsUpdating());
    EXPECT_EQ(FileBytes(Path("s.ini")), "[x]\na=2\nb=3\n");
}

TEST_F(IniStorageTest, FloatsAndDatesAsBinaryOrText)
{
    auto s = MakeStorage();
    s->WriteFloat("f\\x", 1.5L);
    // The ten bytes of an 80-bit extended value in hex, lowest byte first. For 1.5 the mantissa is
    // C000000000000000, binary 1.1, and the exponent word is 3FFF, which stands for 2^0; reversed,
    // they end in C0 FF 3F.
    EXPECT_EQ(s->ReadString("f\\x"), "00000000000000C0FF3F");
    EXPECT_EQ(s->ReadFloat("f\\x"), 1.5L);
    // Two bytes instead of ten are no binary value, so the read gives the default.
    s->WriteString("f\\short", "C0FF");
    EXPECT_EQ(s->ReadFloat("f\\short", 2.5L), 2.5L);
    // 1e-4000 and 1e4000 lie outside the range of a double, and 0.1L has more digits than one
    // holds, so a detour through double would change them.
    for (Extended v : {0.0L, -3.25L, 1e-4000L, 1e4000L, 0.1L}) {
        s->WriteFloat("f\\v", v);
        EXPECT_EQ(s->ReadFloat("f\\v"), v);
    }
    s->StorageOptions()->FloatAsString = true;
    s->WriteFloat("f\\t", 2.5L);
    EXPECT_EQ(s->ReadString("f\\t"), FloatToStr(2.5L));
    EXPECT_EQ(s->ReadFloat("f\\x"), 1.5L);  // the binary form is still read
    s->WriteDateTime("d\\t", 45000.5);
    EXPECT_EQ(s->ReadDateTime("d\\t"), 45000.5);
}

TEST_F(IniStorageTest, ValueHooksWrapTextInBase64WhileEnabled)
{
    auto s = MakeStorage();
    // The hook sees the plain text and its result is then put into Base64: abc becomes <abc> and
    // is stored as PGFiYz4=. Reading undoes the steps in reverse, so the two hooks must be exact
    // inverses.
    s->OnEncryptPropertyValue = TQxAppStorageCryptEvent::Bind([](TObject*, AnsiString& v) { v = "<" + v + ">"; });
    s->OnDecryptPropertyValue =
        TQxAppStorageCryptEvent::Bind([](TObject*, AnsiString& v) { v = v.substr(1, v.size() - 2); });
    s->WriteString("c\\plain", "abc");
    s->EnablePropertyValueCrypt();
    s->WriteString("c\\hidden", "abc");
    EXPECT_EQ(s->ReadString("c\\hidden"), "abc");
    s->DisablePropertyValueCrypt();
    EXPECT_EQ(s->ReadString("c\\plain"), "abc");
    EXPECT_EQ(s->ReadString("c\\hidden"), "PGFiYz4=");
}

TEST_F(IniStorageTest, DateTimeTextFollowsTheTranslatorsFormatsTakenAtTheOutermostBeginUpdate)
{
    auto s = MakeStorage();
    TQxTranslateString* translator = s->ActiveTranslateStringEngine();
    translator->SetDateFormat("yyyy/mm/dd");
    // The slash and colon in the formats are placeholders for the separators, so yyyy/mm/dd with a
    // hyphen gives 2026-12-13 and hh:nn:ss with an underscore gives 10_20_30.
    translator->DateSeparator = '-';
    translator->SetTimeFormat("hh:nn:ss");
    translator->TimeSeparator = '_';
    // The milliseconds are zero because the text keeps whole seconds only and the value read back
    // is compared exactly.
    const TDateTime moment = EncodeDate(2026, 12, 13) + EncodeTime(10, 20, 30, 0);
    s->WriteDateTime("d\\locale", moment);
    const AnsiString localeText = s->ReadString("d\\locale");

    s->StorageOptions()->UseTranslateStringEngineDateTimeFormats = true;
    {
        TUpdateBracket<TQxCustomAppStorage> update(s.get());
        translator->SetDateFormat("dd/mm/yyyy");  // taken at the next outermost bracket only
        s->WriteDateTime("d\\t", moment);
        EXPECT_EQ(s->ReadString("d\\t"), "2026-12-13 10_20_30");
        EXPECT_EQ(s->ReadDateTime("d\\t"), moment);
        EXPECT_EQ(s->ReadDateTime("d\\locale"), moment) << "the locale's text is read too";
    }
    s->StorageOptions()->UseTranslateStringEngineDateTimeFormats = false;
    EXPECT_EQ(s->ReadDateTime("d\\locale"), moment);
    EXPECT_EQ(s->ReadString("d\\locale"), localeText);
}

class TWideSpyStorage : public TSpyIniStorage {
public:
    using TSpyIniStorage::TSpyIniStorage;
    Integer WideWrites = 0;

protected:
    void RawWriteWideString(const AnsiString& Path, const WideString& Value) override
    {
        ++WideWrites;
        TSpyIniStorage::RawWriteWideString(Path, Value);
    }
};

TEST_F(IniStorageTest, WideStringsGoThroughTheStoresOwnRawOperationsAsUtf8)
{
    TWideSpyStorage s(nullptr);
    s.SetLocation(flCustom);
    s.SetFileName(Path("w.ini"));
    const WideString text = u"Gr\u00FC\u00DFe \u20AC";
    s.WriteWideString("w\\text", text);
    EXPECT_EQ(s.WideWrites, 1);
    // The literal is split before the e because a hex escape takes every hex digit that follows;
    // unsplit, the e would join \x9F.
    EXPECT_EQ(s.ReadString("w\\text"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    EXPECT_EQ(s.ReadWideString("w\\text"), text);
    EXPECT_EQ(s.ReadWideString("w\\missing", u"\u00E4"), u"\u00E4");
    s.OnEncryptPropertyValue = TQxAppStorageCryptEvent::Bind([](TObject*, AnsiString& v) { v += "!"; });
    s.OnDecryptPropertyValue = TQxAppStorageCryptEvent::Bind([](TObject*, AnsiString& v) { v.pop_back(); });
    s.EnablePropertyValueCrypt();
    s.WriteWideString("w\\hidden", text);
    EXPECT_EQ(s.ReadWideString("w\\hidden"), text) << "written as the read takes it back";
    s.DisablePropertyValueCrypt();
    s.SetReadOnly(true);
    s.WriteWideString("w\\text", u"x");
    EXPECT_EQ(s.WideWrites, 2) << "a read-only store takes no write";
}

TEST_F(IniStorageTest, RootAndCurrentPathLieBeforeEveryPath)
{
    auto s = MakeStorage();
    EXPECT_EQ(s->GetAbsolutePath("a\\b"), "a\\b");
    s->SetCurrentPath("Form1");
    s->WriteInteger("Key", 4);
    EXPECT_EQ(s->GetDocumentText(), "[Form1]\nKey=4\n");
    EXPECT_EQ(s->ReadInteger("Key"), 4);
    s->SetRootPath("Root");
    // The dots are resolved within the given path, so a\..\b becomes b behind the root and the
    // current path.
    EXPECT_EQ(s->GetAbsolutePath("a\\..\\b"), "Root\\Form1\\b");
}

// Records every call of the policy layer, then lets the store handle it.
class TPolicySpy : public TSpyIniStorage {
public:
    using TSpyIniStorage::TSpyIniStorage;
    std::vector<AnsiString> Calls;

protected:
    template <class F>
    decltype(auto) Log(const char* Name, const AnsiString& Path, F Inherited)
    {
        // Recorded before the inherited call runs, so the outermost policy call comes first in
        // Calls even when it leads to others.
        Calls.push_back(AnsiString(Name) + " " + Path);
        return Inherited();
    }
// Params and Args come in their own parentheses, so their commas do not split the macro's
// arguments. Each parameter list must name its path Path, since the body uses that name.
#define ZV_SPY(Result, Name, Params, Args)                                                                     \
    Result Name Params override                                                                               \
    {                                                                                                          \
        return Log(#Name, Path, [&] { return TSpyIniStorage::Name Args; });                                    \
    }
    ZV_SPY(Integer, ReadIntegerLocal, (const AnsiString& Path, Integer Default), (Path, Default))
    ZV_SPY(void, WriteIntegerLocal, (const AnsiString& Path, Integer Value), (Path, Value))
    ZV_SPY(Extended, ReadFloatLocal, (const AnsiString& Path, Extended Default), (Path, Default))
    ZV_SPY(void, WriteFloatLocal, (const AnsiString& Path, Extended Value), (Path, Value))
    ZV_SPY(AnsiString, ReadStringLocal, (const AnsiString& Path, const AnsiString& Default), (Path, Default))
    ZV_SPY(void, WriteStringLocal, (const AnsiString& Path, const AnsiString& Value), (Path, Value))
    ZV_SPY(Integer, ReadBinaryLocal, (const AnsiString& Path, void* Buffer, Integer Size), (Path, Buffer, Size))
    ZV_SPY(void, WriteBinaryLocal, (const AnsiString& Path, const void* Buffer, Integer Size), (Path, Buffer, Size))
    ZV_SPY(TDateTime, ReadDateTimeLocal, (const AnsiString& Path, TDateTime Default), (Path, Default))
    ZV_SPY(void, WriteDateTimeLocal, (const AnsiString& Path, TDateTime Value), (Path, Value))
    ZV_SPY(bool, ReadBooleanLocal, (const AnsiString& Path, bool Default), (Path, Default))
    ZV_SPY(void, WriteBooleanLocal, (const AnsiString& Path, bool Value), (Path, Value))
#undef ZV_SPY
};

TEST_F(IniStorageTest, ADescendantSeesThePolicyLayerOfTheStoreAPathRoutesTo)
{
    auto host = MakeStorage("host.ini");
    TPolicySpy spy(nullptr);
    spy.SetLocation(flCustom);
    spy.SetFileName(Path("spy.ini"));
    TQxAppSubStorage* entry = host->SubStorages()->Add();
    entry->SetRootPath("Sub");
    entry->SetAppStorage(&spy);
    const Byte block[3] = {1, 2, 3};
    Byte back[3] = {};
    struct Case {
        const char* call;
        std::function<void()> action;
    };
    // The order counts: all cases share one key, and each read expects the value and form left by
    // the write just before it.
    const Case cases[] = {
        {"WriteIntegerLocal", [&] { host->WriteInteger("Sub\\S\\v", 5); }},
        {"ReadIntegerLocal", [&] { EXPECT_EQ(host->ReadInteger("Sub\\S\\v"), 5); }},
        {"WriteFloatLocal", [&] { host->WriteFloat("Sub\\S\\v", 1.5); }},
        {"ReadFloatLocal", [&] { EXPECT_EQ(host->ReadFloat("Sub\\S\\v"), 1.5); }},
        {"WriteStringLocal", [&] { host->WriteString("Sub\\S\\v", "s"); }},
        {"ReadStringLocal", [&] { EXPECT_EQ(host->ReadString("Sub\\S\\v"), "s"); }},
        {"WriteBinaryLocal", [&] { host->WriteBinary("Sub\\S\\v", block, 3); }},
        {"ReadBinaryLocal", [&] { EXPECT_EQ(host->ReadBinary("Sub\\S\\v", back, 3), 3); }},
        {"WriteDateTimeLocal", [&] { host->WriteDateTime("Sub\\S\\v", 2.25); }},
        {"ReadDateTimeLocal", [&] { EXPECT_EQ(host->ReadDateTime("Sub\\S\\v"), 2.25); }},
        {"WriteBooleanLocal", [&] { host->WriteBoolean("Sub\\S\\v", true); }},
        {"ReadBooleanLocal", [&] { EXPECT_TRUE(host->ReadBoolean("Sub\\S\\v")); }},
    };
    spy.StorageOptions()->DateTimeAsString = false;
    for (const Case& c : cases) {
        spy.Calls.clear();
        c.action();
        ASSERT_FALSE(spy.Calls.empty()) << c.call;
        EXPECT_EQ(spy.Calls.front(), AnsiString(c.call) + " \\S\\v");
    }
    EXPECT_EQ(back[2], 3);

    // A store that cannot be written is not asked to write.
    spy.SetReadOnly(true);
    spy.Calls.clear();
    host->WriteInteger("Sub\\S\\v", 6);
    EXPECT_TRUE(spy.Calls.empty());
}

TEST(StorageOptionsClass, EachStorageMakesTheOptionsOfItsClass)
{
    TQxAppIniFileStorage storage(nullptr);
    EXPECT_EQ(storage.OptionsClass(), ClassOf<TQxAppIniStorageOptions>());
    EXPECT_EQ(storage.StorageOptions()->ClassType(), ClassOf<TQxAppIniStorageOptions>());
    EXPECT_FALSE(storage.StorageOptions()->FloatAsString);
    storage.SetFlushOnDestroy(false);
    EXPECT_EQ(GetPropValue(&storage, "FlushOnDestroy"), "False");
}

}  // namespace
