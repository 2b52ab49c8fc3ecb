/*
 * Opens an INI file at the configured path and hands it to a handler that does the actual reading
 * or writing. LoadSaveAuto gates LoadSave, which first resets the recorded error, then checks both
 * names, and opens the file only when neither is empty, so the error state describes the latest
 * run.
 */
#include "instruments/IniSettings.h"

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Files.h"

#include <exception>

namespace {

const TPublished<TIniSettings> published =
    TPublished<TIniSettings>()
        .Property("FileName", &TIniSettings::FileName, &TIniSettings::SetFileName)
        .Property("Section", &TIniSettings::Section, &TIniSettings::SetSection)
        .Property("UseAppDir", &TIniSettings::UseAppDir, &TIniSettings::SetUseAppDir)
        .Default(true)
        .Property("AutoLoadSave", &TIniSettings::AutoLoadSave, &TIniSettings::SetAutoLoadSave)
        .Default(false)
        .Property("OnHandleIniEvent", &TIniSettings::OnHandleIniEvent);

}  // namespace

AnsiString TIniSettings::Path() const
{
    // With useAppDir_ on, the directory in fileName_ is dropped: data\a.ini becomes a.ini in the
    // configuration folder.
    return useAppDir_ ? GetUserConfigFolder() + ExtractFileName(fileName_) : fileName_;
}

void TIniSettings::SetError(const AnsiString& Text)
{
    error_ = true;
    lastError_ = Text;
}

void TIniSettings::LoadSave(bool Load)
{
    error_ = false;
    lastError_.clear();
    if (fileName_.empty()) SetError("Invalid FileName");
    // Both checks run, so when both names are empty this text replaces the one about the file.
    if (section_.empty()) SetError("Invalid SectionName");
    if (error_) return;
    try {
        TIniFile ini(Path());
        if (OnHandleIniEvent) OnHandleIniEvent(&ini, Load);
    } catch (const std::exception& e) {
        // Loads and saves run from paints and destructors; a failing file must not escape from there.
        SetError(e.what());
    }
}

void TIniSettings::LoadSaveAuto(bool Load)
{
    if (autoLoadSave_) LoadSave(Load);
}
