/*
 * Builds a version resource block for the running program and decodes such blocks into a fixed
 * record, languages, translations and "key=value" strings. A block is a tree of entries, each with
 * a length, a key, a value and children: TBlockReader walks it, while Entry and TextEntry write it
 * from the leaves up. A file name gives a result only when it names the running program, whose
 * block ProgramVersionBlock builds once; a constructor also takes a block directly. Parse copies
 * the block, checks the root, fills the lists through nested visits and ends with
 * SetLanguageIndex(0), which fills the list that the lookups by key search.
 */
#include "storage/QuFileVersionInfo.h"

#include "storage/QuUnitVersioning.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

static const TUnitVersionRegistration unitVersion("QuFileVersionInfo.cpp", "QU/source/windows");

namespace {

// The position in this table is the public key number less one, so the order and the count of 12
// must stay in step with VersionKeyName.
const char* const KeyNames[] = {"Comments",       "CompanyName",      "FileDescription", "FileVersion",
                                "InternalName",   "LegalCopyright",   "LegalTradeMarks", "OriginalFilename",
                                "ProductName",    "ProductVersion",   "SpecialBuild",    "PrivateBuild"};
constexpr Cardinal FixedSignature = 0xFEEF04BD;

// The one way out for a malformed block, so that a broken length and a file without a block raise
// the same error.
[[noreturn]] void NoVersionInformation()
{
    throw EQuFileVersionInfoError("File contains no version information");
}

// One entry of a block: lengths, type, key, where its value and its children lie.
struct TEntry {
    // Positions count from the start of the block, not of the entry; End lies just past the entry.
    size_t End = 0;
    // The narrow format has no type field, so its entries keep this 1 and are read as text.
    Word Type = 1;
    AnsiString Key;
    // ValueLength is the raw field; ValueSize is the same length in bytes.
    size_t ValueStart = 0, ValueSize = 0, ValueLength = 0;
    size_t ChildrenStart = 0;
};

// Reads entries by position and keeps only a reference, so the block must outlive the reader and
// stay unchanged.
class TBlockReader {
public:
    explicit TBlockReader(const std::vector<Byte>& Block) : block_(Block)
    {
        // The wide format has its type, 0 or 1, at offset 4. The narrow one has the key there:
        // "VS" reads as 0x5356, which is not below 2.
        wide_ = Block.size() >= 6 && WordAt(4) < 2;
    }
    Word WordAt(size_t Pos) const
    {
        // Each read through WordAt is checked here, so a false length raises the error instead of
        // reading past the block.
        if (Pos + 2 > block_.size()) NoVersionInformation();
        return Word(block_[Pos] | block_[Pos + 1] << 8);
    }
    Cardinal CardinalAt(size_t Pos) const { return WordAt(Pos) | Cardinal(WordAt(Pos + 2)) << 16; }
    // Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
    static size_t Aligned(size_t Pos) { return (Pos + 3) & ~size_t(3); }

    // Decodes the header of the entry at Start; Limit is the end of the parent or of the block,
    // which the entry must not pass.
    TEntry EntryAt(size_t Start, size_t Limit) const
    {
        TEntry entry;
        const size_t length = WordAt(Start);
        entry.End = Start + length;
        // The lower bound of 4 also makes Children advance with each entry, so its loop ends.
        if (length < 4 || entry.End > Limit) NoVersionInformation();
        entry.ValueLength = WordAt(Start + 2);
        size_t pos = Start + 4;
        if (wide_) {
            entry.Type = WordAt(pos);
            pos += 2;
            // Keys are compared as plain ASCII, so other characters become "?".
            for (Word c; pos < entry.End && (c = WordAt(pos)) != 0; pos += 2) entry.Key += char(c < 0x80 ? c : '?');
            pos += 2;
        } else {
            for (; pos < entry.End && block_[pos] != 0; ++pos) entry.Key += char(block_[pos]);
            ++pos;
        }
        entry.ValueStart = Aligned(pos);
        // A wide text entry gives its length in characters, others in bytes: a length of 9 stands
        // for 18 bytes.
        entry.ValueSize = wide_ && entry.Type == 1 ? entry.ValueLength * 2 : entry.ValueLength;
        // The last entry may end without padding, so the rounded position is held back to End,
        // which means no children.
        entry.ChildrenStart = std::min(Aligned(entry.ValueStart + entry.ValueSize), entry.End);
        if (entry.ValueStart + entry.ValueSize > entry.End) NoVersionInformation();
        return entry;
    }
    // The value as text: UTF-16 in the wide format, bytes otherwise; cut at its end mark.
    AnsiString Text(size_t Start, size_t Size) const
    {
        if (!wide_) {
            const auto* text = reinterpret_cast<const char*>(block_.data() + Start);
            return AnsiString(text, strnlen(text, Size));
        }
        WideString text;
        for (size_t pos = Start; pos + 1 < Start + Size && WordAt(pos) != 0; pos += 2) text += char16_t(WordAt(pos));
        return UTF8Encode(text);
    }
    // Calls Visit for each direct child in order until it returns false. Fewer than 4 bytes left
    // over cannot hold an entry and are ignored.
    template <class F>
    void Children(const TEntry& Parent, F Visit) const
    {
        for (size_t pos = Parent.ChildrenStart; pos + 4 <= Parent.End;) {
            const TEntry child = EntryAt(pos, Parent.End);
            if (!Visit(child)) return;
            pos = Aligned(child.End);
        }
    }
    bool Wide() const { return wide_; }

private:
    const std::vector<Byte>& block_;
    bool wide_ = false;
};

// "040904E4": the table key without "0x" and any character that is no hexadecimal digit.
AnsiString TableKey(const AnsiString& Key)
{
    AnsiString digits;
    // "0x" goes first, because its "0" is a digit and would survive the filter below: "0x040904E4"
    // would give nine digits.
    const AnsiString key = StringReplace(Key, "0x", "", {rfReplaceAll, rfIgnoreCase});
    for (const char c : key)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

// ---- Building the program's block -----------------------------------------------------------------

void PutWord(std::vector<Byte>& Out, Cardinal Value)
{
    Out.push_back(Byte(Value & 0xFF));
    Out.push_back(Byte(Value >> 8 & 0xFF));
}

// Fills up to a multiple of 4 counted from the entry's own start. That agrees with the reader's
// count from the block's start only because each finished entry has a padded size and so the next
// one starts aligned.
void Pad(std::vector<Byte>& Out)
{
    while (Out.size() % 4) Out.push_back(0);
}

// An entry of the wide format; Value holds the value's bytes, ValueLength what the length field says.
std::vector<Byte> Entry(const AnsiString& Key, Word Type, const std::vector<Byte>& Value, Word ValueLength,
                        const std::vector<std::vector<Byte>>& Children = {})
{
    // Room for length, value length and type; the length is known only once the children are in,
    // so the fields are filled last.
    std::vector<Byte> out(6, 0);
    for (const char c : Key) PutWord(out, Byte(c));
    PutWord(out, 0);
    Pad(out);
    out.insert(out.end(), Value.begin(), Value.end());
    Pad(out);
    for (const auto& child : Children) out.insert(out.end(), child.begin(), child.end());
    out[0] = Byte(out.size() & 0xFF);
    out[1] = Byte(out.size() >> 8);
    out[2] = Byte(ValueLength & 0xFF);
    out[3] = Byte(ValueLength >> 8);
    out[4] = Byte(Type);
    return out;
}

// The length field counts UTF-16 units with the closing zero: "Zentavor" gives 9, for 18 bytes.
std::vector<Byte> TextEntry(const AnsiString& Key, const AnsiString& Value)
{
    std::vector<Byte> bytes;
    const WideString text = UTF8Decode(Value);
    for (const char16_t c : text) PutWord(bytes, c);
    PutWord(bytes, 0);
    return Entry(Key, 1, bytes, Word(text.size() + 1));
}

std::vector<Byte> BuildProgramBlock()
{
    Integer major = 0, minor = 0, release = 0;
    const AnsiString project = ZV_PROJECT_VERSION;
    std::sscanf(project.c_str(), "%d.%d.%d", &major, &minor, &release);
    const AnsiString version = Format("%d.%d.%d.0", {major, minor, release});
    TVSFixedFileInfo fixed;
    fixed.dwSignature = FixedSignature;
    fixed.dwStrucVersion = 0x00010000;
    // Two 16-bit parts share a field: 2.5.1 gives 0x00020005 here and 0x00010000 in the low field.
    fixed.dwFileVersionMS = fixed.dwProductVersionMS = Cardinal(major) << 16 | Cardinal(minor);
    fixed.dwFileVersionLS = fixed.dwProductVersionLS = Cardinal(release) << 16;
    fixed.dwFileFlagsMask = 0x3F;
    fixed.dwFileType = 1;  // an application
    std::vector<Byte> fixedBytes(sizeof fixed);
    std::memcpy(fixedBytes.data(), &fixed, sizeof fixed);
    const std::vector<Byte> strings = Entry(
        "StringFileInfo", 1, {}, 0,
        {Entry("040904E4", 1, {}, 0,
               {TextEntry("CompanyName", ""), TextEntry("FileDescription", "Zentavor"), TextEntry("FileVersion", version),
                TextEntry("InternalName", "Zentavor"), TextEntry("OriginalFilename", "zentavor"),
                TextEntry("ProductName", "Zentavor"), TextEntry("ProductVersion", version)})});
    // Language 0x0409 and code page 0x04E4, low bytes first. This pair must match the table key
    // "040904E4"; Parse reads it back as 0x04E40409.
    const std::vector<Byte> translation{0x09, 0x04, 0xE4, 0x04};
    const std::vector<Byte> vars = Entry("VarFileInfo", 1, {}, 0, {Entry("Translation", 0, translation, 4)});
    // Type 0 marks a binary value, so the length is the 52 bytes of the record and is not doubled
    // on reading.
    return Entry("VS_VERSION_INFO", 0, fixedBytes, Word(fixedBytes.size()), {strings, vars});
}

bool IsProgram(const AnsiString& FileName)
{
    // Both names are made absolute first, so a relative name of the program matches too; the
    // comparison respects case.
    return ExpandFileName(FileName) == ExpandFileName(GetProgramFileName());
}

}  // namespace

AnsiString VersionKeyName(Integer Index)
{
    return Index >= 1 && Index <= 12 ? AnsiString(KeyNames[Index - 1]) : AnsiString();
}

const std::vector<Byte>& ProgramVersionBlock()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Byte> block = BuildProgramBlock();
    return block;
}

TQuFileVersionInfo::TQuFileVersionInfo(const AnsiString& FileName)
{
    // Tested first so that a missing file gets its own message rather than the one for a file
    // without a block.
    if (!FileExists(FileName)) throw EQuFileVersionInfoError(Format("The file %s does not exist", {FileName}));
    if (!IsProgram(FileName)) NoVersionInformation();
    Parse(ProgramVersionBlock());
}

TQuFileVersionInfo::TQuFileVersionInfo(const std::vector<Byte>& Block)
{
    Parse(Block);
}

void TQuFileVersionInfo::Parse(const std::vector<Byte>& Block)
{
    // The copy comes before the reader, which refers to block_ and not to the caller's vector.
    block_ = Block;
    const TBlockReader reader(block_);
    const TEntry root = reader.EntryAt(0, block_.size());
    // The size test must precede the copy into fixed_, which takes exactly that many bytes.
    if (!SameText(root.Key, "VS_VERSION_INFO") || root.ValueSize != sizeof fixed_ ||
        reader.CardinalAt(root.ValueStart) != FixedSignature)
        NoVersionInformation();
    std::memcpy(&fixed_, &block_[root.ValueStart], sizeof fixed_);
    reader.Children(root, [&](const TEntry& child) {
        if (SameText(child.Key, "StringFileInfo")) {
            reader.Children(child, [&](const TEntry& table) {
                const AnsiString key = TableKey(table.Key);
                // Eight digits are needed for the two 4-digit halves cut out below, and a table
                // has only children, no value of its own.
                if (key.size() != 8 || table.ValueLength != 0) NoVersionInformation();
                // Taken before the push_back, so it is the index of the language being added. It
                // is a number in a pointer's clothing, not an object to use or free.
                const auto language = reinterpret_cast<TObject*>(intptr_t(languages_.size()));
                languages_.push_back({Word(StrToInt("$" + key.substr(0, 4))), Word(StrToInt("$" + key.substr(4)))});
                reader.Children(table, [&](const TEntry& entry) {
                    AnsiString value;
                    // Type 1 is text. A binary value of 1 to 4 bytes becomes a hexadecimal number
                    // with two digits a byte, so a four-byte 1 gives "$00000001"; other lengths
                    // are read as text.
                    if (entry.Type == 1) value = reader.Text(entry.ValueStart, entry.ValueSize);
                    else if (entry.Type != 0) NoVersionInformation();
                    else if (entry.ValueLength >= 1 && entry.ValueLength <= 4)
                        value = "$" + IntToHex(Int64(reader.CardinalAt(entry.ValueStart)), Integer(entry.ValueLength * 2));
                    else value = reader.Text(entry.ValueStart, entry.ValueSize);
                    items_->AddObject(Format("%s=%s", {entry.Key, value}), language);
                    return true;
                });
                return true;
            });
            return true;
        }
        if (SameText(child.Key, "VarFileInfo")) {
            // The translations are kept as read and are not matched with the languages of the
            // string tables.
            reader.Children(child, [&](const TEntry& var) {
                if (SameText(var.Key, "Translation"))
                    for (size_t pos = var.ValueStart; pos + 4 <= var.ValueStart + var.ValueSize; pos += 4)
                        translations_.push_back(reader.CardinalAt(pos));
                return true;
            });
            return true;
        }
        return false;  // any other child ends the walk
    });
    // Only bits that the mask declares valid count; a flag set outside the mask is ignored.
    const Cardinal flags = fixed_.dwFileFlags & fixed_.dwFileFlagsMask;
    const std::pair<Cardinal, TFileFlag> bits[] = {{0x01, ffDebug},      {0x10, ffInfoInferred}, {0x04, ffPatched},
                                                   {0x02, ffPreRelease}, {0x08, ffPrivateBuild}, {0x20, ffSpecialBuild}};
    for (const auto& [bit, flag] : bits)
        if (flags & bit) fileFlags_ << flag;
    SetLanguageIndex(0);
}

// Rebuilds itemList_ from the entries tagged with this index. An index without a language raises
// nothing and leaves the list empty.
void TQuFileVersionInfo::SetLanguageIndex(Integer Value)
{
    languageIndex_ = Value;
    itemList_->Clear();
    for (Integer i = 0; i < items_->Count(); ++i)
        if (reinterpret_cast<intptr_t>(items_->Objects(i)) == Value) itemList_->Add(items_->Strings(i));
}

AnsiString TQuFileVersionInfo::VersionKeyValue(Integer Index) const
{
    const AnsiString key = VersionKeyName(Index);
    return key.empty() ? AnsiString() : StringValue(key);
}

AnsiString TQuFileVersionInfo::StringValue(const AnsiString& Key) const
{
    for (Integer i = 0; i < itemList_->Count(); ++i) {
        const AnsiString& entry = itemList_->Strings(i);
        // The first "=" splits the entry, so a value may itself contain "=". The key is compared
        // without case and the first match wins.
        const auto equals = entry.find('=');
        if (equals != AnsiString::npos && SameText(entry.substr(0, equals), Key)) return entry.substr(equals + 1);
    }
    return AnsiString();
}

const TQuFileVersionInfo& ProgramVersionInfo()
{
    static const TQuFileVersionInfo info(ProgramVersionBlock());
    return info;
}

// Reports failure by its result instead of an exception; FixedInfo is written only when the result
// is true.
bool ReadFixedVersionInfo(const AnsiString& FileName, TVSFixedFileInfo& FixedInfo)
{
    if (!FileExists(FileName) || !IsProgram(FileName)) return false;
    const std::vector<Byte>& block = ProgramVersionBlock();
    const TBlockReader reader(block);
    try {
        const TEntry root = reader.EntryAt(0, block.size());
        if (root.ValueSize != sizeof FixedInfo) return false;
        std::memcpy(&FixedInfo, &block[root.ValueStart], sizeof FixedInfo);
        return true;
    } catch (const EQuFileVersionInfoError&) {
        return false;
    }
}
