/*
 * Checks the wide string list from splitting text into entries up to saving, loading and form
 * descriptions. Tests compare entries through Joined, or compare a second list, a plain vector or
 * the exact bytes with the list under test. Loading works from the stream's current position, so
 * streams filled by a save are rewound first. Whether text is read and written as ANSI or in a
 * Unicode encoding depends on Unicode, Encoding, WriteMark and any mark found in the data, which
 * the tests set before each kind of save or load.
 */
#include "controls/foundation/ZvUnicode.h"
#include "controls/foundation/ZvWideStrings.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Puts a bar between entries, so "a|b|" means three entries with an empty last one. An empty list
// and a list of one empty entry both give an empty string; tests that must tell them apart check
// Count.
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
    EXPECT_EQ(list.GetTextStr(), u"a\nb") << "the run-time library's line break";
    // A line feed followed by a carriage return counts as two breaks, hence the empty entry in
    // a||b. A break at the very end adds no entry, so only the second of the two closing breaks in
    // the fourth case is swallowed. A null character ends the text: x, null, y gives just x.
    const struct {
        WideString text;
        WideString entries;
    } cases[] = {{u"a\r\nb", u"a|b"}, {u"a\nb\n", u"a|b"}, {u"a\n\rb", u"a||b"}, {u"a\rb\r\n\r\n", u"a|b|"},
                 {WideString(u"x\0y", 3), u"x"}, {u"", u""}};
    for (const auto& c : cases) {
        list.SetTextStr(c.text);
        EXPECT_EQ(Joined(list), c.entries);
    }
    // The name ends at the first equals sign, so n=w=x has the name n and the value w=x. An entry
    // without the sign has an empty name.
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
    // With the default handling of duplicates the entry is not added: the result is -2, the count
    // stays 2 and nothing is raised. Only wdError below turns the same situation into an
    // exception.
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
    // When nothing matches, index is the place where the text would go: bb sorts after the three b
    // entries at 1 to 3 and before c, so it is 4.
    EXPECT_FALSE(dups.Find(u"bb", index));
    EXPECT_EQ(index, 4);
}

TEST(ZvWideStrings, ChangingTheComparisonSortsAgain)
{
    TZvWideStringList list;
    for (const char16_t* s : {u"b", u"C", u"a", u"D"}) list.Add(s);
    list.SetSorted(true);
    EXPECT_EQ(Joined(list), u"a|b|C|D");
    // Switching the comparison has to sort the list again, because a search in a sorted list
    // relies on its order. Capitals have the lower codes (C is 67, a is 97), so C and D move to
    // the front.
    list.SetCaseSensitive(true);
    EXPECT_EQ(Joined(list), u"C|D|a|b");
    EXPECT_EQ(list.IndexOf(u"a"), 2);
    EXPECT_EQ(list.IndexOf(u"A"), -1);
}

TEST(ZvWideStrings, ComparisonWithoutCaseIsTheUpperCaseTablesCharacterByCharacter)
{
    // ASCII in blocks of four and around a-z, letters beyond ASCII, and both mixed at every position.
    const WideString strings[] = {
        u"", u"a", u"A", u"abcd", u"ABCD", u"abcde", u"abcD", u"abcdefgh", u"ABCDEFGI", u"abcdabcdX", u"ABCDABCDy",
        u"abcd@", u"abcd[", u"abcd`", u"ABCD{", u"abcdé", u"ABCDÉ", u"abcdz", u"ÿabc", u"\u0178ABC",
        u"Eintrag-12-äÖ", u"EINTRAG-12-ÄÖ", u"eintrag-12-äöx", u"x\u0131yz", u"XIYZ", u"wxyz", u"WXYZ", u"WXY[",
        u"@`[{", u"@@@@"};
    // The expected order comes from raising each character on its own and comparing the codes, so
    // the length of a text does not change.
    const auto upper = [](const WideString& s) {
        WideString u = s;
        for (WideChar& c : u) c = WideCharUpper(c);
        return u;
    };
    // CompareStrings gives exactly -1, 0 or 1, while compare may return other numbers, so only its
    // sign is used.
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    TZvWideStringList list;
    for (const WideString& a : strings)
        for (const WideString& b : strings) {
            EXPECT_EQ(list.CompareStrings(a, b), sign(upper(a).compare(upper(b))))
                << UTF8Encode(a) << " " << UTF8Encode(b);
            // Swapping the arguments must flip the sign, otherwise sorting would depend on which
            // entry is passed first.
            EXPECT_EQ(list.CompareStrings(a, b), -list.CompareStrings(b, a));
        }
    list.SetCaseSensitive(true);
    // With case, E (69) comes before e (101), and a text comes after its own beginning.
    EXPECT_EQ(list.CompareStrings(u"abcdE", u"abcde"), -1);
    EXPECT_EQ(list.CompareStrings(u"abcde", u"abcd"), 1);
}

TEST(ZvWideStrings, EditsKeepEveryEntrysTextAndReclaimDeadText)
{
    // Random edits against a plain vector of strings.
    uint32_t seed = 12345;
    // A fixed seed makes the same edits on each run, so a failure can be repeated. The shift drops
    // the lowest bits, which repeat after few steps in a generator of this kind. n must not be 0.
    const auto next = [&](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % n;
    };
    // Gives 0 to 39 characters, so empty entries occur too. The seven characters mix ASCII with
    // letters and a sign beyond it.
    const auto text = [&] {
        WideString s(next(40), u'a');
        for (WideChar& c : s) c = u"aBcÄö\u20AC-"[next(7)];
        return s;
    };
    TZvWideStringList list;
    std::vector<WideString> model;
    for (int step = 0; step < 5000; ++step) {
        const Integer count = static_cast<Integer>(model.size());
        // Below 50 entries the step is an insert, so the other edits have an entry to work on and
        // next(count) does not divide by zero. Replacing has two of the six numbers, as it is the
        // edit that leaves dead text behind.
        const uint32_t op = count < 50 ? 0 : next(6);
        if (op == 0) {
            const Integer at = static_cast<Integer>(next(count + 1));
            model.insert(model.begin() + at, text());
            list.Insert(at, model[at]);
        } else if (op == 1 || op == 2) {
            const Integer at = static_cast<Integer>(next(count));
            model[at] = text();
            list.Put(at, model[at]);
        } else if (op == 3) {
            const Integer at = static_cast<Integer>(next(count));
            model.erase(model.begin() + at);
            list.Delete(at);
        } else if (op == 4) {
            const Integer a = static_cast<Integer>(next(count)), b = static_cast<Integer>(next(count));
            std::swap(model[a], model[b]);
            list.Exchange(a, b);
        } else {
            // The target of a move is an index in the list after the entry was taken out, which
            // the model copies by erasing before it inserts. Equal indexes are allowed here and in
            // the exchange above.
            const Integer from = static_cast<Integer>(next(count)), to = static_cast<Integer>(next(count));
            const WideString moved = model[from];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, moved);
            list.Move(from, to);
        }
    }
    ASSERT_EQ(list.Count(), static_cast<Integer>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list.Strings(static_cast<Integer>(i)), model[i]) << i;

    // Text replaced over and over takes no more room than a few times what is in use.
    TZvWideStringList few;
    for (int i = 0; i < 10; ++i) few.Add(WideString(100, u'x'));
    // Ten entries of 100 characters keep 1000 in use while 2,000,000 are written, so the bound of
    // 20000 holds only if replaced text is given back. The last pass, 19999, writes entry 9 with
    // the letter f, since 19999 % 26 is 5.
    for (int i = 0; i < 20000; ++i) few.Put(i % 10, WideString(100, static_cast<WideChar>(u'a' + i % 26)));
    EXPECT_LT(few.TextHeld(), 20000u);
    EXPECT_EQ(few.Strings(9), WideString(100, static_cast<WideChar>(u'a' + 19999 % 26)));
    while (few.Count() > 0) few.Delete(0);
    EXPECT_EQ(few.TextHeld(), 0u);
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
    // Two additions inside the update raise OnChange once, at EndUpdate, taking the count from 2
    // to 3.
    list.BeginUpdate();
    list.Add(u"y");
    list.Add(u"z");
    list.EndUpdate();
    EXPECT_EQ(changed, 3);
    // The object travels with its text: x goes from 0 to 2 and the marker with it, and the
    // exchange brings both back to 0.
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
    // Copying to the ANSI list carries the objects along with the converted text.
    ansi.Assign(&list);
    EXPECT_EQ(ansi.CommaText(), "x,q,y");
    EXPECT_EQ(ansi.Objects(0), &marker);
}

TEST(ZvWideStrings, EncodingsAndMarksRoundTrip)
{
    TZvWideStringList list;
    // Chosen to strain the encodings: letters beyond ASCII, a character that needs a surrogate
    // pair, and a plus sign, which opens a coded section in UTF-7.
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
    // WriteMark is still true from the last pass of the loop, yet ANSI text gets no mark.
    list.Unicode = false;
    TStringStream ansi;
    list.SaveToStream(&ansi);
    // The surrogate pair becomes a single question mark, and the break is a bare line feed
    // although the text was set with CR LF. The literal is split because the e would otherwise be
    // read as another hex digit of \xDF.
    EXPECT_EQ(ansi.DataString(), AnsiString("Gr\xFC\xDF"
                                            "e \x80\n? +x"));
}

TEST(ZvWideStrings, LoadingEdgeCases)
{
    TZvWideStringList list;
    list.Unicode = true;
    list.Encoding = weUTF8;
    // The mark wins over the UTF-8 encoding set above. The length is given because the text holds
    // null bytes, at which a plain literal would end.
    TStringStream utf16(
        AnsiString("\xFF\xFE"
                   "a\0\r\0\n\0b\0",
                   10));
    list.LoadFromStream(&utf16);
    EXPECT_EQ(Joined(list), u"a|b");
    TStringStream marked(
        "\xEF\xBB\xBF"
        "\xC3\xA9t\xC3\xA9");
    list.LoadFromStream(&marked);
    EXPECT_EQ(Joined(list), u"été");
    // E9 opens a three-byte sequence in UTF-8 but nothing follows it, so the text is read as ANSI,
    // where E9 is é.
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
    // In the second case the first line is valid UTF-8 by itself, yet it comes out as two ANSI
    // characters because of the E9 in the next line. In the last case the bytes after the null are
    // valid, so the text stays UTF-8, and the empty line in front of the null adds no entry.
    for (const auto& c : utf8) {
        TStringStream stream(c.Bytes);
        list.LoadFromStream(&stream);
        EXPECT_EQ(Joined(list), c.Lines) << c.Bytes;
    }
    TStringStream atEnd("abc");
    // Loading starts where the stream stands. With nothing left to read, the list ends up empty
    // instead of keeping the entries of the previous load.
    atEnd.SetPosition(3);
    list.LoadFromStream(&atEnd);
    EXPECT_EQ(list.Count(), 0);
    // These bytes open like the UTF-16 mark used above, but the next two are zero, and no entry
    // comes out of them.
    TStringStream utf32(AnsiString("\xFF\xFE\0\0a\0\0\0", 8));
    list.LoadFromStream(&utf32);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ZvWideStrings, LongUtf8TextLoadsAsAWhole)
{
    // Long text is read in pieces of a megabyte: breaks, sequences and faults at the seam, and lines longer
    // than a piece, load as the whole text would.
    constexpr size_t Seam = size_t(1) << 20;
    // Places byte number at of the snippet exactly on the seam: "x\r\ny" with 2 has its carriage
    // return as the last byte of the first piece and its line feed as the first of the second.
    // Short lines before and 7000 bytes after it make sure that loading goes on past the seam.
    const auto around = [](const AnsiString& snippet, size_t at) {
        AnsiString text(Seam - at, 'f');
        for (size_t i = 99; i < text.size(); i += 100) text[i] = '\n';
        text += snippet;
        for (int i = 0; i < 100; ++i) text += AnsiString(69, 'g') + '\r';
        return text;
    };
    // The Utf8 flag says how the whole text must be read. Bytes after a null add no lines but are
    // still checked: a three-byte sequence cut by the seam there is accepted in the fourth case,
    // while the three surplus continuation bytes in the fifth turn everything into ANSI. The last
    // case is one line of one and a half pieces.
    const struct {
        AnsiString Bytes;
        bool Utf8;
    } cases[] = {{around("x\r\ny", 2), true},
                 {around("x\rz\r", 2), true},
                 {around("\xC3\xA4\r\n\xF0\x9F\x98\x80", 1), true},
                 {around(AnsiString("\xC3\xA4\0b\xE2\x82\xAC", 7), 5), true},
                 {around(AnsiString("a\0b\xE2\x82\x82\x82\x82\x82", 9), 4), false},
                 {around(AnsiString("a\0\xE9", 3), 1), false},
                 {around("\xE9", 1) + "\xE9", false},
                 {AnsiString(Seam + Seam / 2, 'l') + "\r\n\xC3\xA9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        // The expected list is made by converting the text in one go, without pieces. The
        // assertion also confirms that a case marked as UTF-8 really is.
        WideString whole;
        if (c.Utf8) {
            ASSERT_EQ(UTF8ToWide(c.Bytes, whole, false, false), cvOK);
        } else {
            whole = AnsiToWide(c.Bytes);
        }
        TZvWideStringList expected;
        expected.SetTextStr(whole);
        TZvWideStringList list;
        list.Unicode = true;
        list.Encoding = weUTF8;
        TStringStream stream(c.Bytes);
        list.LoadFromStream(&stream);
        EXPECT_EQ(list.Count(), expected.Count());
        EXPECT_TRUE(list.Equals(&expected));
        // The stream is read to its end even where a null has ended the lines earlier.
        EXPECT_EQ(stream.Position(), Int64(c.Bytes.size()));
    }
}

using ZvWideStringsFileTest = TempFolderTest;

TEST_F(ZvWideStringsFileTest, FilesCarryAMark)
{
    TZvWideStringList list;
    list.Unicode = true;
    list.Encoding = weUTF8;
    // Saving to a file writes the mark even with WriteMark off, and the property still has its old
    // value afterwards.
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

// Strict UTF-8 cannot encode a lone surrogate: the save fails naming its line and writes nothing, neither into
// the stream nor over the file saved before.
TEST_F(ZvWideStringsFileTest, ALineUtf8CannotEncodeFailsTheSave)
{
    const struct {
        std::vector<WideString> Lines;
        Integer Line;
    } cases[] = {{{u"x", u"ab\xD800" u"cd"}, 3},  // the lines after the one saved before
                 {{u"\U0001F600", u"y", u"\xDC00"}, 4},
                 {{u"end\xD83D", u"\xDE00"}, 2}};
    const WideString name = UTF8Decode(Path("list.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TZvWideStringList list;
        list.Unicode = true;
        list.Encoding = weUTF8;
        list.Add(u"saved");
        list.SaveToFile(name);
        for (const WideString& line : c.Lines) list.Add(line);
        const AnsiString message = "Line " + IntToStr(c.Line) + " holds a character that cannot be encoded as UTF-8";
        TStringStream stream;
        ExpectRaises<EConvertError>([&] { list.SaveToStream(&stream); }, message);
        // The lines before the bad one could be encoded, so an empty stream shows that nothing is
        // written until the whole text has been converted.
        EXPECT_EQ(stream.DataString(), "");
        EXPECT_FALSE(list.Saved());
        ExpectRaises<EConvertError>([&] { list.SaveToFile(name); }, message);
        EXPECT_EQ(FileBytes(Path("list.txt")), "\xEF\xBB\xBF" "saved");
    }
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
    // Reading replaces the entries left from the round trip above, so only the three new ones
    // remain.
    back.ReadStringsProperty(&mixed);
    EXPECT_EQ(Joined(back), u"hé|x|ä");
    // The explicit lengths keep the null bytes in the data. Each of the five strings has to end in
    // EReadError.
    for (const AnsiString& bad :
         {AnsiString("\x02", 1), AnsiString("\x01\x07\0", 3), AnsiString("\x01\x12\xFF\xFF\0\0a", 7),
          AnsiString("\x01", 1), AnsiString("\x01\x14\x01\0\0\0\xFF\0", 8)}) {
        TStringStream in(bad);
        EXPECT_THROW(back.ReadStringsProperty(&in), EReadError);
    }
}

namespace {

class TWideItemsHolder : public TComponent {
public:
    explicit TWideItemsHolder(TComponent* AOwner) : TComponent(AOwner) {}
    // Gives out the holder's own list, so the pointer is good only as long as the holder lives.
    TZvWideStringList* Items() { return &items_; }

private:
    TZvWideStringList items_;
};

// The name given here has to match the Items in the descriptions below, whose Items.Strings sets
// the entries of the list.
const TPublished<TWideItemsHolder> publishedHolder =
    TPublished<TWideItemsHolder>().Property("Items", &TWideItemsHolder::Items);

}  // namespace

TEST(ZvWideStrings, StringsInFormDescriptions)
{
    TWideItemsHolder holder(nullptr);
    ReadFormDescription(&holder, "object H: TWideItemsHolder\n  Items.Strings = (\n    'a'\n    'ä b')\nend\n",
                        "t.txt");
    EXPECT_EQ(Joined(*holder.Items()), u"a|ä b");
    // The binary form in braces replaces the two entries loaded from the bracketed list. A plain
    // number is neither form and raises.
    ReadFormDescription(&holder, "object H: TWideItemsHolder\n  Items.Strings = {01 12 01000000 7A00 00}\nend\n",
                        "t.txt");
    EXPECT_EQ(Joined(*holder.Items()), u"z");
    EXPECT_THROW(ReadFormDescription(&holder, "object H: TWideItemsHolder\n  Items.Strings = 5\nend\n", "t.txt"),
                 EReadError);
}
