/*
 * Draws three menu glyphs from text patterns straight into the bitmaps of the styler's glyph set,
 * then tells the styler that a part has changed.
 */
#include "app/MenuGlyphs.h"

#include "controls/styled/StyMenus.h"
#include "platform/graphics/Bitmap.h"

#include <string_view>

namespace {

// One text row per pixel row: '#' black, anything else white.
void Draw(TBitmap& Bitmap, Integer Size, std::initializer_list<std::string_view> Rows)
{
    // The first row sets the width, so no later row may be shorter: the loop indexes each one up
    // to it.
    const auto width = static_cast<Integer>(Rows.begin()->size());
    const auto height = static_cast<Integer>(Rows.size());
    // Size 0 fits the bitmap to the pattern, 4 by 7 for the arrow.
    Bitmap.SetSize(Size ? Size : width, Size ? Size : height);
    TCanvas& canvas = *Bitmap.Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
    // A glyph smaller than its bitmap stands in the middle.
    const Integer left = (Bitmap.Width() - width) / 2;
    // Integer division: a 7 pixel pattern in 16 starts at 4 and leaves 5 after it.
    Integer y = (Bitmap.Height() - height) / 2;
    for (const std::string_view row : Rows) {
        for (Integer x = 0; x < width; ++x)
            if (row[static_cast<size_t>(x)] == '#') canvas.SetPixels(left + x, y, clBlack);
        ++y;
    }
}

}  // namespace

void DrawMenuGlyphs(TCustomStyMenuStyler& Styler)
{
    TMenuGlyphs& Glyphs = *Styler.Glyphs();
    Draw(*Glyphs.SubMenu(), 0, {"#...", "##..", "###.", "####", "###.", "##..", "#..."});
    Draw(*Glyphs.Check(), 16, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."});
    Draw(*Glyphs.Radio(), 16, {".####.", "######", "######", "######", "######", ".####."});
    Styler.PartChanged();
}
