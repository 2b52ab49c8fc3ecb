#pragma once
// Pictures of windows as PNG files, for screenshots. The picture holds what the ui painted in the client
// area, under a caption bar in the system's classic colours where the form has one (on a desktop the
// window manager draws the real caption).

#include "platform/rtl/Types.h"

class TCustomForm;

// Paints what is invalid first. Raises EInvalidGraphicOperation when the form has no picture (no window or
// an empty one) and the file's errors.
void SaveWindowAsPng(TCustomForm* Form, const AnsiString& FileName);
