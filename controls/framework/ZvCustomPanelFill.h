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
    void SubObjectChanged(TObject* Sender) override;
    // The opaque fill painted once at the client size and colour, drawn from then on; null while none is
    // held (nothing painted yet, an empty fill, or a transparent panel).
    TBitmap* BackgroundCache() const { return cache_.get(); }
    void WndProc(TMessage& Message) override;

protected:
    void PaintBackground() override;
    void Paint() override;
    // The fill's list bitmap takes image ImageIndex of set ListIndex, or is cleared without one.
    void ImageListChange(TObject* Sender) override;

private:
    // A turned caption needs a font that turns: "Arial" for the caption's change, angle 0 for the font's.
    void CaptionChanged(bool FromFont);
    // A bitmap style stretched over the panel, which depends on its size.
    bool StretchedFill();

    // The cache of Fill at the current size and colour, rebuilt when any of them changed.
    TBitmap* CachedFill(TZvFillObject* Fill);

    std::unique_ptr<TBitmap> cache_;
    const TZvFillObject* cacheFill_ = nullptr;
    TColor cacheColor_ = clNone;
    std::unique_ptr<TZvFillObject> fill_;
    std::unique_ptr<TZvFxCaption> caption_;
    TZvAlignment captionAlignment_ = agCenter;
    bool turningFont_ = false;
};
