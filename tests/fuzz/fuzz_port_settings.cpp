// Port settings loaded from an INI file of arbitrary bytes. What a port stores after loading must load back
// into the same settings.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "serial/SerPort.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

const TStoredProps AllGroups{spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers};

AnsiString Stored(TSerPort& Port)
{
    TMemIniFile ini("");
    Port.StoreIniFile(&ini);
    TStringList lines;
    ini.GetStrings(&lines);
    return lines.Text();
}

// Loads Text into a fresh port and gives what it stores then.
AnsiString LoadedAndStored(const AnsiString& Text)
{
    TMemIniFile ini("");
    TStringList lines;
    lines.SetText(Text);
    ini.SetStrings(&lines);
    TSerPort port(nullptr);
    port.SetName("SerPort1");
    port.SetStoredProps(AllGroups);
    port.LoadIniFile(&ini);
    return Stored(port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    AnsiString stored;
    try {
        stored = LoadedAndStored(text);
    } catch (const Exception&) {
        return 0;  // a value the port refuses
    }
    Check(LoadedAndStored(stored) == stored);
    return 0;
}
