#include "controls/styled/StyVersion.h"

#include "platform/rtl/Format.h"

AnsiString VersionText(Cardinal Packed)
{
    return Format("%d.%d.%d.%d",
                  {int(Packed >> 24), int((Packed >> 16) & 0xFF), int((Packed >> 8) & 0xFF), int(Packed & 0xFF)});
}
