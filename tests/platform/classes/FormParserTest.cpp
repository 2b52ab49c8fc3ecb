#include "platform/classes/FormParser.h"

#include <gtest/gtest.h>

namespace {

// Parses "object A: TA / P = <value> / end" and returns the value of P.
TFormValue ValueOf(const AnsiString& value)
{
    TFormObject root = ParseFormDescription("object A: TA\n  P = " + value + "\nend\n", "a.txt");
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
        EXPECT_EQ(value.*field, expected);
    }
}

AnsiString ErrorOf(const AnsiString& text)
{
    try {
        ParseFormDescription(text, "main.txt");
    } catch (const EParserError& e) {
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
    EXPECT_EQ(form.Properties[1].Name, "Font.Style");
    EXPECT_EQ(form.Properties[1].Line, 3);
    ASSERT_EQ(form.Children.size(), 2u);
    EXPECT_EQ(form.Children[0].Name, "Panel1");
    EXPECT_EQ(form.Children[1].Name, "Label1");
    EXPECT_EQ(form.Children[1].Line, 9);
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
    const std::pair<const char*, Extended> floats[] = {
        {"1.5", 1.5L}, {"-0.25", -0.25L}, {"1E3", 1000.0L}, {"2.5e-2", 0.025L}, {"7.0E+2", 700.0L}};
    for (const auto& [text, expected] : floats) {
        SCOPED_TRACE(text);
        const TFormValue value = ValueOf(text);
        EXPECT_EQ(value.Kind, TFormValueKind::Float);
        EXPECT_DOUBLE_EQ(double(value.Float), double(expected));
        EXPECT_EQ(value.Text, text);
    }
}

TEST(FormParser, Strings)
{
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
    EXPECT_EQ(ValueOf("True").Kind, TFormValueKind::Ident);

    const std::pair<const char*, std::vector<AnsiString>> sets[] = {
        {"[]", {}},
        {"[fsBold]", {"fsBold"}},
        {"[fsBold, fsItalic,fsUnderline]", {"fsBold", "fsItalic", "fsUnderline"}},
        {"[0, 3, $10]", {"0", "3", "16"}},
    };
    ExpectValues(TFormValueKind::Set, &TFormValue::Elements, sets);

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
    EXPECT_TRUE(value.CollectionItems[1].Properties.empty());
    const TFormValue& nested = value.CollectionItems[2].Properties.at(0).Value;
    EXPECT_EQ(nested.CollectionItems.at(0).Properties.at(0).Value.Text, "nested");
    EXPECT_EQ(ValueOf("<>").CollectionItems.size(), 0u);
}

TEST(FormParser, ErrorsNameFileLineAndProperty)
{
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
    const AnsiString deepList = "object A: TA\n  P = " + AnsiString(10000, '(') + "\nend";
    EXPECT_EQ(ErrorOf(deepList), "main.txt(2): Error reading A.P: Nesting too deep");

    AnsiString deepObjects;
    for (int i = 0; i < 10000; ++i) deepObjects += "object A: TA\n";
    EXPECT_EQ(ErrorOf(deepObjects), "main.txt(102): Nesting too deep");

    AnsiString fine;
    for (int i = 0; i < 50; ++i) fine += "object A: TA\n";
    for (int i = 0; i < 50; ++i) fine += "end\n";
    EXPECT_NO_THROW(ParseFormDescription(fine, "main.txt"));
}
