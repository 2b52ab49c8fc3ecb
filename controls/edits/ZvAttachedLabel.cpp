/*
 * Keeps a separate control, the label, aligned with the edit that owns this object. The label is
 * only referenced, not owned: the edit is registered for its free notification and must pass
 * removals on to Removed. The edit must likewise report parent, visibility, enabling, bounds and
 * loading, since nothing here watches for them. A label description found in a form is parsed at
 * once but applied only after loading, when the label reference is set.
 */
#include "controls/edits/ZvAttachedLabel.h"

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Streams.h"

void TZvAttachedLabel::SetLabel(TControl* Value)
{
    if (label_ == Value || Value == &owner_) return;
    if (label_) label_->RemoveFreeNotification(&owner_);
    label_ = Value;
    if (!Value) return;
    // Makes the edit hear of the label's destruction, so that Removed can clear the pointer before
    // Place uses it again.
    Value->FreeNotification(&owner_);
    if (owner_.Parent()) Value->SetParent(owner_.Parent());
    Place();
}

void TZvAttachedLabel::SetPosition(TZvLabelPosition Value)
{
    position_ = Value;
    Place();
}

void TZvAttachedLabel::SetSpacing(Integer Value)
{
    spacing_ = Value;
    Place();
}

void TZvAttachedLabel::SetFollowSize(bool Value)
{
    followSize_ = Value;
    Place();
}

void TZvAttachedLabel::Place()
{
    // While loading, bounds are still provisional; OwnerLoaded places the label afterwards.
    if (!label_ || owner_.ComponentState().Contains(csLoading) || owner_.ComponentState().Contains(csReading)) return;
    const bool beside = position_ == lpLeftSide || position_ == lpRightSide;
    Integer width = label_->Width();
    Integer height = label_->Height();
    if (followSize_ && beside) height = owner_.Height();
    if (followSize_ && !beside) width = owner_.Width();
    Integer left = owner_.Left();
    Integer top = owner_.Top();
    switch (position_) {
        // Uses the height already adjusted above: an edit at top 50 with a label 13 high and
        // spacing 3 puts the label at 34.
        case lpAbove: top -= height + spacing_; break;
        case lpBelow: top += owner_.Height() + spacing_; break;
        case lpLeftSide: left -= width + spacing_; break;
        case lpRightSide: left += owner_.Width() + spacing_; break;
    }
    label_->SetBounds(left, top, width, height);
}

void TZvAttachedLabel::OwnerChanged(UINT Message)
{
    if (!label_) return;
    switch (Message) {
        case CM_VISIBLECHANGED: label_->SetVisible(owner_.Visible()); break;
        case CM_ENABLEDCHANGED: label_->SetEnabled(owner_.Enabled()); break;
        case CM_ZVPLACELABEL: Place(); break;
        // Any other value, such as the 0 sent by the edit's SetParent, means the parent changed.
        default:
            label_->SetParent(owner_.Parent());
            label_->SetVisible(owner_.Visible());
            Place();
            break;
    }
}

void TZvAttachedLabel::Removed(TComponent* AComponent)
{
    if (AComponent == label_) label_ = nullptr;
}

void TZvAttachedLabel::ReadStored(TStream* Stream)
{
    std::vector<Byte> bytes(static_cast<size_t>(Stream->Size() - Stream->Position()));
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    TFormObject label = ParseBinaryFormDescription(bytes, "SubLabel");
    // The label keeps its own name and has no children of its own.
    label.Name.clear();
    label.Children.clear();
    // Stored only after parsing succeeded, so a malformed stream leaves the earlier state
    // untouched.
    stored_ = std::move(label);
}

void TZvAttachedLabel::WriteStored(TStream* Stream) const
{
    if (!label_) return;
    TFormObject label = DescribeComponent(label_);
    label.Children.clear();
    const std::vector<Byte> bytes = FormatBinaryFormDescription(label);
    Stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

void TZvAttachedLabel::OwnerLoaded()
{
    if (stored_) {
        const TFormObject label = std::move(*stored_);
        // Cleared before reading, so the description is applied at most once; without a label it
        // is dropped.
        stored_.reset();
        if (label_) ReadFormDescription(label_, label, "SubLabel");
    }
    // Comes after the read, which may have changed the label's size.
    Place();
}

void TZvLabelled::LabelMessage(UINT Message)
{
    // The filter is needed because OwnerChanged treats every message it does not know as a change
    // of parent.
    if (Message == CM_VISIBLECHANGED || Message == CM_ENABLEDCHANGED || Message == CM_ZVPLACELABEL)
        label_.OwnerChanged(Message);
}
