#pragma once
// The caption label that the styled edits, spin edits and combo boxes create beside themselves: made on
// the control's parent when its caption is first set, placed by a position and a margin, following the
// control's visibility and (unless told to stay enabled) its enabled state. Its font is the control's while
// the control has ParentFont, else LabelFont; a label with a font of its own always wears LabelFont.

#include "platform/ui/stdctrls/Label.h"

#include <memory>
#include <utility>

// The label positions of the typed edit, in the order every styled control numbers them; the combo box and
// the spin edit know the first ten.
namespace StyEdit {
ZV_ENUM(TLabelPosition, lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft,
        lpLeftCenterLeft, lpLeftBottomLeft, lpTopCenter, lpBottomCenter, lpRightTop, lpRightCenter, lpRighBottom);
}
namespace StyCombo {
ZV_ENUM(TLabelPosition, lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft,
        lpLeftCenterLeft, lpLeftBottomLeft, lpTopCenter, lpBottomCenter);
}
// The spin edit's positions are the combo box's (TLabelPosition and its values).
namespace StySpin {
using namespace StyCombo;
}
using TLabelPlace = StyEdit::TLabelPosition;

// Where a label of the given size stands beside the control's bounds.
TRect LabelBounds(TLabelPlace Place, Integer Margin, const TRect& Control, Integer LabelWidth, Integer LabelHeight);

class TAttachedLabel {
public:
    TAttachedLabel(TWinControl& Control, bool OwnFont);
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
    // From the control's window procedure, after its own handling: a font change while the control loads
    // or is designed, and a parent-font change while it has ParentFont, give the label the control's font.
    void FontMessage(UINT Message);
    // After the control loaded: the label takes the control's font with ParentFont, else LabelFont again (a
    // font read after the label's properties gave it the control's); then it is placed.
    void ControlLoaded();
    // Follows the control's state.
    void SyncEnabled();
    void SyncVisible();
    void SetBold(bool Value);
    // Forgets the label when it is destroyed elsewhere (from the control's Notification).
    void Forget(TComponent* Component);
    // Destroys the label (from the control's destructor, while the control is whole).
    void Release();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    // The label wears the control's font rather than LabelFont.
    bool UsesControlFont() const { return !ownFont_ && control_.ParentFont(); }
    void FontChanged(TObject* Sender);
    void TakeControlFont();
    void Clicked(TObject* Sender);
    void DblClicked(TObject* Sender);

    TWinControl& control_;
    const bool ownFont_;
    TLabel* label_ = nullptr;
    std::unique_ptr<TFont> font_;
    TLabelPlace place_ = StyEdit::lpLeftTop;
    Integer margin_ = 4;
    bool transparent_ = false;
    bool alwaysEnabled_ = false;
};

// The label properties a styled control publishes, by the control's own position type.
template <class TPosition>
class TLabelled {
public:
    explicit TLabelled(TWinControl* Control, bool OwnFont = false) : label_(*Control, OwnFont) {}

    AnsiString LabelCaption() const { return label_.Caption(); }
    void SetLabelCaption(const AnsiString& Value) { label_.SetCaption(Value); }
    TPosition LabelPosition() const { return static_cast<TPosition>(label_.Place()); }
    void SetLabelPosition(TPosition Value) { label_.SetPlace(static_cast<TLabelPlace>(Value)); }
    Integer LabelMargin() const { return label_.Margin(); }
    void SetLabelMargin(Integer Value) { label_.SetMargin(Value); }
    bool LabelTransparent() const { return label_.Transparent(); }
    void SetLabelTransparent(bool Value) { label_.SetTransparent(Value); }
    bool LabelAlwaysEnabled() const { return label_.AlwaysEnabled(); }
    void SetLabelAlwaysEnabled(bool Value) { label_.SetAlwaysEnabled(Value); }
    TFont* LabelFont() const { return label_.Font(); }
    void SetLabelFont(TFont* Value) { label_.SetFont(Value); }
    // Null until a caption is set.
    TLabel* CaptionLabel() const { return label_.Label(); }

protected:
    TAttachedLabel label_;
};

// Publishes the label properties of a control C derived from TLabelled.
template <class C>
TPublished<C> PublishLabelProperties(TPublished<C> Published, decltype(std::declval<C>().LabelPosition()) DefaultPosition)
{
    return Published.Property("LabelAlwaysEnabled", &C::LabelAlwaysEnabled, &C::SetLabelAlwaysEnabled)
        .Default(false)
        .Property("LabelCaption", &C::LabelCaption, &C::SetLabelCaption)
        .Property("LabelFont", &C::LabelFont, &C::SetLabelFont)
        .Property("LabelMargin", &C::LabelMargin, &C::SetLabelMargin)
        .Default(4)
        .Property("LabelPosition", &C::LabelPosition, &C::SetLabelPosition)
        .Default(DefaultPosition)
        .Property("LabelTransparent", &C::LabelTransparent, &C::SetLabelTransparent)
        .Default(false);
}
