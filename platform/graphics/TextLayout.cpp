/*
 * Turns text into glyphs with pen positions and arranges them in lines within a rectangle.
 * LayoutText sends the text through LineChars, which resolves the "&" prefixes, and SplitLines,
 * which cuts it into lines; lines that are too wide may then be shortened with an ellipsis, and
 * PlaceLine looks up the glyphs last. TMeasure and PlaceLine must advance by the same rules, tabs
 * and extra spacing included, or breaks and ellipses would not fit the widths that are drawn. No
 * state is kept between calls.
 */
#include "platform/graphics/TextLayout.h"

#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <optional>

namespace text {

namespace {

using TLine = std::vector<TLineChar>;

// A zero Right of a rectangle to be measured stands for this.
constexpr Integer CalcRectRight = 32767;
constexpr char32_t EllipsisDot = U'.';
// The ellipsis is three separate full stops, each followed by the extra spacing like any other
// character.
constexpr Integer EllipsisLength = 3;
constexpr Integer TabStopChars = 8;

// Positions are summed in 64 bits and cut to the Integer range where they are handed out.
Integer Clamped(Int64 value)
{
    return static_cast<Integer>(std::clamp<Int64>(value, INT32_MIN, INT32_MAX));
}

// Each invalid sequence becomes one ReplacementChar. The loop moves on by c.Length alone, so that
// must be at least 1 for it to end.
template <class View>
std::u32string Decode(View text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const TUnicodeChar c = ReadUnicodeChar(text, pos);
        out.push_back(c.Valid ? c.Code : ReplacementChar);
        pos += c.Length;
    }
    return out;
}

// "&&" gives "&"; a single "&" is dropped and marks the character after it.
TLine LineChars(std::u32string_view text, bool prefixes)
{
    TLine out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "&&&x" gives "&x" with the x marked: the first two make a plain "&", the third marks
        // what follows. A single "&" at the very end is dropped without marking anything.
        if (!prefixes || text[i] != U'&') {
            out.push_back({text[i], false});
        } else if (++i < text.size()) {
            out.push_back({text[i], text[i] != U'&'});
        }
    }
    return out;
}

// A tabWidth of 0 turns tabs into ordinary characters, and the test also keeps TabStop from
// dividing by zero.
bool IsTab(char32_t code, Integer tabWidth)
{
    return code == U'\t' && tabWidth > 0;
}

// The first tab stop right of x.
Int64 TabStop(Int64 x, Integer tabWidth)
{
    // With a tabWidth of 40, x = 39 gives 40 and x = 40 gives 80: a tab that starts on a stop
    // still moves to the next one.
    return (x / tabWidth + 1) * tabWidth;
}

bool IsBreak(char32_t code)
{
    return code == U'\r' || code == U'\n';
}

// Measures characters as PlaceLine lays them out.
class TMeasure {
public:
    TMeasure(TFontFace& face, Integer extra, Integer tabWidth) : face_(face), extra_(extra), tabWidth_(tabWidth) {}

    // How far the pen moves over the character when it stands at x.
    Int64 Step(char32_t code, Int64 x) const
    {
        // A tab's step depends on where it stands, so widths have to be summed from the line's
        // start. Tabs get no extra spacing.
        if (IsTab(code, tabWidth_)) return TabStop(x, tabWidth_) - x;
        return Int64{face_.Glyph(code)->Advance} + extra_;
    }
    Int64 Width(std::span<const TLineChar> chars, Int64 x = 0) const
    {
        for (const TLineChar& c : chars) x += Step(c.Code, x);
        return x;
    }
    Integer TabWidth() const { return tabWidth_; }

private:
    TFontFace& face_;
    Integer extra_;
    Integer tabWidth_;
};

// Builds a new line, so the result may be assigned to the very line that head and tail point into.
TLine WithEllipsis(std::span<const TLineChar> head, std::span<const TLineChar> tail)
{
    TLine out(head.begin(), head.end());
    out.insert(out.end(), EllipsisLength, TLineChar{EllipsisDot, false});
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// The longest start of head that leaves `reserve` pixels free in width; at least none of it.
size_t FittingPrefix(const TMeasure& pen, std::span<const TLineChar> head, Int64 reserve, Int64 width)
{
    // With steps of 10, a reserve of 15 and a width of 100, eight characters fit: 80 + 15 is 95,
    // while a ninth would make 105.
    Int64 x = 0;
    size_t count = 0;
    for (const TLineChar& c : head) {
        const Int64 next = x + pen.Step(c.Code, x);
        if (next + reserve > width) break;
        x = next;
        ++count;
    }
    return count;
}

Int64 EllipsisWidth(const TMeasure& pen)
{
    return EllipsisLength * pen.Step(EllipsisDot, 0);
}

// Cuts the end of the line so that it fits with "..." after it.
TLine EndEllipsis(const TMeasure& pen, std::span<const TLineChar> line, Int64 width)
{
    // If not even the dots fit, the prefix is empty and the result is "..." alone, wider than
    // asked for.
    return WithEllipsis(line.first(FittingPrefix(pen, line, EllipsisWidth(pen), width)), {});
}

// Keeps the part from the last "\" or "/" and cuts the end of what lies before it, with "..." between.
TLine PathEllipsis(const TMeasure& pen, std::span<const TLineChar> line, Int64 width)
{
    const auto separator =
        std::find_if(line.rbegin(), line.rend(), [](const TLineChar& c) { return c.Code == U'\\' || c.Code == U'/'; });
    if (separator == line.rend()) return EndEllipsis(pen, line, width);
    // Turns the reverse iterator into an index: in "C:\dir\a.txt", 12 characters long, the last
    // separator is 5 from the end, so split is 12 - 1 - 5 = 6. The tail "\a.txt" keeps its
    // separator.
    const size_t split = line.size() - 1 - static_cast<size_t>(separator - line.rbegin());
    const std::span<const TLineChar> head = line.first(split);
    const std::span<const TLineChar> tail = line.subspan(split);
    const Int64 reserve = EllipsisWidth(pen) + pen.Width(tail);
    // When the dots and the tail alone are too wide, the head is dropped and "...\a.txt" is itself
    // cut at the end.
    if (reserve > width) return EndEllipsis(pen, WithEllipsis({}, tail), width);
    return WithEllipsis(head.first(FittingPrefix(pen, head, reserve, width)), tail);
}

// Splits at line breaks (unless single) and, with a wrap width, at the last blank before the text grows
// too wide, or inside a word that has no blank; a line keeps at least one character.
std::vector<TLine> SplitLines(const TMeasure& pen, const TLine& chars, bool single, std::optional<Int64> wrapWidth)
{
    // A line break ends a line but does not start one: "a\n" gives one line, "a\n\nb" gives three
    // with an empty one between.
    std::vector<TLine> lines;
    size_t i = 0;
    while (i < chars.size()) {
        const size_t start = i;
        size_t end = chars.size();
        size_t next = chars.size();
        size_t blank = 0;  // 0: none, as a blank at the start offers no break
        bool wrapped = false;
        for (Int64 x = 0; i < chars.size(); ++i) {
            const char32_t code = chars[i].Code;
            if (!single && IsBreak(code)) {
                end = i;
                // "\r\n" counts as one break, so both characters are skipped together.
                next = i + (code == U'\r' && i + 1 < chars.size() && chars[i + 1].Code == U'\n' ? 2 : 1);
                break;
            }
            const Int64 step = pen.Step(code, x);
            const bool isBlank = code == U' ' || IsTab(code, pen.TabWidth());
            // The test i > start lets each line take at least one character, without which a
            // narrow width would loop forever. A blank does not cause a wrap itself; it may stand
            // beyond the width.
            if (wrapWidth && !isBlank && i > start && x + step > *wrapWidth) {
                // The break falls at the last blank, which is dropped along with the spaces before
                // it: "ab  cd" broken there gives "ab" and "cd". Without a blank the word is cut
                // before the character that did not fit.
                wrapped = blank > start;
                end = wrapped ? blank : i;
                next = wrapped ? blank + 1 : i;
                break;
            }
            if (isBlank && i > start) blank = i;
            x += step;
        }
        while (wrapped && end > start && chars[end - 1].Code == U' ') --end;
        lines.emplace_back(chars.begin() + static_cast<ptrdiff_t>(start), chars.begin() + static_cast<ptrdiff_t>(end));
        // After a wrap at a blank this can step back, so that the start of the unfinished word is
        // measured again from the new line's left edge.
        i = next;
    }
    return lines;
}

}  // namespace

std::u32string DecodeText(std::string_view text)
{
    return Decode(text);
}

std::u32string DecodeText(std::u16string_view text)
{
    return Decode(text);
}

TTextRun PlaceLine(TFontFace& face, std::span<const TLineChar> chars, Integer extra, Integer tabWidth)
{
    TTextRun run;
    run.Glyphs.reserve(chars.size());
    run.X.reserve(chars.size());
    Int64 x = 0;
    for (const TLineChar& c : chars) {
        // A tab only moves the pen and adds no glyph, so run.Glyphs and run.X stay equal in length
        // and share their indices.
        if (IsTab(c.Code, tabWidth)) {
            x = TabStop(x, tabWidth);
            continue;
        }
        TGlyphRef glyph = face.Glyph(c.Code);
        // The mark covers the glyph's own advance without the extra spacing after it.
        if (c.Marked) run.Marks.push_back({Clamped(x), Clamped(x + glyph->Advance)});
        run.X.push_back(Clamped(x));
        x += Int64{glyph->Advance} + extra;
        run.Glyphs.push_back(std::move(glyph));
    }
    // The total includes the extra spacing after the last glyph.
    run.Width = Clamped(x);
    return run;
}

TTextRun PlaceLine(TFontFace& face, std::u32string_view text, Integer extra)
{
    return PlaceLine(face, LineChars(text, false), extra);
}

Integer LineWidth(TFontFace& face, std::u32string_view text, Integer extra)
{
    return Clamped(face.Width(text, extra));
}

TTextBlock LayoutText(TFontFace& face, std::u32string_view text, const TRect& rect, Cardinal format, Integer extra)
{
    TTextBlock block;
    block.Extent = rect;
    const bool calc = format & DT_CALCRECT;
    if (text.empty()) {
        // Empty text measures as a rectangle of no size at the given top-left corner, with Height
        // 0.
        if (calc) block.Extent = {rect.Left, rect.Top, rect.Left, rect.Top};
        return block;
    }
    const TFaceMetrics& metrics = face.Metrics();
    const Integer lineHeight = metrics.Height + (format & DT_EXTERNALLEADING ? metrics.ExternalLeading : 0);
    const bool single = format & DT_SINGLELINE;
    const Integer right = calc && rect.Right == 0 ? CalcRectRight : rect.Right;
    const Int64 width = Int64{right} - rect.Left;
    // The average width is raised to at least 1 because a tabWidth of 0 would switch tab expansion
    // off.
    const TMeasure pen(face, extra, format & DT_EXPANDTABS ? TabStopChars * std::max(1, metrics.AveCharWidth) : 0);
    const bool wrap = !single && (format & DT_WORDBREAK);
    std::vector<TLine> lines =
        SplitLines(pen, LineChars(text, !(format & DT_NOPREFIX)), single, wrap ? std::optional(width) : std::nullopt);

    size_t shown = lines.size();
    if (!calc && !(format & DT_NOCLIP)) {
        for (size_t k = 1; k < lines.size() && shown == lines.size(); ++k) {
            const Int64 top = rect.Top + static_cast<Int64>(k) * lineHeight;
            if ((format & DT_EDITCONTROL) ? top + lineHeight > rect.Bottom : top >= rect.Bottom) shown = k;
        }
    }
    for (size_t k = 0; k < shown; ++k) {
        TLine& line = lines[k];
        if (pen.Width(line) <= width) continue;
        if (format & DT_PATH_ELLIPSIS) {
            // DT_PATH_ELLIPSIS goes before the other two. DT_END_ELLIPSIS affects only the last
            // line shown, which is why shown must be settled before this loop.
            line = PathEllipsis(pen, line, width);
        } else if ((format & DT_WORD_ELLIPSIS) || ((format & DT_END_ELLIPSIS) && k + 1 == shown)) {
            line = EndEllipsis(pen, line, width);
        }
    }

    Int64 y = rect.Top;
    // Vertical alignment applies to single-line drawing only, and DT_VCENTER wins over DT_BOTTOM.
    // Text taller than the rectangle starts above its top.
    if (single && !calc && (format & DT_VCENTER)) y = rect.Top + (Int64{rect.Bottom} - rect.Top) / 2 - lineHeight / 2;
    if (single && !calc && !(format & DT_VCENTER) && (format & DT_BOTTOM)) y = Int64{rect.Bottom} - lineHeight;
    Int64 widest = 0;
    for (size_t k = 0; k < shown; ++k) {
        TTextRun run = PlaceLine(face, lines[k], extra, pen.TabWidth());
        widest = std::max<Int64>(widest, run.Width);
        Int64 x = rect.Left;
        // A run of 130 in a width of 100 starts at -15 from the left edge, overhanging both sides.
        if (format & DT_CENTER) x = rect.Left + (width - run.Width) / 2;
        if (!(format & DT_CENTER) && (format & DT_RIGHT)) x = Int64{right} - run.Width;
        block.Lines.push_back({std::move(run), {Clamped(x), Clamped(y)}});
        y += lineHeight;
    }
    block.Height = Clamped(y - rect.Top);
    if (calc) {
        block.Extent.Right = Clamped(rect.Left + widest);
        block.Extent.Bottom = Clamped(y);
    }
    return block;
}

}  // namespace text
