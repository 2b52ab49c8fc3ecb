#pragma once
// The settings a face controller keeps per state besides fonts, captions, fills, effects and bevels: a
// colour, the transparency and theming switches and a style name; and the named list that holds them all.

#include "controls/foundation/ZvObject.h"
#include "platform/classes/FormParser.h"
#include "platform/graphics/Color.h"

#include <functional>
#include <memory>
#include <vector>

class TStream;

class TZvColorObject : public TZvObject {
public:
    explicit TZvColorObject(TPersistent* Owner) : TZvObject(Owner) {}

    void Assign(TPersistent* Source) override;
    AnsiString GetPropText() override { return ColorToString(color_); }

    TColor Color() const { return color_; }
    void SetColor(TColor Value) { ChangeField(color_, Value); }

private:
    TColor color_ = clBtnFace;
};

class TZvCtlSettings : public TZvObject {
public:
    explicit TZvCtlSettings(TPersistent* Owner) : TZvObject(Owner) {}

    void Assign(TPersistent* Source) override;
    AnsiString GetPropText() override;

    // Index 0 is Transparent, 1 CtlXP.
    bool Setting(Integer Index) const { return settings_[Index & 1]; }
    void SetSetting(Integer Index, bool Value) { ChangeField(settings_[Index & 1], Value); }
    bool Transparent() const { return settings_[0]; }
    bool CtlXP() const { return settings_[1]; }

private:
    bool settings_[2] = {false, true};
};

class TZvStyleObject : public TZvObject {
public:
    explicit TZvStyleObject(TPersistent* Owner) : TZvObject(Owner) {}

    void Assign(TPersistent* Source) override;
    AnsiString GetPropText() override { return styleName_; }

    const AnsiString& StyleName() const { return styleName_; }
    void SetStyleName(const AnsiString& Value) { ChangeField(styleName_, Value); }

private:
    AnsiString styleName_;
};

// The kinds of settings a face controller holds, by code 1 to 9.
struct TZvSettingKind {
    Integer Code;
    TClass Class;
    std::function<TPersistent*(TPersistent* Owner)> Create;
};
const std::vector<TZvSettingKind>& ZvSettingKinds();
// The kind whose class is exactly AClass, or whose class has that name; null when there is none.
const TZvSettingKind* FindSettingKind(TClass AClass);
const TZvSettingKind* FindSettingKind(const AnsiString& ClassName);

// Settings objects under unique names, each owned by the list.
class TZvCFCSettingObjects : public TComponent {
public:
    explicit TZvCFCSettingObjects(TComponent* AOwner);
    ~TZvCFCSettingObjects() override;

    Integer Count() const { return static_cast<Integer>(entries_.size()); }
    TPersistent* Objects(Integer Index) const { return entries_.at(Index).Object.get(); }
    const AnsiString& Names(Integer Index) const { return entries_.at(Index).Name; }
    // Takes Object over; an empty name becomes the class name with the first free number (TFont0). -1 for
    // a null object.
    Integer Add(TPersistent* Object, const AnsiString& Name);
    // Frees the object and drops its entry; OnRemove hears of it first.
    void Remove(TPersistent* Object);
    void Clear();
    Integer IndexOf(const AnsiString& Name) const;
    Integer IndexOfObject(const TPersistent* Object) const;
    // Copies of the source's objects under the same names.
    void Assign(TPersistent* Source) override;
    // The whole component as a binary component stream. Its property "Settings" is a list holding per
    // entry a list of the class name and the name, then a list of the object's stored properties (each
    // name followed by its value).
    void SaveToStream(TStream* Stream);
    // Replaces the entries by a stream's, each object created through the kind table. A malformed stream
    // raises (EParserError, EReadError, EClassNotFound, EPropertyError) and leaves the entries as they were.
    void LoadFromStream(TStream* Stream);

    // Told of every object about to be freed, so references to it can be dropped.
    std::function<void(TPersistent* Object)> OnRemove;

private:
    struct TEntry {
        AnsiString Name;
        std::unique_ptr<TPersistent> Object;
    };
    void Delete(Integer Index);
    TFormValue WriteEntries() const;
    std::vector<TEntry> ReadEntries(const TFormValue& Value);

    std::vector<TEntry> entries_;
};
