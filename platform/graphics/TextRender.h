#pragma once
// Puts laid-out text on a surface: glyph coverage blended in the text colour, underline and strike-out,
// accelerator marks, the cell's background, rotation about a point and clipping. Used by the canvas.

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"

#include <optional>

namespace text {

// A turn by a whole number of tenths of a degree, counter-clockwise on the screen (y downward). Quarter
// turns are exact.
class TRotation {
public:
    explicit TRotation(Integer tenths);
    // The device offset of a point u along and v below the baseline's start.
    TPointF Apply(double u, double v) const { return {u * cos_ + v * sin_, -u * sin_ + v * cos_}; }
    // The reverse: a device offset as distances along and below the baseline.
    TPointF Reverse(double dx, double dy) const { return {dx * cos_ - dy * sin_, dx * sin_ + dy * cos_}; }
    // True for a whole number of quarter turns: Cos and Sin are then 0, 1 or -1.
    bool Quarter() const { return (cos_ == 0) != (sin_ == 0); }
    double Cos() const { return cos_; }
    double Sin() const { return sin_; }

private:
    double cos_ = 1;
    double sin_ = 0;
};

struct TRunPaint {
    TColor Color = clBlack;  // resolved colours
    TColor Background = clWhite;
    bool Opaque = false;  // the cell is filled with Background
    bool Underline = false;
    bool StrikeOut = false;
    Integer Angle = 0;
    std::optional<TRect> Clip;  // device pixels
};

// Draws the run whose cell has its top-left corner at `offset` (along and below the baseline) from the
// device point `pivot`, turned about the pivot by paint.Angle.
void PaintRun(const raster::TPainter& painter, const TTextRun& run, const TFaceMetrics& metrics, TPoint pivot,
              TPoint offset, const TRunPaint& paint);

}  // namespace text
