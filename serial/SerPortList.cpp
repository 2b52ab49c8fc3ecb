/*
 * Fills a caller's string list with the sorted serial port names.
 */
#include "serial/SerPortList.h"

#include "platform/rtl/StringList.h"

void ListSerialPorts(TStrings* Strings, const TPortListRoots& Roots)
{
    // Filled first, so that a throw comes before Strings is cleared.
    TStringList names;
    try {
        for (const TSerialPortEntry& entry : EnumSerialPorts(Roots)) names.Add(entry.Name);
    } catch (const std::exception&) {
        return;
    }
    names.Sort();
    Strings->BeginUpdate();
    Strings->Clear();
    Strings->AddStrings(&names);
    Strings->EndUpdate();
}
