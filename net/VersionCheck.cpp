#include "net/VersionCheck.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"

#include <cstdlib>

AnsiString VersionCheckURL()
{
    if (const char* url = std::getenv("ZV_VERSION_URL"); url && *url) return url;
    TMemIniFile settings(GetUserConfigFolder() + "Zentavor.ini");
    return settings.ReadString("VersionCheck", "URL", "");
}
