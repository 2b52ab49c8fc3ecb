#pragma once
// The typed edit's lookup list (entries that begin with the typed text, in a popup under the edit) and
// the persistence of its text and lookup history in an INI file.

#include "platform/rtl/Persistent.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/ListBox.h"

#include <memory>

ZV_ENUM(TPersistenceLocation, plInifile, plRegistry);

class TLookupSettings : public TPersistent {
public:
    TLookupSettings();
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value) { caseSensitive_ = Value; }
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    Integer DisplayCount() const { return displayCount_; }
    void SetDisplayCount(Integer Value) { displayCount_ = Value; }
    TStringList* DisplayList() const { return displayList_.get(); }
    void SetDisplayList(TStrings* Value) { displayList_->Assign(Value); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    bool History() const { return history_; }
    void SetHistory(bool Value) { history_ = Value; }
    Integer NumChars() const { return numChars_; }
    // Values of 0 or less are ignored.
    void SetNumChars(Integer Value);
    TStringList* ValueList() const { return valueList_.get(); }
    void SetValueList(TStrings* Value) { valueList_->Assign(Value); }
    bool Multi() const { return multi_; }
    void SetMulti(bool Value) { multi_ = Value; }
    char Separator() const { return separator_; }
    void SetSeparator(char Value) { separator_ = Value; }
    void Assign(TPersistent* Source) override;

private:
    bool caseSensitive_ = false;
    TColor color_ = clWindow;
    Integer displayCount_ = 4;
    std::unique_ptr<TStringList> displayList_;
    bool enabled_ = false;
    bool history_ = false;
    Integer numChars_ = 2;
    std::unique_ptr<TStringList> valueList_;
    bool multi_ = false;
    char separator_ = ';';
};

class TPersistence : public TPersistent {
public:
    bool Enable() const { return enable_; }
    void SetEnable(bool Value) { enable_ = Value; }
    const AnsiString& Key() const { return key_; }
    void SetKey(const AnsiString& Value) { key_ = Value; }
    const AnsiString& Section() const { return section_; }
    void SetSection(const AnsiString& Value) { section_ = Value; }
    TPersistenceLocation Location() const { return location_; }
    void SetLocation(TPersistenceLocation Value) { location_ = Value; }
    // The INI file the values go to: Key in the configuration folder unless it is an absolute path; an
    // empty Key gives the program's name with ".INI". The registry location has a file of its own there.
    AnsiString FileName() const;

private:
    bool enable_ = false;
    AnsiString key_;
    AnsiString section_;
    TPersistenceLocation location_ = plInifile;
};

// The popup of the lookup list: a list box filling a hint window, sized by its lower-right corner.
class TListHintWindow : public THintWindow {
public:
    explicit TListHintWindow(TComponent* AOwner);
    TListBox* ListBox() const { return list_; }
    void WndProc(TMessage& Message) override;

private:
    TListBox* list_;
};
