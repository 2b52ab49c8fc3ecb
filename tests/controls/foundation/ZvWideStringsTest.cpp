#include "controls/foundation/ZvWideStrings.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

WideString Joined(const TZvWideStrings& list)
{
    WideString s;
    for (Integer i = 0; i < list.Count(); ++i) s += (i ? u"|" : u"") + list.Strings(i);
    return s;
}

}  // namespace

TEST(ZvWideStrings, TextAndLineBreaks)
{
    TZvWideStringList list;
    list.Add(u"a");
    list.Add(u"b");
    EXPECT_EQ(list.GetTextStr(), u"a\r\nb");
    const struct {
        WideString text;
        WideString entries;
    } cases[] = {{u"a\r\nb", u"a|b"}, {u"a\nb\n", u"a|b"}, {u"a\n\rb", u"a||b"}, {u"a\rb\r\n\r\n", u"a|b|"},
                 {WideString(u"x\0y", 3), u"x"}, {u"", u""}};
    for (const auto& c : cases) {
        list.SetTextStr(c.text);
        EXPECT_EQ(Joined(list), c.entries);
    }
    list.SetTextStr(u"k=v\r\nplain\r\nn=w=x");
    EXPECT_EQ(list.IndexOfName(u"n"), 2);
    EXPECT_EQ(list.GetValue(u"n"), u"w=x");
    EXPECT_EQ(list.GetName(1), u"");
}

TEST(ZvWideStrings, SortedFindAndDuplicates)
{
    TZvWideStringList list;
    list.SetSorted(true);
    list.Add(u"banana");
    list.Add(u"Apple");
    EXPECT_EQ(list.IndexOf(u"BANANA"), 1);
    EXPECT_EQ(list.Add(u"apple"), -2);
    EXPECT_EQ(list.Count(), 2);
    list.Duplicates = wdError;
    ExpectRaises<EStringListError>([&] { list.Add(u"APPLE"); }, "In der Stringliste sind Duplikate nicht erlaubt");
    ExpectRaises<EStringListError>([&] { list.Insert(0, u"x"); }, "Operation für sortierte Listen nicht zulässig");
    ExpectRaises<EStringListError>([&] { list.Get(2); }, "Listenindex überschreitet das Maximum (2)");

    TZvWideStringList dups;
    dups.Duplicates = wdAccept;
    dups.SetSorted(true);
    for (const char16_t* s : {u"c", u"b", u"a", u"b", u"b"}) dups.Add(s);
    EXPECT_EQ(Joined(dups), u"a|b|b|b|c");
    Integer index = -1;
    EXPECT_TRUE(dups.Find(u"b", index));
    EXPECT_EQ(index, 1);  // the first of the equal entries
    EXPECT_FALSE(dups.Find(u"bb", index));
    EXPECT_EQ(index, 4);
}

TEST(ZvWideStrings, ChangingTheComparisonSortsAgain)
{
    TZvWideStringList list;
    for (const char16_t* s : {u"b", u"C", u"a", u"D"}) list.Add(s);
    list.SetSorted(true);
    EXPECT_EQ(Joined(list), u"a|b|C|D");
    list.SetCaseSensitive(true);
    EXPECT_EQ(Joined(list), u"C|D|a|b");
    EXPECT_EQ(list.IndexOf(u"a"), 2);
    EXPECT_EQ(list.IndexOf(u"A"), -1);
}

TEST(ZvWideStrings, ChangeEventsAndObjects)
{
    int changing = 0, changed = 0;
    TObject marker;
    TZvWideStringList list;
    list.OnChanging = TNotifyEvent::Bind([&](TObject*) { ++changing; });
    list.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changed; });
    list.AddObject(u"x", &marker);
    EXPECT_EQ(changing, 2);  // the insert, then the object
    EXPECT_EQ(changed, 2);
    list.BeginUpdate();
    list.Add(u"y");
    list.Add(u"z");
    list.EndUpdate();
    EXPECT_EQ(changed, 3);
    list.Move(0, 2);
    EXPECT_EQ(Joined(list), u"y|z|x");
    EXPECT_EQ(list.GetObject(2), &marker);
    list.Exchange(0, 2);
    EXPECT_EQ(list.GetObject(0), &marker);
    list.Put(1, u"q");
    EXPECT_EQ(Joined(list), u"x|q|y");

    TStringList ansi;
    ansi.Add("grüß");
    TZvWideStringList copy;
    copy.Assign(&ansi);
    EXPECT_EQ(copy.Strings(0), u"grüß");
    ansi.Assign(&list);
    EXPECT_EQ(ansi.CommaText(), "x,q,y");
    EXPECT_EQ(ansi.Objects(0), &marker);
}

TEST(ZvWideStrings, EncodingsAndMarksRoundTrip)
{
    TZvWideStringList list;
    list.SetTextStr(u"Grüße €\r\n\U0001F600 +x");
    for (Byte encoding : {weUTF16BE, weUTF16LE, weUTF8, weUTF7}) {
        for (bool mark : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(encoding) << mark);
            list.Unicode = true;
            list.Encoding = encoding;
            list.WriteMark = mark;
            TStringStream stream;
            list.SaveToStream(&stream);
            EXPECT_TRUE(list.Saved());
            TZvWideStringList back;
            back.Unicode = true;
            // A mark decides over the encoding.
            back.Encoding = !mark ? encoding : encoding == weUTF8 ? weUTF16LE : weUTF8;
            stream.SetPosition(0);
            back.LoadFromStream(&stream);
            EXPECT_TRUE(back.Equals(&list));
        }
    }
    list.Unicode = false;
    TStringStream ansi;
    list.SaveToStream(&ansi);
    EXPECT_EQ(ansi.DataString(), AnsiString("Gr\xFC\xDF" "e \x80\r\n? +x"));
}

TEST(ZvWideStrings, LoadingEdgeCases)
{
    TZvWideStringList list;
    list.Unicode = true;
    list.Encoding = weUTF8;
    TStringStream utf16(AnsiString("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    list.LoadFromStream(&utf16);
    EXPECT_EQ(Joined(list), u"a|b");
    TStringStream marked("\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9");
    list.LoadFromStream(&marked);
    EXPECT_EQ(Joined(list), u"été");
    TStringStream notUtf8("caf\xE9");
    list.LoadFromStream(&notUtf8);
    EXPECT_EQ(Joined(list), u"café");
    // UTF-8 line by line: every kind of break; a fault in a later line makes all of it ANSI, and so do the bytes
    // after a null character, which ends the lines.
    const struct {
        AnsiString Bytes;
        WideString Lines;
    } utf8[] = {{"a\rb\nc\r\nd\n\re\r", u"a|b|c|d||e"},
                {"\xC3\xA4\r\nb\xE9\n", u"\u00C3\u00A4|b\u00E9"},
                {AnsiString("\xC3\xA4\0\xE9", 4), u"\u00C3\u00A4"},
                {AnsiString("\xC3\xA4\r\n\0\xC3\xA9", 7), u"\u00E4"}};
    for (const auto& c : utf8) {
        TStringStream stream(c.Bytes);
        list.LoadFromStream(&stream);
        EXPECT_EQ(Joined(list), c.Lines) << c.Bytes;
    }
    TStringStream atEnd("abc");
    atEnd.SetPosition(3);
    list.LoadFromStream(&atEnd);
    EXPECT_EQ(list.Count(), 0);
    TStringStream utf32(AnsiString("\xFF\xFE\0\0a\0\0\0", 8));
    list.LoadFromStream(&utf32);
    EXPECT_EQ(list.Count(), 0);
}

using ZvWideStringsFileTest = TempFolderTest;

TEST_F(ZvWideStringsFileTest, FilesCarryAMark)
{
    TZvWideStringList list;
    list.Unicode = true;
    list.Encoding = weUTF8;
    list.WriteMark = false;
    list.Add(u"ä");
    const WideString name = UTF8Decode(Path("list.txt"));
    list.SaveToFile(name);
    EXPECT_FALSE(list.WriteMark);
    EXPECT_EQ(FileBytes(Path("list.txt")), "\xEF\xBB\xBF\xC3\xA4");
    TZvWideStringList back;
    back.Unicode = true;
    back.LoadFromFile(name);  // the mark decides over the encoding (UTF-16)
    EXPECT_EQ(Joined(back), u"ä");
}

TEST(ZvWideStrings, StringsProperty)
{
    TZvWideStringList list;
    list.Add(u"a");
    list.Add(u"€\U0001F600");
    TMemoryStream stream;
    list.WriteStringsProperty(&stream);
    stream.SetPosition(0);
    TZvWideStringList back;
    back.ReadStringsProperty(&stream);
    EXPECT_TRUE(back.Equals(&list));

    // 8-bit ANSI, 32-bit ANSI and UTF-8 entries are read too.
    TStringStream mixed(AnsiString("\x01\x06\x02h\xE9\x0C\x01\0\0\0x\x14\x02\0\0\0\xC3\xA4\0", 20));
    back.ReadStringsProperty(&mixed);
    EXPECT_EQ(Joined(back), u"hé|x|ä");
    for (const AnsiString& bad : {AnsiString("\x02", 1), AnsiString("\x01\x07\0", 3), AnsiString("\x01\x12\xFF\xFF\0\0a", 7),
                                  AnsiString("\x01", 1), AnsiString("\x01\x14\x01\0\0\0\xFF\0", 8)}) {
        TStringStream in(bad);
        EXPECT_THROW(back.ReadStringsProperty(&in), EReadError);
    }
}

namespace {

class TWideItemsHolder : public TComponent {
public:
    explicit TWideItemsHolder(TComponent* AOwner) : TComponent(AOwner) {}
    TZvWideStringList* Items() { return &items_; }

private:
    TZvWideStringList items_;
};

const TPublished<TWideItemsHolder> publishedHolder =
    TPublished<TWideItemsHolder>().Property("Items", &TWideItemsHolder::Items);

}  // namespace

TEST(ZvWideStrings, StringsInFormDescriptions)
{
    TWideItemsHolder holder(nullptr);
    ReadFormDescription(&holder, "object H: TWideItemsHolder\n  Items.Strings = (\n    'a'\n    'ä b')\nend\n", "t.txt");
    EXPECT_EQ(Joined(*holder.Items()), u"a|ä b");
    ReadFormDescription(&holder, "object H: TWideItemsHolder\n  Items.Strings = {01 12 01000000 7A00 00}\nend\n", "t.txt");
    EXPECT_EQ(Joined(*holder.Items()), u"z");
    EXPECT_THROW(ReadFormDescription(&holder, "object H: TWideItemsHolder\n  Items.Strings = 5\nend\n", "t.txt"),
                 EReadError);
}
