#pragma once
// A colour gradient: its colour steps (rebuilt on every change) and the painter of a step list in one of
// ten shapes.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvObject.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"

#include <vector>

using TZvColorSteps = std::vector<TColor>;

// Flags of FillGradient.
inline constexpr Cardinal gfClip = 1;          // clip to Rect, shifted by ClipOffset when not 0
inline constexpr Cardinal gfOffscreen = 4;     // paint into a bitmap, then draw it
inline constexpr Cardinal gfUsePalette = 0x1000;  // kept; the screen has no palettes

// Appends Count steps from Color1 to Color2 (RGB values), or, without Clear, the steps after the first
// (which ends the previous segment). Nothing when List is null or Count is not positive.
void GradientSteps(TColor Color1, TColor Color2, Integer Count, bool Clear, TZvColorSteps* List);

// Paints Steps over Rect in Style's shape: step 0 at the left, top, centre or named corner. ClipOffset
// holds x in its low and y in its high 16 bits. Palette is a palette handle; there are none here.
void FillGradient(TCanvas* Canvas, const TRect& Rect, TZvGradientStyle Style, Cardinal ClipOffset, Cardinal Flags,
                  Cardinal Palette, const TZvColorSteps* Steps);

class TZvGradient : public TZvObject {
public:
    // The value in a stop list that marks a two-step pair instead of being a colour.
    static constexpr TColor StopMarker = clNone;

    explicit TZvGradient(TPersistent* Owner);

    // Rebuilds the steps, then notifies.
    void Change() override;
    void Assign(TPersistent* Source) override;
    // "Vertical, Col: 16, 2 col mode".
    AnsiString GetPropText() override;

    TZvColorCount ColorCount() const { return colorCount_; }
    void SetColorCount(TZvColorCount Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor Value);
    bool PaletteRealize() const { return paletteRealize_; }
    void SetPaletteRealize(bool Value);
    TZvGradientStyle Style() const { return style_; }
    void SetStyle(TZvGradientStyle Value);
    // False paints the stop list instead of Color to EndColor.
    bool TwoColors() const { return twoColors_; }
    void SetTwoColors(bool Value);

    const TZvColorSteps& ColorList() const { return stops_; }
    void SetColorList(const TZvColorSteps& Value);
    const TZvColorSteps& Steps() const { return steps_; }
    // No palettes exist on a 32-bit screen.
    Cardinal GetPalette() const { return 0; }

private:
    void BuildSteps();
    void BuildStopSteps();

    TZvColorCount colorCount_ = 16;
    TColor color_ = clBlue;
    TColor endColor_ = clBlack;
    bool paletteRealize_ = false;
    TZvGradientStyle style_ = gstVertical;
    bool twoColors_ = true;
    TZvColorSteps stops_;
    TZvColorSteps steps_;
};
