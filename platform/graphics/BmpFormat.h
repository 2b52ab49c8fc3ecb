#pragma once
// The BMP file format: reading (1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, with bit fields or
// run-length encoded, bottom-up or top-down) and writing (bottom-up, uncompressed; 16-bit 5-6-5 with
// bit fields).

class TBitmap;
class TStream;

// Reads one BMP file from the stream's position and leaves the position after it. No bytes left reads an
// empty bitmap; anything that is not a readable BMP raises EInvalidGraphic "Bitmap ist ungültig".
void ReadBmp(TStream& stream, TBitmap& bitmap);
// Writes the bitmap as a BMP file; an empty bitmap writes nothing.
void WriteBmp(TStream& stream, TBitmap& bitmap);
