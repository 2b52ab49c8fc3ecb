/*
 * Lets a non-empty environment variable win over the configured address.
 */
#include "net/VersionCheck.h"

#include <cstdlib>

AnsiString VersionCheckURL(const AnsiString& Configured)
{
    if (const char* url = std::getenv("ZV_VERSION_URL"); url && *url) return url;
    return Configured;
}
