#pragma once
// The caret settings of a control that draws its own text: the shape of the program's caret in the owner
// window (TZvCaretStyles) and its blink time while the owner has it; the blink time in force when the
// object was made comes back when the owner lets the caret go.

#include "controls/foundation/ZvObject.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"

#include <memory>

class TCustomImageList;

ZV_ENUM(TZvCaretStyles, csDefault, csBlock, csUnder, csOver, csBitmap, csUnderBlock);
ZV_ENUM(TZvCaretBitmap, cbBmpSize, cbTile, cbStretch);

class TZvCaret : public TZvObject {
public:
    explicit TZvCaret(TWinControl* Owner);
    ~TZvCaret() override;

    TWinControl* OwnerControl() const { return owner_; }

    // Setters store only: the owner calls CreateShape when it gains the focus or its font changes.
    Word Width() const { return width_; }
    void SetWidth(Word Value) { width_ = Value; }
    Word Height() const { return height_; }
    void SetHeight(Word Value) { height_ = Value; }
    Word ImageIndex() const { return imageIndex_; }
    void SetImageIndex(Word Value) { imageIndex_ = Value; }
    Word ListIndex() const { return listIndex_; }
    void SetListIndex(Word Value) { listIndex_ = Value; }
    Word FontHeight() const { return fontHeight_; }
    void SetFontHeight(Word Value) { fontHeight_ = Value; }
    Word BlinkRate() const { return blinkRate_; }
    void SetBlinkRate(Word Value) { blinkRate_ = Value; }
    TZvCaretStyles Style() const { return style_; }
    void SetStyle(TZvCaretStyles Value) { style_ = Value; }
    TZvCaretBitmap CaretBmpMode() const { return bmpMode_; }
    void SetCaretBmpMode(TZvCaretBitmap Value) { bmpMode_ = Value; }
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(TBitmap* Value) { bitmap_->Assign(Value); }
    // Stored only: no caret shape comes from a list; cleared when the list goes.
    TCustomImageList* ImageList() const { return imageList_; }
    void SetImageList(TCustomImageList* Value);
    bool CanEnable() const { return canEnable_; }
    void SetCanEnable(bool Value) { canEnable_ = Value; }
    bool Shown() const { return shown_; }
    // The two integers the owner keeps here by index (0 and 1: the position).
    Integer GetValue(Integer Index) const { return Index == 0 ? value0_ : value1_; }
    void SetValue(Integer Index, Integer Value) { (Index == 0 ? value0_ : value1_) = Value; }

    // Makes the program's caret in the owner window in the shape of Style; the blink time becomes BlinkRate.
    void CreateShape();
    // Nothing at design time or without CanEnable.
    void Show();
    // Hides the caret and restores the saved blink time.
    void Hide();
    // With a window handle: restores the saved blink time and destroys the caret.
    void DestroyShape();
    // How far below the text top the caret stands for a text height (of "Qp"): under the line for
    // csUnder, a block resting on it for csUnderBlock, else at the top.
    Integer TextOffset(Integer TextHeight) const;
    // From another caret: BlinkRate, Width, Height and Style; anything else is ignored.
    void Assign(TPersistent* Source) override;

private:
    class TListWatch;

    TWinControl* owner_;
    std::unique_ptr<TListWatch> listWatch_;
    TCustomImageList* imageList_ = nullptr;
    Word fontHeight_ = 0;
    Word width_ = 2;
    Word height_ = 10;
    Word imageIndex_ = 0;
    Word listIndex_ = 0;
    Word blinkRate_;
    Word savedBlinkTime_;
    TZvCaretStyles style_ = csDefault;
    TZvCaretBitmap bmpMode_ = cbBmpSize;
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TBitmap> shapeBitmap_;
    bool canEnable_ = true;
    bool shown_ = false;
    bool shapeCreated_ = false;
    Integer value0_ = 0;
    Integer value1_ = 0;
};
