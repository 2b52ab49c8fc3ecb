#pragma once
// A glyph, a caption and a drop-down arrow laid out by a glyph-text or button layout, measured and drawn.

#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvGlyphTextLayout.h"
#include "platform/graphics/Bitmap.h"

// Flags of DrawGlyphText.
inline constexpr Integer GTF_ENABLED = 0x2;
// The block goes to Area's top-left corner.
inline constexpr Integer GTF_TOPLEFT = 0x20;
// Which rectangle comes back in Area: the text's grown by 1, the glyph's, or the union grown by 1.
inline constexpr Integer GTF_TEXTRECT = 0x40;
inline constexpr Integer GTF_GLYPHRECT = 0x80;
inline constexpr Integer GTF_UNIONRECT = 0x100;
// Lays out only (implies GTF_UNIONRECT).
inline constexpr Integer GTF_MEASURE = 0x200;
// A glyph takes its place even without a glyph canvas (the caller draws it).
inline constexpr Integer GTF_GLYPH = 0x400;
// The text rectangle is cut at Area's right and bottom.
inline constexpr Integer GTF_CLIPTEXT = 0x800;

struct TZvGlyphTextRects {
    TRect Union;
    TRect Text;
    TRect Glyph;
};

// Lays out GlyphRect of GlyphCanvas and Text in Area and draws them: the glyph opaque, or without
// Transparent drawn through MaskCanvas when given, else without the pixels of TransparentColor. Area
// becomes the rectangle the flags select (none of them: Area shrunk by 1).
void DrawGlyphText(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, TZvGlyphTextRects& Result,
                   Cardinal Format, Integer Flags, bool Transparent, bool ShowAccel, bool WordWrap,
                   TZvGlyphTextLayout* Layout, TColor TransparentColor, TCanvas* MaskCanvas, const TRect& GlyphRect,
                   TCanvas* GlyphCanvas, TRect& Area);
// The glyph is all of Glyph with its own transparent colour; an empty or missing glyph counts as none.
void DrawGlyphTextBitmap(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Flags,
                         bool Transparent, bool ShowAccel, bool WordWrap, TZvGlyphTextLayout* Layout, TBitmap* Mask,
                         TBitmap* Glyph, TRect& Area);
