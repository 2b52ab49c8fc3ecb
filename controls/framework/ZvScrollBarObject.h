/*
 * Holds one set of bar settings as plain values plus two owned parts. Setters of plain values go
 * through ChangeField, and edits inside the fill or the bevel come back through PartChanged, which
 * calls Change. No bar is involved until ApplyTo is given one, and no pointer to it is kept
 * afterwards.
 */
#pragma once
// The look of a self-drawn scroll bar as a settings object, copied onto a bar with ApplyTo.

#include "controls/foundation/ZvBevel.h"
#include "controls/foundation/ZvFill.h"
#include "controls/framework/ZvSBar.h"

#include <memory>

class TZvScrollBarObject : public TZvObject {
public:
    explicit TZvScrollBarObject(TPersistent* Owner);
    ~TZvScrollBarObject() override;

    void Assign(TPersistent* Source) override;
    // Back fill, bevel, Transparent, Ctl3D, ParentCtl3D, ButtonWidth, SmallChange, LargeChange,
    // AllowMousePos, BackStyle, Color, ThumbColor and BarWidth, in this order.
    void ApplyTo(TZvScrollBar* Bar);

    TZvFillObject* Back() const { return back_.get(); }
    // Copies the contents of Value into the owned fill, so the caller keeps its own object and a
    // pointer got from Back stays valid as long as this object lives. SetBevel works the same way.
    void SetBack(TZvFillObject* Value) { back_->Assign(Value); }
    TZvBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TZvBevel* Value) { bevel_->Assign(Value); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value) { ChangeField(transparent_, Value); }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value) { ChangeField(ctl3D_, Value); }
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool Value) { ChangeField(parentCtl3D_, Value); }
    bool AllowMousePos() const { return allowMousePos_; }
    void SetAllowMousePos(bool Value) { ChangeField(allowMousePos_, Value); }
    Integer ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(Integer Value) { ChangeField(buttonWidth_, Value); }
    Integer SmallChange() const { return smallChange_; }
    void SetSmallChange(Integer Value) { ChangeField(smallChange_, Value); }
    Integer LargeChange() const { return largeChange_; }
    void SetLargeChange(Integer Value) { ChangeField(largeChange_, Value); }
    // Published and copied by Assign, but not among the values that ApplyTo hands to a bar.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value) { ChangeField(cursor_, Value); }
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { ChangeField(color_, Value); }
    TColor ThumbColor() const { return thumbColor_; }
    void SetThumbColor(TColor Value) { ChangeField(thumbColor_, Value); }
    TZvBackStyle BackStyle() const { return backStyle_; }
    void SetBackStyle(TZvBackStyle Value) { ChangeField(backStyle_, Value); }
    Integer BarWidth() const { return barWidth_; }
    void SetBarWidth(Integer Value) { ChangeField(barWidth_, Value); }

private:
    // Serves both parts and does not look at which one sent the notice.
    void PartChanged(TObject*) { Change(); }

    // Both parts are made in the constructor and never replaced, so the getters and setters use
    // them without a null check.
    std::unique_ptr<TZvFillObject> back_;
    std::unique_ptr<TZvBevel> bevel_;
    bool transparent_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    bool allowMousePos_ = true;
    Integer buttonWidth_ = 16;
    Integer smallChange_ = 1;
    Integer largeChange_ = 10;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    TColor thumbColor_ = clBtnFace;
    TZvBackStyle backStyle_ = bsDefault;
    Integer barWidth_ = 16;
};
