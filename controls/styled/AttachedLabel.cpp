/*
 * Creates a caption label beside a control and keeps it in step with that control. The first
 * SetCaption makes the label; until then the other setters only store values, which are applied at
 * creation. Changes to text, font, place or margin end in Reposition, which works out the bounds
 * afresh. The label does not watch the control: the control has to forward its bounds, visibility,
 * enabled and font changes, and the removal of components.
 */
#include "controls/styled/AttachedLabel.h"

TRect LabelBounds(TLabelPlace Place, Integer Margin, const TRect& Control, Integer LabelWidth, Integer LabelHeight)
{
    const Integer top = Control.Top;
    // A control at top 50 with height 21 and a label 13 high give 50 + 8 / 2 = 54. A taller label
    // sticks out above and below.
    const Integer centre = Control.Top + (Control.Height() - LabelHeight) / 2;
    const Integer bottom = Control.Bottom - LabelHeight;
    const Integer leftOfControl = Control.Left - Margin - LabelWidth;
    const Integer rightOfControl = Control.Right + Margin;
    const Integer above = Control.Top - Margin - LabelHeight;
    const Integer below = Control.Bottom + Margin;
    const Integer middle = Control.Left + (Control.Width() - LabelWidth) / 2;
    TPoint at;
    switch (Place) {
        case StyEdit::lpLeftTop: at = {leftOfControl, top}; break;
        case StyEdit::lpLeftCenter: at = {leftOfControl, centre}; break;
        case StyEdit::lpLeftBottom: at = {leftOfControl, bottom}; break;
        case StyEdit::lpTopLeft: at = {Control.Left, above}; break;
        case StyEdit::lpBottomLeft: at = {Control.Left, below}; break;
        // These three places ignore the label's width: labels of different widths line up at their
        // left edges, and a Margin smaller than the width lets the label overlap the control.
        case StyEdit::lpLeftTopLeft: at = {Control.Left - Margin, top}; break;
        case StyEdit::lpLeftCenterLeft: at = {Control.Left - Margin, centre}; break;
        case StyEdit::lpLeftBottomLeft: at = {Control.Left - Margin, bottom}; break;
        case StyEdit::lpTopCenter: at = {middle, above}; break;
        case StyEdit::lpBottomCenter: at = {middle, below}; break;
        case StyEdit::lpRightTop: at = {rightOfControl, top}; break;
        case StyEdit::lpRightCenter: at = {rightOfControl, centre}; break;
        case StyEdit::lpRighBottom: at = {rightOfControl, bottom}; break;
    }
    return Bounds(at.X, at.Y, LabelWidth, LabelHeight);
}

TAttachedLabel::TAttachedLabel(TWinControl& Control, bool OwnFont)
    : control_(Control), ownFont_(OwnFont), font_(std::make_unique<TFont>())
{
    // Changes made directly on the object that Font() returns reach the label through this event
    // too.
    font_->OnChange = TNotifyEvent(this, &TAttachedLabel::FontChanged);
}

TAttachedLabel::~TAttachedLabel()
{
    delete label_;
}

AnsiString TAttachedLabel::Caption() const
{
    return label_ ? label_->Caption() : AnsiString();
}

void TAttachedLabel::SetCaption(const AnsiString& Value)
{
    if (!label_) {
        // The control becomes the label's owner, not its parent; Reposition puts the label on the
        // control's own parent.
        label_ = new TLabel(&control_);
        label_->SetFocusControl(&control_);
        label_->Font()->Assign(font_.get());
        label_->SetParentFont(UsesControlFont());
        label_->SetTransparent(transparent_);
        label_->OnClick = TNotifyEvent(this, &TAttachedLabel::Clicked);
        label_->OnDblClick = TNotifyEvent(this, &TAttachedLabel::DblClicked);
    }
    label_->SetCaption(Value);
    Reposition();
    SyncEnabled();
    SyncVisible();
}

void TAttachedLabel::SetPlace(TLabelPlace Value)
{
    place_ = Value;
    Reposition();
}

void TAttachedLabel::SetMargin(Integer Value)
{
    margin_ = Value;
    Reposition();
}

void TAttachedLabel::SetTransparent(bool Value)
{
    transparent_ = Value;
    if (label_) label_->SetTransparent(Value);
    Reposition();
}

void TAttachedLabel::SetAlwaysEnabled(bool Value)
{
    alwaysEnabled_ = Value;
    SyncEnabled();
}

void TAttachedLabel::Reposition()
{
    if (!label_) return;
    if (label_->Parent() != control_.Parent()) label_->SetParent(control_.Parent());
    // Uses the label's present size, so text and font must be applied before this call.
    const TRect r = LabelBounds(place_, margin_, control_.BoundsRect(), label_->Width(), label_->Height());
    label_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TAttachedLabel::SyncEnabled()
{
    if (label_) label_->SetEnabled(alwaysEnabled_ || control_.Enabled());
}

void TAttachedLabel::SyncVisible()
{
    if (label_) label_->SetVisible(control_.Visible());
}

void TAttachedLabel::SetBold(bool Value)
{
    // Only the label's font changes, not LabelFont, so the next font assigned to the label
    // replaces the bold setting.
    if (!label_) return;
    TFontStyles style = label_->Font()->Style();
    if (Value) style << fsBold;
    else style >> fsBold;
    label_->Font()->SetStyle(style);
    Reposition();
}

void TAttachedLabel::Release()
{
    // The pointer is cleared before the delete, so a removal notice arriving meanwhile finds
    // nothing to forget and the destructor does not delete again.
    delete std::exchange(label_, nullptr);
}

void TAttachedLabel::Forget(TComponent* Component)
{
    if (Component == label_) label_ = nullptr;
}

void TAttachedLabel::FontChanged(TObject*)
{
    if (!label_) return;
    if (!UsesControlFont()) label_->Font()->Assign(font_.get());
    Reposition();
}

void TAttachedLabel::TakeControlFont()
{
    // Callers must have checked that the label exists.
    label_->Font()->Assign(control_.Font());
    Reposition();
}

void TAttachedLabel::FontMessage(UINT Message)
{
    if (!label_ || ownFont_) return;
    const TComponentState& state = control_.ComponentState();
    // Once loaded and outside the designer, a change of the control's own font leaves the label as
    // it is.
    if (Message == CM_FONTCHANGED && (state.Contains(csLoading) || state.Contains(csDesigning))) TakeControlFont();
    if (Message == CM_PARENTFONTCHANGED && control_.ParentFont()) TakeControlFont();
}

void TAttachedLabel::ControlLoaded()
{
    if (label_) label_->Font()->Assign(UsesControlFont() ? control_.Font() : font_.get());
    Reposition();
}

void TAttachedLabel::Clicked(TObject*)
{
    // Handlers receive the control as Sender, not the label that was clicked.
    if (OnClick) OnClick(&control_);
}

void TAttachedLabel::DblClicked(TObject*)
{
    if (OnDblClick) OnDblClick(&control_);
}
