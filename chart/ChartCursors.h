#pragma once
// The chart's four cursors in the application's cursor table: 1 a hand, 2 to 4 magnifiers (zoom window,
// zoom drag, zoom window by position).

inline constexpr short crChartHand = 1, crChartZoomWind = 2, crChartZoomDrag = 3, crChartZoomPos = 4;

// Puts the cursors into the screen's table once.
void RegisterChartCursors();
