#pragma once
// A picture control that can show another picture per interaction state (mouse over, pressed, first and
// second click, disabled) and loads a picture from a stream by its format's signature. Without state
// pictures it is a plain image whose displayed picture follows Picture.

#include "controls/extended/QxExControls.h"
#include "platform/ui/stdctrls/Image.h"

#include <array>
#include <memory>

class TQxExImage : public TQxExControl<TImage> {
public:
    explicit TQxExImage(TComponent* AOwner) : TQxExControl<TImage>(AOwner) {}
};

ZV_ENUM(TPicState, stDefault, stEntered, stClicked1, stClicked2, stDown, stDisabled);

// The pictures of the states other than the default; a change of any calls OnChange.
class TQxPictures : public TPersistent {
public:
    TQxPictures();
    ~TQxPictures() override;

    TPicture* PicEnter() const { return pictures_[0].get(); }
    TPicture* PicClicked1() const { return pictures_[1].get(); }
    TPicture* PicClicked2() const { return pictures_[2].get(); }
    TPicture* PicDown() const { return pictures_[3].get(); }
    TPicture* PicDisabled() const { return pictures_[4].get(); }
    void SetPicEnter(TPicture* Value) { PicEnter()->Assign(Value); }
    void SetPicClicked1(TPicture* Value) { PicClicked1()->Assign(Value); }
    void SetPicClicked2(TPicture* Value) { PicClicked2()->Assign(Value); }
    void SetPicDown(TPicture* Value) { PicDown()->Assign(Value); }
    void SetPicDisabled(TPicture* Value) { PicDisabled()->Assign(Value); }
    // At least one of them holds a graphic.
    bool Any() const;

    TNotifyEvent OnChange;

private:
    void PictureChanged(TObject* Sender);

    std::array<std::unique_ptr<TPicture>, 5> pictures_;
};

class TQxImage : public TQxExImage {
public:
    explicit TQxImage(TComponent* AOwner);
    ~TQxImage() override;

    // The default state's picture; the control shows a copy of it, or of the current state's picture.
    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    // The picture on show.
    TPicture* DisplayedPicture() const { return TQxExImage::Picture(); }
    TQxPictures* Pictures() const { return pictures_.get(); }
    void SetPictures(TQxPictures* Value);
    TPicState State() const { return state_; }
    // Shows the state's picture and takes the state when that picture has a size; OnStateChanged fires
    // either way.
    void SetState(TPicState Value);
    void SetEnabled(bool Value) override;

    // Picture takes a graphic made from the stream by its signature; unknown bytes change nothing.
    virtual void LoadPictureFromStream(TStream* Stream);

    TNotifyEvent OnStateChanged;

protected:
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    bool HitTest(Integer X, Integer Y) override;
    void Paint() override;

private:
    TPicture* StatePicture(TPicState Value) const;
    void ClickCycle();
    void PictureChanged(TObject* Sender);
    void PicturesChanged(TObject* Sender);

    std::unique_ptr<TPicture> picture_;
    std::unique_ptr<TQxPictures> pictures_;
    TPicState state_ = stDefault;
    Integer clickCount_ = 0;
    bool painting_ = false;
};
