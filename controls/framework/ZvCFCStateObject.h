#pragma once
// The states of a face controller: the table of eight states matched against a control's seven flags, and
// the collection of state objects, each naming the settings objects that apply in its state.

#include "controls/framework/ZvCFCSettingObject.h"
#include "platform/classes/Collection.h"
#include "platform/rtl/StringList.h"

#include <array>

class TComponent;

// One byte per flag in the order Focused, Hot, Pressed, Modified, ReadOnly, Error, Disabled: 0 any,
// 1 True, 2 False. A control's own pattern holds only 1 and 2.
using TZvStatePattern = std::array<Byte, 7>;

ZV_ENUM(TZvFaceState, fcsDisabled, fcsError, fcsFocused, fcsReadOnly, fcsHot, fcsPressed, fcsModified, fcsNormal);

// The state table in search order, indexed by TZvFaceState.
const std::array<TZvStatePattern, 8>& ZvStateTable();
// The control's flags, asked through its interfaces; a flag whose interface it lacks is False.
TZvStatePattern ControlPattern(TObject* Control);
// The first table row that the control's pattern matches (the Normal row when none does).
TZvFaceState StateOf(const TZvStatePattern& Pattern);

class TZvCFCStateObject : public TCollectionItem {
public:
    explicit TZvCFCStateObject(TCollection* Collection);
    ~TZvCFCStateObject() override;

    void Assign(TPersistent* Source) override;

    const TZvStatePattern& Kind() const { return kind_; }
    void SetKind(const TZvStatePattern& Value) { kind_ = Value; }
    void SetState(TZvFaceState State) { kind_ = ZvStateTable()[State]; }
    // The names of settings objects; after binding each line carries its object.
    TStringList* Settings() const { return settings_.get(); }
    void SetSettings(TStringList* Value) { settings_->Assign(Value); }

    // The first bound object of that class (or a descendant); null when none.
    TPersistent* FindSetting(TClass AClass) const;
    // Looks every line's object up by name in Objects.
    void Bind(const TZvCFCSettingObjects* Objects);
    // Drops the references to an object that is being freed.
    void Forget(const TPersistent* Object);

private:
    TZvStatePattern kind_;
    std::unique_ptr<TStringList> settings_;
};

class TZvCFCStateObjects : public TOwnedCollection {
public:
    TZvCFCStateObjects(TPersistent* AOwner, TZvCFCSettingObjects* Objects);

    TZvCFCStateObject* Items(Integer Index) const { return static_cast<TZvCFCStateObject*>(TCollection::Items(Index)); }
    TZvCFCStateObject* Add() { return static_cast<TZvCFCStateObject*>(TCollection::Add()); }
    // The first state object whose Kind equals the pattern exactly.
    TZvCFCStateObject* Find(const TZvStatePattern& Pattern) const;
    TZvCFCSettingObjects* SettingObjects() const { return objects_; }
    void Bind();
    void Forget(const TPersistent* Object);

private:
    TZvCFCSettingObjects* objects_;
};
