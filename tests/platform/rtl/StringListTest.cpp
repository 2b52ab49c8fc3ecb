/*
 * Checks what TStringList does from the outside: how text splits into entries and joins again, how
 * sorted lists place and find entries, and how events, errors and streams behave. A test fills a
 * list through Add or a text setter, takes a snapshot of it as a vector and compares that with
 * literals, so order and count are checked together. Related inputs share a table and a loop, with
 * a trace that names the failing row. Lists are local to their test, so tests do not depend on
 * each other's order; the file tests also work in a temporary folder.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include "tests/support/ExpectRaises.h"
#include "tests/support/TempFolder.h"

#include <unistd.h>

namespace {

using StringListFiles = TempFolderTest;
using Entries = std::vector<AnsiString>;

// Reads through Count and the index operator of the base class, not through Text, so a fault in
// joining cannot hide one in splitting. The vector keeps empty entries and lets one comparison
// cover the whole list.
Entries EntriesOf(const TStrings& list)
{
    Entries result;
    for (Integer i = 0; i < list.Count(); ++i) result.push_back(list[i]);
    return result;
}

// Adds entry by entry instead of using a text setter, so blanks, quotes and empty strings arrive
// exactly as given. On a sorted list the result would follow the sort order, not the order of the
// vector.
void Fill(TStrings& list, const Entries& entries)
{
    list.Clear();
    for (const auto& e : entries) list.Add(e);
}

// Derives from TObject because TNotifyEvent binds an object together with one of its methods. The
// test declares it before the list, so it is destroyed after the list and stays valid for as long
// as the list can fire.
struct Counter : TObject {
    int changing = 0;
    int changed = 0;
    void OnChanging(TObject*) { ++changing; }
    void OnChanged(TObject*) { ++changed; }
};

// A persistent object that is no string list. Its class name appears in the error text that Assign
// is expected to raise, so renaming it means changing that text too.
class TFoo : public TPersistent {};

}  // namespace

TEST(StringList, TextSplitsAtEveryLineBreakAndJoinsWithLineFeeds)
{
    // A CR LF pair counts as one break, while LF CR counts as two: "a\n\rb" gives "a", "" and "b".
    // Joining puts a line feed after the last entry as well, which is why {"a", ""} becomes
    // "a\n\n" and can be told from {"a"}. The row with a zero byte passes its length, since a
    // plain literal would end at that byte.
    const struct {
        AnsiString text;
        Entries entries;
        AnsiString joined;
    } cases[] = {
        {"", {}, ""},
        {"a", {"a"}, "a\n"},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, "a\nb\nc\nd\n"},
        {"a\n\n", {"a", ""}, "a\n\n"},
        {"\n", {""}, "\n"},
        {"a\n\rb", {"a", "", "b"}, "a\n\nb\n"},
        {"\r\n\r\n", {"", ""}, "\n\n"},
        {"\r\r\n", {"", ""}, "\n\n"},
        {" x \t\n\xC3\xA4", {" x \t", "\xC3\xA4"}, " x \t\n\xC3\xA4\n"},
        {AnsiString("a\0b\n", 4), {AnsiString("a\0b", 3)}, AnsiString("a\0b\n", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        TStringList list;
        // The earlier entry shows that SetText replaces the contents; if it appended, "old" would
        // turn up in front of the expected entries.
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(EntriesOf(list), c.entries);
        EXPECT_EQ(list.Text(), c.joined);
    }
}

TEST(StringList, CommaTextQuotesWhatWouldNotSurviveAndReadsItBack)
{
    // Blanks, tabs, commas and double quotes force quoting, and a quote inside is doubled. A
    // single empty entry is written as two quotes because empty text already means no entries. Two
    // empty entries need no quotes: the comma alone shows that there is one on each side. Bytes
    // above 0x7F stay bare.
    const struct {
        Entries entries;
        AnsiString text;
    } cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b", "c"}, "\"a,b\",c"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", "a", ""}, ",a,"},
        {{"", ""}, ","},
        {{"x\ty"}, "\"x\ty\""},
        {{"\xC3\xA4\xC3\xB6"}, "\xC3\xA4\xC3\xB6"},
        {{"G1 X1", "ok"}, "\"G1 X1\",ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        Fill(list, c.entries);
        EXPECT_EQ(list.CommaText(), c.text);
        // Reading into a fresh list makes the result depend on the text alone, not on entries left
        // over from writing.
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(EntriesOf(back), c.entries);
    }
}

TEST(StringList, CommaTextReadsLooseInput)
{
    // Blanks outside quotes separate entries just as commas do, but blanks next to a comma add
    // nothing: "a , b" gives two entries. Two commas with nothing or only a blank between them
    // give an empty entry, and so does a trailing comma. Text that directly follows a closing
    // quote starts a new entry, and a missing closing quote takes everything up to the end.
    const struct {
        AnsiString text;
        Entries entries;
    } cases[] = {
        {"  a , b  ", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"unterminated", {"unterminated"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"   ", {}},
        {"\" a \" , b", {" a ", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(EntriesOf(list), c.entries);
    }
}

TEST(StringList, DelimitedTextFollowsDelimiterQuoteCharAndStrictDelimiter)
{
    // With the strict setting a blank is ordinary text, so "a b" and " c " go out bare and come
    // back with their blanks. Without it a blank would split the entry on reading, so "a b" is
    // quoted. The double quote in the last row needs no quoting because the quote character here
    // is the apostrophe.
    const struct {
        bool strict;
        Entries entries;
        AnsiString text;
    } roundTrips[] = {
        {true, {"a b", " c "}, "a b; c "}, {true, {"a;b", "c"}, "'a;b';c"},  {true, {"it's"}, "'it''s'"},
        {true, {"", "x"}, ";x"},           {false, {"a b", "c"}, "'a b';c"}, {false, {"a\"b"}, "a\"b"},
    };
    for (const auto& c : roundTrips) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetDelimiter(';');
        list.SetQuoteChar('\'');
        list.SetStrictDelimiter(c.strict);
        Fill(list, c.entries);
        EXPECT_EQ(list.DelimitedText(), c.text);
        // Reads back into the same list because the delimiter, quote character and strict setting
        // must match those used for writing.
        list.SetDelimitedText(c.text);
        EXPECT_EQ(EntriesOf(list), c.entries);
    }

    // The strict setting is left at its default here, so blanks split too: " a b;c " gives three
    // entries.
    TStringList loose;
    loose.SetDelimiter(';');
    loose.SetDelimitedText(" a b;c ");
    EXPECT_EQ(EntriesOf(loose), (Entries{"a", "b", "c"}));
    // CommaText keeps to ',' and '"' whatever the list's own settings.
    EXPECT_EQ(loose.CommaText(), "a,b,c");
    // SetCommaText still splits at the blank although the list is now strict and its delimiter is
    // a semicolon.
    loose.SetStrictDelimiter(true);
    loose.SetCommaText("x y,z");
    EXPECT_EQ(EntriesOf(loose), (Entries{"x", "y", "z"}));
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicatesByMode)
{
    // Ignoring case, "a" and "B" equal entries already present, so dupIgnore drops them. dupAccept
    // puts each in front of its equal: "a" lands before "A" and "B" before "b". With case
    // sensitivity all five differ, so even dupError accepts them, and upper-case letters sort
    // before lower-case ones.
    const Entries adds{"b", "A", "a", "B", "c"};
    const struct {
        TDuplicates mode;
        bool caseSensitive;
        Entries expected;
    } cases[] = {
        {dupIgnore, false, {"A", "b", "c"}},
        {dupAccept, false, {"a", "A", "B", "b", "c"}},
        {dupIgnore, true, {"A", "B", "a", "b", "c"}},
        {dupError, true, {"A", "B", "a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << c.caseSensitive);
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.mode);
        list.SetCaseSensitive(c.caseSensitive);
        for (const auto& s : adds) {
            // Under dupIgnore, Add returns the index of the entry already there: adding "a" gives
            // the place of "A". The check therefore uses the list's own comparison and not plain
            // equality.
            const Integer index = list.Add(s);
            EXPECT_EQ(list.CompareStrings(list[index], s), 0);
        }
        EXPECT_EQ(EntriesOf(list), c.expected);
    }

    TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(dupError);
    strict.Add("x");
    // The list ignores case by default, so "X" counts as a duplicate of "x". The failed Add must
    // leave the list as it was.
    ExpectRaises<EStringListError>([&] { strict.Add("X"); }, "In der Stringliste sind Duplikate nicht erlaubt");
    EXPECT_EQ(EntriesOf(strict), Entries{"x"});

    TStringList ignoring;
    // No duplicate mode is set, so this also fixes the default, which is to ignore. The second
    // call returns index 0, and the entry keeps its first object.
    ignoring.SetSorted(true);
    TObject first, second;
    ignoring.AddObject("k", &first);
    EXPECT_EQ(ignoring.AddObject("K", &second), 0);
    EXPECT_EQ(ignoring.Objects(0), &first);
}

TEST(StringList, FindGivesFirstEqualEntryOrInsertionPoint)
{
    TStringList list;
    list.SetDuplicates(dupAccept);
    list.SetSorted(true);
    // Sorted, this becomes a, c, m, m, m, x. Finding "m" must give 2, the first of the three, not
    // whichever one a binary search meets first. "d" belongs at 2 before the run, "n" at 5 after
    // it, and "z" at 6, which equals Count.
    for (const char* s : {"m", "c", "m", "x", "m", "a"}) list.Add(s);
    const struct {
        AnsiString s;
        bool found;
        Integer index;
    } cases[] = {{"m", true, 2},  {"M", true, 2},  {"a", true, 0}, {"0", false, 0},
                 {"d", false, 2}, {"n", false, 5}, {"z", false, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        // Starts at -1, which Find never returns in these cases, so an index left unset would fail
        // the check.
        Integer index = -1;
        EXPECT_EQ(list.Find(c.s, index), c.found);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(list.IndexOf(c.s), c.found ? c.index : -1);
    }
    // This list was never set to sorted, yet Find on it reports no match and insertion point 0.
    TStringList empty;
    Integer index = -1;
    EXPECT_FALSE(empty.Find("a", index));
    EXPECT_EQ(index, 0);
}

TEST(StringList, SortedListRefusesPositionalChanges)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"b", "a", "c"}) list.Add(s);
    // Each of these could break the order that Find depends on, so a sorted list refuses them even
    // where the indices are valid.
    const std::function<void()> actions[] = {
        [&] { list.Insert(0, "z"); }, [&] { list.InsertObject(1, "z", nullptr); }, [&] { list.Exchange(0, 2); },
        [&] { list.Move(0, 2); },     [&] { list.SetStrings(0, "zz"); },
    };
    for (const auto& action : actions) ExpectRaises<EStringListError>(action, "Operation not allowed on sorted list");
    EXPECT_EQ(EntriesOf(list), (Entries{"a", "b", "c"}));
    // Deleting by index stays allowed, since removing an entry cannot disturb the order of the
    // rest.
    list.Delete(1);
    EXPECT_EQ(EntriesOf(list), (Entries{"a", "c"}));
}

TEST(StringList, ChangingCaseSensitivityResortsASortedList)
{
    TStringList list;
    list.SetSorted(true);
    // "B" is dropped here as a duplicate of "b", so three entries remain. Switching to
    // case-sensitive order later does not bring it back.
    for (const char* s : {"b", "B", "a", "C"}) list.Add(s);
    EXPECT_EQ(EntriesOf(list), (Entries{"a", "b", "C"}));
    // The new rule puts "C" before "a". Without sorting again, the list would be in the wrong
    // order for its own search, and IndexOf could miss entries that are there.
    list.SetCaseSensitive(true);
    EXPECT_EQ(EntriesOf(list), (Entries{"C", "a", "b"}));
    EXPECT_EQ(list.IndexOf("C"), 0);
    EXPECT_EQ(list.IndexOf("c"), -1);
    // Under the new rule "B" and "b" differ, so this Add goes in, ahead of "C".
    list.Add("B");
    EXPECT_EQ(EntriesOf(list), (Entries{"B", "C", "a", "b"}));
}

TEST(StringList, SortAndCustomSortCarryObjects)
{
    TObject o[4];
    TStringList list;
    const char* strings[] = {"pear", "Fig", "apple", "kiwi"};
    // Each string gets its own object, so the later checks can tell whether object and string
    // moved together: "apple" must still have o[2] after sorting.
    for (int i = 0; i < 4; ++i) list.AddObject(strings[i], &o[i]);

    list.Sort();
    EXPECT_EQ(EntriesOf(list), (Entries{"apple", "Fig", "kiwi", "pear"}));
    EXPECT_EQ(list.Objects(0), &o[2]);
    EXPECT_EQ(list.Objects(3), &o[0]);

    // The list is not in sorted mode, so the order is set by calling Sort again. "Fig" then leads
    // because "F" is less than "a".
    list.SetCaseSensitive(true);
    list.Sort();
    EXPECT_EQ(EntriesOf(list), (Entries{"Fig", "apple", "kiwi", "pear"}));

    // The compare function gets indices, not strings, and reads the entries from the list. Longer
    // strings come first here: "apple" has five characters and "Fig" three. "kiwi" and "pear" tie
    // at four, so only the two ends are checked.
    list.CustomSort([](TStringList* l, Integer a, Integer b) {
        return static_cast<Integer>(l->Strings(b).size()) - static_cast<Integer>(l->Strings(a).size());
    });
    EXPECT_EQ(list[0], "apple");
    EXPECT_EQ(list[3], "Fig");
    EXPECT_EQ(list.IndexOfObject(&o[1]), 3);

    // Becoming sorted sorts first.
    list.SetCaseSensitive(false);
    list.SetSorted(true);
    EXPECT_EQ(EntriesOf(list), (Entries{"apple", "Fig", "kiwi", "pear"}));
}

TEST(StringList, SortSurvivesLargeAndDegenerateInput)
{
    TStringList list;
    list.SetCaseSensitive(true);
    // 7919 shares no factor with 1000, so the 3000 steps hit each value from 0 to 999 three times
    // in scattered order. They sort as text, so "10" comes before "9".
    for (int i = 0; i < 3000; ++i) list.Add(std::to_string((i * 7919) % 1000));
    // A long run of equal entries is a hard case for a sort that splits around a chosen element.
    for (int i = 0; i < 2000; ++i) list.Add("same");
    list.Sort();
    // Stops at the first pair out of order; otherwise one bad sort could report thousands of
    // failures.
    for (Integer i = 1; i < list.Count(); ++i) ASSERT_LE(list[i - 1], list[i]);

    // A compare that contradicts itself must not run off the list.
    list.CustomSort([](TStringList*, Integer, Integer) { return -1; });
    list.CustomSort([](TStringList*, Integer, Integer) { return 1; });
    // Answers -1, 0 or 1 without any consistent order: for indices 0 and 2 it returns 1 whichever
    // comes first. No resulting order could be right, so only the count is checked afterwards.
    list.CustomSort([](TStringList*, Integer a, Integer b) { return (a * 31 + b) % 3 - 1; });
    EXPECT_EQ(list.Count(), 5000);
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // Names and values split at the first separator, so "Path=a=b" has the value "a=b". "flag" has
    // no separator and therefore neither name nor value, while "=empty name" does have a name, the
    // empty one.
    list.SetText("Port=COM3\nbaud=115200\nflag\n=empty name\nPath=a=b\n");
    EXPECT_EQ(list.Names(0), "Port");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("port"), "COM3");
    EXPECT_EQ(list.Values("BAUD"), "115200");
    EXPECT_EQ(list.Values("Path"), "a=b");
    EXPECT_EQ(list.Values("flag"), "");
    // Only the entry that starts with the separator matches the empty name. "flag" also reports an
    // empty name through Names, but must not be found here.
    EXPECT_EQ(list.Values(""), "empty name");
    EXPECT_EQ(list.IndexOfName("flag"), -1);
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");

    // The lookup ignores case, but the whole entry is rewritten, so the name takes the spelling of
    // the caller.
    list.SetValues("PORT", "COM4");
    EXPECT_EQ(list[0], "PORT=COM4");
    list.SetValues("new", "1");
    EXPECT_EQ(list[list.Count() - 1], "new=1");
    // Setting an empty value removes the entry. For a name that does not exist it adds nothing.
    list.SetValues("baud", "");
    list.SetValues("missing", "");
    EXPECT_EQ(EntriesOf(list), (Entries{"PORT=COM4", "flag", "=empty name", "Path=a=b", "new=1"}));

    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // escape before it. The lookup below matches "ö" with "Ö", so names compare by Unicode case
    // and not just ASCII.
    list.Add(
        "Gr\xC3\xB6\xC3\x9F"
        "e=3");
    EXPECT_EQ(list.Values("GR\xC3\x96\xC3\x9F"
                          "E"),
              "3");

    // With ":" as separator the equals sign is ordinary text, so "b=2:3" has the name "b=2".
    list.SetNameValueSeparator(':');
    list.SetText("a:1\nb=2:3\n");
    EXPECT_EQ(list.Values("a"), "1");
    EXPECT_EQ(list.Names(1), "b=2");
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOfName("A"), -1);
}

TEST(StringList, EventsFireOncePerChangeOrPerUpdateBracket)
{
    Counter counter;
    TStringList list;
    list.OnChanging = TNotifyEvent(&counter, &Counter::OnChanging);
    list.OnChange = TNotifyEvent(&counter, &Counter::OnChanged);
    // Checks both counters at once, since each completed change must raise the event before it and
    // the one after it equally often.
    const auto expectPairs = [&](int n) {
        EXPECT_EQ(counter.changing, n);
        EXPECT_EQ(counter.changed, n);
    };

    list.Add("a");
    expectPairs(1);
    // Nested brackets count as one change. Adding and deleting inside them raises a single
    // OnChanging, and OnChange waits for the outer EndUpdate, so the inner one must stay silent.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(counter.changing, 2);  // the outer bracket is still open
    EXPECT_EQ(counter.changed, 1);
    list.EndUpdate();
    expectPairs(2);
    list.EndUpdate();  // unmatched: ignored
    // Four changes follow the unmatched EndUpdate: two text setters, Sort and the first Clear.
    // Each gives one pair, which takes the count from 2 to 6. A text setter that fired for every
    // line would give more.
    list.SetText("x\ny\nz\n");
    list.SetCommaText("1,2");
    list.Sort();
    list.Clear();
    list.Clear();  // already empty: nothing happens
    expectPairs(6);

    // A failure inside a bracket still closes it.
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    // The second "a" raises in the middle of the update. The pair for this call still completes
    // and brings the count to 7, and the Add after it makes 8. With the bracket left open, that
    // Add would fire nothing.
    EXPECT_THROW(list.SetText("a\na\n"), EStringListError);
    list.Add("b");
    expectPairs(8);
}

TEST(StringList, BadIndicesRaiseAndLeaveTheListAlone)
{
    TStringList list;
    Fill(list, {"a", "b", "c"});
    // Insert accepts an index equal to Count, so 3 is valid for it and 4 is not, while the other
    // calls stop at Count - 1. Exchange and Move name whichever index is wrong. A capacity below
    // the current count is refused, as it would cut off entries.
    const struct {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { list.Strings(3); }, "List index out of bounds (3)"},
        {[&] { list.Strings(-1); }, "List index out of bounds (-1)"},
        {[&] { list.Objects(5); }, "List index out of bounds (5)"},
        {[&] { list.SetObjects(3, nullptr); }, "List index out of bounds (3)"},
        {[&] { list.SetStrings(3, "x"); }, "List index out of bounds (3)"},
        {[&] { list.Delete(3); }, "List index out of bounds (3)"},
        {[&] { list.Insert(4, "x"); }, "List index out of bounds (4)"},
        {[&] { list.Insert(-1, "x"); }, "List index out of bounds (-1)"},
        {[&] { list.Exchange(0, 3); }, "List index out of bounds (3)"},
        {[&] { list.Move(0, 3); }, "List index out of bounds (3)"},
        {[&] { list.Move(3, 0); }, "List index out of bounds (3)"},
        {[&] { list.ValueFromIndex(3); }, "List index out of bounds (3)"},
        {[&] { list.SetCapacity(2); }, "List capacity out of bounds (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectRaises<EStringListError>(c.action, c.message);
        // The rows share one list, so a call that changed something before raising would show up
        // here.
        EXPECT_EQ(EntriesOf(list), (Entries{"a", "b", "c"}));
    }
    list.Insert(3, "d");
    EXPECT_EQ(list[3], "d");
}

TEST(StringList, ExchangeAndMoveCarryObjects)
{
    TObject o[3];
    TStringList list;
    // Builds "a", "b" and "c" as one-character strings, each paired with the object of the same
    // number.
    for (int i = 0; i < 3; ++i) list.AddObject(std::string(1, static_cast<char>('a' + i)), &o[i]);
    list.Exchange(0, 2);
    EXPECT_EQ(EntriesOf(list), (Entries{"c", "b", "a"}));
    EXPECT_EQ(list.Objects(0), &o[2]);
    // The target index applies after the entry has been taken out: removing "c" leaves "b", "a",
    // and putting it in at 2 makes it the last.
    list.Move(0, 2);
    EXPECT_EQ(EntriesOf(list), (Entries{"b", "a", "c"}));
    EXPECT_EQ(list.Objects(2), &o[2]);
    list.Move(2, 0);
    EXPECT_EQ(EntriesOf(list), (Entries{"c", "b", "a"}));
    EXPECT_EQ(list.IndexOfObject(&o[1]), 1);
    EXPECT_EQ(list.IndexOfObject(nullptr), -1);
    // Replacing a string keeps the object stored with it.
    list.SetStrings(1, "B");
    EXPECT_EQ(list.Objects(1), &o[1]);
}

TEST(StringList, AssignAddStringsAndEquals)
{
    TObject o;
    TStringList source;
    source.SetDelimiter(';');
    source.AddObject("x", &o);
    source.Add("y");

    TStringList copy;
    copy.Add("old");
    // Assign replaces the old entry and takes over the objects and the delimiter as well as the
    // strings.
    copy.Assign(&source);
    EXPECT_EQ(EntriesOf(copy), (Entries{"x", "y"}));
    EXPECT_EQ(copy.Objects(0), &o);
    EXPECT_EQ(copy.Delimiter(), ';');
    EXPECT_TRUE(copy.Equals(&source));
    copy.AddStrings(&source);
    EXPECT_EQ(EntriesOf(copy), (Entries{"x", "y", "x", "y"}));
    EXPECT_FALSE(copy.Equals(&source));
    // Adding a list to itself must stop at the entries it had at the start: four become eight. A
    // loop that asked for Count again on each step would never reach the end.
    copy.AddStrings(&copy);
    EXPECT_EQ(copy.Count(), 8);

    TStringList other;
    Fill(other, {"X", "y"});
    EXPECT_FALSE(other.Equals(&source));  // Equals compares exactly, whatever the case rule

    TFoo foo;
    ExpectRaises<EConvertError>([&] { copy.Assign(&foo); }, "Cannot assign a TFoo to a TStringList");
    ExpectRaises<EConvertError>([&] { copy.Assign(nullptr); }, "Cannot assign a nil to a TStringList");
    // Assigning a list to itself must keep its entries. Clearing the target before copying would
    // empty the source too.
    copy.Assign(&copy);
    EXPECT_EQ(copy.Count(), 8);
}

TEST_F(StringListFiles, FilesAndStreamsKeepTheBytes)
{
    const AnsiString name = Path("job.nc");
    // Mixes CR LF and a lone CR, and the last line has no break. After saving, every line ends in
    // a line feed; what stays byte for byte is the text between the breaks, including the UTF-8
    // letters.
    MakeFile(name, "G0 X0\r\nG1 X1 ; \xC3\xBC\xC3\x9F\rM30");
    TStringList list;
    list.LoadFromFile(name);
    EXPECT_EQ(EntriesOf(list), (Entries{"G0 X0", "G1 X1 ; \xC3\xBC\xC3\x9F", "M30"}));
    list.SaveToFile(name);
    EXPECT_EQ(FileBytes(name), "G0 X0\nG1 X1 ; \xC3\xBC\xC3\x9F\nM30\n");

    // A stream is read from its position on.
    TStringStream stream("skip|a\nb");
    // Position 5 is just past "skip|", so those bytes must not reach the list. Loading must not
    // rewind the stream first.
    stream.SetPosition(5);
    list.LoadFromStream(&stream);
    EXPECT_EQ(EntriesOf(list), (Entries{"a", "b"}));
    TStringStream out;
    list.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "a\nb\n");

    TStringList empty;
    // Saving an empty list over the earlier file must cut it to zero bytes. Loading that gives no
    // entries, not a single empty one.
    empty.SaveToFile(name);
    EXPECT_EQ(FileBytes(name), "");
    list.LoadFromFile(name);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, StreamLoadingSplitsLikeTextAcrossReadChunks)
{
    // Loading reads in chunks of 256 KB: line breaks and long lines that straddle a chunk's end must split
    // exactly as the whole text does.
    constexpr std::size_t chunk = 256 * 1024;
    const AnsiString breaks[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n", "\r\n\r\n"};
    for (const auto& lineBreak : breaks) {
        // Moves the start of the break across the chunk's end. At chunk - 1 the CR of a CR LF is
        // the last byte of one read and the LF the first of the next, which must still count as
        // one break. The longest break has four bytes, so starting at chunk - 3 also puts its last
        // byte in the next chunk.
        for (std::size_t at = chunk - 3; at <= chunk + 1; ++at) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(lineBreak) << " at " << at);
            AnsiString text(at, 'a');
            // The run of "b" is longer than a chunk, so one entry has to be put together from
            // several reads.
            text += lineBreak + "tail" + lineBreak + AnsiString(chunk + 7, 'b') + lineBreak + "end" + lineBreak;
            for (const bool lastBreak : {true, false}) {
                // Without the last break the final entry ends only with the stream and must not be
                // lost.
                const AnsiString input = lastBreak ? text : text.substr(0, text.size() - lineBreak.size());
                TStringList whole;
                whole.SetText(input);
                TStringStream stream(input);
                TStringList loaded;
                loaded.LoadFromStream(&stream);
                // Compares with the result of SetText, which has its own table of expected
                // entries. A plain true/false check keeps entries of 256 KB out of the failure
                // message.
                ASSERT_TRUE(loaded.Equals(&whole));
            }
        }
    }
}

TEST(StringList, LoadsFromStreamsOfUnknownSize)
{
    // A pipe has no size to ask for and cannot be repositioned, so loading has to read until the
    // end of the data.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const AnsiString text = "G0 X0\r\nG1 Y2\r\n";
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // The reader sees the end of the data only once the write end is closed; with it open, loading
    // would wait forever. Writing everything first works on one thread because these few bytes fit
    // into the pipe's buffer.
    close(fds[1]);
    THandleStream pipeStream(fds[0]);
    TStringList list;
    list.LoadFromStream(&pipeStream);
    close(fds[0]);
    EXPECT_EQ(EntriesOf(list), (Entries{"G0 X0", "G1 Y2"}));
}

TEST_F(StringListFiles, MissingFileRaisesWithItsName)
{
    TStringList list;
    // This entry must survive the failed load, so the file has to be opened before the list is
    // cleared.
    list.Add("kept");
    const AnsiString name = folder + "/none.txt";
    ExpectRaises<EFOpenError>([&] { list.LoadFromFile(name); },
                              "Cannot open file \"" + name + "\". No such file or directory");
    EXPECT_EQ(EntriesOf(list), Entries{"kept"});
    // The folder "no" does not exist, so the file cannot be created. Saving does not make missing
    // folders.
    ExpectRaises<EFCreateError>([&] { list.SaveToFile(folder + "/no/dir.txt"); },
                                "Cannot create file \"" + folder + "/no/dir.txt\". No such file or directory");
}
