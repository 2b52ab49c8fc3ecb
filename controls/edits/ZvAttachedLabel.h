#pragma once
// A control kept next to an edit: above, below, left or right of it at a spacing, and with FollowSize as wide
// (above, below) or as high (left, right) as the edit. It follows the edit's parent, visibility and
// enabled state.

#include "platform/classes/FormParser.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/ui/Controls.h"

#include <optional>

class TStream;

ZV_ENUM(TZvLabelPosition, lpAbove, lpBelow, lpLeftSide, lpRightSide);

class TZvAttachedLabel {
public:
    explicit TZvAttachedLabel(TControl& Owner) : owner_(Owner) {}

    TControl* Label() const { return label_; }
    void SetLabel(TControl* Value);
    TZvLabelPosition Position() const { return position_; }
    void SetPosition(TZvLabelPosition Value);
    Integer Spacing() const { return spacing_; }
    void SetSpacing(Integer Value);
    bool FollowSize() const { return followSize_; }
    void SetFollowSize(bool Value);

    // Puts the label in its place; nothing while the owner loads.
    void Place();
    // The owner's parent, visibility or enabled state changed.
    void OwnerChanged(UINT Message);
    void Removed(TComponent* AComponent);
    // A label stored as a binary component stream: parsed now (EParserError when malformed), its properties
    // read into the attached label by OwnerLoaded (nothing without a label).
    void ReadStored(TStream* Stream);
    // The owner has loaded: the stored label is read, then the label placed.
    void OwnerLoaded();
    // The attached label as a binary component stream; nothing without a label.
    void WriteStored(TStream* Stream) const;

private:
    TControl& owner_;
    TControl* label_ = nullptr;
    TZvLabelPosition position_ = lpAbove;
    Integer spacing_ = 3;
    bool followSize_ = false;
    std::optional<TFormObject> stored_;
};

// The attached label's members on a control that keeps one, and the hooks the control calls.
class TZvLabelled {
public:
    explicit TZvLabelled(TControl* Owner) : label_(*Owner) {}

    TZvAttachedLabel& AttachedLabel() { return label_; }
    TControl* Label() const { return label_.Label(); }
    void SetLabel(TControl* Value) { label_.SetLabel(Value); }
    TZvLabelPosition LabelPosition() const { return label_.Position(); }
    void SetLabelPosition(TZvLabelPosition Value) { label_.SetPosition(Value); }
    Integer LabelSpacing() const { return label_.Spacing(); }
    void SetLabelSpacing(Integer Value) { label_.SetSpacing(Value); }

protected:
    // From the control's window procedure: visibility, enabling and the re-place message move the label.
    void LabelMessage(UINT Message);

    TZvAttachedLabel label_;
};

// Descriptions carry C's attached label as a component stream, "SubLabel"; Written: C writes it too.
template <class C>
int DefineSubLabel(bool Written = false)
{
    std::function<void(TObject*, TStream*)> write;
    if (Written)
        write = [](TObject* Instance, TStream* Stream) { static_cast<C*>(Instance)->AttachedLabel().WriteStored(Stream); };
    DefineBinaryFormProperty(
        ClassOf<C>(), "SubLabel",
        [](TObject* Instance, TStream* Stream) { static_cast<C*>(Instance)->AttachedLabel().ReadStored(Stream); },
        write);
    return 0;
}
