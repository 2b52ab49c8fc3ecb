/*
 * Checks two readers that build the same kind of object tree, one from form text and one from a
 * binary component stream. For single values, a helper wraps the text in a minimal object and
 * hands back the parsed value; for failures, two helpers turn the parser's exception into its
 * message, so that tables of inputs can be compared with exact results. Text errors carry the file
 * name, the line and often the property path, whereas binary errors carry only the source name.
 * The binary tests assemble their input byte by byte with a small chained builder.
 */
#include "platform/classes/FormParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses "object A: TA / P = <value> / end" and returns the value of P.
TFormValue ValueOf(const AnsiString& value)
{
    TFormObject root = ParseFormDescription("object A: TA\n  P = " + value + "\nend\n", "a.txt");
    // An ASSERT can't be used in a function that returns a value. The failure is recorded here,
    // and the next line avoids indexing an empty vector.
    EXPECT_EQ(root.Properties.size(), 1u);
    return root.Properties.empty() ? TFormValue() : root.Properties[0].Value;
}

// Each case's text must parse to a value of the kind with the expected field.
template <class T, size_t N>
void ExpectValues(TFormValueKind kind, T TFormValue::*field, const std::pair<const char*, T> (&cases)[N])
{
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const TFormValue value = ValueOf(text);
        EXPECT_EQ(value.Kind, kind);
        // The member pointer selects the field, so one loop serves integers, texts, set elements
        // and binary data. T is deduced from both the field and the table, so their types must
        // match exactly.
        EXPECT_EQ(value.*field, expected);
    }
}

AnsiString ErrorOf(const AnsiString& text)
{
    try {
        ParseFormDescription(text, "main.txt");
    } catch (const EParserError& e) {
        // Other exception types pass through and fail the test, so a wrong class of error can't
        // look like a wrong message.
        return e.Message();
    }
    return "(no error)";
}

}  // namespace

TEST(FormParser, BuildsTheTreeWithNamesClassesAndLines)
{
    const TFormObject form = ParseFormDescription(
        "object Form1: TForm1\n"
        "  Left = 10\n"
        "  Font.Style = [fsBold]\n"
        "  object Panel1: TPanel\n"
        "    object Button1: TButton\n"
        "      OnClick = Button1Click\n"
        "    end\n"
        "  end\n"
        "  object Label1: TLabel\n"
        "  end\n"
        "end\n",
        "main.txt");
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Kind, TFormObjectKind::Object);
    ASSERT_EQ(form.Properties.size(), 2u);
    // A dotted name stays one property name; the parser does not split it into nested objects.
    EXPECT_EQ(form.Properties[1].Name, "Font.Style");
    EXPECT_EQ(form.Properties[1].Line, 3);
    ASSERT_EQ(form.Children.size(), 2u);
    EXPECT_EQ(form.Children[0].Name, "Panel1");
    EXPECT_EQ(form.Children[1].Name, "Label1");
    // Lines count from 1 and belong to the header: Label1 opens on the ninth line, after the two
    // ends that close Button1 and Panel1.
    EXPECT_EQ(form.Children[1].Line, 9);
    // at() throws when the child is missing, so a wrong tree fails the test and is not read out of
    // bounds.
    const TFormObject& button = form.Children[0].Children.at(0);
    EXPECT_EQ(button.ClassName, "TButton");
    EXPECT_EQ(button.Properties.at(0).Value.Kind, TFormValueKind::Ident);
    EXPECT_EQ(button.Properties.at(0).Value.Text, "Button1Click");
}

TEST(FormParser, ObjectHeadersAndKeywordsInAnyCase)
{
    struct Case {
        const char* text;
        TFormObjectKind kind;
        const char* name;
        const char* className;
    };
    // A header with a single identifier gives the class and leaves the name empty. The one-line
    // cases show that line breaks aren't needed between header and end, and the last case that a
    // UTF-8 byte order mark is skipped.
    const Case cases[] = {
        {"object TDataModule end", TFormObjectKind::Object, "", "TDataModule"},
        {"OBJECT Form1 : TForm1 END", TFormObjectKind::Object, "Form1", "TForm1"},
        {"inherited Form2: TForm2\nend", TFormObjectKind::Inherited, "Form2", "TForm2"},
        {"Inline Frame1: TFrame1\nend", TFormObjectKind::Inline, "Frame1", "TFrame1"},
        {"\xEF\xBB\xBFobject Form1: TForm1\nend", TFormObjectKind::Object, "Form1", "TForm1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TFormObject root = ParseFormDescription(c.text, "a.txt");
        EXPECT_EQ(root.Kind, c.kind);
        EXPECT_EQ(root.Name, c.name);
        EXPECT_EQ(root.ClassName, c.className);
    }
}

TEST(FormParser, CountsLinesWithEveryLineBreak)
{
    const TFormObject root = ParseFormDescription("object A: TA\r\n  B = 1\r  C = 2\n\n  D = 3\r\n\r\nend", "a.txt");
    ASSERT_EQ(root.Properties.size(), 3u);
    EXPECT_EQ(root.Properties[0].Line, 2);
    EXPECT_EQ(root.Properties[1].Line, 3);
    EXPECT_EQ(root.Properties[2].Line, 5);
}

TEST(FormParser, Numbers)
{
    // Hex digits fill a 64-bit pattern: eight F digits stay positive, while sixteen give -1. The
    // smallest integer must parse although its digits without the sign exceed INT64_MAX, so the
    // sign has to count in the range check.
    const std::pair<const char*, Int64> integers[] = {
        {"12", 12},
        {"-7", -7},
        {"0", 0},
        {"$1F", 31},
        {"$00ff00ff", 0x00FF00FF},
        {"-$10", -16},
        {"$FFFFFFFF", 4294967295LL},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
    };
    ExpectValues(TFormValueKind::Integer, &TFormValue::Integer, integers);
    // An exponent alone makes a number a float, so 1E3 is not an integer.
    const std::pair<const char*, Extended> floats[] = {
        {"1.5", 1.5L}, {"-0.25", -0.25L}, {"1E3", 1000.0L}, {"2.5e-2", 0.025L}, {"7.0E+2", 700.0L}};
    for (const auto& [text, expected] : floats) {
        SCOPED_TRACE(text);
        const TFormValue value = ValueOf(text);
        EXPECT_EQ(value.Kind, TFormValueKind::Float);
        // Compared as doubles with a small tolerance, because a decimal such as 0.025 has no exact
        // binary form.
        EXPECT_DOUBLE_EQ(double(value.Float), double(expected));
        // The source spelling is kept beside the value, so "1E3" stays "1E3" and does not become
        // "1000".
        EXPECT_EQ(value.Text, text);
    }
}

// A doubled quote inside quotes stands for one quote. Character codes are UTF-16 units and come
// out as UTF-8: #8364 becomes three bytes, and the pair #55357#56832 joins into one four-byte
// character, U+1F600. A surrogate without its partner, or a pair in the wrong order, gives the
// replacement character EF BF BD for each stray unit.
TEST(FormParser, Strings)
{
    // The literals are split before the letter e because a hex escape takes every hex digit that
    // follows, so 9F and e would merge. The zero character needs an explicit length, as a plain C
    // string would end there.
    const std::pair<const char*, AnsiString> cases[] = {
        {"'Connect'", "Connect"},
        {"''", ""},
        {"'It''s'", "It's"},
        {"''''", "'"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"#$41#66", "AB"},
        {"#0'x'", AnsiString("\0x", 2)},
        {"'abc' +\n    'def' +\n    #33", "abcdef!"},
        {"'Gr\xC3\xBC\xC3\x9F"
         "e'",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"#252", "\xC3\xBC"},
        {"#8364", "\xE2\x82\xAC"},
        {"#55357#56832", "\xF0\x9F\x98\x80"},
        {"#55357'x'", "\xEF\xBF\xBDx"},
        {"#56832#55357", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    ExpectValues(TFormValueKind::String, &TFormValue::Text, cases);
}

TEST(FormParser, IdentifiersSetsAndBinaryData)
{
    EXPECT_EQ(ValueOf("clRed").Text, "clRed");
    // Boolean words get no kind of their own and remain identifiers.
    EXPECT_EQ(ValueOf("True").Kind, TFormValueKind::Ident);

    // Numbers in a set are stored as decimal text, so $10 becomes "16".
    const std::pair<const char*, std::vector<AnsiString>> sets[] = {
        {"[]", {}},
        {"[fsBold]", {"fsBold"}},
        {"[fsBold, fsItalic,fsUnderline]", {"fsBold", "fsItalic", "fsUnderline"}},
        {"[0, 3, $10]", {"0", "3", "16"}},
    };
    ExpectValues(TFormValueKind::Set, &TFormValue::Elements, sets);

    // Digits may be in either case, and spaces or line breaks may stand between bytes.
    const std::pair<const char*, std::vector<Byte>> binaries[] = {
        {"{}", {}},
        {"{0A1B}", {0x0A, 0x1B}},
        {"{\n  0a1B\n  2c ff\n  }", {0x0A, 0x1B, 0x2C, 0xFF}},
    };
    ExpectValues(TFormValueKind::Binary, &TFormValue::Data, binaries);
}

TEST(FormParser, ListsKeepEachStringApart)
{
    const TFormValue empty = ValueOf("()");
    EXPECT_EQ(empty.Kind, TFormValueKind::List);
    EXPECT_TRUE(empty.Items.empty());

    const TFormValue list = ValueOf("(\n    'first'\n    'a'#9'b'\n    'joined' + ' text'\n    ''\n    12)");
    // Four strings and the number 12; the empty string counts as an item.
    ASSERT_EQ(list.Items.size(), 4u + 1u);
    EXPECT_EQ(list.Items[0].Text, "first");
    EXPECT_EQ(list.Items[1].Text, "a\tb");
    EXPECT_EQ(list.Items[2].Text, "joined text");
    EXPECT_EQ(list.Items[3].Text, "");
    EXPECT_EQ(list.Items[3].Line, 6);
    EXPECT_EQ(list.Items[4].Integer, 12);
}

TEST(FormParser, CollectionsHoldItemsWithProperties)
{
    const TFormValue value = ValueOf(
        "<\n"
        "    item\n"
        "      Width = 64\n"
        "      Title.Caption = 'X'\n"
        "    end\n"
        "    item\n"
        "    end\n"
        "    item\n"
        "      Lines = <item Text = 'nested' end>\n"
        "    end>");
    EXPECT_EQ(value.Kind, TFormValueKind::Collection);
    ASSERT_EQ(value.CollectionItems.size(), 3u);
    const TFormCollectionItem& first = value.CollectionItems[0];
    EXPECT_EQ(first.Line, 3);
    ASSERT_EQ(first.Properties.size(), 2u);
    EXPECT_EQ(first.Properties[0].Value.Integer, 64);
    EXPECT_EQ(first.Properties[1].Name, "Title.Caption");
    // An item without properties still takes its place in the collection.
    EXPECT_TRUE(value.CollectionItems[1].Properties.empty());
    const TFormValue& nested = value.CollectionItems[2].Properties.at(0).Value;
    // The nested collection stands on a single line, so its item and end are told apart by
    // keywords, not by layout.
    EXPECT_EQ(nested.CollectionItems.at(0).Properties.at(0).Value.Text, "nested");
    EXPECT_EQ(ValueOf("<>").CollectionItems.size(), 0u);
}

TEST(FormParser, ErrorsNameFileLineAndProperty)
{
    // The reported line is that of the token that failed: a value missing before a line break is
    // reported on the next line, where "end" stands. The path starts at the innermost object, so
    // an error in B reads B.Caption, and collection items add their index, as in Columns[1].
    // Properties must come before child objects; one placed after a child gives "'end' expected".
    // A byte outside ASCII is shown as its number, 195 for the first byte of the UTF-8 letter.
    const std::pair<AnsiString, AnsiString> cases[] = {
        {"", "main.txt(1): 'object' expected"},
        {"\n\nthing A: TA end", "main.txt(3): 'object' expected"},
        {"object : TA end", "main.txt(1): Identifier expected"},
        {"object A: end", "main.txt(1): Identifier expected"},
        {"object A: TA\n  Left = 1\n", "main.txt(3): 'end' expected for object A from line 1"},
        {"object A: TA\n  object B: TB\n    Left = 1\n  end\n  Top = 2\nend",
         "main.txt(5): 'end' expected for object A from line 1"},
        {"object A: TA\nend\nobject B: TB\nend", "main.txt(3): End of file expected"},
        {"object A: TA\n  Left 1\nend", "main.txt(2): Error reading A.Left: '=' expected"},
        {"object A: TA\n  Font. = 1\nend", "main.txt(2): Error reading A.Font: Identifier expected"},
        {"object A: TA\n  Left ; 1\nend", "main.txt(2): Error reading A.Left: Invalid character ';'"},
        {"object A: TA\n  Left = \xC3\xBC\nend", "main.txt(2): Error reading A.Left: Invalid character #195"},
        {AnsiString("object A: TA\n  Left = \0\nend", 26), "main.txt(2): Error reading A.Left: Invalid character #0"},
        {"object A: TA\n  object B: TB\n    Caption = 'abc\n  end\nend",
         "main.txt(3): Error reading B.Caption: Unterminated string"},
        {"object A: TA\n  Caption = 'a' +\nend", "main.txt(3): Error reading A.Caption: String expected"},
        {"object A: TA\n  Caption = #70000\nend", "main.txt(2): Error reading A.Caption: Invalid character code"},
        {"object A: TA\n  Caption = #\nend", "main.txt(2): Error reading A.Caption: Invalid character code"},
        {"object A: TA\n  Caption =\nend", "main.txt(3): Error reading A.Caption: Invalid property value"},
        {"object A: TA\n  Caption =", "main.txt(2): Error reading A.Caption: Invalid property value"},
        {"object A: TA\n  Left = 12x\nend", "main.txt(2): Error reading A.Left: Invalid number"},
        {"object A: TA\n  Left = 1.\nend", "main.txt(2): Error reading A.Left: Invalid number"},
        {"object A: TA\n  Left = 1.5.2\nend", "main.txt(2): Error reading A.Left: Invalid number"},
        {"object A: TA\n  Left = 1e\nend", "main.txt(2): Error reading A.Left: Invalid number"},
        {"object A: TA\n  Left = $\nend", "main.txt(2): Error reading A.Left: Invalid number"},
        {"object A: TA\n  Left = 9223372036854775808\nend", "main.txt(2): Error reading A.Left: Number out of range"},
        {"object A: TA\n  Left = $10000000000000000\nend", "main.txt(2): Error reading A.Left: Number out of range"},
        {"object A: TA\n  Left = 1e99999\nend", "main.txt(2): Error reading A.Left: Number out of range"},
        {"object A: TA\n  Font.Style = [fsBold fsItalic]\nend",
         "main.txt(2): Error reading A.Font.Style: ',' expected"},
        {"object A: TA\n  Font.Style = [fsBold,]\nend", "main.txt(2): Error reading A.Font.Style: Identifier expected"},
        {"object A: TA\n  Lines = (\n    'a'\nend", "main.txt(4): Error reading A.Lines: ')' expected"},
        {"object A: TA\n  Data = {\n 0A1 }\nend", "main.txt(3): Error reading A.Data: Invalid binary value"},
        {"object A: TA\n  Data = { 0A\n", "main.txt(2): Error reading A.Data: Unterminated binary value"},
        {"object A: TA\n  Columns = < Width = 1 >\nend", "main.txt(2): Error reading A.Columns: 'item' expected"},
        {"object A: TA\n  Columns = <\n    item\n      Width = 1\n  >\nend",
         "main.txt(5): Error reading A.Columns[0]: 'end' expected for item from line 3"},
        {"object A: TA\n  Columns = < item end item Title.Width = 'x' + end >\nend",
         "main.txt(2): Error reading A.Columns[1].Title.Width: String expected"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf(text), message);
    }
}

TEST(FormParser, RejectsNestingBeyondTheLimitWithoutExhaustingTheStack)
{
    // Each bracket opens a list inside the last one. The parser must stop at its own limit with an
    // ordinary error, long before 10000 levels.
    const AnsiString deepList = "object A: TA\n  P = " + AnsiString(10000, '(') + "\nend";
    EXPECT_EQ(ErrorOf(deepList), "main.txt(2): Error reading A.P: Nesting too deep");

    AnsiString deepObjects;
    for (int i = 0; i < 10000; ++i) deepObjects += "object A: TA\n";
    EXPECT_EQ(ErrorOf(deepObjects), "main.txt(102): Nesting too deep");

    AnsiString fine;
    // Fifty levels, each closed by its own end, must still parse.
    for (int i = 0; i < 50; ++i) fine += "object A: TA\n";
    for (int i = 0; i < 50; ++i) fine += "end\n";
    EXPECT_NO_THROW(ParseFormDescription(fine, "main.txt"));
}

namespace {

// Bytes of a binary component stream, written piece by piece.
struct TStreamBytes {
    std::vector<Byte> Data;
    // Takes ints so that character literals and hex values can mix in one list; each is cut to a
    // byte. Returning the object allows chained calls.
    TStreamBytes& Raw(std::initializer_list<int> Bytes)
    {
        for (int b : Bytes) Data.push_back(static_cast<Byte>(b));
        return *this;
    }
    TStreamBytes& Short(const std::string& Text)
    {
        // The length goes in front as a single byte, so the text may have at most 255 bytes; a
        // longer one would wrap to a wrong length.
        Data.push_back(static_cast<Byte>(Text.size()));
        Data.insert(Data.end(), Text.begin(), Text.end());
        return *this;
    }
};

AnsiString BinaryErrorOf(const std::vector<Byte>& Data)
{
    try {
        ParseBinaryFormDescription(Data, "SubLabel");
    } catch (const EParserError& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST(FormParser, BinaryStreamGivesTheSameTree)
{
    TStreamBytes s;
    // The class name normally follows the four signature bytes directly. The three bytes in
    // between are an optional prefix, and the root is expected to have kind Inherited.
    s.Raw({'T', 'P', 'F', '0', 0xF3, 0x02, 0x05}).Short("TLabel").Short("Label1");
    // Numbers are stored low byte first: 2C 01 reads as 0x012C, which is 300.
    s.Short("Left").Raw({0x03, 0x2C, 0x01});                                      // Int16 300
    s.Short("Tag").Raw({0x04, 0xFE, 0xFF, 0xFF, 0xFF});                           // Int32 -2
    s.Short("Caption").Raw({0x06}).Short("Gr\xFC\xDF");                           // Windows-1252
    // The length 2 counts UTF-16 units, not bytes, so four bytes follow; AC 20 is the unit 0x20AC.
    s.Short("Hint").Raw({0x12, 0x02, 0, 0, 0, 0xAC, 0x20, 0x41, 0x00});           // UTF-16 "€A"
    s.Short("Font.Color").Raw({0x07}).Short("clRed");
    s.Short("Visible").Raw({0x08});
    // The last two bytes, 0xBFFF, hold the sign and an exponent of zero, and the mantissa 0xC0
    // followed by zeros is 1.5.
    s.Short("Ratio").Raw({0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF});          // Extended -1.5
    // A 64-bit count of ten-thousandths: 0x1388 is 5000, which gives 0.5.
    s.Short("Price").Raw({0x10, 0x88, 0x13, 0, 0, 0, 0, 0, 0});                   // Currency 0.5
    // The names run until an empty one, which is the zero byte.
    s.Short("Anchors").Raw({0x0B}).Short("akLeft").Short("akTop").Raw({0});
    s.Short("Lines").Raw({0x01, 0x02, 0x07, 0x00});
    // A four-byte length of 2 comes before the two data bytes.
    s.Short("Data").Raw({0x0A, 0x02, 0, 0, 0, 0xAB, 0xCD});
    s.Short("Columns").Raw({0x0E, 0x02, 0x01}).Short("Width").Raw({0x02, 0x40, 0x00, 0x00});
    s.Raw({0x00});                                                                  // end of properties
    // The first zero closes the child's empty property list, the second its empty list of
    // children.
    s.Short("TPanel").Short("Inner").Raw({0x00, 0x00});                             // one child
    s.Raw({0x00});                                                                  // end of children

    const TFormObject root = ParseBinaryFormDescription(s.Data, "SubLabel");
    EXPECT_EQ(root.Kind, TFormObjectKind::Inherited);
    EXPECT_EQ(root.ClassName, "TLabel");
    EXPECT_EQ(root.Name, "Label1");
    ASSERT_EQ(root.Properties.size(), 12u);
    // Indexes without a check, which is why the count is asserted just before.
    const auto value = [&](size_t i) { return root.Properties[i].Value; };
    EXPECT_EQ(value(0).Integer, 300);
    EXPECT_EQ(value(1).Integer, -2);
    EXPECT_EQ(value(2).Text, "Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(value(3).Text, "\xE2\x82\xAC" "A");
    EXPECT_EQ(root.Properties[4].Name, "Font.Color");
    EXPECT_EQ(value(4).Kind, TFormValueKind::Ident);
    EXPECT_EQ(value(4).Text, "clRed");
    // The type byte alone carries the value; the tree holds it as the same identifier text that a
    // form file would give.
    EXPECT_EQ(value(5).Text, "False");
    // Exact comparison works here and for 0.5 below, because both numbers have an exact binary
    // form.
    EXPECT_EQ(value(6).Float, -1.5);
    EXPECT_EQ(value(7).Float, 0.5);
    EXPECT_EQ(value(8).Elements, (std::vector<AnsiString>{"akLeft", "akTop"}));
    ASSERT_EQ(value(9).Items.size(), 1u);
    EXPECT_EQ(value(9).Items[0].Integer, 7);
    EXPECT_EQ(value(10).Data, (std::vector<Byte>{0xAB, 0xCD}));
    ASSERT_EQ(value(11).CollectionItems.size(), 1u);
    EXPECT_EQ(value(11).CollectionItems[0].Properties[0].Value.Integer, 64);
    ASSERT_EQ(root.Children.size(), 1u);
    EXPECT_EQ(root.Children[0].Name, "Inner");
}

TEST(FormParser, MalformedBinaryStreamsRaise)
{
    // Builds an object A of class TA with one property P and appends the given bytes as its value.
    // It adds no closing zeros, so a case that needs them must supply them.
    const auto object = [](std::initializer_list<int> Property) {
        TStreamBytes s;
        s.Raw({'T', 'P', 'F', '0'}).Short("TA").Short("A").Short("P").Raw(Property);
        return s.Data;
    };
    std::vector<Byte> deep = object({});
    // A hundred list openings are enough to reach the nesting limit before the data runs out.
    deep.insert(deep.end(), 100, 0x01);
    // The Int32 case holds one byte where four are needed. A length of FF FF FF FF is refused
    // outright, while 0x7FFFFFFF counts as running past the end, so the reader has to compare it
    // with the bytes left. The float case has the exponent of an infinity. In the last case the
    // two zeros after the value close the object, which leaves one byte over.
    const std::pair<std::vector<Byte>, AnsiString> cases[] = {
        {{'T', 'P', 'F'}, "SubLabel: Unexpected end of stream"},
        {TStreamBytes().Raw({'T', 'P', 'F', '1'}).Data, "SubLabel: Invalid stream format"},
        {object({0x04, 0x01}), "SubLabel: Unexpected end of stream"},
        {object({0x30}), "SubLabel: Invalid property value type"},
        {object({0x0C, 0xFF, 0xFF, 0xFF, 0xFF}), "SubLabel: Invalid length"},
        {object({0x12, 0xFF, 0xFF, 0xFF, 0x7F, 0x41}), "SubLabel: Unexpected end of stream"},
        {object({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}), "SubLabel: Invalid floating point value"},
        {deep, "SubLabel: Nesting too deep"},
        {object({0x08, 0x00, 0x00, 0x00}), "SubLabel: Data after the object"},
    };
    for (const auto& [data, message] : cases) {
        // The trace shows the expected message, as the raw bytes would not identify the case.
        SCOPED_TRACE(message.c_str());
        EXPECT_EQ(BinaryErrorOf(data), message);
    }
}
