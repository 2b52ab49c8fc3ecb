#include "controls/framework/ZvCaret.h"

#include "controls/framework/ZvSystemCaret.h"
#include "platform/graphics/Canvas.h"

namespace {

const TPublished<TZvCaret> published =
    TPublished<TZvCaret>()
        .Property("BlinkRate", &TZvCaret::BlinkRate, &TZvCaret::SetBlinkRate)
        .Property("Bitmap", &TZvCaret::Bitmap, &TZvCaret::SetBitmap)
        .Property("CanEnable", &TZvCaret::CanEnable, &TZvCaret::SetCanEnable).Default(true)
        .Property("CaretBmpMode", &TZvCaret::CaretBmpMode, &TZvCaret::SetCaretBmpMode).Default(cbBmpSize)
        .Property("Height", &TZvCaret::Height, &TZvCaret::SetHeight).Default(Word{10})
        .Property("ImageIndex", &TZvCaret::ImageIndex, &TZvCaret::SetImageIndex).Default(Word{0})
        .Property("ListIndex", &TZvCaret::ListIndex, &TZvCaret::SetListIndex).Default(Word{0})
        .Property("Style", &TZvCaret::Style, &TZvCaret::SetStyle).Default(csDefault)
        .Property("Width", &TZvCaret::Width, &TZvCaret::SetWidth).Default(Word{2});

}  // namespace

TZvCaret::TZvCaret(TWinControl* Owner)
    : TZvObject(Owner),
      owner_(Owner),
      blinkRate_(static_cast<Word>(ZvSystemCaret().BlinkTime())),
      savedBlinkTime_(blinkRate_),
      bitmap_(std::make_unique<TBitmap>())
{
}

TZvCaret::~TZvCaret()
{
    if (owner_) ZvSystemCaret().Destroy(owner_);
    ZvSystemCaret().SetBlinkTime(savedBlinkTime_);
}

namespace {

// Bitmap tiled (or stretched) into a new Width x Height bitmap.
std::unique_ptr<TBitmap> FitBitmap(TBitmap* Source, Integer Width, Integer Height, bool Stretch)
{
    auto result = std::make_unique<TBitmap>();
    result->SetSize(Width, Height);
    if (Source->Empty()) return result;
    TCanvas* canvas = result->Canvas();
    if (Stretch) {
        canvas->StretchDraw(TRect{0, 0, Width, Height}, Source);
        return result;
    }
    for (Integer y = 0; y < Height; y += Source->Height())
        for (Integer x = 0; x < Width; x += Source->Width()) canvas->Draw(x, y, Source);
    return result;
}

}  // namespace

void TZvCaret::CreateShape()
{
    TZvSystemCaret& caret = ZvSystemCaret();
    switch (style_) {
    case csDefault: caret.Create(owner_, nullptr, 1, fontHeight_); break;
    case csBlock:
    case csUnderBlock: caret.Create(owner_, nullptr, width_, height_); break;
    case csUnder:
    case csOver: caret.Create(owner_, nullptr, width_, 1); break;
    case csBitmap:
        caret.Destroy(owner_);
        shapeBitmap_.reset();
        if (bmpMode_ != cbBmpSize) shapeBitmap_ = FitBitmap(bitmap_.get(), width_, height_, bmpMode_ == cbStretch);
        caret.Create(owner_, shapeBitmap_ ? shapeBitmap_.get() : bitmap_.get(), 0, 0);
        break;
    }
    shapeCreated_ = true;
    caret.SetBlinkTime(blinkRate_);
}

void TZvCaret::Show()
{
    if (!canEnable_ || (owner_ && owner_->ComponentState().Contains(csDesigning))) return;
    shown_ = true;
    if (!shapeCreated_) CreateShape();
    ZvSystemCaret().SetBlinkTime(blinkRate_);
    ZvSystemCaret().Show(owner_);
}

void TZvCaret::Hide()
{
    shown_ = false;
    ZvSystemCaret().Hide(owner_);
    ZvSystemCaret().SetBlinkTime(savedBlinkTime_);
}

void TZvCaret::DestroyShape()
{
    if (!owner_ || !owner_->HandleAllocated()) return;
    ZvSystemCaret().SetBlinkTime(savedBlinkTime_);
    ZvSystemCaret().Destroy(owner_);
    shapeCreated_ = false;
}

Integer TZvCaret::TextOffset(Integer TextHeight) const
{
    if (style_ == csUnder) return TextHeight - 3;
    if (style_ == csUnderBlock) return TextHeight - height_ - 2;
    return 0;
}

void TZvCaret::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvCaret*>(Source);
    if (!source) return;
    blinkRate_ = source->blinkRate_;
    width_ = source->width_;
    height_ = source->height_;
    style_ = source->style_;
}
