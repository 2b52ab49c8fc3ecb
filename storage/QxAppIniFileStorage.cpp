#include "storage/QxAppIniFileStorage.h"

#include "platform/rtl/IniDocument.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "storage/QuStrings.h"

#include <cmath>
#include <cstring>

namespace {

AnsiString Escape(const AnsiString& Value)
{
    AnsiString result;
    for (size_t i = 0; i < Value.size(); ++i) {
        const char c = Value[i];
        if (c == '\\') {
            result += "\\\\";
        } else if (c == '\r' || c == '\n') {
            result += "\\n";
            if (c == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n') ++i;
        } else {
            result += c;
        }
    }
    return result;
}

AnsiString Unescape(const AnsiString& Text)
{
    AnsiString result;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\\' && i + 1 < Text.size() && (Text[i + 1] == '\\' || Text[i + 1] == 'n')) {
            result += Text[++i] == 'n' ? "\r\n" : "\\";
        } else {
            result += Text[i];
        }
    }
    return result;
}

bool Quoted(const AnsiString& Text)
{
    return Text.size() > 1 && Text.front() == '"' && Text.back() == '"';
}

bool StartsWith(const AnsiString& Text, const AnsiString& Prefix)
{
    return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// The item names of a list: "Item" followed by a digit.
bool IsItemName(const AnsiString& Name)
{
    return Name.size() > 4 && SameText(Name.substr(0, 4), "Item") && Name[4] >= '0' && Name[4] <= '9';
}

}  // namespace

// ---- 80-bit floats -------------------------------------------------------------------------------

void ExtendedToBytes(Extended Value, unsigned char (&Bytes)[10])
{
    UInt64 significand = 0;
    unsigned exponent = 0;
    const bool negative = std::signbit(Value);
    const Extended magnitude = std::fabs(Value);
    if (std::isnan(Value)) {
        exponent = 0x7FFF;
        significand = 0xC000000000000000ULL;
    } else if (std::isinf(Value)) {
        exponent = 0x7FFF;
        significand = 0x8000000000000000ULL;
    } else if (magnitude != 0) {
        int e = 0;
        const Extended fraction = std::frexp(magnitude, &e);  // [0.5, 1)
        Integer biased = e - 1 + 16383;
        Extended scaled = std::ldexp(fraction, 64);
        if (biased <= 0) {  // below the normal range: the integer bit goes
            scaled = std::ldexp(scaled, biased - 1);
            biased = 0;
        }
        significand = static_cast<UInt64>(scaled);
        exponent = static_cast<unsigned>(biased);
    }
    for (int i = 0; i < 8; ++i) Bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
    const unsigned top = exponent | (negative ? 0x8000u : 0u);
    Bytes[8] = static_cast<unsigned char>(top);
    Bytes[9] = static_cast<unsigned char>(top >> 8);
}

Extended BytesToExtended(const unsigned char (&Bytes)[10])
{
    UInt64 significand = 0;
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | Bytes[i];
    const unsigned top = Bytes[8] | (Bytes[9] << 8);
    const int exponent = static_cast<int>(top & 0x7FFF);
    Extended value;
    if (exponent == 0x7FFF)
        value = (significand << 1) ? std::numeric_limits<Extended>::quiet_NaN() : std::numeric_limits<Extended>::infinity();
    else
        value = std::ldexp(static_cast<Extended>(significand), (exponent ? exponent : 1) - 16383 - 63);
    return (top & 0x8000) ? -value : value;
}

// ---- Options -------------------------------------------------------------------------------------

void TQxAppIniStorageOptions::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TQxAppIniStorageOptions*>(Source)) {
        ReplaceCRLF = source->ReplaceCRLF;
        PreserveLeadingTrailingBlanks = source->PreserveLeadingTrailingBlanks;
    }
    TQxAppFileStorageOptions::Assign(Source);
}

// ---- Document ------------------------------------------------------------------------------------

TQxCustomAppIniStorage::TQxCustomAppIniStorage(TComponent* AOwner)
    : TQxCustomAppMemoryFileStorage(AOwner), document_(std::make_unique<TMemIniFile>(AnsiString()))
{
    CreateOptions();
}

TClass TQxCustomAppIniStorage::OptionsClass() const
{
    return ClassOf<TQxAppIniStorageOptions>();
}

TQxCustomAppIniStorage::~TQxCustomAppIniStorage()
{
    if (FlushOnDestroy()) Flush();
}

TQxAppIniStorageOptions* TQxCustomAppIniStorage::IniOptions() const
{
    return static_cast<TQxAppIniStorageOptions*>(StorageOptions());
}

AnsiString TQxCustomAppIniStorage::GetDocumentText()
{
    TStringList lines;
    document_->GetStrings(&lines);
    return lines.Text();
}

void TQxCustomAppIniStorage::SetDocumentText(const AnsiString& Text)
{
    TStringList lines;
    lines.SetText(Text);
    document_->SetStrings(&lines);
}

void TQxCustomAppIniStorage::ClearDocument()
{
    document_->Clear();
}

void TQxCustomAppIniStorage::WriteDocumentFile(const AnsiString& FullFileName)
{
    document_->Rename(FullFileName, false);
    document_->UpdateFile();
}

AnsiString TQxCustomAppIniStorage::ReadDocumentFile(const AnsiString& FullFileName)
{
    document_->Rename(FullFileName, true);
    const std::vector<TIniValueName> dropped = document_->DropUnreadableValues();
    if (!IsIniText(GetDocumentText())) {
        document_ = std::make_unique<TMemIniFile>(AnsiString());  // not even the foreign file's line breaks stay
        throw EQxForeignFile("\"" + FullFileName + "\" is no settings file");
    }
    if (dropped.empty()) return AnsiString();
    AnsiString names;
    for (const TIniValueName& name : dropped)
        names += (names.empty() ? "" : ", ") + ("[" + name.Section + "] " + name.Key);
    return "\"" + FullFileName + "\": left out as unreadable (a control character): " + names;
}

// ---- Sections and keys ---------------------------------------------------------------------------

void TQxCustomAppIniStorage::SplitKeyPath(const AnsiString& Path, AnsiString& Folder, AnsiString& Key) const
{
    TQxCustomAppStorage::SplitKeyPath(Path, Folder, Key);
    if (Folder.empty()) Folder = defaultSection_;
}

void TQxCustomAppIniStorage::SectionAndKey(const AnsiString& Path, AnsiString& Section, AnsiString& Key) const
{
    SplitKeyPath(Path, Section, Key);
}

AnsiString TQxCustomAppIniStorage::EffectiveSection(const AnsiString& Section) const
{
    AnsiString section = Section;
    if (section.empty() || section[0] == '.') section = defaultSection_ + section;
    if (section.empty() || section[0] == '.')
        throw EQxAppStorageError("TQxAppIniFileStorage.ReadValue: Section undefined");
    return section;
}

bool TQxCustomAppIniStorage::IniValueExists(const AnsiString& Section, const AnsiString& Key)
{
    ReloadIfNeeded();
    const AnsiString section = EffectiveSection(Section);
    return document_->SectionExists(section) && document_->ValueExists(section, Key);
}

AnsiString TQxCustomAppIniStorage::ReadIniValue(const AnsiString& Section, const AnsiString& Key)
{
    ReloadIfNeeded();
    AnsiString text = document_->ReadString(EffectiveSection(Section), Key, AnsiString());
    if (IniOptions()->ReplaceCRLF) text = Unescape(text);
    if (IniOptions()->PreserveLeadingTrailingBlanks && Quoted(text)) text = text.substr(1, text.size() - 2);
    return text;
}

void TQxCustomAppIniStorage::WriteIniValue(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value)
{
    ReloadIfNeeded();
    AnsiString text = IniOptions()->ReplaceCRLF ? Escape(Value) : Value;
    if (IniOptions()->PreserveLeadingTrailingBlanks && !text.empty() &&
        (text.front() == ' ' || text.back() == ' ' || Quoted(text)))
        text = "\"" + text + "\"";
    document_->WriteString(EffectiveSection(Section), Key, text);
    FlushIfNeeded();
}

void TQxCustomAppIniStorage::RemoveIniValue(const AnsiString& Section, const AnsiString& Key)
{
    ReloadIfNeeded();
    const AnsiString section = EffectiveSection(Section);
    if (document_->ValueExists(section, Key)) {
        document_->DeleteKey(section, Key);
    } else if (document_->SectionExists(section + "\\" + Key)) {
        document_->EraseSection(section + "\\" + Key);
    } else {
        return;
    }
    FlushIfNeeded();
}

// ---- Raw values ----------------------------------------------------------------------------------

bool TQxCustomAppIniStorage::RawValueExists(const AnsiString& Path)
{
    AnsiString section, key;
    SectionAndKey(Path, section, key);
    return IniValueExists(section, key);
}

AnsiString TQxCustomAppIniStorage::RawReadString(const AnsiString& Path, const AnsiString& Default)
{
    AnsiString section, key;
    SectionAndKey(Path, section, key);
    return IniValueExists(section, key) ? ReadIniValue(section, key) : Default;
}

void TQxCustomAppIniStorage::RawWriteString(const AnsiString& Path, const AnsiString& Value)
{
    AnsiString section, key;
    SectionAndKey(Path, section, key);
    WriteIniValue(section, key, Value);
}

Integer TQxCustomAppIniStorage::RawReadInteger(const AnsiString& Path, Integer Default)
{
    AnsiString section, key;
    SectionAndKey(Path, section, key);
    if (!IniValueExists(section, key)) return Default;
    const AnsiString text = ReadIniValue(section, key);
    return StrToInt(text.empty() ? AnsiString("0") : text);
}

void TQxCustomAppIniStorage::RawWriteInteger(const AnsiString& Path, Integer Value)
{
    RawWriteString(Path, IntToStr(Value));
}

Extended TQxCustomAppIniStorage::RawReadFloat(const AnsiString& Path, Extended Default)
{
    unsigned char bytes[10] = {};
    return RawReadBinary(Path, bytes, 10) == 10 ? BytesToExtended(bytes) : Default;
}

void TQxCustomAppIniStorage::RawWriteFloat(const AnsiString& Path, Extended Value)
{
    unsigned char bytes[10];
    ExtendedToBytes(Value, bytes);
    RawWriteBinary(Path, bytes, 10);
}

Integer TQxCustomAppIniStorage::RawReadBinary(const AnsiString& Path, void* Buffer, Integer Size)
{
    AnsiString section, key;
    SectionAndKey(Path, section, key);
    if (!IniValueExists(section, key)) return 0;
    return HexToBytes(ReadIniValue(section, key), Buffer, Size);
}

void TQxCustomAppIniStorage::RawWriteBinary(const AnsiString& Path, const void* Buffer, Integer Size)
{
    RawWriteString(Path, BytesToHex(Buffer, Size));
}

void TQxCustomAppIniStorage::RawDeleteValue(const AnsiString& Path)
{
    AnsiString section, key;
    SectionAndKey(Path, section, key);
    RemoveIniValue(section, key);
}

// ---- Folders -------------------------------------------------------------------------------------

void TQxCustomAppIniStorage::RawDeleteSubTree(const AnsiString& Path)
{
    const AnsiString path = GetAbsolutePath(Path);
    if (AutoReload && !IsUpdating()) Reload();
    TStringList sections;
    document_->ReadSections(&sections);
    for (Integer i = 0; i < sections.Count(); ++i)
        if (path.empty() || sections[i] == path || StartsWith(sections[i], path + "\\"))
            document_->EraseSection(sections[i]);
    FlushIfNeeded();
}

bool TQxCustomAppIniStorage::RawPathExists(const AnsiString& Path)
{
    ReloadIfNeeded();
    return document_->SectionExists(GetAbsolutePath(Path));
}

void TQxCustomAppIniStorage::RawListFolders(const AnsiString& Path, TStrings* List, bool ListsAsValues)
{
    const AnsiString path = GetAbsolutePath(Path);
    ReloadIfNeeded();
    TStringList sections;
    document_->ReadSections(&sections);
    List->BeginUpdate();
    for (Integer i = 0; i < sections.Count(); ++i) {
        AnsiString name = sections[i];
        if (!path.empty() && !StartsWith(name, path + "\\")) continue;
        if (ListsAsValues && document_->ValueExists(name, "Count")) continue;
        if (!path.empty()) name.erase(0, path.size() + 1);
        const AnsiString child = name.substr(0, name.find('\\'));
        if (List->IndexOf(child) < 0 && !(path.empty() && child == defaultSection_)) List->Add(child);
    }
    List->EndUpdate();
}

void TQxCustomAppIniStorage::RawListValues(const AnsiString& Path, TStrings* List, bool ListsAsValues)
{
    const bool asList = ListsAsValues && ListStored(Path, "Item");
    AnsiString section = GetAbsolutePath(Path);
    if (section.empty()) section = defaultSection_;
    ReloadIfNeeded();
    TStringList lines;
    document_->ReadSectionValues(section, &lines);
    List->BeginUpdate();
    List->Clear();
    for (Integer i = 0; i < lines.Count(); ++i) {
        const AnsiString name = lines.Names(i).empty() ? lines[i] : lines.Names(i);
        if (asList && (SameText(name, "Count") || IsItemName(name))) continue;
        List->Add(name);
    }
    if (asList) List->Add(AnsiString());
    List->EndUpdate();
}

bool TQxCustomAppIniStorage::RawIsFolder(const AnsiString& Path, bool ListIsValue)
{
    AnsiString section = GetAbsolutePath(Path);
    if (section.empty()) section = defaultSection_;
    ReloadIfNeeded();
    if (!document_->SectionExists(section)) {
        TStringList sections;
        document_->ReadSections(&sections);
        for (Integer i = 0; i < sections.Count(); ++i)
            if (StartsWith(sections[i], section + "\\")) return true;
        return false;
    }
    if (!ListIsValue || !document_->ValueExists(section, "Count")) return true;
    TStringList names;
    RawListValues(Path, &names, true);
    return names.Count() > 1;
}

// ---- Component -----------------------------------------------------------------------------------

TQxAppIniFileStorage::TQxAppIniFileStorage(TComponent* AOwner) : TQxCustomAppIniStorage(AOwner) {}

TQxAppIniFileStorage::~TQxAppIniFileStorage() = default;

const TPublished<TQxAppIniStorageOptions> TQxAppIniStorageOptions::Published =
    TPublished<TQxAppIniStorageOptions>()
        .Property("FloatAsString", &TQxAppIniStorageOptions::FloatAsString)
        .Default(false)
        .Property("ReplaceCRLF", &TQxAppIniStorageOptions::ReplaceCRLF)
        .Default(false)
        .Property("PreserveLeadingTrailingBlanks", &TQxAppIniStorageOptions::PreserveLeadingTrailingBlanks)
        .Default(false);

const TPublished<TQxAppIniFileStorage> TQxAppIniFileStorage::Published =
    TPublished<TQxAppIniFileStorage>()
        .Property("StorageOptions", &TQxAppIniFileStorage::IniOptions,
                  [](TQxAppIniFileStorage& s, TQxAppIniStorageOptions* v) { s.SetStorageOptions(v); })
        .Property("AutoFlush", &TQxAppIniFileStorage::AutoFlush)
        .Default(false)
        .Property("AutoReload", &TQxAppIniFileStorage::AutoReload)
        .Default(false)
        .Property("FileName", &TQxAppIniFileStorage::FileName, &TQxAppIniFileStorage::SetFileName)
        .Property("FlushOnDestroy", &TQxAppIniFileStorage::FlushOnDestroy, &TQxAppIniFileStorage::SetFlushOnDestroy)
        .Default(true)
        .Property("Location", &TQxAppIniFileStorage::Location, &TQxAppIniFileStorage::SetLocation)
        .Default(flExeFile)
        .Property("DefaultSection", &TQxAppIniFileStorage::DefaultSection, &TQxAppIniFileStorage::SetDefaultSection)
        .Property("SubStorages", &TQxAppIniFileStorage::SubStorages, &TQxAppIniFileStorage::SetSubStorages)
        .Property("OnGetFileName", &TQxAppIniFileStorage::OnGetFileName, &TQxAppIniFileStorage::SetOnGetFileName)
        .Property("ReadOnly", &TQxAppIniFileStorage::ReadOnly, &TQxAppIniFileStorage::SetReadOnly)
        .Default(false)
        .Property("SynchronizeFlushReload", &TQxAppIniFileStorage::SynchronizeFlushReload)
        .Default(false);
