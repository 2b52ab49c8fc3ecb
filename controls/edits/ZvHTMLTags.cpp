/*
 * Maps the words of a small HTML subset to values: tag names to codes, input types to numbers,
 * entity names to characters, colour texts to colours, and attribute names to their unquoted
 * values. The functions share no changing state, so they can be called in any order. Tag, entity
 * and attribute names are compared exactly, so they must arrive in lower case. A word that is not
 * found is reported through the return value.
 */
#include "controls/edits/ZvHTMLTags.h"

#include "platform/rtl/Strings.h"

#include <map>

// Style tags give the same code for opening and closing: "b" and "/b" are both htBold, so the code
// alone does not tell whether the style starts or ends. Lists, links and fonts have separate end
// codes.
Integer ZvHTMLTagCode(const WideString& Name)
{
    // Built on the first call and kept. The codes start at 0, so -1 cannot collide with a tag.
    static const std::map<WideString, Integer> tags = {
        {u"sub", htSub},           {u"/sub", htSub},          {u"sup", htSup},
        {u"/sup", htSup},          {u"b", htBold},            {u"/b", htBold},
        {u"strong", htBold},       {u"/strong", htBold},      {u"i", htItalic},
        {u"/i", htItalic},         {u"em", htItalic},         {u"/em", htItalic},
        {u"var", htBoldItalic},    {u"/var", htBoldItalic},   {u"cite", htBoldItalic},
        {u"/cite", htBoldItalic},  {u"strikeout", htStrikeOut}, {u"/strikeout", htStrikeOut},
        {u"s", htStrikeOut},       {u"/s", htStrikeOut},      {u"u", htUnderline},
        {u"/u", htUnderline},      {u"ul", htBulletList},     {u"/ul", htBulletListEnd},
        {u"ol", htNumberList},     {u"/ol", htNumberListEnd}, {u"li", htListItem},
        {u"p", htParagraph},       {u"/p", htParagraph},      {u"br", htBreak},
        {u"ind", htIndent},        {u"img", htImage},         {u"a", htLink},
        {u"/a", htLinkEnd},        {u"html", htIgnored},      {u"hr", htRule},
        {u"/font", htFontEnd},     {u"font", htFont},         {u"input", htInput},
        {u"control", htControl},   {u"~~", htVariable},
    };
    const auto it = tags.find(Name);
    return it == tags.end() ? -1 : it->second;
}

Integer ZvHTMLInputType(const WideString& Name)
{
    return Name == u"checkbox" ? 1 : Name == u"radio" ? 2 : 0;
}

// Name comes without "&" and ";". Char is written only on a match, so on false the caller still
// has its old value.
bool ZvHTMLEntity(const WideString& Name, WideChar& Char)
{
    // Searched in order. The upper-case letter names (Agrave ... THORN) never match a lower-cased name and
    // are left out; "times" stands where they stood. The lower-case letters end at uacute.
    static const struct {
        const char16_t* Name;
        WideChar Char;
    } entities[] = {
        {u"nbsp", 32},     {u"quot", 34},    {u"amp", 38},     {u"lt", 60},      {u"gt", 62},
        {u"iexcl", 161},   {u"cent", 162},   {u"pound", 163},  {u"curren", 164}, {u"yen", 165},
        {u"brvbar", 166},  {u"sect", 167},   {u"uml", 168},    {u"copy", 169},   {u"ordf", 170},
        {u"laquo", 171},   {u"not", 172},    {u"shy", 173},    {u"reg", 174},    {u"macr", 175},
        {u"deg", 176},     {u"plusmn", 177}, {u"sup2", 178},   {u"sup3", 179},   {u"acute", 180},
        {u"micro", 181},   {u"para", 182},   {u"middot", 183}, {u"cedil", 184},  {u"sup1", 185},
        {u"ordm", 186},    {u"raquo", 187},  {u"frac14", 188}, {u"frac12", 189}, {u"frac34", 190},
        {u"iquest", 191},  {u"times", 215},  {u"szlig", 223},  {u"agrave", 224}, {u"aacute", 225},
        {u"acirc", 226},   {u"atilde", 227}, {u"auml", 228},   {u"aring", 229},  {u"aelig", 230},
        {u"ccedil", 231},  {u"egrave", 232}, {u"eacute", 233}, {u"ecirc", 234},  {u"euml", 235},
        {u"igrave", 236},  {u"iacute", 237}, {u"icirc", 238},  {u"iuml", 239},   {u"eth", 240},
        {u"ntilde", 241},  {u"ograve", 242}, {u"oacute", 243}, {u"ocirc", 244},  {u"otilde", 245},
        {u"ouml", 246},    {u"divide", 247}, {u"oslash", 248}, {u"ugrave", 249}, {u"uacute", 250},
        {u"trade", 8482},  {u"euro", 8364},
    };
    for (const auto& e : entities) {
        if (Name == e.Name) {
            Char = e.Char;
            return true;
        }
    }
    return false;
}

TZvHTMLColorRead ZvReadHTMLColor(const WideString& Text, TColor& Color)
{
    if (!Text.empty() && Text[0] == u'#') {
        // One to eight digits keep the number within 32 bits, and the character test refuses
        // signs, blanks and an "0x" that stoul would take.
        const WideString digits = Text.substr(1);
        if (digits.empty() || digits.size() > 8 ||
            digits.find_first_not_of(u"0123456789abcdefABCDEF") != WideString::npos)
            return TZvHTMLColorRead::BadHex;
        const Cardinal n = static_cast<Cardinal>(std::stoul(UTF8Encode(digits), nullptr, 16));
        // The text has red in the high byte, TColor has it in the low one, so the outer bytes
        // change places: "#FF8000" becomes 0x0080FF. The masks drop a seventh and eighth digit.
        Color = static_cast<TColor>(((n >> 16) & 0xFF) | (((n >> 8) & 0xFF) << 8) | ((n & 0xFF) << 16));
        return TZvHTMLColorRead::Color;
    }
    AnsiString name = UTF8Encode(Text);
    // The prefix is compared without regard to case: "Red" becomes "clRed", while "CLRED" goes to
    // the lookup as it is.
    if (LowerCase(name.substr(0, 2)) != "cl") name = "cl" + name;
    Integer color = 0;
    if (!IdentToColor(name, color)) return TZvHTMLColorRead::Unknown;
    Color = static_cast<TColor>(color);
    return TZvHTMLColorRead::Color;
}

WideString ZvHTMLUnquote(const WideString& Value)
{
    if (Value.empty() || (Value[0] != u'"' && Value[0] != u'\'')) return Value;
    WideString text = Value.substr(1);
    // The empty test covers a value that is one lone quote. A different closing quote stays: "abc'
    // gives abc'.
    if (!text.empty() && text.back() == Value[0]) text.pop_back();
    return text;
}

// The first entry wins when a name occurs twice. A missing attribute and an empty value look the
// same here; ZvHTMLHasAttr tells them apart.
WideString ZvHTMLAttr(const TZvHTMLAttributes& A, const WideString& Name)
{
    for (const auto& entry : A)
        if (entry.first == Name) return ZvHTMLUnquote(entry.second);
    return WideString();
}

bool ZvHTMLHasAttr(const TZvHTMLAttributes& A, const WideString& Name)
{
    for (const auto& entry : A)
        if (entry.first == Name) return true;
    return false;
}
