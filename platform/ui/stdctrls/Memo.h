#pragma once
// The memo: the edit control with many lines on the memo model, word wrapping to the text rectangle, scroll
// bars drawn inside the frame, and the choice whether Enter and Tab enter the text or move the focus.

#include "platform/ui/models/MemoModel.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);

    TStrings* Lines() const { return memo_->Lines(); }
    void SetLines(TStrings* Value) { memo_->Lines()->Assign(Value); }
    TTextPosition CaretPos() const { return memo_->CaretPos(); }
    void SetCaretPos(TTextPosition Value);

    bool WordWrap() const { return memo_->WordWrap(); }
    void SetWordWrap(bool Value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }

    void SettleLayout() override;

protected:
    Integer RowCount() const override { return memo_->RowCount(); }
    Integer RowStart(Integer Row) const override { return memo_->RowStart(Row); }
    Integer RowLength(Integer Row) const override { return memo_->RowLength(Row); }
    Integer RowAt(Integer Pos) const override { return memo_->RowAt(Pos); }
    Integer RowEnd(Integer Row) const override { return memo_->RowEnd(Row); }
    bool WantsChar(WideChar Ch) const override;
    LRESULT DialogCode() const override;
    TRect DefaultTextRect() const override;
    void TextAreaChanged() override;
    void InvalidateChange(Integer From) override;
    void PaintWindow(HDC DC) override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

private:
    bool HasBar(bool Vertical) const;
    TTextScrollBarPlaces BarPlaces() const { return {ClientRect(), HasBar(true), HasBar(false)}; }
    TTextScrollBar Bar(bool Vertical);
    void InvalidateChanged();

    TMemoModel* memo_;
    TScrollStyle scrollBars_ = ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    Integer changedFrom_ = -1;  // where the text changed since the rows were last invalidated; -1 for nowhere
    TTextScrollPress scrollPress_{this};
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
