#pragma once
// Where the version check looks for the newest version.

#include "platform/rtl/Types.h"

// $ZV_VERSION_URL, else key URL of section [VersionCheck] in the settings file; empty when neither is set.
AnsiString VersionCheckURL();
