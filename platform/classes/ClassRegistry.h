#pragma once
// The whole class registry; registering and finding a class by name are in TypeInfo.h.

#include "platform/rtl/TObject.h"

#include <vector>

// Every registered class, by name.
std::vector<TClass> RegisteredClasses();
