/*
 * Reads and writes small settings in an INI file, the registry or an INI held in memory. Each
 * operation first has MapSection turn the section into its stored name, then asks OpenStore for
 * the store of the effective target and runs one call on it. INI and registry stores live for that
 * one call, while the memory INI belongs to the component as long as the target selects it.
 * MapSection remembers the last section, so a call with an empty section depends on the calls
 * before it. ReadString, WriteString and ReadFloat also pass values through EncodeString and
 * DecodeString when Encoded is set.
 */
#include "controls/foundation/ZvIniCtrl.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvStrings.h"
#include "platform/os/SystemInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"

namespace {

// Indexed by TZvRegRootKey, so the order must stay that of the enumeration: rpCurrentUser is 1 and
// picks HKEY_CURRENT_USER.
const char* const RootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                                 "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

// The defaults given here repeat the initial values in the class declaration; change both
// together.
const TPublished<TZvIniCtrl> published =
    TPublished<TZvIniCtrl>()
        .Property("About", &TZvIniCtrl::About)
        .Property("Common", &TZvIniCtrl::Common).Default(true)
        .Property("NetUser", &TZvIniCtrl::NetUser, &TZvIniCtrl::SetNetUser).Default(false)
        .Property("User", &TZvIniCtrl::User)
        .Property("IniFile", &TZvIniCtrl::IniFile, &TZvIniCtrl::SetIniFile)
        .Property("IniPrefix", &TZvIniCtrl::IniPrefix).Default(ppWindows)
        .Property("RegRoot", &TZvIniCtrl::RegRoot).Default(rpCurrentUser)
        .Property("RegPath", &TZvIniCtrl::RegPath)
        .Property("Target", &TZvIniCtrl::Target, &TZvIniCtrl::SetTarget).Default(itAuto)
        .Property("MaxEntries", &TZvIniCtrl::MaxEntries, &TZvIniCtrl::SetMaxEntries).Default(Byte{16})
        .Property("AlphaCounter", &TZvIniCtrl::AlphaCounter, &TZvIniCtrl::SetAlphaCounter).Default(false)
        .Property("EncKey", &TZvIniCtrl::EncKey).Default(Word{48213})
        .Property("Encoded", &TZvIniCtrl::Encoded).Default(false)
        .Property("CryptMode", &TZvIniCtrl::CryptMode).Default(icmKey)
        .Property("OnEncodeString", &TZvIniCtrl::OnEncodeString)
        .Property("OnDecodeString", &TZvIniCtrl::OnDecodeString);

}  // namespace

TZvRegIniFile::TZvRegIniFile(TZvRegRootKey Root, const AnsiString& Key, bool ReadOnly)
    : TRegistryIniFile(RootNames[Root], Key), readOnly_(ReadOnly)
{
}

// The three overrides below call this before the base class, so a read-only store raises before
// anything has been changed.
void TZvRegIniFile::CheckWritable() const
{
    if (readOnly_) throw EIniFileException("The key \"" + SectionName("") + "\" is open for reading only");
}

void TZvRegIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    CheckWritable();
    TRegistryIniFile::WriteString(Section, Ident, Value);
}

void TZvRegIniFile::EraseSection(const AnsiString& Section)
{
    CheckWritable();
    TRegistryIniFile::EraseSection(Section);
}

void TZvRegIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    CheckWritable();
    TRegistryIniFile::DeleteKey(Section, Ident);
}

// Result of OpenStore, used as a temporary: it lives to the end of the calling statement, so a
// store opened for the operation is freed right after the call.
struct TZvIniCtrl::TStore {
    // Null for the memory INI, which the component keeps owning; Ini points to the store in either
    // case.
    std::unique_ptr<TCustomIniFile> Owned;
    TCustomIniFile* Ini;
    TCustomIniFile* operator->() const { return Ini; }
};

TZvIniCtrl::TZvIniCtrl(TComponent* AOwner) : TZvCustomComponent(AOwner)
{
    AnnounceInsertion();  // a list box on the form links the first ini control added
}

TZvIniCtrl::~TZvIniCtrl() = default;

void TZvIniCtrl::SetNetUser(bool Value)
{
    netUser_ = Value;
    // Switching off leaves the network name in User. While the switch is on, MapSection asks for
    // the name again and does not use User.
    if (Value) User = GetNetUserName();
}

void TZvIniCtrl::SetIniFile(const AnsiString& Value)
{
    iniFile_ = Value;
    // "settings" becomes "settings.INI"; an empty name stays empty so that IniPath can derive one
    // from the program name.
    if (!iniFile_.empty() && ExtractFileExt(iniFile_).empty()) iniFile_ += ".INI";
    // A held memory INI only takes the new name; false keeps its values instead of loading the new
    // file.
    if (memIni_) memIni_->Rename(IniPath(), false);
}

void TZvIniCtrl::SetTarget(TZvIniTarget Value)
{
    target_ = Value;
    // Keeps the rule OpenStore relies on: memIni_ exists exactly while the effective target is
    // itMemIniFile. Selecting that target again keeps the held values; leaving it drops them.
    if (EffectiveTarget() == itMemIniFile) {
        if (!memIni_) memIni_ = std::make_unique<TZvMemIniFile>(IniPath());
    } else {
        memIni_.reset();
    }
}

void TZvIniCtrl::SetMaxEntries(Byte Value)
{
    // A value above 26 is ignored here, whereas switching the counter on lowers the limit: 40 is
    // then cut to 26.
    if (alphaCounter_ && Value > 26) return;
    maxEntries_ = Value;
}

void TZvIniCtrl::SetAlphaCounter(bool Value)
{
    alphaCounter_ = Value;
    if (Value && maxEntries_ > 26) maxEntries_ = 26;
}

AnsiString TZvIniCtrl::IniPath()
{
    // The derived name is stored, so IniFile reports it from the first use on.
    if (iniFile_.empty()) iniFile_ = ChangeFileExt(GetProgramFileName(), ".INI");
    // ppFixed takes the name as entered. Any other prefix drops its folder and keeps the file name
    // only, so "C:\data\my.ini" becomes "my.ini" in the prefix folder.
    if (IniPrefix == ppFixed) return iniFile_;
    return PathPrefixFolder(IniPrefix, true) + ExtractFileName(iniFile_);
}

AnsiString TZvIniCtrl::RegistryPath() const
{
    if (RegPath.empty()) return ZvApplication()->RegistryPath();
    return AddBackslash(RegPath);
}

AnsiString TZvIniCtrl::GetNetUserName()
{
    return SystemUserName();
}

AnsiString TZvIniCtrl::EncodeString(const AnsiString& Value)
{
    // The handler edits a copy in place; without a handler the value passes unchanged. A custom
    // pair of handlers must undo each other, because ReadString encodes its default and decodes it
    // again.
    if (CryptMode == icmCustom) {
        AnsiString v = Value;
        if (OnEncodeString) OnEncodeString(this, v);
        return v;
    }
    // Both key modes armour the bytes: every store here is a text file.
    return ArmourText(EncodeWithKey(Value, EncKey));
}

AnsiString TZvIniCtrl::DecodeString(const AnsiString& Value)
{
    if (CryptMode == icmCustom) {
        AnsiString v = Value;
        if (OnDecodeString) OnDecodeString(this, v);
        return v;
    }
    // Undoes EncodeString in reverse order: first the armour, then the key.
    return DecodeWithKey(UnarmourText(Value), EncKey);
}

AnsiString TZvIniCtrl::MapSection(const AnsiString& Section)
{
    // An empty section repeats the last one used, or "Common" if there was none.
    AnsiString name = Section.empty() ? (lastSection_.empty() ? AnsiString("Common") : lastSection_) : Section;
    // Remembered before the user suffix is added, so a repeated section does not get the suffix
    // twice.
    lastSection_ = name;
    // The registry target takes no user suffix; "#ROOT" stands for the empty section name there.
    if (EffectiveTarget() == itRegistry) return name == "#ROOT" ? AnsiString() : name;
    if (Common) return name;
    // With Common off and User "user1", "Options" is stored as "Options.user1".
    return name + "." + (netUser_ ? GetNetUserName() : User);
}

TZvIniCtrl::TStore TZvIniCtrl::OpenStore(bool ReadOnly)
{
    switch (EffectiveTarget()) {
    case itMemIniFile:
        return {nullptr, memIni_.get()};
    case itIniFile: {
        auto ini = std::make_unique<TIniFile>(IniPath());
        // Taken before the move, which leaves ini empty.
        TCustomIniFile* raw = ini.get();
        return {std::move(ini), raw};
    }
    // Reached for itRegistry; EffectiveTarget has already turned itAuto into it.
    default: {
        auto reg = std::make_unique<TZvRegIniFile>(RegRoot, RegistryPath(), ReadOnly);
        TCustomIniFile* raw = reg.get();
        return {std::move(reg), raw};
    }
    }
}

void TZvIniCtrl::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    const AnsiString section = MapSection(Section);
    OpenStore(false)->DeleteKey(section, Ident);
}

void TZvIniCtrl::EraseSection(const AnsiString& Section)
{
    const AnsiString section = MapSection(Section);
    OpenStore(false)->EraseSection(section);
}

void TZvIniCtrl::ReadSectionValues(const AnsiString& Section, TStrings* Strings)
{
    const AnsiString section = MapSection(Section);
    OpenStore(true)->ReadSectionValues(section, Strings);
}

Integer TZvIniCtrl::ReadInteger(const AnsiString& Section, const AnsiString& Ident, Integer Default)
{
    const AnsiString section = MapSection(Section);
    return OpenStore(true)->ReadInteger(section, Ident, Default);
}

AnsiString TZvIniCtrl::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default)
{
    const AnsiString section = MapSection(Section);
    if (!Encoded) return OpenStore(true)->ReadString(section, Ident, Default);
    // The default goes in encoded so that one decoding step fits both a stored value and a missing
    // key.
    return DecodeString(OpenStore(true)->ReadString(section, Ident, EncodeString(Default)));
}

void TZvIniCtrl::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    const AnsiString section = MapSection(Section);
    OpenStore(false)->WriteString(section, Ident, Encoded ? EncodeString(Value) : Value);
}

Extended TZvIniCtrl::ReadFloat(const AnsiString& Section, const AnsiString& Ident, Extended Default)
{
    // Going through ReadString gives numbers the same encoding as strings; the default makes the
    // trip through text too.
    return StrToFloat(ReadString(Section, Ident, FloatToStr(Default)));
}

void TZvIniCtrl::ClearMemoryIni()
{
    if (memIni_) memIni_->Clear();
}
