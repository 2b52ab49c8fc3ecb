#pragma once
// The state of an item that its owner draws (menus, lists, combo boxes).

#include "platform/classes/Sets.h"
#include "platform/classes/TypeInfo.h"

ZV_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive,
        odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit);
using TOwnerDrawState = Set<TOwnerDrawStateItem, odSelected, odComboBoxEdit>;
