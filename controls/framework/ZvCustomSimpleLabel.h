#pragma once
// The simple label: 3-D caption effects, one or many lines placed by a nine-way alignment, and the link
// behaviour that opens the label's target when it is clicked.

#include "controls/foundation/ZvCaptions.h"
#include "controls/framework/ZvBaseLabel.h"

class TPopupMenu;

ZV_ENUM(TZvJumpModes, jmInternet, jmApplication, jmNone, jmCustom);

// The text flags of a label's alignment and options.
Cardinal LabelTextFlags(TZvAlignment Alignment, TZvLabelOptions Options);

class TZvCustomSimpleLabel : public TZvBaseLabel {
public:
    explicit TZvCustomSimpleLabel(TComponent* AOwner);
    ~TZvCustomSimpleLabel() override;

    void WndProc(TMessage& Message) override;
    // The link menu of a web link without a menu of its own, made once and kept.
    TComponent* GetPopupMenu() override;

    TZv3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TZv3DCaption* Value) { font3D_->Assign(Value); }
    TZvJumpModes JumpMode() const { return jumpMode_; }
    void SetJumpMode(TZvJumpModes Value);
    TColor InActiveColor() const { return inActiveColor_; }
    void SetInActiveColor(TColor Value);
    // Jump, or the label's text when Jump is blank.
    AnsiString JumpTarget();
    // A stored legacy "UseAsJump".
    void ReadUseAsJump(bool Value) { legacyJump_ = Value; }

    AnsiString Jump;
    TColor ActiveColor = 0x800080;
    bool ShowURLInHint = false;
    bool ShowURLMenu = false;
    bool JumpUnderline = true;

protected:
    // Only a jmCustom label follows its action.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void Paint() override;
    void AdjustSize() override;
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void Loaded() override;

private:
    void ApplyLinkLook();
    void SetFontColor(TColor Color);
    void OpenTarget(TObject* Sender);
    void CopyTarget(TObject* Sender);
    void DrawText(const WideString& Text, TRect Rect, Cardinal Flags);

    std::unique_ptr<TZv3DCaption> font3D_;
    TZvJumpModes jumpMode_ = jmNone;
    TColor inActiveColor_ = 0xFF0000;
    bool legacyJump_ = false;
    TPopupMenu* urlMenu_ = nullptr;
};
