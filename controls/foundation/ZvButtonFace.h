#pragma once
// Button faces for every button style, themed through the theme services or in the classic look, and the
// small arrows of drop-down and scroll buttons.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvThemeServices.h"
#include "platform/graphics/Canvas.h"

class TControl;

// Face states.
inline constexpr Integer bfsNormal = 0;
inline constexpr Integer bfsDisabled = 1;
inline constexpr Integer bfsLatched = 3;  // latched down (exclusive)
inline constexpr Integer bfsPressed = 4;

// Button drawing flags.
inline constexpr Integer bfRoundCorners = 0x1;  // ubsWin31: corner pixels in the face colour
inline constexpr Integer bfFocused = 0x2;       // a focus rectangle and the default frame
inline constexpr Integer bfDeepFrame = 0x4;     // the deeper ubsWin40 frame
inline constexpr Integer bfSunkenFrame = 0x8;   // the sunken variant of the ubsWin40 frame
inline constexpr Integer bfDefault = 0x20;      // the default button
inline constexpr Integer bfHighlighted = 0x40;  // drawn like Hot
inline constexpr Integer bfSplit = 0x80;        // split tool-bar button
inline constexpr Integer bfSplitDropDown = 0x100;  // with bfSplit: its drop-down part
inline constexpr Integer bfThemed = 0x200;

// The face of a button on Rect, which then holds the content area. Hot: the mouse is over it. Themed
// (bfThemed and a mode in force other than ttmNone) through the theme services; the Office styles in
// their flat colours; the others by DrawButtonFrame. True when drawn themed. Control is the button.
bool DrawButtonFace(TControl* Control, TCanvas* Canvas, bool Hot, TZvThemeMode ThemeMode, TColor FaceColor,
                    Integer Flags, Integer State, TZvUserButtonStyle Style, TRect& Rect);
// The classic frame and background of Style; Rect ends 3 pixels inside, moved by (1, 1) when pressed.
bool DrawButtonFrame(TCanvas* Canvas, bool Hot, TRect& Rect, TColor FaceColor, Integer Flags, Integer State,
                     TZvUserButtonStyle Style);

// Small filled arrow centred in Rect, pointing left (0), up (1), right (2) or down (3): 4 x 7 pixels
// across, 7 x 4 up and down. A disabled arrow is embossed in the highlight and shadow colours.
void DrawSmallArrow(TCanvas* Canvas, Integer Direction, const TRect& Rect, bool Enabled, TColor Color);
