/*
 * Shows a picture inside a control and keeps the control's size, opacity and paint state in step
 * with it. A change of the picture or of an option ends in PictureChanged, which passes on
 * transparency, applies AutoSize and decides whether the control is opaque. DestRect turns the
 * options into the target rectangle that Paint draws into.
 */
#include "platform/ui/stdctrls/Image.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/stdctrls/Captions.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>())
{
    TControlStyle style = ControlStyle();
    style << csReplicatable;
    SetControlStyle(style);
    picture_->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage()
{
    // The picture outlives this body as a member, so its handler is cleared before it could call
    // into a control being destroyed.
    picture_->OnChange = TNotifyEvent();
}

TCanvas* TImage::Canvas()
{
    if (!picture_->Graphic()) picture_->Bitmap()->SetSize(Width(), Height());
    auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
    if (!bitmap) throw EInvalidOperation(stdctrlconsts::SImageCanvasNeedsBitmap);
    return bitmap->Canvas();
}

void TImage::SetOption(bool& Option, bool Value)
{
    if (AssignIfChanged(Option, Value)) PictureChanged(this);
}

void TImage::SetAutoSize(bool Value)
{
    SetOption(autoSize_, Value);
}

void TImage::SetStretch(bool Value)
{
    SetOption(stretch_, Value);
}

void TImage::SetProportional(bool Value)
{
    SetOption(proportional_, Value);
}

void TImage::SetCenter(bool Value)
{
    SetOption(center_, Value);
}

void TImage::SetTransparent(bool Value)
{
    SetOption(transparent_, Value);
}

void TImage::PictureChanged(TObject*)
{
    TGraphic* graphic = picture_->Graphic();
    if (graphic && graphic->Transparent() != transparent_) graphic->SetTransparent(transparent_);
    // A picture without a size leaves the bounds alone, so that clearing it does not shrink the
    // control to nothing.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    TControlStyle style = ControlStyle();
    // Opaque only when the picture covers the whole client area; otherwise the parent has to show
    // through around it.
    if (graphic && !transparent_ && DestRect() == ClientRect()) {
        style << csOpaque;
    } else {
        style >> csOpaque;
    }
    SetControlStyle(style);
    // Drawing can itself change the graphic; invalidating then would ask for another paint from
    // within each paint.
    if (!drawing_) Invalidate();
}

TRect TImage::DestRect() const
{
    Integer w = picture_->Width();
    Integer h = picture_->Height();
    const Integer cw = ClientWidth();
    const Integer ch = ClientHeight();
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            // The longer side is fitted first, then the other if it still overflows. A 200x100
            // picture in a 105x40 client has aspect 2: w = 105 gives h = 52, more than 40, so h =
            // 40 and w = 80.
            const double aspect = static_cast<double>(w) / h;
            if (w > h) {
                w = cw;
                h = static_cast<Integer>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<Integer>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<Integer>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<Integer>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect rect{0, 0, w, h};
    // The offset is negative for a picture larger than the client, which cuts it on both sides.
    if (center_) OffsetRect(rect, (cw - w) / 2, (ch - h) / 2);
    return rect;
}

void TImage::Paint()
{
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty()) return;
    drawing_ = true;
    // Qualified because this class's own Canvas draws into the picture's bitmap, not on the
    // screen.
    TGraphicControl::Canvas()->StretchDraw(DestRect(), graphic);
    drawing_ = false;
}

namespace {

const TPublished<TImage> image = TPublished<TImage>()
                                     .Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize)
                                     .Default(false)
                                     .Property("Center", &TImage::Center, &TImage::SetCenter)
                                     .Default(false)
                                     .Property("Picture", &TImage::Picture, &TImage::SetPicture)
                                     .Property("Proportional", &TImage::Proportional, &TImage::SetProportional)
                                     .Default(false)
                                     .Property("Stretch", &TImage::Stretch, &TImage::SetStretch)
                                     .Default(false)
                                     .Property("Transparent", &TImage::Transparent, &TImage::SetTransparent)
                                     .Default(false);

}  // namespace
