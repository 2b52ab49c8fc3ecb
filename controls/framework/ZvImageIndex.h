#pragma once
// Whether an image list names an image, through the foundation's access to any image list: a Zv list
// by its set ListIndex, another list by its one set.

#include "controls/foundation/ZvContainers.h"

inline bool IsListImageValid(const TCustomImageList* List, Integer ListIndex, Integer ImageIndex)
{
    return IsImageIndexValid(List, ListIndex, ImageIndex);
}
