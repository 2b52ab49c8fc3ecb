#pragma once
// Three-dimensional edges and the standard frame controls (buttons, check boxes, radio buttons, scroll
// arrows, size grip, caption buttons) in the classic look, drawn on a device context.

#include "platform/graphics/Canvas.h"

// Edges: an outer and an inner ring, each raised or sunken.
inline constexpr Cardinal BDR_RAISEDOUTER = 0x0001;
inline constexpr Cardinal BDR_SUNKENOUTER = 0x0002;
inline constexpr Cardinal BDR_RAISEDINNER = 0x0004;
inline constexpr Cardinal BDR_SUNKENINNER = 0x0008;
inline constexpr Cardinal BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
inline constexpr Cardinal BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
inline constexpr Cardinal EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr Cardinal EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr Cardinal EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr Cardinal EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

// Which sides to draw and how.
inline constexpr Cardinal BF_LEFT = 0x0001;
inline constexpr Cardinal BF_TOP = 0x0002;
inline constexpr Cardinal BF_RIGHT = 0x0004;
inline constexpr Cardinal BF_BOTTOM = 0x0008;
inline constexpr Cardinal BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr Cardinal BF_TOPRIGHT = BF_TOP | BF_RIGHT;
inline constexpr Cardinal BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
inline constexpr Cardinal BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr Cardinal BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr Cardinal BF_MIDDLE = 0x0800;  // fill the inside
inline constexpr Cardinal BF_SOFT = 0x1000;    // the outer ring lighter at the top left, as buttons have it
inline constexpr Cardinal BF_ADJUST = 0x2000;  // move the rectangle inside what was drawn
inline constexpr Cardinal BF_FLAT = 0x4000;    // one shadow-coloured ring instead of 3-D shading
inline constexpr Cardinal BF_MONO = 0x8000;    // one window-frame-coloured ring

// Draws the edge along the chosen sides of Rect; BF_ADJUST moves Rect inside it. Rectangles with
// coordinates beyond ±MaxCoordinate draw nothing and give False, here and in DrawFrameControl.
bool DrawEdge(HDC DC, TRect& Rect, Cardinal Edge, Cardinal Flags);

// Frame control kinds.
inline constexpr Cardinal DFC_CAPTION = 1;
inline constexpr Cardinal DFC_MENU = 2;
inline constexpr Cardinal DFC_SCROLL = 3;
inline constexpr Cardinal DFC_BUTTON = 4;

// Parts (the low byte of the state).
inline constexpr Cardinal DFCS_BUTTONCHECK = 0x0000;
inline constexpr Cardinal DFCS_BUTTONRADIOIMAGE = 0x0001;
inline constexpr Cardinal DFCS_BUTTONRADIOMASK = 0x0002;
inline constexpr Cardinal DFCS_BUTTONRADIO = 0x0004;
inline constexpr Cardinal DFCS_BUTTON3STATE = 0x0008;
inline constexpr Cardinal DFCS_BUTTONPUSH = 0x0010;
inline constexpr Cardinal DFCS_CAPTIONCLOSE = 0x0000;
inline constexpr Cardinal DFCS_CAPTIONMIN = 0x0001;
inline constexpr Cardinal DFCS_CAPTIONMAX = 0x0002;
inline constexpr Cardinal DFCS_CAPTIONRESTORE = 0x0003;
inline constexpr Cardinal DFCS_CAPTIONHELP = 0x0004;
inline constexpr Cardinal DFCS_SCROLLUP = 0x0000;
inline constexpr Cardinal DFCS_SCROLLDOWN = 0x0001;
inline constexpr Cardinal DFCS_SCROLLLEFT = 0x0002;
inline constexpr Cardinal DFCS_SCROLLRIGHT = 0x0003;
inline constexpr Cardinal DFCS_SCROLLCOMBOBOX = 0x0005;
inline constexpr Cardinal DFCS_SCROLLSIZEGRIP = 0x0008;
inline constexpr Cardinal DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;

// States.
inline constexpr Cardinal DFCS_INACTIVE = 0x0100;
inline constexpr Cardinal DFCS_PUSHED = 0x0200;
inline constexpr Cardinal DFCS_CHECKED = 0x0400;
inline constexpr Cardinal DFCS_TRANSPARENT = 0x0800;
inline constexpr Cardinal DFCS_HOT = 0x1000;
inline constexpr Cardinal DFCS_ADJUSTRECT = 0x2000;
inline constexpr Cardinal DFCS_FLAT = 0x4000;
inline constexpr Cardinal DFCS_MONO = 0x8000;

// The dotted face of a latched button: highlight and face colour in a checkerboard.
void FillChecked(HDC DC, const TRect& Rect);

// Draws a frame control of Type (DFC_BUTTON, DFC_SCROLL or DFC_CAPTION) in Rect; DFCS_ADJUSTRECT moves
// Rect inside its edge. Returns False for kinds it does not know.
bool DrawFrameControl(HDC DC, TRect& Rect, Cardinal Type, Cardinal State);
