/*
 * Shows one of six pictures according to the mouse, the clicks and the enabled flag. The handlers
 * ask SetState for a state; it copies that state's picture into the base control's displayed
 * picture and turns down a state whose picture is empty, so callers read state_ afterwards to see
 * whether it took. Changes in the stored pictures come back through OnChange handlers that refresh
 * the displayed copy. While no state picture is loaded, the mouse and click handlers leave the
 * state alone.
 */
#include "controls/extended/QxImage.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "storage/QxComponentUtils.h"

#include <algorithm>

// ---- TQxPictures ----

TQxPictures::TQxPictures()
{
    for (auto& picture : pictures_) {
        picture = std::make_unique<TPicture>();
        // The owner learns that some picture changed, but not which one, as the set passes itself
        // on as sender.
        picture->OnChange = TNotifyEvent(this, &TQxPictures::PictureChanged);
    }
}

TQxPictures::~TQxPictures() = default;

bool TQxPictures::Any() const
{
    return std::any_of(pictures_.begin(), pictures_.end(), [](const auto& p) { return p->Graphic() != nullptr; });
}

void TQxPictures::PictureChanged(TObject*)
{
    if (OnChange) OnChange(this);
}

// ---- TQxImage ----

TQxImage::TQxImage(TComponent* AOwner)
    : TQxExImage(AOwner), picture_(std::make_unique<TPicture>()), pictures_(std::make_unique<TQxPictures>())
{
    picture_->OnChange = TNotifyEvent(this, &TQxImage::PictureChanged);
    pictures_->OnChange = TNotifyEvent(this, &TQxImage::PicturesChanged);
}

TQxImage::~TQxImage()
{
    // Both handlers are cut before the members go, so a change raised during teardown cannot call
    // into a half-destroyed control.
    picture_->OnChange = nullptr;
    pictures_->OnChange = nullptr;
}

void TQxImage::SetPictures(TQxPictures* Value)
{
    // Each of the five copies can raise OnChange, so one call may show the current state anew
    // several times.
    pictures_->SetPicEnter(Value->PicEnter());
    pictures_->SetPicClicked1(Value->PicClicked1());
    pictures_->SetPicClicked2(Value->PicClicked2());
    pictures_->SetPicDown(Value->PicDown());
    pictures_->SetPicDisabled(Value->PicDisabled());
}

void TQxImage::PictureChanged(TObject*)
{
    TGraphic* graphic = picture_->Graphic();
    if (graphic && !dynamic_cast<TIcon*>(graphic)) graphic->SetTransparent(Transparent());
    TControlStyle style = ControlStyle();
    const TRect dest = DestRect();
    // Only an opaque graphic reaching all four edges covers the control: at 100 by 50, a rectangle
    // from 0,0 to 100,50 does, one starting at 1,0 does not. Otherwise csOpaque must be off, since
    // the background shows through.
    const bool covers = graphic && !graphic->Transparent() && dest.Left <= 0 && dest.Top <= 0 &&
                        dest.Right >= Width() && dest.Bottom >= Height();
    if (covers) {
        style << csOpaque;
    } else {
        style >> csOpaque;
    }
    SetControlStyle(style);
    // A change raised while painting must not request the next paint, or painting could repeat
    // without end.
    if (!painting_) Invalidate();
    DisplayedPicture()->Assign(picture_.get());
}

void TQxImage::PicturesChanged(TObject*)
{
    // Asking for the present state again copies its picture anew, in case that is the one that
    // changed.
    if (pictures_->Any()) SetState(state_);
}

TPicture* TQxImage::StatePicture(TPicState Value) const
{
    switch (Value) {
        case stEntered:
            return pictures_->PicEnter();
        case stClicked1:
            return pictures_->PicClicked1();
        case stClicked2:
            return pictures_->PicClicked2();
        case stDown:
            return pictures_->PicDown();
        case stDisabled:
            return pictures_->PicDisabled();
        default:
            return picture_.get();
    }
}

void TQxImage::SetState(TPicState Value)
{
    TPicture* picture = StatePicture(Value);
    // With no PicDown, asking for stDown in stEntered leaves stEntered and its picture in place.
    if (picture->Width() > 0 && picture->Height() > 0) {
        DisplayedPicture()->Assign(picture);
        state_ = Value;
    }
    if (OnStateChanged) OnStateChanged(this);
}

void TQxImage::SetEnabled(bool Value)
{
    // Enabled() still holds the old value here, so the state is requested before the base takes
    // the new one.
    if (Value != Enabled()) SetState(Value ? stDefault : stDisabled);
    TQxExImage::SetEnabled(Value);
}

void TQxImage::LoadPictureFromStream(TStream* Stream)
{
    const std::unique_ptr<TGraphic> graphic = LoadGraphicFromStream(Stream);
    // The local pointer frees the graphic on return, so SetGraphic is relied on to copy it.
    if (graphic) picture_->SetGraphic(graphic.get());
}

// Count 1 and 2 ask for the click states; one that does not take, and count 3, go back to the default.
void TQxImage::ClickCycle()
{
    // With both click pictures loaded, three clicks give stClicked1, stClicked2, then stDefault
    // with the count back at 0. Without PicClicked1 the first click already resets the count, so
    // stClicked2 is not reached.
    if (clickCount_ == 1 || clickCount_ == 2) {
        const TPicState wanted = clickCount_ == 1 ? stClicked1 : stClicked2;
        SetState(wanted);
        if (state_ == wanted) return;
    }
    clickCount_ = 0;
    SetState(stDefault);
}

void TQxImage::CMMouseEnter(TMessage& Message)
{
    // MouseOver() is read before the base handler runs, so a repeated enter message requests no
    // state.
    if (Message.LParam == 0 && pictures_->Any() && !ComponentState().Contains(csDesigning) && !MouseOver() &&
        Enabled())
        SetState(stEntered);
    TQxExImage::CMMouseEnter(Message);
}

void TQxImage::CMMouseLeave(TMessage& Message)
{
    // Returns to what the clicks had reached without counting a new one: with clickCount_ at 1,
    // stEntered goes back to stClicked1.
    if (Message.LParam == 0 && pictures_->Any() && MouseOver() && Enabled()) ClickCycle();
    TQxExImage::CMMouseLeave(Message);
}

void TQxImage::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TQxExImage::MouseDown(Button, Shift, X, Y);
    if (pictures_->Any()) SetState(stDown);
}

void TQxImage::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TQxExImage::MouseUp(Button, Shift, X, Y);
    if (!pictures_->Any() || state_ == stClicked1 || state_ == stClicked2) return;
    if (X > 0 && X < Width() && Y > 0 && Y < Height()) {
        // If PicEnter is empty the state does not take, and the release is handled like one
        // outside the control.
        SetState(stEntered);
        if (state_ == stEntered) return;
    }
    ClickCycle();
}

void TQxImage::Click()
{
    TQxExImage::Click();
    if (!pictures_->Any()) return;
    ++clickCount_;
    ClickCycle();
}

// A transparent pixel of a plain transparent bitmap is not part of the control.
bool TQxImage::HitTest(Integer X, Integer Y)
{
    auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
    // The bounds are tested before Pixels is called: in a bitmap 16 wide, X = 16 goes straight to
    // the base test.
    if (!pictures_->Any() && bitmap && Transparent() && X >= 0 && Y >= 0 && X < bitmap->Width() &&
        Y < bitmap->Height() && bitmap->Canvas()->Pixels(X, Y) == bitmap->TransparentColor())
        return false;
    return TQxExImage::HitTest(X, Y);
}

void TQxImage::Paint()
{
    painting_ = true;
    try {
        TQxExImage::Paint();
    } catch (...) {
        // The flag must be cleared on failure too, or later picture changes would no longer
        // invalidate the control.
        painting_ = false;
        throw;
    }
    painting_ = false;
}

namespace {

const TPublished<TQxPictures> pictures =
    TPublished<TQxPictures>()
        .Property("PicEnter", &TQxPictures::PicEnter, &TQxPictures::SetPicEnter)
        .Property("PicClicked1", &TQxPictures::PicClicked1, &TQxPictures::SetPicClicked1)
        .Property("PicClicked2", &TQxPictures::PicClicked2, &TQxPictures::SetPicClicked2)
        .Property("PicDown", &TQxPictures::PicDown, &TQxPictures::SetPicDown)
        .Property("PicDisabled", &TQxPictures::PicDisabled, &TQxPictures::SetPicDisabled);

const TPublished<TQxExImage> exImage =
    TPublished<TQxExImage>()
        .Property("AboutQx", &TQxExImage::AboutQx)
        .Property("HintColor", &TQxExImage::HintColor, &TQxExImage::SetHintColor)
        .Type(TypeInfoTColor())
        .Default(clDefault)
        .Property("OnParentColorChange", &TQxExImage::OnParentColorChange);

// The default given for State matches the initial value of state_; change them together.
const TPublished<TQxImage> image = TPublished<TQxImage>()
                                       .Property("Pictures", &TQxImage::Pictures, &TQxImage::SetPictures)
                                       .Property("Picture", &TQxImage::Picture, &TQxImage::SetPicture)
                                       .Property("State", &TQxImage::State, &TQxImage::SetState)
                                       .Default(stDefault)
                                       .Property("OnStateChanged", &TQxImage::OnStateChanged);

}  // namespace
