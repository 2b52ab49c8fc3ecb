#pragma once
// The gradient direction the styled menu and page control share.

#include "platform/classes/TypeInfo.h"

// gdVertical: the colour changes from top to bottom; gdHorizontal: from left to right.
ZV_ENUM(TGradientDirection, gdVertical, gdHorizontal);
