#pragma once
// Camera frames into 24-bit top-down bitmaps: YUYV (BT.601, limited range), RGB24, BGR24, GREY, and
// MJPEG through the JPEG decoder.

#include "platform/os/Capture.h"

#include <span>

class TBitmap;

// Whether frames of the format can be converted.
bool CanConvertFrames(Cardinal FourCC);
// Makes Bitmap a 24-bit picture of the frame, reusing its pixels when the size is unchanged. False (Bitmap
// left as it was or emptied) for a short or broken frame, an unknown format or an implausible size.
bool ConvertFrame(std::span<const Byte> Frame, const TCaptureMode& Mode, TBitmap& Bitmap);
