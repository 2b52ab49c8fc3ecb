// The built-in font: 8 x 13 cells, ascent 11, descent 2, character height 11. Glyphs are 5 columns wide
// (cell columns 1..5); capitals and ascenders take cell rows 4..10, descenders rows 11 and 12. A font
// height selects a whole multiple of the cell; bold and italic are made from the regular glyphs.

#include "platform/graphics/FontFace.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace text {

namespace {

constexpr Integer CellWidth = 8;
constexpr Integer CellHeight = 13;
constexpr Integer CellAscent = 11;
// Two rows less than the cell; the difference is reported as internal leading.
constexpr Integer CellEm = 11;
constexpr Integer BaselineRow = CellAscent - 1;

// One glyph as text art. Top lets a taller glyph begin higher: the capital umlauts start at row 2
// so that their letter body still ends on row 10.
struct TGlyphArt {
    char32_t Code;
    Integer Top;       // cell row of the first row
    const char* Rows;  // rows of five pixels, '#' set, separated by blanks
};

// Sorted by code.
constexpr TGlyphArt Art[] = {
    {U' ', 4, ""},
    {U'!', 4, "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.."},
    {U'"', 4, ".#.#. .#.#. .#.#."},
    {U'#', 4, ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {U'$', 4, "..#.. .#### #.#.. .###. ..#.# ####. ..#.."},
    {U'%', 4, "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {U'&', 4, ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#"},
    {U'\'', 4, "..#.. ..#.. .#..."},
    {U'(', 4, "...#. ..#.. .#... .#... .#... ..#.. ...#."},
    {U')', 4, ".#... ..#.. ...#. ...#. ...#. ..#.. .#..."},
    {U'*', 4, "..... ..#.. #.#.# .###. #.#.# ..#.. ....."},
    {U'+', 4, "..... ..#.. ..#.. ##### ..#.. ..#.. ....."},
    {U',', 4, "..... ..... ..... ..... ..... .##.. .##.. ..#.. .#..."},
    {U'-', 4, "..... ..... ..... ##### ..... ..... ....."},
    {U'.', 4, "..... ..... ..... ..... ..... .##.. .##.."},
    {U'/', 4, "..... ....# ...#. ..#.. .#... #.... ....."},
    {U'0', 4, ".###. #...# #..## #.#.# ##..# #...# .###."},
    {U'1', 4, "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    {U'2', 4, ".###. #...# ....# ...#. ..#.. .#... #####"},
    {U'3', 4, "##### ...#. ..#.. ...#. ....# #...# .###."},
    {U'4', 4, "...#. ..##. .#.#. #..#. ##### ...#. ...#."},
    {U'5', 4, "##### #.... ####. ....# ....# #...# .###."},
    {U'6', 4, "..##. .#... #.... ####. #...# #...# .###."},
    {U'7', 4, "##### ....# ...#. ..#.. .#... .#... .#..."},
    {U'8', 4, ".###. #...# #...# .###. #...# #...# .###."},
    {U'9', 4, ".###. #...# #...# .#### ....# ...#. .##.."},
    {U':', 4, "..... .##.. .##.. ..... .##.. .##.. ....."},
    {U';', 4, "..... .##.. .##.. ..... .##.. .##.. ..#.. .#..."},
    {U'<', 4, "...#. ..#.. .#... #.... .#... ..#.. ...#."},
    {U'=', 4, "..... ..... ##### ..... ##### ..... ....."},
    {U'>', 4, ".#... ..#.. ...#. ....# ...#. ..#.. .#..."},
    {U'?', 4, ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    {U'@', 4, ".###. #...# ....# .##.# #.#.# #.#.# .###."},
    {U'A', 4, ".###. #...# #...# ##### #...# #...# #...#"},
    {U'B', 4, "####. #...# #...# ####. #...# #...# ####."},
    {U'C', 4, ".###. #...# #.... #.... #.... #...# .###."},
    {U'D', 4, "###.. #..#. #...# #...# #...# #..#. ###.."},
    {U'E', 4, "##### #.... #.... ####. #.... #.... #####"},
    {U'F', 4, "##### #.... #.... ####. #.... #.... #...."},
    {U'G', 4, ".###. #...# #.... #.### #...# #...# .####"},
    {U'H', 4, "#...# #...# #...# ##### #...# #...# #...#"},
    {U'I', 4, ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    {U'J', 4, "..### ...#. ...#. ...#. ...#. #..#. .##.."},
    {U'K', 4, "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {U'L', 4, "#.... #.... #.... #.... #.... #.... #####"},
    {U'M', 4, "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {U'N', 4, "#...# #...# ##..# #.#.# #..## #...# #...#"},
    {U'O', 4, ".###. #...# #...# #...# #...# #...# .###."},
    {U'P', 4, "####. #...# #...# ####. #.... #.... #...."},
    {U'Q', 4, ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {U'R', 4, "####. #...# #...# ####. #.#.. #..#. #...#"},
    {U'S', 4, ".#### #.... #.... .###. ....# ....# ####."},
    {U'T', 4, "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {U'U', 4, "#...# #...# #...# #...# #...# #...# .###."},
    {U'V', 4, "#...# #...# #...# #...# #...# .#.#. ..#.."},
    {U'W', 4, "#...# #...# #...# #.#.# #.#.# #.#.# .#.#."},
    {U'X', 4, "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    {U'Y', 4, "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {U'Z', 4, "##### ....# ...#. ..#.. .#... #.... #####"},
    {U'[', 4, ".###. .#... .#... .#... .#... .#... .###."},
    {U'\\', 4, "..... #.... .#... ..#.. ...#. ....# ....."},
    {U']', 4, ".###. ...#. ...#. ...#. ...#. ...#. .###."},
    {U'^', 4, "..#.. .#.#. #...#"},
    {U'_', 4, "..... ..... ..... ..... ..... ..... ..... #####"},
    {U'`', 4, ".#... ..#.. ...#."},
    {U'a', 4, "..... ..... .###. ....# .#### #...# .####"},
    {U'b', 4, "#.... #.... #.##. ##..# #...# #...# ####."},
    {U'c', 4, "..... ..... .###. #.... #.... #...# .###."},
    {U'd', 4, "....# ....# .##.# #..## #...# #...# .####"},
    {U'e', 4, "..... ..... .###. #...# ##### #.... .###."},
    {U'f', 4, "..##. .#..# .#... ###.. .#... .#... .#..."},
    {U'g', 4, "..... ..... .#### #...# #...# #...# .#### ....# .###."},
    {U'h', 4, "#.... #.... #.##. ##..# #...# #...# #...#"},
    {U'i', 4, "..#.. ..... .##.. ..#.. ..#.. ..#.. .###."},
    {U'j', 4, "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##.."},
    {U'k', 4, "#.... #.... #..#. #.#.. ##... #.#.. #..#."},
    {U'l', 4, ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    {U'm', 4, "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#"},
    {U'n', 4, "..... ..... #.##. ##..# #...# #...# #...#"},
    {U'o', 4, "..... ..... .###. #...# #...# #...# .###."},
    {U'p', 4, "..... ..... ####. #...# #...# #...# ####. #.... #...."},
    {U'q', 4, "..... ..... .#### #...# #...# #...# .#### ....# ....#"},
    {U'r', 4, "..... ..... #.##. ##..# #.... #.... #...."},
    {U's', 4, "..... ..... .###. #.... .###. ....# ####."},
    {U't', 4, ".#... .#... ###.. .#... .#... .#..# ..##."},
    {U'u', 4, "..... ..... #...# #...# #...# #..## .##.#"},
    {U'v', 4, "..... ..... #...# #...# #...# .#.#. ..#.."},
    {U'w', 4, "..... ..... #...# #...# #.#.# #.#.# .#.#."},
    {U'x', 4, "..... ..... #...# .#.#. ..#.. .#.#. #...#"},
    {U'y', 4, "..... ..... #...# #...# #...# #...# .#### ....# .###."},
    {U'z', 4, "..... ..... ##### ...#. ..#.. .#... #####"},
    {U'{', 4, "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#."},
    {U'|', 4, "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {U'}', 4, ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#..."},
    {U'~', 4, "..... ..... .#... #.#.# ...#. ..... ....."},
    {U'\u00B0', 4, ".##.. #..#. #..#. .##.."},
    {U'\u00C4', 2, ".#.#. ..... .###. #...# #...# ##### #...# #...# #...#"},
    {U'\u00D6', 2, ".#.#. ..... .###. #...# #...# #...# #...# #...# .###."},
    {U'\u00DC', 2, ".#.#. ..... #...# #...# #...# #...# #...# #...# .###."},
    {U'\u00DF', 4, ".##.. #..#. #..#. #.##. #...# #...# #.##."},
    {U'\u00E4', 4, ".#.#. ..... .###. ....# .#### #...# .####"},
    {U'\u00F6', 4, ".#.#. ..... .###. #...# #...# #...# .###."},
    {U'\u00FC', 4, ".#.#. ..... #...# #...# #...# #..## .##.#"},
};
// GlyphIndex searches Art by halving, which needs ascending codes; an entry put in the wrong place
// stops the build here.
static_assert(std::is_sorted(std::begin(Art), std::end(Art),
                             [](const TGlyphArt& a, const TGlyphArt& b) { return a.Code < b.Code; }));

// What a character the font lacks shows: a box of the capitals' size.
constexpr TGlyphArt MissingArt{0, 4, "##### #...# #...# #...# #...# #...# #####"};

// One cell: bit (7 - column) of row r is set where the glyph has ink.
using TCell = std::array<Byte, CellHeight>;

// Walks the art once: a blank moves to the next row and back to the first column, other characters
// move one column on. Column 0 of the art lands in cell column 1, which leaves a blank column at
// the left edge. The row ##..# thus sets bits 0x40, 0x20 and 0x04, giving 0x64.
TCell ParseArt(const TGlyphArt& art)
{
    TCell cell{};
    Integer row = art.Top;
    Integer column = 0;
    for (const char* p = art.Rows; *p; ++p) {
        if (*p == ' ') {
            ++row;
            column = 0;
            continue;
        }
        // A row past the cell's bottom is dropped rather than written outside the array; nine rows
        // from Top 4 end exactly at row 12.
        if (*p == '#' && row < CellHeight) cell[row] |= static_cast<Byte>(0x80 >> (column + 1));
        ++column;
    }
    return cell;
}

// Bold smears each row one column to the right; italic shifts the rows above the baseline to the right,
// by a column for every four rows.
TCell Styled(TCell cell, bool bold, bool italic)
{
    for (Integer r = 0; r < CellHeight; ++r) {
        // Shifting right moves ink right, since column 0 is the highest bit: 0x44 becomes 0x44 |
        // 0x22 = 0x66. Ink reaches column 6 at most, still inside the cell.
        if (bold) cell[r] |= static_cast<Byte>(cell[r] >> 1);
        // Rows 0 to 2 move by two columns, 3 to 6 by one, and 7 and below stay. Bold ink at column
        // 6 ends at column 7 in rows 3 to 6; above them there are only umlaut dots, whose bold ink
        // ends at column 5, so nothing falls off the edge.
        if (italic && r < BaselineRow) cell[r] = static_cast<Byte>(cell[r] >> ((BaselineRow - r) / 4));
    }
    return cell;
}

// A face that draws from Art at a whole-number scale. The base class calls GlyphIndex to turn a
// character into an index, and Render only when that index is not cached. Render depends on the
// scale and style fixed by the constructor, so cached glyphs stay valid.
class TBuiltinFace : public TFontFace {
public:
    // The requested em is rounded to the nearest multiple of 11, but never below one cell: -16
    // gives (16 + 5) / 11 = 1, -17 gives 22 / 11 = 2. A positive 26 is a cell height; EmPixels
    // divides it by 13/11 to get 22, also scale 2. The requested name is not looked at, so this
    // face can stand in for any font.
    explicit TBuiltinFace(const TFaceRequest& request)
        : scale_(std::max(1, (EmPixels(request.Height, double(CellHeight) / CellEm) + CellEm / 2) / CellEm))
    {
        metrics_.Height = CellHeight * scale_;
        metrics_.Ascent = CellAscent * scale_;
        metrics_.Descent = (CellHeight - CellAscent) * scale_;
        metrics_.InternalLeading = (CellHeight - CellEm) * scale_;
        metrics_.AveCharWidth = CellWidth * scale_;
        metrics_.MaxCharWidth = CellWidth * scale_;
        metrics_.FixedPitch = true;
        metrics_.Bold = request.Bold;
        metrics_.Italic = request.Italic;
        // Row 12 is the last of the cell: one blank row separates the line from the baseline, and
        // the line stays inside the cell at any scale.
        metrics_.UnderlineTop = (CellAscent + 1) * scale_;
        metrics_.UnderlineSize = scale_;
        // Row 8 is the middle of the small letters' body, rows 6 to 10.
        metrics_.StrikeOutTop = 8 * scale_;
        metrics_.StrikeOutSize = scale_;
    }

protected:
    // The result is the position in Art plus one, because 0 is kept for characters without a
    // glyph: A stands at position 33 and gets 34. Missing characters share index 0, so the base
    // class caches their box under one key.
    uint32_t GlyphIndex(char32_t code) override
    {
        const auto found = std::lower_bound(std::begin(Art), std::end(Art), code,
                                            [](const TGlyphArt& a, char32_t c) { return a.Code < c; });
        // lower_bound gives the first entry not below code, which may be another character or the
        // end, so both are checked; U+00A0 lands on U+00B0 and yields 0.
        return found != std::end(Art) && found->Code == code ? static_cast<uint32_t>(found - Art) + 1 : 0;
    }

    // Styles the cell at its original size, then enlarges each bit to a square of scale_ by scale_
    // pixels, row by row from the top.
    TGlyph Render(uint32_t index) override
    {
        const TCell cell = Styled(ParseArt(index ? Art[index - 1] : MissingArt), metrics_.Bold, metrics_.Italic);
        TGlyph glyph;
        glyph.Advance = CellWidth * scale_;
        glyph.Top = metrics_.Ascent;
        glyph.Width = CellWidth * scale_;
        glyph.Height = CellHeight * scale_;
        glyph.Coverage.resize(static_cast<size_t>(glyph.Width) * glyph.Height);
        for (Integer y = 0; y < glyph.Height; ++y) {
            for (Integer x = 0; x < glyph.Width; ++x) {
                // At scale 2, pixel x = 5, y = 9 reads column 2 of row 4. Ink is full coverage or
                // none, so edges are not smoothed.
                const bool ink = cell[y / scale_] & (0x80 >> (x / scale_));
                glyph.Coverage[static_cast<size_t>(y) * glyph.Width + x] = ink ? 255 : 0;
            }
        }
        return glyph;
    }

private:
    // At least 1; with EmPixels capping the em at 1024 it is at most 93, a glyph of 744 x 1209
    // pixels.
    Integer scale_;
};

}  // namespace

// Makes a new face on each call; FindFace does the sharing.
std::unique_ptr<TFontFace> CreateBuiltinFace(const TFaceRequest& request)
{
    return std::make_unique<TBuiltinFace>(request);
}

}  // namespace text
