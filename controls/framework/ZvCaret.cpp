/*
 * Shapes and shows the program's one caret in an owner window and switches the caret blink time
 * along with it. Show builds the shape when it is absent or the caret has passed to another
 * control; a changed style or size otherwise waits for the next CreateShape. Hide keeps the shape
 * for reuse, while DestroyShape gives it up.
 */
#include "controls/framework/ZvCaret.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Caret.h"

namespace {

// The defaults repeat the initial field values in the class. BlinkRate has none, as its initial
// value is read from the system at run time.
const TPublished<TZvCaret> published =
    TPublished<TZvCaret>()
        .Property("BlinkRate", &TZvCaret::BlinkRate, &TZvCaret::SetBlinkRate)
        .Property("Bitmap", &TZvCaret::Bitmap, &TZvCaret::SetBitmap)
        .Property("CanEnable", &TZvCaret::CanEnable, &TZvCaret::SetCanEnable).Default(true)
        .Property("CaretBmpMode", &TZvCaret::CaretBmpMode, &TZvCaret::SetCaretBmpMode).Default(cbBmpSize)
        .Property("Height", &TZvCaret::Height, &TZvCaret::SetHeight).Default(Word{10})
        .Property("ImageIndex", &TZvCaret::ImageIndex, &TZvCaret::SetImageIndex).Default(Word{0})
        .Property("ImageList", &TZvCaret::ImageList, &TZvCaret::SetImageList)
        .Property("ListIndex", &TZvCaret::ListIndex, &TZvCaret::SetListIndex).Default(Word{0})
        .Property("Style", &TZvCaret::Style, &TZvCaret::SetStyle).Default(csDefault)
        .Property("Width", &TZvCaret::Width, &TZvCaret::SetWidth).Default(Word{2});

}  // namespace

// Told when the image list goes.
class TZvCaret::TListWatch : public TComponent {
public:
    explicit TListWatch(TZvCaret& Caret) : TComponent(nullptr), caret_(Caret) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // Clears the field directly, because SetImageList would call back into a list that is
        // being destroyed.
        if (Operation == opRemove && AComponent == caret_.imageList_) caret_.imageList_ = nullptr;
    }

private:
    TZvCaret& caret_;
};

// savedBlinkTime_ can copy blinkRate_ because blinkRate_ is declared before it, and members are
// initialised in that order.
TZvCaret::TZvCaret(TWinControl* Owner)
    : TZvObject(Owner),
      owner_(Owner),
      blinkRate_(static_cast<Word>(GetCaretBlinkTime())),
      savedBlinkTime_(blinkRate_),
      bitmap_(std::make_unique<TBitmap>())
{
}

TZvCaret::~TZvCaret()
{
    // Withdraws the free notification while the watcher still exists.
    SetImageList(nullptr);
    if (owner_ && owner_->HandleAllocated()) DestroyCaret(owner_->Handle());
    SetCaretBlinkTime(savedBlinkTime_);
}

void TZvCaret::SetImageList(TCustomImageList* Value)
{
    if (imageList_ == Value) return;
    if (!listWatch_) listWatch_ = std::make_unique<TListWatch>(*this);
    // The old list has to be released before the pointer is overwritten, or it would go on
    // notifying the watcher.
    if (imageList_) imageList_->RemoveFreeNotification(listWatch_.get());
    imageList_ = Value;
    if (Value) Value->FreeNotification(listWatch_.get());
}

namespace {

// Bitmap tiled (or stretched) into a new Width x Height bitmap.
std::unique_ptr<TBitmap> FitBitmap(TBitmap* Source, Integer Width, Integer Height, bool Stretch)
{
    auto result = std::make_unique<TBitmap>();
    result->SetSize(Width, Height);
    // An empty source leaves the new bitmap blank. Returning here also keeps the tiling loops
    // below from stepping by zero without end.
    if (Source->Empty()) return result;
    TCanvas* canvas = result->Canvas();
    if (Stretch) {
        canvas->StretchDraw(TRect{0, 0, Width, Height}, Source);
        return result;
    }
    // Tiles start at the top left and are cut off at the far edges: a source 8 wide fills a width
    // of 20 from x 0, 8 and 16.
    for (Integer y = 0; y < Height; y += Source->Height())
        for (Integer x = 0; x < Width; x += Source->Width()) canvas->Draw(x, y, Source);
    return result;
}

}  // namespace

void TZvCaret::CreateShape()
{
    const HWND handle = owner_->Handle();
    switch (style_) {
    // One pixel wide and as high as the font; Width and Height play no part in this style.
    case csDefault: CreateCaret(handle, nullptr, 1, fontHeight_); break;
    case csBlock:
    case csUnderBlock: CreateCaret(handle, nullptr, width_, height_); break;
    case csUnder:
    case csOver: CreateCaret(handle, nullptr, width_, 1); break;
    case csBitmap:
        // The old caret goes first, since it may still be using the bitmap that is freed next.
        DestroyCaret(handle);
        shapeBitmap_.reset();
        if (bmpMode_ != cbBmpSize) shapeBitmap_ = FitBitmap(bitmap_.get(), width_, height_, bmpMode_ == cbStretch);
        // The caret goes on using the bitmap after this call, so a fitted one is kept in a member.
        // The size is passed as 0 because it comes from the bitmap.
        CreateCaret(handle, shapeBitmap_ ? shapeBitmap_.get() : bitmap_.get(), 0, 0);
        break;
    }
    shapeCreated_ = true;
    SetCaretBlinkTime(blinkRate_);
}

void TZvCaret::Show()
{
    if (!canEnable_ || (owner_ && owner_->ComponentState().Contains(csDesigning))) return;
    shown_ = true;
    // Another control may have taken the caret since the last call, so shapeCreated_ alone does
    // not prove that the shape is still there.
    if (!shapeCreated_ || CaretInfo().Owner != owner_) CreateShape();
    // Needed when the shape is reused, because Hide has put the saved blink time back.
    SetCaretBlinkTime(blinkRate_);
    ShowCaret(owner_->Handle());
}

void TZvCaret::Hide()
{
    shown_ = false;
    if (owner_->HandleAllocated()) HideCaret(owner_->Handle());
    SetCaretBlinkTime(savedBlinkTime_);
}

void TZvCaret::DestroyShape()
{
    if (!owner_ || !owner_->HandleAllocated()) return;
    SetCaretBlinkTime(savedBlinkTime_);
    DestroyCaret(owner_->Handle());
    // Makes the next Show build the shape again.
    shapeCreated_ = false;
}

// For a text height of 16, csUnder gives 13, and csUnderBlock with a height of 10 gives 4.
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
