#pragma once
// Expands macros written between two delimiters ("%DATE%", "%FORMNAME%") in a text.

#include "platform/classes/Component.h"
#include "platform/rtl/Delegate.h"

#include <map>

class TQxTranslateString;

using TProcessCommandEvent =
    TDelegate<void(TQxTranslateString* Sender, const AnsiString& Command, AnsiString& Value, bool& Handled)>;

class TQxTranslateString : public TComponent {
public:
    explicit TQxTranslateString(TComponent* AOwner);

    // The text with every known macro replaced; an unknown one leaves its name without the delimiters.
    AnsiString ExpandMacros(const AnsiString& Text);
    // The value of one macro (name trimmed, ASCII letters upper-cased); true when it is known or the
    // OnProcessCommand handler says it handled it.
    bool ResolveMacro(const AnsiString& Name, AnsiString& Value);

    AnsiString LeftDelimiter = "%";
    AnsiString RightDelimiter = "%";
    const AnsiString& DateFormat() const { return dateFormat_; }
    void SetDateFormat(const AnsiString& Value);
    const AnsiString& TimeFormat() const { return timeFormat_; }
    void SetTimeFormat(const AnsiString& Value);
    AnsiString DateTimeFormat = "dd_mm_yyyy hh_nn_ss";
    // Character 255: not set.
    char DateSeparator = '\xFF';
    char TimeSeparator = '\xFF';
    TProcessCommandEvent OnProcessCommand;

    static const TPublished<TQxTranslateString> Published;

protected:
    // The file whose version record gives the version macros: the program file.
    virtual AnsiString VersionFileName() const;

private:
    AnsiString FormValue(bool Caption) const;
    // Read once; a file without a record gives Default, after an information box that says so.
    AnsiString VersionValue(const AnsiString& Macro, const AnsiString& Key, const AnsiString& Default);
    std::map<AnsiString, AnsiString> versionValues_;
    AnsiString dateFormat_ = "dd_mm_yyyy";
    AnsiString timeFormat_ = "hh_nn_ss";
};
