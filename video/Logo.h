#pragma once
// The capture panel's logo: a metafile picture, one for displays of at most 8 bits per pixel and one for
// deeper displays, loaded on the first draw.

#include "platform/graphics/Metafile.h"

#include <vector>

class TCanvas;

// The logo picture; read, written and drawn as any metafile.
class TvcMetaFile : public TMetafile {};

// The stored logo for a display of BitsPerPixel: a placeable metafile in the 16 standard colours up to 8 bits
// per pixel, a shaded one above.
std::vector<Byte> StoredLogo(int BitsPerPixel);

// The process's logo, empty until the first DrawLogo.
TvcMetaFile* vcLogo();

// The logo stretched over (0, 0) to (Width - 1, Height - 1); the first call loads the picture for the
// display's colour depth.
void DrawLogo(TCanvas* Canvas, Integer Width, Integer Height);
