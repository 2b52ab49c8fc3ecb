#pragma once
// Frames: the standard border styles drawn with the platform's edges, one ring of a custom bevel,
// two-ring colour edges, drop-shadow frames and solid fills.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/ControlTypes.h"

// Side bits of DrawColorEdge.
inline constexpr Integer ceLeft = 1;
inline constexpr Integer ceRight = 2;
inline constexpr Integer ceTop = 4;
inline constexpr Integer ceBottom = 8;
inline constexpr Integer ceAll = ceLeft | ceRight | ceTop | ceBottom;

// Draws Style with DrawEdge and moves Rect inside what was drawn. ExtraFlags are ORed into the border
// flags of the calls (not into the second call of lsSingle, lsRaisedspb, lsRaisedExt and lsLoweredExt).
void DrawBorderStyle(TCanvas* Canvas, TRect& Rect, TZvBorderStyle Style, Word ExtraFlags = 0);
// 0 for lsNone; 1 for lsSingle, lsSingleRaised, lsSingleLowered; 2 for the others.
Integer GetBorderStyleWidth(TZvBorderStyle Style);
// 0 unless BorderStyle is bsSingle; then 1 (flat) without Ctl3D or when themed, else 2 (3-D).
Integer GetBorderKind(bool Ctl3D, TFormBorderStyle BorderStyle, bool Themed);

// One ring of a custom bevel with Rect as its outer edge; True when it drew a ring that took space, and
// Rect then lies inside it.
bool DrawBevelRing(TCanvas* Canvas, TRect& Rect, TZvBevelStyle Style, Integer Width, TColor ShadowColor,
                   TColor LightColor);
// A shadow of ShadowWidth along the right and bottom (the uncovered corners in BackColor unless
// Transparent), and FrameCount frames in FrameColor inside the rest, which Rect becomes. Returns True.
bool DrawShadowFrame(TCanvas* Canvas, TRect& Rect, TColor FrameColor, bool Transparent, Integer FrameCount,
                     Integer ShadowWidth, TColor BackColor, TColor ShadowColor);
// A two-ring 3-D edge on Sides (ce bits) in shades of BaseColor; SingleRing draws the outer ring only.
void DrawColorEdge(HDC DC, const TRect& Rect, bool WindowsStyle, Integer Sides, bool SingleRing, TColor BaseColor,
                   bool Sunken);
// Fills Width x Height at (X, Y) with Color through an opaque ExtTextOut.
void FillSolidRect(HDC DC, Integer X, Integer Y, TColor Color, Integer Height, Integer Width);
// A one-pixel frame in Color, the canvas brush left as it was.
void FrameRectColor(TCanvas* Canvas, const TRect& Rect, TColor Color);
