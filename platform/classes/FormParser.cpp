/*
 * Turns the text of a form description into a tree of objects, properties and values, and raises
 * EParserError at the first mistake. Scanner and grammar share one class: Advance reads the next
 * token into token_, and the Parse methods decide by that single token. They leave the token after
 * their construct as the current one, except ParseBracketed and its helpers, which stop on the
 * closing symbol. The first Advance must therefore come before ParseObject. objectName_ and
 * propertyPath_ follow the place in the tree so that error messages can name it.
 */
#include "platform/classes/FormParser.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <charconv>
#include <utility>

namespace {

// Bounds the recursion, and so the stack. Objects, values and list entries count together: a
// property of an object at depth 3 has its value at depth 4, and a list entry in that value is at
// 5.
constexpr int MaxDepth = 100;

enum class TTokenKind { End, Ident, Integer, Float, String, Binary, Symbol };

// Kind tells which of the other fields hold something. Numbers fill both Text and their numeric
// field; Binary fills only Data, and Symbol only the character.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    int Line = 1;
    char Symbol = 0;
    AnsiString Text;  // identifier, string, number as written
    Int64 Integer = 0;
    Extended Float = 0;
    std::vector<Byte> Data;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsLetter(c) || IsDigit(c);
}
bool IsBlank(char c)
{
    // Zero is not a blank, so a zero byte in the text is reported as an invalid character instead
    // of being skipped.
    return c > 0 && c <= ' ';
}

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Collects the text of a string token: quoted UTF-8 and UTF-16 units given as codes.
class TStringBuilder {
public:
    void AddText(const AnsiString& text)
    {
        // Codes collected so far come before this text, so they have to be written out first to
        // keep the order.
        FlushUnits();
        text_ += text;
    }
    void AddUnit(char16_t unit) { units_ += unit; }
    AnsiString Take()
    {
        FlushUnits();
        return std::move(text_);
    }

private:
    // Consecutive codes form one piece of UTF-16, so that a surrogate pair makes one character.
    void FlushUnits()
    {
        text_ += UTF8Encode(units_);
        units_.clear();
    }
    AnsiString text_;
    WideString units_;
};

class TDescriptionParser {
public:
    TDescriptionParser(const AnsiString& text, const AnsiString& fileName) : text_(text), fileName_(fileName)
    {
        // Skips a byte order mark, whose first byte would otherwise be refused as an invalid
        // character.
        if (std::string_view(text_).starts_with(Utf8ByteOrderMark)) pos_ = Utf8ByteOrderMark.size();
    }

    TFormObject ParseDescription()
    {
        Advance();
        TFormObject root = ParseObject(0);
        if (token_.Kind != TTokenKind::End) Fail("End of file expected");
        return root;
    }

private:
    // ---- tokens ----

    char Peek(size_t offset = 0) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }
    // Needed beside Peek, which returns a zero character both at the end and for a zero byte in
    // the text.
    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek())) {
            // A CR LF pair counts once, at its LF; a CR alone counts as a line end of its own.
            if (Peek() == '\n' || (Peek() == '\r' && Peek(1) != '\n')) ++line_;
            ++pos_;
        }
    }

    void Advance()
    {
        SkipBlanks();
        token_ = TToken();
        // The line is set before the token is read, so that an error inside it is reported where
        // it starts. At the end of the text the token keeps the kind End.
        token_.Line = line_;
        if (AtEnd()) return;
        const char c = Peek();
        if (IsLetter(c))
            ReadIdent();
        else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$')))
            ReadNumber();
        else if (c == '\'' || c == '#')
            ReadString();
        else if (c == '{')
            ReadBinary();
        else if (AnsiString("=:.,[]()<>+").find(c) != AnsiString::npos)
            ReadSymbol();
        else
            Fail(c > ' ' && c < 127 ? Format("Invalid character '%s'", {AnsiString(1, c)})
                                    : Format("Invalid character #%d", {int(Byte(c))}));
    }

    void ReadSymbol()
    {
        token_.Kind = TTokenKind::Symbol;
        token_.Symbol = text_[pos_++];
    }

    void ReadIdent()
    {
        const size_t start = pos_;
        while (!AtEnd() && IsIdentChar(Peek())) ++pos_;
        token_.Kind = TTokenKind::Ident;
        token_.Text = text_.substr(start, pos_ - start);
    }

    size_t SkipDigits(bool hex)
    {
        const size_t start = pos_;
        while (!AtEnd() && (hex ? HexValue(Peek()) >= 0 : IsDigit(Peek()))) ++pos_;
        return pos_ - start;
    }

    void ReadNumber()
    {
        const size_t start = pos_;
        const bool negative = Peek() == '-';
        if (negative) ++pos_;
        bool isFloat = false;
        if (Peek() == '$') {
            ++pos_;
            if (SkipDigits(true) == 0) Fail("Invalid number");
        } else {
            // At least one digit is there, as Advance comes here only for a digit, a dollar sign
            // or a minus followed by one of them.
            SkipDigits(false);
            if (Peek() == '.') {
                ++pos_;
                isFloat = true;
                if (SkipDigits(false) == 0) Fail("Invalid number");
            }
            if (Peek() == 'e' || Peek() == 'E') {
                ++pos_;
                isFloat = true;
                if (Peek() == '+' || Peek() == '-') ++pos_;
                if (SkipDigits(false) == 0) Fail("Invalid number");
            }
        }
        // Refuses "12abc" and "1.2.3" as a whole; otherwise the rest would be read as separate
        // tokens and give a misleading error later.
        if (IsIdentChar(Peek()) || Peek() == '.') Fail("Invalid number");
        token_.Text = text_.substr(start, pos_ - start);
        if (isFloat)
            StoreFloat();
        else
            StoreInteger(negative);
    }

    void StoreFloat()
    {
        token_.Kind = TTokenKind::Float;
        const char* first = token_.Text.data();
        const char* last = first + token_.Text.size();
        // from_chars ignores the locale, so the point is the decimal separator everywhere. A
        // number too large for the type, such as 1e99999, ends in the error below.
        const auto result = std::from_chars(first, last, token_.Float);
        if (result.ec != std::errc() || result.ptr != last) Fail("Number out of range");
    }

    void StoreInteger(bool negative)
    {
        token_.Kind = TTokenKind::Integer;
        const AnsiString& text = token_.Text;
        const size_t dollar = text.find('$');
        if (dollar == AnsiString::npos) {
            // The text still has its minus sign, so the lowest 64-bit number is accepted although
            // its magnitude alone would not fit.
            const auto result = std::from_chars(text.data(), text.data() + text.size(), token_.Integer);
            if (result.ec != std::errc()) Fail("Number out of range");
            return;
        }
        // Hexadecimal: up to 64 bits, taken as the bits of a signed number.
        UInt64 value = 0;
        for (size_t i = dollar + 1; i < text.size(); ++i) {
            // If any of the top four bits is set, one more digit would push it out.
            // $FFFFFFFFFFFFFFFF passes and becomes -1; a seventeenth digit fails unless leading
            // zeros make up for it.
            if (value >> 60) Fail("Number out of range");
            value = value << 4 | UInt64(HexValue(text[i]));
        }
        // Negation is done unsigned, where wrapping is defined: -$10 gives 2^64 - 16, which
        // converts to -16.
        token_.Integer = static_cast<Int64>(negative ? 0 - value : value);
    }

    void ReadString()
    {
        TStringBuilder builder;
        // Pieces that touch form one token: 'a'#13#10'b' is a single string of four characters. A
        // blank ends the token, and further text then needs a plus sign.
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '\'')
                builder.AddText(ReadQuoted());
            else
                builder.AddUnit(ReadCode());
        }
        token_.Kind = TTokenKind::String;
        token_.Text = builder.Take();
    }

    AnsiString ReadQuoted()
    {
        AnsiString text;
        ++pos_;
        for (;;) {
            if (AtEnd() || Peek() == '\r' || Peek() == '\n') Fail("Unterminated string");
            // A doubled quote stands for one quote: 'it''s' gives it's. The first of the two is
            // skipped and the second is added below; a single one ends the string.
            if (Peek() == '\'') {
                if (Peek(1) != '\'') break;
                ++pos_;
            }
            text += text_[pos_++];
        }
        ++pos_;
        return text;
    }

    char16_t ReadCode()
    {
        ++pos_;
        const bool hex = Peek() == '$';
        if (hex) ++pos_;
        const size_t start = pos_;
        if (SkipDigits(hex) == 0) Fail("Invalid character code");
        unsigned value = 0;
        const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, value, hex ? 16 : 10);
        // The conversion error catches codes too large for unsigned, the comparison those beyond
        // one UTF-16 unit. Higher characters are written as two codes.
        if (result.ec != std::errc() || value > 0xFFFF) Fail("Invalid character code");
        return static_cast<char16_t>(value);
    }

    void ReadBinary()
    {
        // Kept because blanks inside the braces may move line_ on: a missing brace is reported at
        // the opening line, a bad digit at its own line.
        const int startLine = line_;
        ++pos_;
        token_.Kind = TTokenKind::Binary;
        for (;;) {
            SkipBlanks();
            if (AtEnd()) FailAt(startLine, "Unterminated binary value");
            if (Peek() == '}') break;
            // Blanks may stand between bytes but not between the two digits of one: "0A 1B" is two
            // bytes, while "0 A" fails. At the end of the text Peek(1) gives zero, which is no
            // digit either.
            const int high = HexValue(Peek());
            const int low = HexValue(Peek(1));
            if (high < 0 || low < 0) FailAt(line_, "Invalid binary value");
            token_.Data.push_back(static_cast<Byte>(high << 4 | low));
            pos_ += 2;
        }
        ++pos_;
    }

    // ---- grammar ----

    bool IsSymbol(char symbol) const { return token_.Kind == TTokenKind::Symbol && token_.Symbol == symbol; }
    bool IsKeyword(const char* keyword) const
    {
        return token_.Kind == TTokenKind::Ident && SameText(token_.Text, keyword);
    }
    bool IsObjectKeyword() const { return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"); }
    // These words, in any case, can't name objects, classes or properties; this is how the
    // property loops notice where an object or item ends.
    bool IsReserved() const { return IsObjectKeyword() || IsKeyword("end") || IsKeyword("item"); }
    bool IsPropertyName() const { return token_.Kind == TTokenKind::Ident && !IsReserved(); }

    void Expect(char symbol)
    {
        if (!IsSymbol(symbol)) Fail(Format("'%s' expected", {AnsiString(1, symbol)}));
        Advance();
    }

    // The current identifier; the caller advances past it.
    const AnsiString& Ident() const
    {
        if (token_.Kind != TTokenKind::Ident || IsReserved()) Fail("Identifier expected");
        return token_.Text;
    }

    AnsiString TakeIdent()
    {
        // Copied before Advance, which overwrites the token that Ident refers to.
        AnsiString name = Ident();
        Advance();
        return name;
    }

    void CheckDepth(int depth) const
    {
        if (depth > MaxDepth) Fail("Nesting too deep");
    }

    TFormObject ParseObject(int depth)
    {
        CheckDepth(depth);
        TFormObject object;
        object.Line = token_.Line;
        if (IsKeyword("inherited"))
            object.Kind = TFormObjectKind::Inherited;
        else if (IsKeyword("inline"))
            object.Kind = TFormObjectKind::Inline;
        else if (!IsKeyword("object"))
            Fail("'object' expected");
        Advance();
        // Whether this is the name or the class shows only at the next token. In "object Button1:
        // TButton" the first identifier is moved to Name once the colon is seen; without a colon
        // it remains the class.
        object.ClassName = TakeIdent();
        if (IsSymbol(':')) {
            Advance();
            object.Name = std::move(object.ClassName);
            object.ClassName = TakeIdent();
        }
        // Children replace the name while they are parsed and put it back at their end, so the
        // message about a missing "end" names the right object. An unnamed object goes by its
        // class.
        const AnsiString outerObject = std::exchange(objectName_, object.Name.empty() ? object.ClassName : object.Name);
        while (IsPropertyName()) object.Properties.push_back(ParseProperty(depth));
        while (IsObjectKeyword()) object.Children.push_back(ParseObject(depth + 1));
        if (!IsKeyword("end")) Fail(Format("'end' expected for object %s from line %d", {objectName_, object.Line}));
        Advance();
        objectName_ = outerObject;
        return object;
    }

    TFormProperty ParseProperty(int depth)
    {
        TFormProperty property;
        property.Line = token_.Line;
        // The path is cut back to this length at the end, so nested properties build on the outer
        // one: inside the first item of Columns, Caption makes "Columns[0].Caption".
        const size_t outerLength = propertyPath_.size();
        for (;;) {
            // The path grows before the next token is read, so its errors name the property.
            const AnsiString& part = Ident();
            property.Name += (property.Name.empty() ? "" : ".") + part;
            propertyPath_ += (propertyPath_.empty() ? "" : ".") + part;
            Advance();
            if (!IsSymbol('.')) break;
            Advance();
        }
        Expect('=');
        property.Value = ParseValue(depth + 1);
        propertyPath_.resize(outerLength);
        return property;
    }

    TFormValue ParseValue(int depth)
    {
        CheckDepth(depth);
        TFormValue value;
        value.Line = token_.Line;
        switch (token_.Kind) {
            case TTokenKind::Integer:
                value.Kind = TFormValueKind::Integer;
                value.Integer = token_.Integer;
                break;
            case TTokenKind::Float:
                value.Kind = TFormValueKind::Float;
                value.Float = token_.Float;
                // A float also keeps its spelling, so the digits as written are not lost to
                // rounding.
                value.Text = token_.Text;
                break;
            case TTokenKind::Ident:
                if (IsReserved()) Fail("Invalid property value");
                value.Kind = TFormValueKind::Ident;
                value.Text = token_.Text;
                // "Form1.Component": a reference to a component of another root.
                while (Advance(), IsSymbol('.')) {
                    Advance();
                    value.Text += "." + Ident();
                }
                // The loop has already read the token after the reference, and ParseString does
                // the same for strings. Going on to the Advance at the end would lose a token.
                return value;
            case TTokenKind::String:
                ParseString(value);
                return value;
            case TTokenKind::Binary:
                value.Kind = TFormValueKind::Binary;
                value.Data = std::move(token_.Data);
                break;
            case TTokenKind::Symbol:
                ParseBracketed(value, depth);
                break;
            case TTokenKind::End:
                Fail("Invalid property value");
        }
        Advance();
        return value;
    }

    void ParseString(TFormValue& value)
    {
        value.Kind = TFormValueKind::String;
        value.Text = std::move(token_.Text);
        Advance();
        // Joins strings that are split with plus signs, often over several lines, into one value.
        while (IsSymbol('+')) {
            Advance();
            if (token_.Kind != TTokenKind::String) Fail("String expected");
            value.Text += token_.Text;
            Advance();
        }
    }

    // A set, list or collection; leaves the closing symbol as the current token.
    void ParseBracketed(TFormValue& value, int depth)
    {
        if (IsSymbol('['))
            ParseSet(value);
        else if (IsSymbol('('))
            ParseList(value, depth);
        else if (IsSymbol('<'))
            ParseCollection(value, depth);
        else
            Fail("Invalid property value");
    }

    void ParseSet(TFormValue& value)
    {
        value.Kind = TFormValueKind::Set;
        Advance();
        if (IsSymbol(']')) return;
        for (;;) {
            if (token_.Kind == TTokenKind::Ident)
                value.Elements.push_back(token_.Text);
            else if (token_.Kind == TTokenKind::Integer)
                value.Elements.push_back(std::to_string(token_.Integer));
            else
                Fail("Identifier expected");
            Advance();
            if (IsSymbol(']')) return;
            // After a comma the loop needs another element, so "[a,]" fails with "Identifier
            // expected".
            Expect(',');
        }
    }

    void ParseList(TFormValue& value, int depth)
    {
        value.Kind = TFormValueKind::List;
        Advance();
        while (!IsSymbol(')')) {
            // Catches a missing parenthesis here, where the message can say so; ParseValue would
            // only call the value invalid. Entries follow each other without commas.
            if (token_.Kind == TTokenKind::End || IsReserved()) Fail("')' expected");
            value.Items.push_back(ParseValue(depth + 1));
        }
    }

    void ParseCollection(TFormValue& value, int depth)
    {
        value.Kind = TFormValueKind::Collection;
        Advance();
        while (!IsSymbol('>')) {
            if (!IsKeyword("item")) Fail("'item' expected");
            TFormCollectionItem item;
            item.Line = token_.Line;
            const size_t outerLength = propertyPath_.size();
            // The item's index is the number of items finished so far. It joins the path before
            // Advance, so that an error in the item's first token already names it.
            propertyPath_ += Format("[%d]", {int(value.CollectionItems.size())});
            Advance();
            while (IsPropertyName()) item.Properties.push_back(ParseProperty(depth + 1));
            if (!IsKeyword("end")) Fail(Format("'end' expected for item from line %d", {item.Line}));
            // Cut back before the next token is read, as that token no longer belongs to this
            // item.
            propertyPath_.resize(outerLength);
            Advance();
            value.CollectionItems.push_back(std::move(item));
        }
    }

    // ---- errors ----

    [[noreturn]] void Fail(const AnsiString& message) const { FailAt(token_.Line, message); }

    [[noreturn]] void FailAt(int line, const AnsiString& message) const
    {
        // Outside a property only file and line are known to matter. Inside one the message has
        // the form "name(12): Error reading Button1.Font.Size: Number out of range".
        if (propertyPath_.empty()) throw EParserError("%s(%d): %s", {fileName_, line, message});
        throw EParserError("%s(%d): Error reading %s.%s: %s", {fileName_, line, objectName_, propertyPath_, message});
    }

    // Refers to the caller's text, which must stay unchanged and alive while parsing.
    const AnsiString& text_;
    AnsiString fileName_;
    size_t pos_ = 0;
    int line_ = 1;
    TToken token_;
    AnsiString objectName_;
    AnsiString propertyPath_;
};

}  // namespace

TFormObject ParseFormDescription(const AnsiString& Text, const AnsiString& FileName)
{
    return TDescriptionParser(Text, FileName).ParseDescription();
}
