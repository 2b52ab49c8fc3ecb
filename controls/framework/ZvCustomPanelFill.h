#pragma once
// A parent panel with a fill and a caption of its own: the base of sheets.

#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvFill.h"
#include "controls/framework/ZvParentPanel.h"

class TZvCustomPanelFill : public TZvCustomParentPanel {
public:
    explicit TZvCustomPanelFill(TComponent* AOwner);
    ~TZvCustomPanelFill() override;

    TZvFillObject* Fill() const { return fill_.get(); }
    void SetFill(TZvFillObject* Value) { fill_->Assign(Value); }
    TZvFxCaption* CaptionSettings() const { return caption_.get(); }
    void SetCaptionSettings(TZvFxCaption* Value) { caption_->Assign(Value); }
    TZvAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(TZvAlignment Value);
    TZvFillObject* GetFaceFill() override;
    bool IsEmpty();

protected:
    void PaintBackground() override;
    void Paint() override;

private:
    std::unique_ptr<TZvFillObject> fill_;
    std::unique_ptr<TZvFxCaption> caption_;
    TZvAlignment captionAlignment_ = agCenter;
};
