#pragma once
// Whether an image list names an image: the platform's lists hold one set, so ListIndex must be 0.

#include "platform/graphics/ImageList.h"

inline bool IsListImageValid(const TCustomImageList* List, Integer ListIndex, Integer ImageIndex)
{
    return List && ListIndex == 0 && ImageIndex >= 0 && ImageIndex < List->Count();
}
