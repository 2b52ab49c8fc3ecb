/*
 * Replaces delimited macro names in a text by values taken from the program file, its version
 * information, the clock, the owning form and the screen. The expander cuts out each name and asks
 * the resolver for its value; the resolver tries the built-in names and then calls the event
 * handler, for known names too. Version values are kept after their first lookup, while the others
 * are worked out anew on each use.
 */
#include "storage/QxTranslateString.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "storage/QuErrors.h"
#include "storage/QuFileVersionInfo.h"
#include "storage/QuStrings.h"

namespace {

char FirstNonDigit(const AnsiString& Format, char Current)
{
    // '\xFF' marks a separator that is not set yet; any other value is kept, so a later change of
    // format does not replace it.
    if (Current != '\xFF') return Current;
    for (char c : Format)
        if (c < '0' || c > '9') return c;
    return Current;
}

AnsiString ProgramName()
{
    // For example, "C:\Apps\Demo.exe" gives "Demo".
    return ChangeFileExt(ExtractFileName(GetProgramFileName()), "");
}

AnsiString SizeText(Integer Width, Integer Height)
{
    return Format("%dx%d", {Width, Height});
}

}  // namespace

TQxTranslateString::TQxTranslateString(TComponent* AOwner) : TComponent(AOwner) {}

void TQxTranslateString::SetDateFormat(const AnsiString& Value)
{
    dateFormat_ = Value;
    DateSeparator = FirstNonDigit(Value, DateSeparator);
}

void TQxTranslateString::SetTimeFormat(const AnsiString& Value)
{
    timeFormat_ = Value;
    TimeSeparator = FirstNonDigit(Value, TimeSeparator);
}

AnsiString TQxTranslateString::ExpandMacros(const AnsiString& Text)
{
    // An empty delimiter is found at position 0 of any text and removes nothing, so with both
    // empty the loop below might never end.
    if (LeftDelimiter.empty() || RightDelimiter.empty()) return Text;
    AnsiString rest = Text, result;
    while (!rest.empty()) {
        const auto left = rest.find(LeftDelimiter);
        if (left == AnsiString::npos) return result + rest;
        result += rest.substr(0, left);
        // Each pass removes at least the left delimiter, which guarantees that the loop comes to
        // an end.
        rest.erase(0, left + LeftDelimiter.size());
        const auto right = rest.find(RightDelimiter);
        // Without a closing delimiter this is no macro, so the left delimiter removed above is put
        // back and the rest is copied as it is.
        if (right == AnsiString::npos) return result + LeftDelimiter + rest;
        const AnsiString name = rest.substr(0, right);
        AnsiString value;
        if (ResolveMacro(name, value)) {
            // The value goes to the result and not back into the rest, so delimiters inside a
            // value are not expanded again.
            result += value;
            rest.erase(0, right + RightDelimiter.size());
        } else {
            result += name;
            rest.erase(0, right);
        }
    }
    return result;
}

AnsiString TQxTranslateString::FormValue(bool Caption) const
{
    // Starts at the direct owner and takes the nearest form going outwards; without one the result
    // is empty.
    for (TComponent* owner = Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TCustomForm*>(owner)) return Caption ? form->Caption() : form->Name();
    return AnsiString();
}

AnsiString TQxTranslateString::VersionFileName() const { return GetProgramFileName(); }

AnsiString TQxTranslateString::VersionValue(const AnsiString& Macro, const AnsiString& Key, const AnsiString& Default)
{
    // The cache is keyed by the upper-cased macro name and also keeps empty values, so the program
    // file is read once per macro.
    if (const auto cached = versionValues_.find(Macro); cached != versionValues_.end()) return cached->second;
    AnsiString value;
    try {
        value = TQuFileVersionInfo(VersionFileName()).StringValue(Key);
    } catch (const EQuFileVersionInfoError&) {
        // The user sees this message once per macro, because the default is cached below like a
        // value that was found.
        ShowMessageBox(Format("The Default Root Value \"%0:s\" has been replaced with \"%1:s\".\r\n"
                              "Please change the value in the FileVersionInfo Project Properties.",
                              {Macro, Default}),
                       "", MB_OK | MB_ICONINFORMATION);
        value = Default;
    }
    versionValues_[Macro] = value;
    return value;
}

bool TQxTranslateString::ResolveMacro(const AnsiString& Name, AnsiString& Value)
{
    // Case is ignored, and the event handler receives this normalised name, not the spelling in
    // the text.
    const AnsiString name = TrimControls(AsciiUpperCase(Name));
    bool handled = true;
    Value.clear();
    if (name == "APPL_NAME") {
        Value = VersionValue(name, "ProductName", "MyQxApplication");
        // Steps in only when the product name is present but empty. If the version information
        // cannot be read, the value is "MyQxApplication" and stays so.
        if (Value.empty()) Value = ProgramName();
    } else if (name == "COMPANY_NAME") Value = VersionValue(name, "CompanyName", "MyCompany");
    else if (name == "FILEVERSION") Value = VersionValue(name, "FileVersion", "0.0.0.0");
    else if (name == "PRODUCTVERSION") Value = VersionValue(name, "ProductVersion", "0.0.0.0");
    else if (name == "DATE") Value = FormatDateTime(dateFormat_, Now());
    else if (name == "TIME") Value = FormatDateTime(timeFormat_, Now());
    else if (name == "DATETIME") Value = FormatDateTime(DateTimeFormat, Now());
    else if (name == "EXENAME") Value = GetProgramFileName();
    else if (name == "FILENAME") Value = ProgramName();
    else if (name == "FULLDIREXE") Value = ExcludeTrailingPathDelimiter(GetProgramFolder());
    else if (name == "FORMNAME") Value = FormValue(false);
    else if (name == "FORMCAPTION") Value = FormValue(true);
    else if (name == "SCREENSIZE") Value = Screen ? SizeText(Screen->Width(), Screen->Height()) : AnsiString();
    else if (name == "DESKTOPSIZE") {
        // Without a Screen the value stays empty, but the macro still counts as handled.
        if (Screen) Value = SizeText(Screen->DesktopRect().Width(), Screen->DesktopRect().Height());
    } else handled = false;
    // Called last so that the handler sees the built-in result; for an unknown name it gets an
    // empty value and handled as false.
    if (OnProcessCommand) OnProcessCommand(this, name, Value, handled);
    return handled;
}

// The date and time formats are written through their setters, which may also fill the separators;
// the other properties go straight to their fields.
const TPublished<TQxTranslateString> TQxTranslateString::Published =
    TPublished<TQxTranslateString>()
        .Property("LeftDelimiter", &TQxTranslateString::LeftDelimiter)
        .Property("RightDelimiter", &TQxTranslateString::RightDelimiter)
        .Property("DateFormat", &TQxTranslateString::DateFormat, &TQxTranslateString::SetDateFormat)
        .Property("TimeFormat", &TQxTranslateString::TimeFormat, &TQxTranslateString::SetTimeFormat)
        .Property("DateTimeFormat", &TQxTranslateString::DateTimeFormat)
        .Property("DateSeparator", &TQxTranslateString::DateSeparator)
        .Property("TimeSeparator", &TQxTranslateString::TimeSeparator)
        .Property("OnProcessCommand", &TQxTranslateString::OnProcessCommand);
