/*
 * Reads the text from left to right, one character, entity or tag at a time, and turns it into the
 * item list of a TZvHTMLData. Characters gather in the open run, which is not in the list yet; a
 * tag closes that run, may add items of its own, and opens a new run with the style copied over.
 * The read position, the open run, the current font with its stack and the list depth are the
 * state the handlers share. Between two steps there is always an open run, so a handler that
 * closes it must open another. In wrap mode a character that overflows the line makes the parser
 * insert a soft break and, where needed, step back to read that character again.
 */
#include "controls/edits/ZvHTMLParser.h"

#include "controls/edits/ZvHTMLInputItems.h"
#include "controls/edits/ZvHTMLTags.h"
#include "controls/foundation/ZvStrings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsHighSurrogate(WideChar C)
{
    return C >= 0xD800 && C <= 0xDBFF;
}

bool IsLowSurrogate(WideChar C)
{
    return C >= 0xDC00 && C <= 0xDFFF;
}

// The value when Text is a decimal integer, else Default.
Integer IntOr(const WideString& Text, Integer Default)
{
    return StrToIntDef(UTF8Encode(Text), Default);
}

Word ToWord(Integer Value)
{
    return static_cast<Word>(std::clamp(Value, 0, 0xFFFF));
}

Integer Sign(Integer Value)
{
    return Value > 0 ? 1 : Value < 0 ? -1 : 0;
}

// Items other than text, such as images or rules, are not blank whatever their text is. An empty
// text run counts as blank.
bool IsBlankText(const TZvHTMLItem& Item)
{
    return Item.Kind == hkText && WideTrim(Item.RunText).empty();
}

}  // namespace

// Render, Data and Text are held by reference, so they must outlive the parser.
TZvHTMLParser::TZvHTMLParser(TZvHTMLRender& Render, TZvHTMLData& Data, const WideString& Text, bool WrapMode)
    : render_(Render), data_(Data), text_(Text), wrap_(WrapMode), template_(&Data)
{
}

// The defaults in the data must be set before this, because the first run and the starting font
// are taken from them. Text that yields no items leaves the list empty; otherwise the list begins
// with a paragraph, which is put in front when the text did not open with one.
void TZvHTMLParser::Run()
{
    font_ = {data_.DefaultFont, data_.DefaultHeight, data_.DefaultColor, data_.DefaultBackColor};
    template_.Style = data_.DefaultStyle;
    template_.FaceName = font_.Name;
    template_.FontSize = font_.Height;
    template_.ForeColor = font_.Color;
    template_.BackColor = font_.BackColor;
    run_ = NewRun(template_);
    while (pos_ < text_.size()) Step();
    // The last run is still outside the list here and would be lost without this.
    CloseRun();
    // The list counts from 1.
    if (data_.Items.Count() > 0 && static_cast<TZvHTMLItem*>(data_.Items.GetItem(1))->Kind != hkParagraph) {
        auto front = std::make_unique<TZvHTMLBreakItem>(&data_);
        front->Kind = hkParagraph;
        front->CopyStyle(template_);
        data_.Items.InsertFirst(front.release());
    }
}

// ---- characters ------------------------------------------------------------------------------------

void TZvHTMLParser::Step()
{
    // Kept for AddText, because pos_ has moved on by the time the character is added.
    const size_t start = pos_;
    const WideChar c = text_[pos_];
    if (c == u'<') return ReadTag();
    if (c == u'&') return ReadEntity(start);
    // A carriage return yields nothing, not even a space, and takes a following line feed with it.
    if (c == u'\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
        return;
    }
    if (c == u' ') {
        ++pos_;
        // Spaces collapse only within a run. The first space of a new run is kept even if the run
        // before it ended in one.
        if (!RunEndsWithSpace()) AddText(u" ", start);
        return;
    }
    // A surrogate pair is added as one character, so wrapping cannot cut it in half. A lone
    // surrogate passes as a single unit.
    const size_t units = IsHighSurrogate(c) && pos_ + 1 < text_.size() && IsLowSurrogate(text_[pos_ + 1]) ? 2 : 1;
    // pos_ must move before AddText, here and in the entity readers: a wrap inside AddText may set
    // it back to the start of the character, and moving it afterwards would spoil that.
    pos_ += units;
    AddText(text_.substr(start, units), start);
}

// An ampersand before a space, or with no semicolon anywhere after it, stands for itself.
// Otherwise all up to the semicolon is the name, compared in lower case, and an unknown name adds
// nothing.
void TZvHTMLParser::ReadEntity(size_t Start)
{
    const WideChar next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : 0;
    if (next == u' ') {
        ++pos_;
        return AddText(u"&", Start);
    }
    if (next == u'#') return ReadNumericEntity(Start);
    const size_t semicolon = text_.find(u';', pos_ + 1);
    if (semicolon == WideString::npos) {
        ++pos_;
        return AddText(u"&", Start);
    }
    const WideString name = WideLowerCase(text_.substr(pos_ + 1, semicolon - pos_ - 1));
    pos_ = semicolon + 1;
    WideChar c = 0;
    if (ZvHTMLEntity(name, c)) AddText(WideString(1, c), Start);
}

void TZvHTMLParser::ReadNumericEntity(size_t Start)
{
    // Stays within the text even when "#" is its last character, since substr accepts a start
    // equal to the size. Without a semicolon the rest of the text is taken as the number.
    const size_t from = pos_ + 2;
    const size_t semicolon = text_.find(u';', from);
    const size_t end = semicolon == WideString::npos ? text_.size() : semicolon;
    const WideString digits = text_.substr(from, end - from);
    pos_ = semicolon == WideString::npos ? text_.size() : semicolon + 1;
    size_t signs = !digits.empty() && (digits[0] == u'-' || digits[0] == u'+') ? 1 : 0;
    const bool number = digits.size() > signs && digits.find_first_not_of(u"0123456789", signs) == WideString::npos;
    // Anything but an optional sign and decimal digits becomes a space: "&#65;" gives "A", while
    // "&#x41;" gives a space.
    if (!number) {
        if (!RunEndsWithSpace()) AddText(u" ", Start);
        return;
    }
    // Negative, over-long and values past U+10FFFF give nothing.
    if (digits[0] == u'-' || digits.size() - signs > 7) return;
    const long value = std::strtol(UTF8Encode(digits).c_str(), nullptr, 10);
    // A space written as a number collapses like a typed one. Zero and the surrogate range D800 to
    // DFFF add nothing.
    if (value == 32) {
        if (!RunEndsWithSpace()) AddText(u" ", Start);
    } else if (value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
        WideString units;
        AppendUnicodeChar(units, static_cast<char32_t>(value));
        AddText(units, Start);
    }
}

bool TZvHTMLParser::RunEndsWithSpace() const
{
    return !run_->RunText.empty() && run_->RunText.back() == u' ';
}

// SourceStart is where the character began in the source, for an entity its ampersand. CheckWrap
// needs it to have the whole entity read again, and needs the unit count to take the character off
// the run.
void TZvHTMLParser::AddText(const WideString& Units, size_t SourceStart)
{
    run_->SetRunText(run_->RunText + Units);
    lastCharStart_ = SourceStart;
    lastCharUnits_ = Units.size();
    if (wrap_) CheckWrap();
}

// The matcher is used for its side effect: it adds up the widths of the items passed on the way
// back to the last break. That break's indent counts as used width too; without a break there is
// just the sum.
Integer TZvHTMLParser::LineWidthBeforeRun()
{
    Integer x = 0;
    const TZvHTMLItem* lineBreak = FindBackward([&](TZvHTMLItem* item) {
        if (item->IsBreak()) return true;
        x += item->MeasureWidth();
        return false;
    });
    return lineBreak ? x + lineBreak->IndentX : x;
}

// Runs after each added character in wrap mode, so only the newest character can have caused the
// overflow. The line is cut behind the last space of the run; a run without a space moves down
// whole, unless it starts the line and has to be split before its last character.
void TZvHTMLParser::CheckWrap()
{
    const Integer width = run_->MeasureWidth();
    if (data_.MaxWidth >= width + LineWidthBeforeRun()) return;
    WideString text = run_->RunText;
    const size_t lastSpace = text.rfind(u' ');
    TZvHTMLItem* last = LastItem();
    const bool lineStart = !last || last->IsBreak();
    WideString moved;
    if (lastSpace == WideString::npos && lineStart) {
        // A line keeps one character, so no width can make the parse loop.
        if (text.size() == lastCharUnits_) return;
        moved = text.substr(text.size() - lastCharUnits_);
        text.resize(text.size() - lastCharUnits_);
    } else {
        if (text.size() > lastCharUnits_) {
            // The character is read again behind the break, from where its source began.
            text.resize(text.size() - lastCharUnits_);
            pos_ = lastCharStart_;
        }
        // Say "ab cd" overflows at "d". The run shrinks to "ab c" and pos_ goes back to "d"; the
        // last space is at 2, so the cut is 3: "ab " stays, "c" moves down and "d" is read again
        // behind it. The min matters when the overflowing character is itself the space, which has
        // just been taken off.
        const size_t cut = lastSpace == WideString::npos ? 0 : std::min(lastSpace + 1, text.size());
        moved = text.substr(cut);
        text.resize(cut);
    }
    run_->SetRunText(text);
    TZvHTMLBreakItem* lineBreak = LastBreak();
    auto soft = std::make_unique<TZvHTMLBreakItem>(&data_);
    soft->Kind = hkSoftBreak;
    soft->CopyStyle(*run_);
    // The soft break takes over alignment and list data, so the continued line is laid out like
    // the one it came from.
    if (lineBreak) {
        soft->SetAlignment(lineBreak->Alignment());
        soft->ListLevel = lineBreak->ListLevel;
        soft->ListNumber = lineBreak->ListNumber;
    }
    // The order puts the old run before the soft break. The new run stays open and follows later.
    // If all the text moved down, the old run is empty and CloseRun drops it.
    CloseRun();
    run_ = NewRun(*soft);
    run_->SetRunText(moved);
    data_.Items.Add(soft.release());
}

// ---- tags ------------------------------------------------------------------------------------------

void TZvHTMLParser::ReadTag()
{
    size_t p = pos_ + 1;
    WideString name;
    while (p < text_.size() && text_[p] != u' ' && text_[p] != u'>') {
        name += text_[p++];
        // Checked while the name grows, so a comment is recognised without a space after the
        // dashes and a ">" inside it does not end it. An unclosed comment takes the rest of the
        // text.
        if (name == u"!--") {
            const size_t end = text_.find(u"-->", p);
            pos_ = end == WideString::npos ? text_.size() : end + 3;
            return;
        }
    }
    TAttributes attributes;
    const bool withAttributes = p < text_.size() && text_[p] == u' ';
    if (withAttributes) p = ReadAttributes(p, attributes);
    pos_ = std::min(p + 1, text_.size());
    if (p >= text_.size()) return;  // no closing ">": the tag is dropped
    // A tag such as <~~Total> carries the variable's name in the tag name. It is handed on as
    // attribute p1, before the lower-casing below, so "Total" keeps its case.
    if (!withAttributes && name.size() >= 2 && name.compare(0, 2, u"~~") == 0) {
        attributes.emplace_back(u"p1", name.substr(2));
        name = u"~~";
    } else if (name == u"~~") {
        return;  // two tildes and attributes are no variable
    }
    name = WideLowerCase(name);
    const Integer code = ZvHTMLTagCode(name);
    if (code < 0 || code == htIgnored) return;
    ApplyTag(code, name[0] == u'/', attributes);
}

// Splits at spaces outside quotes and returns the position of the closing ">", or the text size
// when there is none. A ">" inside quotes is part of the value, so an unclosed quote reads on to
// the end and ReadTag drops the tag. The quote marks stay in the token.
size_t TZvHTMLParser::ReadAttributes(size_t From, TAttributes& Attributes) const
{
    std::vector<WideString> tokens;
    WideString token;
    WideChar quote = 0;
    size_t p = From;
    for (; p < text_.size(); ++p) {
        const WideChar c = text_[p];
        if (quote) {
            if (c == quote) quote = 0;
            // Several spaces inside quotes shrink to one.
            if (c == u' ' && !token.empty() && token.back() == u' ') continue;
            token += c;
        } else if (c == u'>') {
            break;
        } else if (c == u' ') {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            if (c == u'"' || c == u'\'') quote = c;
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    // Only tokens without "=" are numbered: "x width=5 y" gives p1=x, width=5, p2=y.
    Integer unnamed = 0;
    for (const WideString& t : tokens) {
        const size_t equals = t.find(u'=');
        if (equals == WideString::npos)
            Attributes.emplace_back(u"p" + UTF8Decode(std::to_string(++unnamed)), t);
        else
            Attributes.emplace_back(WideLowerCase(WideTrim(t.substr(0, equals))), WideTrim(t.substr(equals + 1)));
    }
    return p;
}

// Closing matters only to StyleTag; lists, links and fonts have end codes of their own.
void TZvHTMLParser::ApplyTag(Integer Code, bool Closing, const TAttributes& A)
{
    switch (Code) {
    case htBulletList:
    case htNumberList: return ListStart(Code == htNumberList);
    case htBulletListEnd:
    case htNumberListEnd: return ListEnd(Code == htNumberListEnd);
    case htListItem: return ListItem();
    case htParagraph: return Paragraph(A);
    case htBreak: return LineBreak();
    case htIndent: return Indent(A);
    case htImage: return Image(A);
    case htLink:
        if (!A.empty()) LinkStart(A);
        return;
    case htLinkEnd: return LinkEnd();
    case htRule: return Rule(A);
    case htFont: return FontStart(A);
    case htFontEnd: return FontEnd();
    case htVariable: return Variable(A);
    case htInput: return Input(A);
    case htControl: return Control(A);
    default: return StyleTag(Code, Closing);
    }
}

void TZvHTMLParser::StyleTag(Integer Code, bool Closing)
{
    // Text read so far has to keep its old style, so it is closed off before the change.
    Restart();
    if (Code == htSub || Code == htSup) {
        // Styles are flags, not counts: one closing tag ends any number of nested openings.
        const Cardinal flag = Code == htSub ? hfSubscript : hfSuperscript;
        run_->ItemFlags = Closing ? run_->ItemFlags & ~flag : run_->ItemFlags | flag;
        return;
    }
    TFontStyles bits;
    if (Code == htBold || Code == htBoldItalic) bits << fsBold;
    if (Code == htItalic || Code == htBoldItalic) bits << fsItalic;
    if (Code == htStrikeOut) bits << fsStrikeOut;
    if (Code == htUnderline) bits << fsUnderline;
    if (!Closing)
        run_->Style = run_->Style + bits;
    else if (!(bits - data_.DefaultStyle).Empty())
        run_->Style = run_->Style - bits;
}

// The blank line goes first, while the run that decides about it is still open.
void TZvHTMLParser::ListStart(bool Numbered)
{
    RemoveBlankLine();
    Restart();
    ++depth_;
    render_.ListCounter = Numbered ? 1 : -1;
    TZvHTMLBreakItem* start = AppendBreak(Numbered ? hkNumberList : hkBulletList, *run_);
    start->IndentX += MaxCharWidth(*start);
    // The open run gets the widened indent as well, since later breaks take their style from it.
    run_->IndentX = start->IndentX;
}

// The run is closed before the trailing break is looked for. If it holds text, that text is now
// the last item and the break before it stays.
void TZvHTMLParser::ListEnd(bool Numbered)
{
    Restart();
    --depth_;
    run_->IndentX -= MaxCharWidth(*run_);
    RemoveTrailingLineBreak();
    if (Numbered) render_.ListCounter = -1;
    AppendBreak(hkLineBreak, *run_);
}

void TZvHTMLParser::ListItem()
{
    Restart();
    RemoveTrailingLineBreak();
    TZvHTMLBreakItem* item = AppendBreak(hkListItem, *run_);
    item->ListNumber = render_.ListCounter;
    item->ListLevel = depth_;
    // A numbered list gives its items 1, 2, 3 and so on; in a bullet list the counter stays at -1
    // and is stored as it is.
    if (render_.ListCounter > 0) ++render_.ListCounter;
}

void TZvHTMLParser::Paragraph(const TAttributes& A)
{
    // The style is copied first, because CloseRun gives the run away or frees it. The other
    // handlers that add items do the same.
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    TZvHTMLBreakItem* paragraph = AppendBreak(hkParagraph, *style);
    const WideString align = WideLowerCase(ZvHTMLAttr(A, u"align"));
    paragraph->SetAlignment(align == u"center" ? 1 : align == u"right" ? 2 : 0);
    // Without the attribute the paragraph keeps the indent it got with the style.
    if (ZvHTMLHasAttr(A, u"indent")) paragraph->IndentX = IntOr(ZvHTMLAttr(A, u"indent"), 0);
    run_ = NewRun(*paragraph);
}

void TZvHTMLParser::LineBreak()
{
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    // Looked up before the new break is added, which would otherwise find itself. Taking over the
    // alignment keeps a centred paragraph centred after the break.
    const TZvHTMLBreakItem* previous = LastBreak();
    AppendBreak(hkLineBreak, *style)->SetAlignment(previous ? previous->Alignment() : 0);
    run_ = NewRun(*style);
}

void TZvHTMLParser::Indent(const TAttributes& A)
{
    const WideString width = ZvHTMLAttr(A, u"width");
    if (width.empty()) return;
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    TZvHTMLItem* indent = Append(std::make_unique<TZvHTMLItem>(&data_), hkIndent, *style);
    // ToWord clamps: -5 becomes 0 and 70000 becomes 65535.
    indent->ItemWidth = ToWord(IntOr(width, 0));
    if (WideLowerCase(ZvHTMLAttr(A, u"pos")) == u"abs") indent->ItemFlags |= hfAbsoluteIndent;
    run_ = NewRun(*style);
}

void TZvHTMLParser::Image(const TAttributes& A)
{
    const WideString source = ZvHTMLAttr(A, u"src");
    if (source.empty()) return;
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    TZvHTMLItem* image = Append(std::make_unique<TZvHTMLItem>(&data_), hkImage, *style);
    // For an image the run text holds the source, not text to show.
    image->SetRunText(source);
    TPicture picture;
    render_.RequestPicture(source, &picture);
    image->ImageTransparent = WideLowerCase(ZvHTMLAttr(A, u"transparent")) != u"solid";
    // The picture is fetched here only for its size, which stands in when width or height is
    // absent or no integer.
    image->ItemWidth = ToWord(IntOr(ZvHTMLAttr(A, u"width"), picture.Width()));
    image->ItemHeight = ToWord(IntOr(ZvHTMLAttr(A, u"height"), picture.Height()));
    run_ = NewRun(*style);
}

void TZvHTMLParser::LinkStart(const TAttributes& A)
{
    std::unique_ptr<TZvHTMLItem> link = NewRun(*run_);
    // Added directly, not through CloseRun, so that even an empty run stays in the list. It
    // carries the look from before the link, which LinkEnd searches for.
    data_.Items.Add(run_.release());
    link->ItemFlags |= hfLink;
    link->LinkTarget = ZvHTMLAttr(A, u"href");
    link->ForeColor = data_.LinkColor;
    if (ZvHTMLHasAttr(A, u"color")) {
        const WideString value = ZvHTMLAttr(A, u"color");
        TColor color = clNone;
        Integer number = 0;
        // A value that does not read as a colour may still be a plain integer; failing that, the
        // colour is clNone.
        if (ZvReadHTMLColor(value, color) != TZvHTMLColorRead::Color)
            color = TryStrToInt(UTF8Encode(value), number) ? static_cast<TColor>(number) : clNone;
        link->ForeColor = color;
    }
    link->Style = data_.LinkStyle;
    run_ = std::move(link);
    // The run is registered while still open. CloseRun takes it out again if it stays empty.
    data_.Focusables.push_back(run_.get());
}

void TZvHTMLParser::LinkEnd()
{
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    run_ = NewRun(*style);
    run_->ItemFlags &= ~hfLink;
    run_->LinkTarget.clear();
    // The defaults hold only when no item outside a link exists; else the last such item gives
    // style and colour, so text after the link looks like the text before it.
    run_->Style = data_.DefaultStyle;
    run_->ForeColor = data_.DefaultColor;
    if (const TZvHTMLItem* plain = FindBackward([](TZvHTMLItem* item) { return !(item->ItemFlags & hfLink); })) {
        run_->Style = plain->Style;
        run_->ForeColor = plain->ForeColor;
    }
}

void TZvHTMLParser::Rule(const TAttributes& A)
{
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    // Breaks on both sides give the rule a line of its own.
    AppendBreak(hkLineBreak, *style);
    Append(std::make_unique<TZvHTMLItem>(&data_), hkRule, *style)->ItemWidth = ToWord(IntOr(ZvHTMLAttr(A, u"width"), 0));
    AppendBreak(hkLineBreak, *style);
    run_ = NewRun(*style);
}

// Size must not be empty. The sign of the height is kept apart from its amount, because negative
// and positive font heights mean different measures.
void TZvHTMLParser::FontSize(const WideString& Size)
{
    const Integer current = Sign(font_.Height);
    const Integer base = std::abs(data_.DefaultHeight);
    if (Size[0] == u'+' || Size[0] == u'-') {
        const Integer n = IntOr(Size, 0);
        // Points are converted to pixels and added to the default height, not the current one, so
        // nested relative sizes do not add up. With a default of -13 and a current negative
        // height, "-3" gives -4 pixels, so 9, and the result is -9.
        font_.Height = (MulDiv(n, ZvHTMLPixelsPerInch, 72) + base) * current;
    } else if (Size.find(u"px") != WideString::npos) {
        WideString pixels = Size;
        for (size_t at; (at = pixels.find(u"px")) != WideString::npos;) pixels.erase(at, 2);
        font_.Height = IntOr(WideTrim(pixels), data_.DefaultHeight);
    } else {
        const Integer n = IntOr(Size, data_.DefaultHeight);
        // Sizes 1 to 9 are steps of 5 above the default: "3" with a default of 13 gives 28, with
        // the current sign. Other numbers are taken as the height itself.
        font_.Height = n >= 1 && n <= 9 ? current * (base + 5 * n) : n;
    }
}

void TZvHTMLParser::FontStart(const TAttributes& A)
{
    Restart();
    // The old record is saved before font_ is reloaded from the run, whose colours a link may have
    // changed since.
    fontStack_.push_back(font_);
    font_ = {run_->FaceName, run_->FontSize, run_->ForeColor, run_->BackColor};
    // "name" is read second and wins over "face".
    for (const char16_t* key : {u"face", u"name"})
        if (const WideString face = ZvHTMLAttr(A, key); !face.empty()) font_.Name = face;
    if (const WideString size = ZvHTMLAttr(A, u"size"); !size.empty()) FontSize(size);
    if (const WideString color = ZvHTMLAttr(A, u"color"); !color.empty())
        if (ZvReadHTMLColor(color, font_.Color) == TZvHTMLColorRead::BadHex) font_.Color = data_.DefaultColor;
    WideString back = ZvHTMLAttr(A, u"bgcolor");
    if (back.empty()) back = ZvHTMLAttr(A, u"background");
    if (!back.empty())
        if (ZvReadHTMLColor(back, font_.BackColor) == TZvHTMLColorRead::BadHex) font_.BackColor = data_.DefaultBackColor;
    if (ZvHTMLHasAttr(A, u"color") || ZvHTMLHasAttr(A, u"bgcolor") || ZvHTMLHasAttr(A, u"background")) ++run_->ColorNesting;
    ApplyFont();
}

void TZvHTMLParser::FontEnd()
{
    Restart();
    // An end tag without an open font changes nothing but the run boundary.
    if (fontStack_.empty()) return;
    const TFontRecord saved = fontStack_.back();
    fontStack_.pop_back();
    if (saved.Color != font_.Color || saved.BackColor != font_.BackColor) --run_->ColorNesting;
    font_ = saved;
    ApplyFont();
}

void TZvHTMLParser::ApplyFont()
{
    run_->FaceName = font_.Name;
    run_->ForeColor = font_.Color;
    run_->BackColor = font_.BackColor;
    run_->FontSize = font_.Height;
    // A width measured in the old font no longer holds.
    run_->MeasuredWidth = hmNotMeasured;
}

void TZvHTMLParser::Variable(const TAttributes& A)
{
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    TZvHTMLItem* variable = Append(std::make_unique<TZvHTMLItem>(&data_), hkVariable, *style);
    WideString name = ZvHTMLAttr(A, u"name");
    if (name.empty()) name = ZvHTMLAttr(A, u"p1");
    // Stays as the visible text when no handler supplies a value.
    WideString value = u"~~";
    render_.RequestVariable(name, value);
    variable->SetRunText(value);
    run_ = NewRun(*style);
    // The text after a variable starts with a space, and a space typed there collapses into it.
    // Being set directly, it is not checked for wrapping until the next character arrives.
    run_->SetRunText(u" ");
}

void TZvHTMLParser::Input(const TAttributes& A)
{
    const Integer type = ZvHTMLInputType(WideLowerCase(ZvHTMLAttr(A, u"type")));
    // 0 means an unknown type, and the tag is ignored; known types are stored one lower, from 0.
    if (type == 0) return;
    auto input = std::make_unique<TZvHTMLInputItem>(&data_);
    input->CopyStyle(*run_);
    input->InputName = WideLowerCase(ZvHTMLAttr(A, u"name"));
    input->SetInputType(static_cast<Byte>(type - 1));
    // Set before the attributes are applied, so it cannot overwrite a size they give.
    input->ItemWidth = input->ItemHeight = 17;
    input->ApplyAttributes(A);
    AppendFocusable(std::move(input));
}

void TZvHTMLParser::Control(const TAttributes& A)
{
    if (!TZvHTMLControlItem::IsControlClass(ZvHTMLAttr(A, u"vclclass"))) return;
    auto control = std::make_unique<TZvHTMLControlItem>(&data_);
    control->CopyStyle(*run_);
    control->ApplyAttributes(A);
    AppendFocusable(std::move(control));
}

void TZvHTMLParser::AppendFocusable(std::unique_ptr<TZvHTMLItem> Item)
{
    const std::unique_ptr<TZvHTMLItem> style = NewRun(*run_);
    CloseRun();
    // Focusables holds a bare pointer beside the one in the list, so an item must leave Focusables
    // before it is deleted, as RemoveLast sees to.
    data_.Focusables.push_back(Item.get());
    data_.Items.Add(Item.release());
    run_ = NewRun(*style);
}

// ---- items -----------------------------------------------------------------------------------------

std::unique_ptr<TZvHTMLItem> TZvHTMLParser::NewRun(const TZvHTMLItem& Style) const
{
    auto run = std::make_unique<TZvHTMLItem>(&data_);
    run->CopyStyle(Style);
    return run;
}

TZvHTMLItem* TZvHTMLParser::Append(std::unique_ptr<TZvHTMLItem> Item, Byte Kind, const TZvHTMLItem& Style)
{
    Item->Kind = Kind;
    Item->CopyStyle(Style);
    TZvHTMLItem* item = Item.release();
    data_.Items.Add(item);
    return item;
}

TZvHTMLBreakItem* TZvHTMLParser::AppendBreak(Byte Kind, const TZvHTMLItem& Style)
{
    return static_cast<TZvHTMLBreakItem*>(Append(std::make_unique<TZvHTMLBreakItem>(&data_), Kind, Style));
}

// Leaves run_ null in either case; the caller must set a new run before anything reads it.
void TZvHTMLParser::CloseRun()
{
    if (run_->Kind != hkText || !run_->RunText.empty()) {
        data_.Items.Add(run_.release());
        return;
    }
    // An empty link run goes, and with it its place among the focusable items.
    std::erase(data_.Focusables, run_.get());
    run_.reset();
}

void TZvHTMLParser::Restart()
{
    std::unique_ptr<TZvHTMLItem> next = NewRun(*run_);
    CloseRun();
    run_ = std::move(next);
}

// Gives the item at the 1-based position Count; callers test for null.
TZvHTMLItem* TZvHTMLParser::LastItem()
{
    return static_cast<TZvHTMLItem*>(data_.Items.GetItem(data_.Items.Count()));
}

TZvHTMLBreakItem* TZvHTMLParser::LastBreak()
{
    // The cast is unchecked and relies on IsBreak being true only for TZvHTMLBreakItem objects.
    return static_cast<TZvHTMLBreakItem*>(FindBackward([](TZvHTMLItem* item) { return item->IsBreak(); }));
}

// Walks with the list's own cursor, so Match must neither move it nor change the list. The open
// run is not seen.
TZvHTMLItem* TZvHTMLParser::FindBackward(const std::function<bool(TZvHTMLItem*)>& Match)
{
    TZvList& items = data_.Items;
    items.Last();
    for (Integer i = items.Count(); i >= 1; --i, items.Prior()) {
        auto* item = static_cast<TZvHTMLItem*>(items.GetCurrentItem());
        if (Match(item)) return item;
    }
    return nullptr;
}

// The list must not be empty. Extract takes out the item at the cursor, hence the call to Last
// before it.
void TZvHTMLParser::RemoveLast()
{
    data_.Items.Last();
    auto* item = static_cast<TZvHTMLItem*>(data_.Items.Extract());
    std::erase(data_.Focusables, item);
    delete item;
}

void TZvHTMLParser::RemoveTrailingLineBreak()
{
    const TZvHTMLItem* last = LastItem();
    if (last && last->Kind == hkLineBreak) RemoveLast();
}

// Drops a line that holds only blanks, along with the soft or line break that began it, since the
// list about to start brings its own break. A paragraph break is kept.
void TZvHTMLParser::RemoveBlankLine()
{
    const TZvHTMLBreakItem* lineBreak = LastBreak();
    if (!lineBreak || (lineBreak->Kind != hkSoftBreak && lineBreak->Kind != hkLineBreak) || !IsBlankText(*run_))
        return;
    std::vector<TZvHTMLItem*> items = data_.ItemVector();
    auto at = std::find(items.begin(), items.end(), lineBreak);
    if (!std::all_of(at + 1, items.end(), [](const TZvHTMLItem* item) { return IsBlankText(*item); })) return;
    // The count includes the break: for a line break followed by one blank run it is 2. The copied
    // pointers are not used once removal starts.
    for (auto count = items.end() - at; count > 0; --count) RemoveLast();
}
