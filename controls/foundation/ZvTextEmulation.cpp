/*
 * Lays text out line by line and draws it with plain canvas calls. EmulateDrawText normalises the
 * format and then loops: LayoutTextLine cuts a line from the source, Ellipsize may shorten it, and
 * OutputLine draws it unless only a measurement is wanted. One TLayout carries the canvas, the
 * effective format and the width limit through these steps and remembers a failed measurement,
 * which ends the loop. The text shown can differ from the source (tabs, prefix marks, dots), so
 * the loop advances by the source positions kept in TLine.
 */
#include "controls/foundation/ZvTextEmulation.h"

#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/TextFlags.h"

#include <algorithm>

namespace {

constexpr Cardinal AnyEllipsis = DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// TabWidth and BlankWidth stay 0 unless DT_EXPANDTABS is set, and must be filled in before the
// first line is cut.
struct TLayout {
    TCanvas* Canvas;
    Cardinal Format;
    Integer LimitWidth;
    Integer TabWidth = 0;
    Integer BlankWidth = 0;
    // Set by Width and not reset, so a caller can measure several times and check once.
    bool Failed = false;

    bool Has(Cardinal flag) const { return (Format & flag) != 0; }
    Integer Width(const WideString& text)
    {
        TSize size;
        if (!Canvas->GetTextExtentPoint32(text, static_cast<Integer>(text.size()), size)) Failed = true;
        return size.cx;
    }
};

struct TLine {
    WideString Text;
    Integer Underline = -1;  // index of the character to underline
    // For "ab\r\ncd" the first line has ContentEnd 2 and End 4; at a word break or the end of the
    // text both are equal.
    size_t ContentEnd = 0;   // source position where the line's characters end
    size_t End = 0;          // source position of the next line
};

void AppendTab(TLayout& layout, WideString& line)
{
    // Without expansion the tab goes out as a character. The width tests also keep the divisions
    // below from dividing by zero.
    if (!layout.Has(DT_EXPANDTABS) || layout.TabWidth <= 0 || layout.BlankWidth <= 0) {
        line += u'\t';
        return;
    }
    const Integer width = layout.Width(line);
    const Integer gap = (width / layout.TabWidth + 1) * layout.TabWidth - width;
    line.append(static_cast<size_t>(std::max(1, (gap + layout.BlankWidth - 1) / layout.BlankWidth)), u' ');
}

// Appends the character at pos (two for "&&", none for a prefix mark) and returns the next position.
size_t TakeCharacter(TLayout& layout, const WideString& text, size_t length, size_t pos, TLine& line)
{
    const char16_t ch = text[pos];
    if (ch == u'\t') {
        AppendTab(layout, line.Text);
    } else if (ch == u'&' && !layout.Has(DT_NOPREFIX)) {
        if (pos + 1 < length && text[pos + 1] == u'&') {
            line.Text += u'&';
            return pos + 2;
        }
        // The mark adds no text, so this is the index the next character will get. A later mark in
        // the same line replaces an earlier one.
        line.Underline = static_cast<Integer>(line.Text.size());
    } else {
        line.Text += ch;
    }
    return pos + 1;
}

// Cuts the next line from pos: at a line end, or where it grows wider than the rectangle (word break).
TLine LayoutTextLine(TLayout& layout, const WideString& text, size_t length, size_t pos)
{
    TLine line;
    // DT_NOCLIP turns word breaking off; EmulateDrawText relies on this when it measures.
    const bool wrap = layout.Has(DT_WORDBREAK) && !layout.Has(DT_NOCLIP);
    size_t blankLength = WideString::npos, afterBlank = 0;
    while (pos < length) {
        const char16_t ch = text[pos];
        if ((ch == u'\r' || ch == u'\n') && !layout.Has(DT_SINGLELINE)) {
            line.ContentEnd = pos++;
            // A "\r\n" pair counts as one line end.
            if (ch == u'\r' && pos < length && text[pos] == u'\n') ++pos;
            line.End = pos;
            return line;
        }
        const size_t start = pos, before = line.Text.size();
        pos = TakeCharacter(layout, text, length, pos, line);
        // Remembers the line's length without this blank and the source position behind it, as the
        // place to go back to when the line gets too wide.
        if (ch == u' ') blankLength = line.Text.size() - 1, afterBlank = pos;
        // The test on before lets each line keep at least one character, so the layout moves
        // forward even in a rectangle narrower than a single character.
        if (!wrap || before == 0 || layout.Width(line.Text) <= layout.LimitWidth) continue;
        // With room for four equal characters, "ab cd" overflows at "d": the line goes back to
        // "ab" and the next one starts at "c", the blank being dropped. Without a blank, just the
        // overflowing character moves to the next line.
        if (blankLength != WideString::npos) {
            line.Text.resize(blankLength);
            pos = afterBlank;
        } else {
            line.Text.resize(before);
            pos = start;
        }
        break;
    }
    // Drops a mark whose character was cut off by the break, or which ended the line.
    if (line.Underline >= static_cast<Integer>(line.Text.size())) line.Underline = -1;
    line.ContentEnd = line.End = pos;
    return line;
}

// Shortens a line wider than the rectangle with "...": before the last path part, else at the end.
bool Ellipsize(TLayout& layout, TLine& line, bool path)
{
    if (line.Text.size() < 4 || layout.Width(line.Text) <= layout.LimitWidth) return false;
    // With path set, the part from the last separator on is kept and the text before it shrinks,
    // as in "C:\d...\file.txt". If the head runs empty, the dots and the tail stay even when they
    // are still too wide.
    const size_t separator = path ? line.Text.find_last_of(u"\\/") : WideString::npos;
    WideString head = line.Text.substr(0, separator);
    const WideString tail = separator == WideString::npos ? WideString() : line.Text.substr(separator);
    while (!head.empty() && !layout.Failed && layout.Width(head + u"..." + tail) > layout.LimitWidth) head.pop_back();
    if (line.Underline >= static_cast<Integer>(head.size())) line.Underline = -1;
    line.Text = head + u"..." + tail;
    return true;
}

// A single line is shortened for each of the three ellipsis flags; with several lines
// DT_WORD_ELLIPSIS applies to each, DT_END_ELLIPSIS to the last one.
bool EllipsisFor(const TLayout& layout, bool last, bool& path)
{
    path = layout.Has(DT_SINGLELINE) && layout.Has(DT_PATH_ELLIPSIS);
    if (layout.Has(DT_SINGLELINE)) return layout.Has(AnyEllipsis);
    return layout.Has(DT_WORD_ELLIPSIS) || (last && layout.Has(DT_END_ELLIPSIS));
}

Integer LineX(const TLayout& layout, const TRect& rect, Integer width)
{
    // Text wider than the rectangle starts at its left edge, so its beginning stays visible. From
    // 10 to 110, a width of 60 starts at 30, while 140 would give -10 and is raised to 10.
    if (layout.Has(DT_CENTER)) return std::max(rect.Left, rect.Left + (rect.Width() - width) / 2);
    if (layout.Has(DT_RIGHT)) return std::max(rect.Left, rect.Right - width);
    return rect.Left;
}

// Vertical alignment works for DT_SINGLELINE alone; otherwise lines start at the top.
Integer FirstLineY(const TLayout& layout, const TRect& rect, Integer lineHeight)
{
    if (!layout.Has(DT_SINGLELINE)) return rect.Top;
    if (layout.Has(DT_VCENTER)) return rect.Top + rect.Height() / 2 - lineHeight / 2;
    if (layout.Has(DT_BOTTOM)) return rect.Bottom - lineHeight;
    return rect.Top;
}

// Draws one line and its prefix underline; false when the canvas call failed.
bool OutputLine(TLayout& layout, const TLine& line, const TRect& rect, Integer x, Integer y, Integer ascent)
{
    if (!layout.Has(DT_PREFIXONLY)) {
        const TRect clip{rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1};
        const Cardinal options =
            (layout.Has(DT_NOCLIP) ? 0 : ETO_CLIPPED) | (layout.Has(DT_RTLREADING) ? ETO_RTLREADING : 0);
        if (!layout.Canvas->ExtTextOut(x, y, options, &clip, line.Text)) return false;
    }
    if (layout.Has(DT_HIDEPREFIX) || line.Underline < 0) return true;
    const auto u = static_cast<size_t>(line.Underline);
    // The underline spans the difference between the widths of the text before and including the
    // marked character.
    const Integer left = x + layout.Width(line.Text.substr(0, u));
    const Integer right = x + layout.Width(line.Text.substr(0, u + 1));
    TBrush ink;
    ink.SetColor(layout.Canvas->TextColor());
    layout.Canvas->FillRect(TRect{left, y + ascent + 1, right, y + ascent + 2}, ink);
    return !layout.Failed;
}

}  // namespace

// Text is changed only for DT_MODIFYSTRING and Rect only for DT_CALCRECT.
Integer EmulateDrawText(TCanvas* Canvas, WideString& Text, Integer Count, TRect& Rect, Cardinal Format)
{
    size_t length = Count < 0 ? Text.size() : std::min(static_cast<size_t>(Count), Text.size());
    if (length == 0) {
        if (Format & DT_CALCRECT) Rect = TRect{Rect.Left, Rect.Top, Rect.Left, Rect.Top};
        return 0;
    }
    Integer tabSize = 8;
    if (Format & DT_TABSTOP) {
        // With DT_TABSTOP bits 8 to 15 hold the tab size, so 0x0400 there means 4. They are
        // cleared so that later tests do not take them for flags.
        tabSize = static_cast<Integer>((Format >> 8) & 0xFF);
        Format &= ~0xFF00u;
    }
    if (Format & DT_CALCRECT) {
        // When measuring, a right or bottom of 0 stands for no limit. DT_NOCLIP is added because a
        // single line with DT_WORDBREAK would otherwise still be wrapped.
        if (Rect.Right == 0) Rect.Right = 32767;
        if (Rect.Bottom == 0) Rect.Bottom = 32767;
        if ((Format & DT_SINGLELINE) || !(Format & DT_WORDBREAK)) Format |= DT_NOCLIP;
    }
    TTextMetric tm;
    if (!Canvas->GetTextMetrics(tm)) return 0;
    const Integer lineHeight = tm.tmHeight + ((Format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    TLayout layout{Canvas, Format, Rect.Width()};
    if (layout.Has(DT_EXPANDTABS)) {
        layout.TabWidth = tabSize * (layout.Width(u"o") - tm.tmOverhang);
        layout.BlankWidth = layout.Width(u" ") - tm.tmOverhang;
    }
    const bool unbounded = layout.Has(DT_CALCRECT) || layout.Has(DT_NOCLIP);
    Integer y = FirstLineY(layout, Rect, lineHeight), widest = 0;
    size_t pos = 0;
    do {
        TLine line = LayoutTextLine(layout, Text, length, pos);
        const bool last = line.End >= length || (!unbounded && y + 2 * lineHeight > Rect.Bottom);
        bool path = false;
        if (EllipsisFor(layout, last, path) && Ellipsize(layout, line, path) && layout.Has(DT_MODIFYSTRING)) {
            // Replaces the line's characters but not its line end, then shifts the positions. If
            // the first 8 characters of "abcdefgh\nx" become "abc...", length goes from 10 to 8
            // and End from 9 to 7, still the position of "x".
            const size_t span = line.ContentEnd - pos;
            Text.replace(pos, span, line.Text);
            length = length - span + line.Text.size();
            line.End = line.End - span + line.Text.size();
        }
        const Integer width = layout.Width(line.Text);
        if (layout.Failed) break;
        widest = std::max(widest, width);
        if (!layout.Has(DT_CALCRECT) && !OutputLine(layout, line, Rect, LineX(layout, Rect, width), y, tm.tmAscent))
            break;
        y += lineHeight;
        // The test comes after the first line, so one line is handled even in a rectangle lower
        // than a line.
        pos = line.End;
    } while (pos < length && (unbounded || y + lineHeight <= Rect.Bottom));
    if (layout.Has(DT_CALCRECT)) {
        Rect.Right = Rect.Left + widest;
        Rect.Bottom = y;
    }
    return y - Rect.Top;
}
