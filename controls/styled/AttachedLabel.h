#pragma once
// The caption label that the styled edits, spin edits and combo boxes create beside themselves: made on
// the control's parent when its caption is first set, placed by a position and a margin, following the
// control's visibility and (unless told to stay enabled) its enabled state.

#include "platform/ui/stdctrls/Label.h"

#include <memory>

// The positions in the order every styled control numbers them; the combo and spin edit use the first ten.
enum TLabelPlace {
    lplLeftTop, lplLeftCenter, lplLeftBottom, lplTopLeft, lplBottomLeft, lplLeftTopLeft, lplLeftCenterLeft,
    lplLeftBottomLeft, lplTopCenter, lplBottomCenter, lplRightTop, lplRightCenter, lplRightBottom
};

// Where a label of the given size stands beside the control's bounds.
TRect LabelBounds(TLabelPlace Place, Integer Margin, const TRect& Control, Integer LabelWidth, Integer LabelHeight);

class TAttachedLabel {
public:
    explicit TAttachedLabel(TWinControl& Control);
    ~TAttachedLabel();
    TAttachedLabel(const TAttachedLabel&) = delete;
    TAttachedLabel& operator=(const TAttachedLabel&) = delete;

    // Null until a caption is set.
    TLabel* Label() const { return label_; }
    AnsiString Caption() const;
    void SetCaption(const AnsiString& Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    TLabelPlace Place() const { return place_; }
    void SetPlace(TLabelPlace Value);
    Integer Margin() const { return margin_; }
    void SetMargin(Integer Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    bool AlwaysEnabled() const { return alwaysEnabled_; }
    void SetAlwaysEnabled(bool Value);

    // Puts the label beside the control on the control's parent.
    void Reposition();
    // Follows the control's state.
    void SyncEnabled();
    void SyncVisible();
    void SetBold(bool Value);
    // Forgets the label when it is destroyed elsewhere (from the control's Notification).
    void Forget(TComponent* Component);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    void FontChanged(TObject* Sender);
    void Clicked(TObject* Sender);
    void DblClicked(TObject* Sender);

    TWinControl& control_;
    TLabel* label_ = nullptr;
    std::unique_ptr<TFont> font_;
    TLabelPlace place_ = lplLeftTop;
    Integer margin_ = 4;
    bool transparent_ = false;
    bool alwaysEnabled_ = false;
};
