// Port announcements: any bytes give a device without line breaks or blanks at its ends and an owner that is
// none or a positive process number; an announcement as the simulator writes it reads back as written.
#include "platform/os/PortList.h"
#include "platform/rtl/Strings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TPortAnnouncement parsed = ParsePortAnnouncement(text);
    if (parsed.Device.find('\n') != AnsiString::npos || Trim(parsed.Device) != parsed.Device) std::abort();
    if (parsed.Owner < 0 || (parsed.Owner > 0 && parsed.Device.empty())) std::abort();

    const AnsiString device = Trim(AnsiString(text.substr(0, text.find('\n'))));
    if (device.empty()) return 0;
    const Integer owner = 1 + static_cast<Integer>(size % 4194304);
    const TPortAnnouncement back = ParsePortAnnouncement(device + "\n" + std::to_string(owner) + "\n");
    if (back.Device != device || back.Owner != owner) std::abort();
    return 0;
}
