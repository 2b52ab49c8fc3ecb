#pragma once
// The framework combo box: a flat or 3-D frame drawn over the window, a most-recently-used block at the
// top of the items, incremental prefix search on a timer, and a control that takes the focus after a
// choice. The theme's look comes from the themed base.

#include "controls/edits/ZvThemedComboBox.h"
#include "controls/foundation/ZvTimer.h"
#include "controls/framework/ZvFaceIntf.h"
#include "controls/framework/ZvVldBase.h"
#include "platform/ui/stdctrls/ComboBox.h"

#include <memory>

// What a validator checks: the text, or the item index as decimal text.
ZV_ENUM(TZvValidatedListValue, vlvText, vlvIndex);

class TZvCustomComboBox : public TZvThemedComboBox, public TZvInterfaceHost, public TZvValidatedControl {
public:
    explicit TZvCustomComboBox(TComponent* AOwner);
    ~TZvCustomComboBox() override;

    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    // Switching it on makes the style csOwnerDrawFixed; off removes the block.
    bool MRUList() const { return mruList_; }
    void SetMRUList(bool Value);
    // At most this many entries in the block; 0 or less: no block.
    Integer MRUMax() const { return mruMax_; }
    void SetMRUMax(Integer Value);
    Integer MRUCount() const { return mruCount_; }
    // Turning it on sorts the items.
    bool Search() const { return search_; }
    void SetSearch(bool Value);
    Integer Interval() const { return interval_; }
    void SetInterval(Integer Value) { interval_ = std::clamp(Value, 0, 0xFFFF - 1000); }
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    Integer DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(Integer Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    // Focused in an editable style.
    bool EditFocused() const;
    // The search timer while one exists.
    TZvTimer* SearchTimer() const { return searchTimer_.get(); }

    TNotifyEvent OnEditClick;

    // ---- validation ----
    TZvString GetValidatedValue() override;
    TZvValidatedListValue ValidatedValue() const { return validatedValue_; }
    void SetValidatedValue(TZvValidatedListValue Value) { validatedValue_ = Value; }

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MeasureItem(Integer Index, Integer& Height) override;
    void PaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    // A choice: validator, OnChange, OnSelect, validator, then the block and the focus hand-over.
    void Select() override;
    // The validator checks every change before OnChange.
    void Change() override;
    // OnSelect, then the validator.
    virtual void DoSelect();
    void DrawFlatFrame();

private:
    void UpdateMRU();
    void RemoveMRU(Integer Keep);
    void HandOver();
    void Leave();
    void IncrementalSearch(TObject* Sender);

    std::unique_ptr<TZvTimer> searchTimer_;
    TZvValidatedListValue validatedValue_ = vlvText;
    TWinControl* focusControl_ = nullptr;
    bool navKeyPressed_ = false;
    bool search_ = false;
    bool flat_ = false;
    bool leaving_ = false;
    bool mruList_ = false;
    bool useGlobalTimer_ = false;
    Integer dropDownWidth_ = 0;
    Integer interval_ = 1500;
    Integer mruCount_ = 0;
    Integer mruMax_ = 5;
};

class TZvComboBox : public TZvCustomComboBox {
public:
    explicit TZvComboBox(TComponent* AOwner) : TZvCustomComboBox(AOwner) {}
    // Design-time information; nothing at run time.
    TZvAboutVar About;
};
