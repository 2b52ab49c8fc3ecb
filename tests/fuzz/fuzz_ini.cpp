// INI documents from arbitrary bytes: the text must come back byte for byte, an edit must change only
// what it names, and what is written or left after dropping unreadable values is INI text where the rest is.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/Strings.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

using TValues = std::map<std::pair<AnsiString, AnsiString>, AnsiString>;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// Names are folded to upper case in the map key, so spellings that differ only in case share one
// entry and two documents can be compared whole. Every key the document lists must also be
// readable.
TValues AllValues(const TIniDocument& document)
{
    TValues values;
    for (const AnsiString& section : document.SectionNames())
        for (const AnsiString& key : document.KeyNames(section)) {
            AnsiString value;
            Check(document.Read(section, key, value));
            values[{AnsiUpperCase(section), AnsiUpperCase(key)}] = value;
        }
    return values;
}

// The edit's section, key and value come from the input's last bytes: "section|key|value".
void SplitEdit(std::string_view text, AnsiString& section, AnsiString& key, AnsiString& value)
{
    std::string_view tail = text.substr(text.size() > 40 ? text.size() - 40 : 0);
    // Without a first bar the second search starts at the end of the tail and finds nothing, so
    // both positions are npos. "a|b|c" gives a, b and c; "a|b" gives section a, the default key k
    // and the whole "a|b" as value. Further bars stay in the value.
    size_t first = tail.find('|'), second = tail.find('|', first == tail.npos ? tail.size() : first + 1);
    section = first == tail.npos ? "S" : AnsiString(tail.substr(0, first));
    key = second == tail.npos ? "k" : AnsiString(tail.substr(first + 1, second - first - 1));
    value = second == tail.npos ? AnsiString(tail) : AnsiString(tail.substr(second + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TIniDocument document(text);
    Check(document.Text() == text);
    Check(TIniDocument(document.Text()).Text() == text);
    // Taken before the edit, as the expected state that the reread document is compared with.
    TValues before = AllValues(document);
    for (const AnsiString& section : document.SectionNames()) (void)document.SectionLines(section);

    TIniDocument readable(text);
    const bool dropped = !readable.DropUnreadableValues().empty();
    // Dropping must report something exactly when it changes the text, and a second pass must find
    // nothing more.
    Check(dropped == (readable.Text() != text) && readable.DropUnreadableValues().empty());
    Check(!dropped || !IsIniText(text));

    AnsiString section, key, value;
    SplitEdit(text, section, key, value);
    try {
        document.Write(section, key, value);
    } catch (const EIniFileException&) {
        // A refused write must not leave half an edit behind.
        Check(document.Text() == text);
        return 0;
    }
    Check(IsIniText(section) && IsIniText(key) && IsIniText(value));
    TIniDocument reread(document.Text());
    AnsiString back;
    Check(reread.Read(section, key, back) && back == Trim(value));
    // Names are trimmed and folded like the keys of AllValues. The assignment replaces an existing
    // value or adds a new one, so the comparison below also shows that no other value moved.
    before[{AnsiUpperCase(Trim(section)), AnsiUpperCase(Trim(key))}] = back;
    Check(AllValues(reread) == before);

    Check(reread.DeleteKey(section, key) && !reread.ValueExists(section, key));
    // The section must outlive the deletion of its key, even if that was the last one, since
    // erasing it still has to succeed.
    Check(reread.EraseSection(section) && !reread.SectionExists(section));
    Check(TIniDocument(reread.Text()).Text() == reread.Text());
    return 0;
}
