// A settings file of arbitrary bytes read as placement texts, lists, sets, binary floats and encoded
// values; written values read back as they were.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"
#include "storage/QuMime.h"
#include "storage/QuStrings.h"
#include "storage/QxAppIniFileStorage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

ZV_ENUM(TFuzzLetter, flA, flB, flC);

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// Every read may fail with a conversion or storage error, never otherwise.
template <class F>
void Tolerant(F Read)
{
    try {
        Read();
    } catch (const EConvertError&) {
    } catch (const EQxAppStorageError&) {
    } catch (const EPropertyError&) {
    } catch (const EQuRTTIError&) {
    }
}

void ReadEverything(TQxAppIniFileStorage& storage)
{
    TStringList folders, lines;
    storage.GetStoredFolders("", &folders, false);
    for (Integer i = 0; i < folders.Count() && i < 20; ++i) {
        const AnsiString folder = folders[i];
        Tolerant([&] {
            const AnsiString norm = storage.ReadString(folder + "\\NormPos");
            for (Integer n = 1; n <= 4; ++n) (void)ExtractWordN(n, norm, " ,");
        });
        Tolerant([&] { storage.ReadStringList(folder, &lines); });
        Tolerant([&] { (void)storage.ReadFloat(folder + "\\F", 0); });
        Tolerant([&] { (void)storage.ReadBoolean(folder + "\\B", false); });
        Tolerant([&] { (void)storage.ReadEnumeration(folder + "\\E", TypeInfo<TFuzzLetter>(), 0); });
        Tolerant([&] { (void)storage.ReadSet(folder, TypeInfo<Set<TFuzzLetter, flA, flC>>(), TSetValue()); });
        Tolerant([&] { (void)MimeDecodeText(storage.ReadString(folder + "\\M")); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TQxAppIniFileStorage storage(nullptr);
    storage.IniOptions()->ReplaceCRLF = true;
    storage.SetDocumentText(AnsiString(text));
    ReadEverything(storage);

    // Written values come back: text (line breaks as CR LF), binary floats, lists and encoded bytes; a text
    // that no settings file holds is refused and leaves nothing.
    const AnsiString value(text.substr(0, 64));
    AnsiString expected;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            expected += "\r\n";
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else {
            expected += value[i];
        }
    }
    storage.SetDocumentText("");
    try {
        storage.WriteString("S\\v", value);
        const AnsiString back = storage.ReadString("S\\v");
        Check(Trim(back) == Trim(expected));  // blanks and control characters at the ends are not kept
    } catch (const EIniFileException&) {
        Check(!IsIniText(value) && !storage.ValueStored("S\\v"));
    }
    Check(MimeDecodeText(MimeEncodeText(value)) == value);
    if (size >= 10) {
        unsigned char bytes[10];
        for (int i = 0; i < 10; ++i) bytes[i] = data[i];
        const Extended x = BytesToExtended(bytes);
        storage.WriteFloat("S\\f", x);
        const Extended y = storage.ReadFloat("S\\f");
        Check(x == y || (x != x && y != y));
    }
    return 0;
}
