#include "storage/QuFileVersionInfo.h"

#include "storage/QuUnitVersioning.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "storage/QuErrors.h"

static const TUnitVersionRegistration unitVersion("QuFileVersionInfo.cpp", "QU/source/windows");

namespace {

void FillProgramRecord(std::map<AnsiString, AnsiString>& Values)
{
    Values = {{"ProductName", "Zentavor"}, {"CompanyName", ""}, {"FileVersion", "1.0.0.0"},
              {"ProductVersion", "1.0.0.0"}};
}

}  // namespace

TQuFileVersionInfo::TQuFileVersionInfo(const AnsiString& FileName)
{
    if (!FileExists(FileName)) throw EQuFileVersionInfoError(Format("The file %s does not exist", {FileName}));
    if (ExpandFileName(FileName) != ExpandFileName(GetProgramFileName()))
        throw EQuFileVersionInfoError("File contains no version information");
    FillProgramRecord(values_);
}

AnsiString TQuFileVersionInfo::StringValue(const AnsiString& Key) const
{
    const auto found = values_.find(Key);
    return found == values_.end() ? AnsiString() : found->second;
}

const TQuFileVersionInfo& ProgramVersionInfo()
{
    static const TQuFileVersionInfo info = [] {
        TQuFileVersionInfo record;
        FillProgramRecord(record.values_);
        return record;
    }();
    return info;
}
