#pragma once
// Plays a metafile's records onto a canvas: lines, polygons, rectangles, ellipses, text and device-independent
// bitmaps with the pens, brushes and fonts the records create; records it does not know are skipped.

#include "platform/graphics/MetafileFormat.h"

class TCanvas;

namespace metafile {

// Draws with the layout's frame stretched onto Rect; the canvas's pen, brush, font and device-context
// state are as before afterwards.
void Play(std::span<const Byte> Bytes, const TLayout& Layout, TCanvas& Canvas, const TRect& Rect);

}  // namespace metafile
