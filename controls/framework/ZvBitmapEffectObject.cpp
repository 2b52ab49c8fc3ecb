/*
 * Runs a bitmap through a fixed chain of effects: flips, grey scale and inversion, then
 * brightness, then a blend with the alpha object's fill. Apply works on a whole bitmap in place,
 * while ApplyFrom first copies a part of another one. Both first try the kept buffer and store
 * their result there at the end. A valid buffer is returned without looking at the input, so the
 * owner must call ResetBuffer when the source picture changes.
 */
#include "controls/framework/ZvBitmapEffectObject.h"

#include "controls/foundation/ZvBitmapEffects.h"

#include <algorithm>

TZvBitmapEffectObject::TZvBitmapEffectObject(TPersistent* Owner)
    : TZvObject(Owner), alpha_(std::make_unique<TZvAlphaObject>(this))
{
    alpha_->OnChange = TNotifyEvent(this, &TZvBitmapEffectObject::SubObjectChanged);
}

TZvBitmapEffectObject::~TZvBitmapEffectObject()
{
    alpha_->OnChange = nullptr;
}

void TZvBitmapEffectObject::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvBitmapEffectObject*>(Source);
    // A null source or one of another type ends up here and is left to the base class.
    if (!source) return TZvObject::Assign(Source);
    BeginUpdate();
    for (Integer i : {0, 1, 2, 3}) flags_[i] = source->flags_[i];
    brightness_ = source->brightness_;
    // Goes through SetFlag because this flag also creates or frees buffer_; the pixels themselves
    // are not copied.
    SetFlag(4, source->Buffered());
    alpha_->Assign(source->alpha_.get());
    EndUpdate(true);
}

AnsiString TZvBitmapEffectObject::GetPropText()
{
    AnsiString text;
    const auto add = [&](bool On, const char* Name) {
        // Commas go only between names: alpha and grey scale together give "{alpha,GS}".
        if (On) text += (text.empty() ? "" : ",") + AnsiString(Name);
    };
    add(alpha_->Active(), "alpha");
    add(FlipVertical(), "FV");
    add(FlipHorizontal(), "FH");
    add(GrayScale(), "GS");
    add(Invert(), "INV");
    add(brightness_ != 0, "B");
    return "{" + (text.empty() ? AnsiString("Disabled") : text) + "}";
}

void TZvBitmapEffectObject::SubObjectChanged(TObject* Sender)
{
    // Marked stale before the change is passed on, because a listener may repaint at once and
    // would otherwise draw the old result.
    bufferValid_ = false;
    TZvObject::SubObjectChanged(Sender);
}

bool TZvBitmapEffectObject::HasEffect() const
{
    return FlipVertical() || FlipHorizontal() || GrayScale() || Invert() || alpha_->Active() || brightness_ != 0;
}

void TZvBitmapEffectObject::SetFlag(Integer Index, bool Value)
{
    // Index is not checked and must be 0 to 5.
    if (flags_[Index] == Value) return;
    flags_[Index] = Value;
    if (Index == 4) {
        // Keeps buffer_ non-null exactly while Buffered is set, which TakeBuffer and KeepBuffer
        // rely on. A new bitmap is empty, so it starts out invalid.
        buffer_.reset(Value ? new TBitmap() : nullptr);
        bufferValid_ = false;
    }
    Change();
}

bool TZvBitmapEffectObject::TakeBuffer(TBitmap* Bitmap)
{
    if (!Buffered() || !bufferValid_) return false;
    // Draws over the target without resizing it, so the target should have the size of the kept
    // result.
    Bitmap->Canvas()->Draw(0, 0, buffer_.get());
    return true;
}

void TZvBitmapEffectObject::KeepBuffer(TBitmap* Bitmap)
{
    if (!Buffered() || bufferValid_) return;
    buffer_->Assign(Bitmap);
    bufferValid_ = true;
}

void TZvBitmapEffectObject::ApplyPixels(TBitmap* Bitmap, const TRect& Area)
{
    // The effects write back to the place they read from. For rows 0 to 9 Area.Bottom is 10, so
    // the vertical flip is given 11 and its last row is 11 - 2 = 9.
    const TPoint at{Area.Left, Area.Top};
    // The vertical flip takes the rows Top .. Bottom - 2 of its rectangle.
    if (FlipVertical()) BmpFlipVerticalRect(Bitmap, {Area.Left, Area.Top, Area.Right, Area.Bottom + 1}, Bitmap, at);
    if (FlipHorizontal()) BmpFlipHorizontalRect(Bitmap, Area, Bitmap, at);
    if (GrayScale()) BmpGrayscale(Bitmap, Area, Bitmap, at);
    if (Invert()) BmpInvertRect(Bitmap, Area, Bitmap, at);
}

void TZvBitmapEffectObject::BlendAlpha(TBitmap* Bitmap, const TRect& Area, Integer Margin)
{
    if (alpha_->FillObject()->Style() == sfNone) return;
    TBitmap fill;
    fill.SetPixelFormat(pf24bit);
    // Margin enlarges only the fill, not the blended area: a 100 by 40 area with margin 2 gets a
    // 102 by 42 fill, of which the top-left 100 by 40 is used.
    fill.SetSize(Area.Width() + Margin, Area.Height() + Margin);
    alpha_->FillObject()->FillCanvas(fill.Canvas(), {0, 0, fill.Width(), fill.Height()}, 0xFFFFFF);
    BmpBlend(&fill, Bitmap, {0, 0, Area.Width(), Area.Height()}, {Area.Left, Area.Top}, alpha_->Strength(), Bitmap,
             {Area.Left, Area.Top});
}

void TZvBitmapEffectObject::Apply(TBitmap* Bitmap)
{
    if (TakeBuffer(Bitmap)) return;
    const TRect all{0, 0, Bitmap->Width(), Bitmap->Height()};
    ApplyPixels(Bitmap, all);
    if (Monochrome()) Bitmap->SetMonochrome(true);
    if (brightness_ != 0) BmpBrightnessRect(Bitmap, all, Bitmap, brightness_, {0, 0});
    if (alpha_->FillObject()->Style() != sfNone) {
        // The monochrome step may have reduced the format, so the bitmap is brought to the 24 bits
        // of the fill before blending.
        Bitmap->SetPixelFormat(pf24bit);
        BlendAlpha(Bitmap, all, 0);
    }
    KeepBuffer(Bitmap);
}

void TZvBitmapEffectObject::ApplyFrom(TBitmap* Source, const TRect& Rect, TBitmap* Dest)
{
    if (TakeBuffer(Dest)) return;
    // Clipped to the smaller size, so the copy is never stretched: a 50 by 20 Rect on a 40 by 30
    // Dest gives 40 by 20.
    const TRect area{0, 0, std::min(Rect.Width(), Dest->Width()), std::min(Rect.Height(), Dest->Height())};
    Dest->Canvas()->CopyRect(area, Source->Canvas(), {Rect.Left, Rect.Top, Rect.Left + area.Width(), Rect.Top + area.Height()});
    ApplyPixels(Dest, area);
    if (brightness_ != 0) BmpBrightnessRect(Dest, area, Dest, brightness_, {0, 0});
    BlendAlpha(Dest, area, 2);
    // Keeps all of Dest, including pixels outside the area.
    KeepBuffer(Dest);
}

namespace {

// Each Index is a position in flags_, and the defaults repeat the fields' initial values; change
// them together.
const TPublished<TZvBitmapEffectObject> effectObject =
    TPublished<TZvBitmapEffectObject>()
        .Property("AlphaBlend", &TZvBitmapEffectObject::AlphaBlend, &TZvBitmapEffectObject::SetAlphaBlend)
        .Property("Brightness", &TZvBitmapEffectObject::Brightness, &TZvBitmapEffectObject::SetBrightness)
        .Default(0)
        .Property("Buffered", &TZvBitmapEffectObject::Flag, &TZvBitmapEffectObject::SetFlag)
        .Index(4)
        .Default(false)
        .Property("FlipHorizontal", &TZvBitmapEffectObject::Flag, &TZvBitmapEffectObject::SetFlag)
        .Index(1)
        .Default(false)
        .Property("FlipVertical", &TZvBitmapEffectObject::Flag, &TZvBitmapEffectObject::SetFlag)
        .Index(0)
        .Default(false)
        .Property("GrayScale", &TZvBitmapEffectObject::Flag, &TZvBitmapEffectObject::SetFlag)
        .Index(2)
        .Default(false)
        .Property("Invert", &TZvBitmapEffectObject::Flag, &TZvBitmapEffectObject::SetFlag)
        .Index(3)
        .Default(false);

}  // namespace
