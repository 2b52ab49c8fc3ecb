#pragma once
// The program's one caret, as the caret settings object drives it: made with a size or a bitmap for a
// window, shown, hidden, moved and destroyed, with a blink time of the program's own. Until the platform
// draws a caret of its own, this keeps the caret's state, which the caret settings and tests read.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"

#include <memory>

class TZvSystemCaret {
public:
    // Replaces the caret (of any window) by one of Owner: Shape's pixels when given, else Width x Height.
    void Create(TWinControl* Owner, TBitmap* Shape, Integer Width, Integer Height);
    // Only the owner's caret is destroyed, shown, hidden or moved.
    void Destroy(TWinControl* Owner);
    void Show(TWinControl* Owner);
    void Hide(TWinControl* Owner);
    void SetPos(TWinControl* Owner, Integer X, Integer Y);
    Cardinal BlinkTime() const { return blinkTime_; }
    void SetBlinkTime(Cardinal Value) { blinkTime_ = Value; }

    TWinControl* Owner() const { return owner_; }
    bool Visible() const { return owner_ && shown_; }
    Integer Width() const { return width_; }
    Integer Height() const { return height_; }
    TPoint Pos() const { return pos_; }
    // The bitmap shape, or null for a plain one.
    TBitmap* Shape() const { return shape_.get(); }

private:
    TWinControl* owner_ = nullptr;
    bool shown_ = false;
    Integer width_ = 0;
    Integer height_ = 0;
    TPoint pos_{0, 0};
    std::unique_ptr<TBitmap> shape_;
    Cardinal blinkTime_ = 530;
};

// The caret in use.
TZvSystemCaret& ZvSystemCaret();
