#pragma once
// Where an instrument control keeps its values: an INI file and a section. Load and save never raise for a
// missing file name or section, nor for a file that cannot be read or written; they record the error.

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Persistent.h"

using THandleIniEvent = TDelegate<void(TIniFile* Ini, bool Read)>;

class TIniSettings : public TPersistent {
public:
    const AnsiString& FileName() const { return fileName_; }
    void SetFileName(const AnsiString& Value) { fileName_ = Value; }
    const AnsiString& Section() const { return section_; }
    void SetSection(const AnsiString& Value) { section_ = Value; }
    // The file name part of FileName in the user's configuration folder.
    bool UseAppDir() const { return useAppDir_; }
    void SetUseAppDir(bool Value) { useAppDir_ = Value; }
    bool AutoLoadSave() const { return autoLoadSave_; }
    void SetAutoLoadSave(bool Value) { autoLoadSave_ = Value; }
    THandleIniEvent OnHandleIniEvent;

    // Opens the file and hands it to OnHandleIniEvent.
    void LoadSave(bool Load);
    // LoadSave when AutoLoadSave is on.
    void LoadSaveAuto(bool Load);
    // The path LoadSave uses.
    AnsiString Path() const;

    bool Error() const { return error_; }
    const AnsiString& LastError() const { return lastError_; }

private:
    void SetError(const AnsiString& Text);

    AnsiString fileName_;
    AnsiString section_;
    bool useAppDir_ = true;
    bool autoLoadSave_ = false;
    bool error_ = false;
    AnsiString lastError_;
};
