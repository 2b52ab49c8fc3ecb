// Binary component streams of any shape parse to a tree or raise EParserError, and nothing else. Read as a
// face controller's settings stream they replace its objects or raise an Exception and leave them.
#include "controls/framework/ZvCFCSettingObject.h"
#include "platform/classes/FormParser.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<Byte> stream(data, data + size);
    try {
        ParseBinaryFormDescription(stream, "fuzz.bin");
    } catch (const EParserError&) {
    }
    TZvCFCSettingObjects settings(nullptr);
    settings.Add(new TZvColorObject(nullptr), "Kept");
    TMemoryStream input;
    input.WriteBuffer(data, static_cast<Int64>(size));
    input.SetPosition(0);
    try {
        settings.LoadFromStream(&input);
    } catch (const Exception&) {
        if (settings.Count() != 1 || settings.Names(0) != "Kept") abort();
    }
    return 0;
}
