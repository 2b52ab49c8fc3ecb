/*
 * Paints a panel from a fill, a bevel and a caption, in that order, and keeps the painted fill as
 * a bitmap so that repaints only copy it. The fill comes from GetFaceFill, which prefers the one
 * the base class supplies. Changes in the panel's own fill or caption settings arrive in
 * SubObjectChanged, which drops the bitmap; changes of size, colour or fill object are noticed by
 * CachedFill at the next paint.
 */
#include "controls/framework/ZvCustomPanelFill.h"

#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvEffectText.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

TZvCustomPanelFill::TZvCustomPanelFill(TComponent* AOwner)
    : TZvCustomParentPanel(AOwner),
      fill_(std::make_unique<TZvFillObject>(this)),
      caption_(std::make_unique<TZvFxCaption>(this))
{
    fill_->SetStyle(sfNone);
    fill_->OnChange = TNotifyEvent(this, &TZvCustomPanelFill::SubObjectChanged);
    caption_->OnChange = TNotifyEvent(this, &TZvCustomPanelFill::SubObjectChanged);
}

TZvCustomPanelFill::~TZvCustomPanelFill()
{
    fill_->OnChange = nullptr;
    caption_->OnChange = nullptr;
}

void TZvCustomPanelFill::SetCaptionAlignment(TZvAlignment Value)
{
    if (captionAlignment_ == Value) return;
    captionAlignment_ = Value;
    Invalidate();
}

TZvFillObject* TZvCustomPanelFill::GetFaceFill()
{
    TZvFillObject* face = TZvCustomParentPanel::GetFaceFill();
    return face ? face : fill_.get();
}

bool TZvCustomPanelFill::IsEmpty()
{
    return Caption().empty() && GetFaceFill()->IsEmpty();
}

void TZvCustomPanelFill::SubObjectChanged(TObject* Sender)
{
    if (IsUpdating()) return;
    if (Sender == caption_.get()) CaptionChanged(false);
    // CachedFill compares only the fill's address, not its settings, so an edit inside the same
    // fill shows up only because the bitmap is dropped here.
    cache_.reset();
    TZvCustomParentPanel::SubObjectChanged(Sender);
}

void TZvCustomPanelFill::CaptionChanged(bool FromFont)
{
    KeepCaptionTurnable(Canvas(), Font(), caption_.get(), FromFont, turningFont_);
}

bool TZvCustomPanelFill::StretchedFill()
{
    TZvFillObject* fill = GetFaceFill();
    const TZvFillStyle style = fill->Style();
    return fill->TileMode() == tmStretch && (style == sfBitmap || style == sfBitmapList || style == sfPng);
}

void TZvCustomPanelFill::ImageListChange(TObject* Sender)
{
    TBitmap* list = fill_->ListBitmap();
    if (IsImageEmpty()) {
        list->SetSize(0, 0);
    } else {
        GetImageListBitmap(ImageList(), ListIndex(), ImageIndex(), list);
    }
    TZvCustomParentPanel::ImageListChange(Sender);
}

void TZvCustomPanelFill::WndProc(TMessage& Message)
{
    TZvCustomParentPanel::WndProc(Message);
    switch (Message.Msg) {
        case CM_FONTCHANGED:
            SetParentFont(false);
            CaptionChanged(true);
            break;
        case WM_SIZE:
            // A stretched bitmap changes everywhere when the panel is resized, so the children are
            // told as if the colour had changed.
            if (StretchedFill()) NotifyControls(CM_COLORCHANGED);
            break;
        default:
            break;
    }
}

TBitmap* TZvCustomPanelFill::CachedFill(TZvFillObject* Fill)
{
    const TColor color = GetFaceColor();
    // A panel of 200 by 100 repainted unchanged gets the same bitmap back; at 201 by 100 the width
    // differs and the fill is painted anew.
    if (cache_ && cache_->Width() == ClientWidth() && cache_->Height() == ClientHeight() && cacheColor_ == color &&
        cacheFill_ == Fill)
        return cache_.get();
    auto cache = std::make_unique<TBitmap>();
    cache->SetPixelFormat(pf24bit);
    cache->SetSize(ClientWidth(), ClientHeight());
    Fill->FillCanvas(cache->Canvas(), TRect{0, 0, ClientWidth(), ClientHeight()}, color);
    cache_ = std::move(cache);
    cacheFill_ = Fill;
    cacheColor_ = color;
    return cache_.get();
}

void TZvCustomPanelFill::PaintBackground()
{
    TZvFillObject* fill = GetFaceFill();
    if (fill->IsEmpty() || Transparent()) {
        cache_.reset();
        return TZvCustomParentPanel::PaintBackground();
    }
    Canvas()->Draw(0, 0, CachedFill(fill));
}

void TZvCustomPanelFill::Paint()
{
    if (Loading()) return;
    if (dynamic_cast<TCustomForm*>(Owner()) && !Showing()) return;
    PaintBackground();
    if (Transparent() && IsEmpty()) {
        if (Designing()) DrawDesignFrame(Canvas());
        return;
    }
    TRect inner = ClientRect();
    // A flat panel still gets a bevel when the base class supplies one. Otherwise inner stays the
    // full client rectangle, and the caption is laid out in that.
    if (!Flat() || TZvCustomParentPanel::GetFaceBevel()) GetFaceBevel()->PaintBevel(Canvas(), ClientRect(), inner, true);
    if (Caption().empty()) return;
    const Cardinal format = AlignmentToDrawTextFlags[captionAlignment_] | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
    TRect textRect = inner;
    const WideString text = UTF8Decode(Caption());
    // Unturned text is placed in inner by the alignment flags in format; turned text needs its
    // rectangle worked out beforehand.
    if (caption_->Angle() != 0)
        AlignCaption(captionAlignment_, text, caption_.get(), textRect, format, false, false, Font(), inner);
    Canvas()->SetFont(Font());
    // The clear brush lets the fill show between the letters; the solid style is put back for
    // later drawing.
    Canvas()->Brush()->SetStyle(bsClear);
    DrawEffectText(Canvas(), text, caption_.get(), nullptr, Enabled() ? ETF_ENABLED : 0, format, textRect);
    Canvas()->Brush()->SetStyle(bsSolid);
}
