#pragma once
// The list that drops down from an edit: a popup window that never takes the activation, so the focus stays
// with the control that opened it. That control supplies the rows, paints them and takes the one clicked.

#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/OwnerDraw.h"

class IDropDownSource {
public:
    virtual Integer DropDownItemCount() = 0;
    virtual Integer DropDownItemHeight() = 0;
    // Paints row Index in Rect of the list's canvas; a lit row has odSelected and odFocused.
    virtual void DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) = 0;
    // The left button went up over the list: the row under it, or -1 below the rows.
    virtual void DropDownItemClicked(Integer Index) = 0;

protected:
    ~IDropDownSource() = default;
};

class TDropDownList : public TCustomControl {
public:
    TDropDownList(TComponent* AOwner, IDropDownSource& Source);

    // Shows the list at ScreenRect with row Index lit and in view.
    void Open(const TRect& ScreenRect, Integer Index);
    // Lights row Index and keeps it in view.
    void Follow(Integer Index);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    Integer Rows() const;
    Integer At(Integer Y) const;

    IDropDownSource& source_;
    Integer top_ = 0;
    Integer hot_ = -1;
};
