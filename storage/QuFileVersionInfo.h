#pragma once
// The version record of a file. Program files carry none, so the program's own record is compiled in;
// any other file raises EQuFileVersionInfoError "File contains no version information".

#include "platform/rtl/TObject.h"

#include <map>

class TQuFileVersionInfo : public TObject {
public:
    // Raises "The file %s does not exist" for a missing file.
    explicit TQuFileVersionInfo(const AnsiString& FileName);
    // "ProductName", "CompanyName", "FileVersion", "ProductVersion", ...; empty for an unknown key.
    AnsiString StringValue(const AnsiString& Key) const;

private:
    TQuFileVersionInfo() = default;
    friend const TQuFileVersionInfo& ProgramVersionInfo();
    std::map<AnsiString, AnsiString> values_;
};

// The record of the running program.
const TQuFileVersionInfo& ProgramVersionInfo();
