#pragma once
// A picture on its parent: drawn at its size, stretched (keeping its proportions if asked) or centred;
// its Canvas draws into the picture's bitmap.

#include "platform/graphics/Picture.h"
#include "platform/ui/Controls.h"

#include <memory>

namespace stdctrlconsts {
inline constexpr const char* SImageCanvasNeedsBitmap = "Can only modify an image if it contains a bitmap";
}

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    // The canvas of the picture's bitmap; an empty picture gets a bitmap of the control's size first.
    // Raises EInvalidOperation "Can only modify an image if it contains a bitmap" for other graphics.
    TCanvas* Canvas();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    // Scales a picture that is larger than the control (or any, with Stretch) keeping its aspect.
    bool Proportional() const { return proportional_; }
    void SetProportional(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

    // Where the picture is drawn, in client coordinates.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged(TObject* Sender);
    void SetOption(bool& Option, bool Value);

    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool drawing_ = false;  // the picture changes while it is drawn: no new paint
};
