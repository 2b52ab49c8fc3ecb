#pragma once
// Where the version check looks for the newest version.

#include "platform/rtl/Types.h"

// $ZV_VERSION_URL, else the address the settings name (key URL of section [VersionCheck]); empty when
// neither is set.
AnsiString VersionCheckURL(const AnsiString& Configured);
