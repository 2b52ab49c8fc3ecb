#pragma once
// A parent panel that frames its children and shows a caption in a gap of the frame, on any side, at its
// start, centre or end, turned to read along a vertical side.

#include "controls/foundation/ZvCaptions.h"
#include "controls/framework/ZvParentPanel.h"
#include "platform/graphics/Font.h"

ZV_ENUM(TZvGroupCaptionAlign, gcaTopLeft, gcaTopCenter, gcaTopRight, gcaLeftBottom, gcaLeftCenter, gcaLeftTop,
        gcaBottomLeft, gcaBottomCenter, gcaBottomRight, gcaRightTop, gcaRightCenter, gcaRightBottom);

// Where the caption band and the frame lie for a caption of Height on the side that Alignment names.
struct TZvGroupLayout {
    TRect Band;
    TRect Frame;
    TZvAlignment TextAlignment;
};
TZvGroupLayout GroupBoxLayout(TZvGroupCaptionAlign Alignment, Integer Width, Integer Height, Integer CaptionHeight,
                              Integer CaptionOffset);

class TZvCustomGroupBox : public TZvCustomParentPanel {
public:
    explicit TZvCustomGroupBox(TComponent* AOwner);
    ~TZvCustomGroupBox() override;

    void SubObjectChanged(TObject* Sender) override;
    void WndProc(TMessage& Message) override;

    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TZvGroupCaptionAlign Alignment() const { return alignment_; }
    void SetAlignment(TZvGroupCaptionAlign Value);
    Integer CaptionOffset() const { return captionOffset_; }
    void SetCaptionOffset(Integer Value);
    // Changing the font (as a whole or one of its settings) stops it following the parent's font.
    TFont* CaptionFont() const { return captionFont_.get(); }
    void SetCaptionFont(TFont* Value) { captionFont_->Assign(Value); }
    bool CaptionParentFont() const { return captionParentFont_; }
    void SetCaptionParentFont(bool Value);
    TZv3DCaption* CaptionFont3D() const { return captionFont3D_.get(); }
    void SetCaptionFont3D(TZv3DCaption* Value) { captionFont3D_->Assign(Value); }
    bool CtlXPCaptionColor() const { return ctlXPCaptionColor_; }
    void SetCtlXPCaptionColor(bool Value);
    Integer CaptionHeight() const { return captionHeight_; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;

private:
    void CaptionFontChanged(TObject* Sender);
    void UpdateCaptionMetrics();
    void PaintFrame(const TRect& Frame);
    void TakeParentFont(TFont* Carried);

    bool showAccelChar_ = true;
    TZvGroupCaptionAlign alignment_ = gcaTopLeft;
    Integer captionOffset_ = 8;
    std::unique_ptr<TFont> captionFont_;
    bool captionParentFont_ = true;
    std::unique_ptr<TZv3DCaption> captionFont3D_;
    bool ctlXPCaptionColor_ = true;
    std::unique_ptr<TZvFxCaption> captionEffect_;
    Integer captionHeight_ = 0;
    // Set while the box itself changes the caption font (parent font, the switch to a turnable font).
    bool ownFontChange_ = false;
};
