#pragma once
// The backend's clipboard as the text models use it.

#include "platform/ui/models/TextClipboard.h"

ITextClipboard& BackendTextClipboard();
