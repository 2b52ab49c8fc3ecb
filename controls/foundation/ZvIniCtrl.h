#pragma once
// The settings store: small settings in an INI file, the registry stand-in or an INI image in memory,
// opened anew for every operation. String values can be stored encoded.

#include "controls/foundation/ZvObject.h"
#include "controls/foundation/ZvProcs.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/RegistryIniFile.h"

#include <memory>

ZV_ENUM(TZvRegRootKey, rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData);
ZV_ENUM(TZvIniTarget, itIniFile, itRegistry, itAuto, itMemIniFile);
ZV_ENUM(TZvIniCryptMode, icmKey, icmTextKey, icmCustom);

using TZvIniCryptEvent = TDelegate<void(TObject* Sender, AnsiString& Value)>;

// The registry store of one operation, on a root and a key: opened for reading only (a change raises
// EIniFileException), or with creation and full access for writes and deletes.
class TZvRegIniFile : public TRegistryIniFile {
public:
    TZvRegIniFile(TZvRegRootKey Root, const AnsiString& Key, bool ReadOnly);

    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) override;
    void EraseSection(const AnsiString& Section) override;
    void DeleteKey(const AnsiString& Section, const AnsiString& Ident) override;

private:
    void CheckWritable() const;

    bool readOnly_;
};

// The in-memory INI of the store; never written back to its file.
class TZvMemIniFile : public TMemIniFile {
public:
    using TMemIniFile::TMemIniFile;
    ~TZvMemIniFile() override { Clear(); }
};

class TZvIniCtrl : public TZvCustomComponent {
public:
    explicit TZvIniCtrl(TComponent* AOwner);
    ~TZvIniCtrl() override;

    void DeleteKey(const AnsiString& Section, const AnsiString& Ident);
    void EraseSection(const AnsiString& Section);
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings);
    Integer ReadInteger(const AnsiString& Section, const AnsiString& Ident, Integer Default);
    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default);
    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
    // A stored text that is no number raises EConvertError.
    Extended ReadFloat(const AnsiString& Section, const AnsiString& Ident, Extended Default);
    void ClearMemoryIni();

    // The file the INI and memory targets use, and the key of the registry target.
    AnsiString IniPath();
    AnsiString RegistryPath() const;
    // The held memory INI while the target is itMemIniFile, else null.
    TZvMemIniFile* MemoryIni() const { return memIni_.get(); }

    virtual AnsiString GetNetUserName();
    virtual AnsiString EncodeString(const AnsiString& Value);
    virtual AnsiString DecodeString(const AnsiString& Value);

    bool Common = true;
    bool NetUser() const { return netUser_; }
    void SetNetUser(bool Value);
    AnsiString User;
    const AnsiString& IniFile() const { return iniFile_; }
    void SetIniFile(const AnsiString& Value);
    TZvPathPrefix IniPrefix = ppWindows;
    TZvRegRootKey RegRoot = rpCurrentUser;
    AnsiString RegPath;
    TZvIniTarget Target() const { return target_; }
    void SetTarget(TZvIniTarget Value);
    Byte MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(Byte Value);
    bool AlphaCounter() const { return alphaCounter_; }
    void SetAlphaCounter(bool Value);
    Word EncKey = 48213;
    bool Encoded = false;
    TZvIniCryptMode CryptMode = icmKey;
    TZvIniCryptEvent OnEncodeString;
    TZvIniCryptEvent OnDecodeString;

private:
    TZvIniTarget EffectiveTarget() const { return target_ == itAuto ? itRegistry : target_; }
    AnsiString MapSection(const AnsiString& Section);
    // The store for one operation: a new object, or the held memory INI (not owned by the result).
    struct TStore;
    TStore OpenStore(bool ReadOnly);

    bool netUser_ = false;
    AnsiString iniFile_;
    TZvIniTarget target_ = itAuto;
    Byte maxEntries_ = 16;
    bool alphaCounter_ = false;
    std::unique_ptr<TZvMemIniFile> memIni_;
    AnsiString lastSection_;
};
