/*
 * Holds the state of one caret that windows take in turn: Create gives it to a window, hidden and
 * at (0, 0), and later calls that name a different window are ignored.
 */
#include "controls/framework/ZvSystemCaret.h"

void TZvSystemCaret::Create(TWinControl* Owner, TBitmap* Shape, Integer Width, Integer Height)
{
    owner_ = Owner;
    shown_ = false;
    pos_ = TPoint{0, 0};
    shape_.reset();
    // The bitmap is copied, so the caller keeps its own, and its size overrides Width and Height.
    if (Shape) {
        shape_ = std::make_unique<TBitmap>();
        shape_->Assign(Shape);
        Width = Shape->Width();
        Height = Shape->Height();
    }
    width_ = Width;
    height_ = Height;
}

void TZvSystemCaret::Destroy(TWinControl* Owner)
{
    if (Owner != owner_) return;
    owner_ = nullptr;
    shown_ = false;
    shape_.reset();
    width_ = height_ = 0;
}

void TZvSystemCaret::Show(TWinControl* Owner)
{
    if (Owner == owner_) shown_ = true;
}

void TZvSystemCaret::Hide(TWinControl* Owner)
{
    if (Owner == owner_) shown_ = false;
}

void TZvSystemCaret::SetPos(TWinControl* Owner, Integer X, Integer Y)
{
    if (Owner == owner_) pos_ = TPoint{X, Y};
}

TZvSystemCaret& ZvSystemCaret()
{
    // Never destroyed: windows freed at exit still let their carets go.
    static TZvSystemCaret* caret = new TZvSystemCaret;
    return *caret;
}
