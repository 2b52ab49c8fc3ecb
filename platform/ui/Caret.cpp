/*
 * Holds the program's single caret and blinks it. The free functions find or check the owner and
 * then act on one shared TCaret, which must be created for a control before it can be shown or
 * moved. While it is visible, a timer flips on_, and each flip only invalidates the caret's
 * rectangle; the pixels are inverted later, when PaintCaret runs after the owner has painted.
 */
#include "platform/ui/Caret.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/EventLoop.h"

#include <memory>

namespace {

constexpr UINT_PTR BlinkTimer = 1;

// Left alone at the end of the program: the loop may be gone before it.
class TCaret {
public:
    bool Create(TWinControl* Owner, const TBitmap* Shape, Integer Width, Integer Height)
    {
        // The old caret goes first, while its owner, position and size still describe the area to
        // repaint.
        Destroy();
        owner_ = Owner;
        shape_.reset();
        if (Shape) {
            shape_ = std::make_unique<TBitmap>();
            shape_->Assign(const_cast<TBitmap*>(Shape));
            Width = shape_->Width();
            Height = shape_->Height();
        }
        size_ = {Width, Height};
        pos_ = {0, 0};
        PlaceComposition();
        return true;
    }
    void Destroy()
    {
        if (!owner_) return;
        // Hiding needs owner_, so it comes before the owner is cleared.
        SetVisible(false);
        owner_ = nullptr;
        shape_.reset();
        StopTimer();
    }
    void SetVisible(bool Value)
    {
        if (!owner_ || visible_ == Value) return;
        visible_ = Value;
        if (Value) return Restart();
        StopTimer();
        // A caret in its drawn half is flipped off, so that its area is repainted without it.
        if (on_) Toggle();
    }
    void SetPos(const TPoint& Value)
    {
        if (Value == pos_) return;
        // Flipped off while pos_ is still the old place, so the old rectangle is invalidated;
        // Restart then draws it at the new one.
        if (on_) Toggle();
        pos_ = Value;
        if (visible_) Restart();
        PlaceComposition();
    }
    void SetBlinkTime(UINT Value)
    {
        blinkTime_ = Value;
        if (visible_) Restart();
    }
    UINT BlinkTime() const { return blinkTime_; }
    TPoint Pos() const { return pos_; }
    TWinControl* Owner() const { return owner_; }
    TCaretInfo Info() const
    {
        // At (10, 20) with size 2 x 16 the bounds are 10, 20, 12, 36.
        return {owner_, TRect{pos_.X, pos_.Y, pos_.X + size_.cx, pos_.Y + size_.cy}, shape_.get(), visible_,
                on_ && visible_};
    }

private:
    // The input method shows its composition at the caret of the control with the keyboard.
    void PlaceComposition()
    {
        // Needs an owner: Create has just set one, and SetCaretPos checks for it before SetPos.
        if (owner_->HandleAllocated()) ImmSetCompositionWindow(owner_->Handle(), Info().Bounds);
    }
    // Drawn at once, the next blink a whole blink time away.
    void Restart()
    {
        if (!on_) Toggle();
        if (!timer_) timer_ = AllocateHWnd(TWndMethod(this, &TCaret::TimerMessage));
        SetTimer(timer_, BlinkTimer, blinkTime_);
    }
    void StopTimer()
    {
        if (!timer_) return;
        DeallocateHWnd(timer_);
        timer_ = 0;
    }
    void TimerMessage(TMessage& Message)
    {
        if (Message.Msg == WM_TIMER && visible_) Toggle();
    }
    void Toggle()
    {
        // The phase changes even when the owner has no window handle; only the repaint is left out
        // then.
        on_ = !on_;
        if (!owner_ || !owner_->HandleAllocated()) return;
        const TRect bounds = Info().Bounds;
        InvalidateRect(owner_->Handle(), &bounds, false);
    }

    TWinControl* owner_ = nullptr;
    std::unique_ptr<TBitmap> shape_;
    TSize size_{0, 0};
    TPoint pos_{0, 0};
    bool visible_ = false;
    bool on_ = false;
    UINT blinkTime_ = DefaultCaretBlinkTime;
    HWND timer_ = 0;
};

TCaret& Caret()
{
    // Never destroyed: windows freed by the application's end-of-program steps still let it go.
    static TCaret* const caret = new TCaret;
    return *caret;
}

bool Owns(HWND Handle)
{
    TWinControl* owner = Caret().Owner();
    return owner && owner->HandleAllocated() && owner->Handle() == Handle;
}

}  // namespace

bool CreateCaret(HWND Handle, const TBitmap* Shape, Integer Width, Integer Height)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    return Caret().Create(control, Shape, Width, Height);
}

bool DestroyCaret(HWND Handle)
{
    if (!Owns(Handle)) return false;
    Caret().Destroy();
    return true;
}

bool ShowCaret(HWND Handle)
{
    if (!Owns(Handle)) return false;
    Caret().SetVisible(true);
    return true;
}

bool HideCaret(HWND Handle)
{
    if (!Owns(Handle)) return false;
    Caret().SetVisible(false);
    return true;
}

bool SetCaretPos(Integer X, Integer Y)
{
    // No handle is passed, so this moves the caret of whichever control owns it.
    if (!Caret().Owner()) return false;
    Caret().SetPos({X, Y});
    return true;
}

bool GetCaretPos(TPoint& Point)
{
    // Point is filled in even when the result is false; it then holds the last position.
    Point = Caret().Pos();
    return Caret().Owner() != nullptr;
}

UINT GetCaretBlinkTime()
{
    return Caret().BlinkTime();
}

bool SetCaretBlinkTime(UINT Milliseconds)
{
    if (Milliseconds == 0) return false;
    Caret().SetBlinkTime(Milliseconds);
    return true;
}

TCaretInfo CaretInfo()
{
    return Caret().Info();
}

void PaintCaret(TWinControl* Control, TCanvas& Canvas)
{
    const TCaretInfo caret = Caret().Info();
    if (caret.Owner != Control || !caret.On) return;
    const TRect& r = caret.Bounds;
    if (caret.Shape) {
        // Exclusive-or leaves the pixels under black parts of the bitmap as they are and inverts
        // those under white ones.
        Canvas.BitBlt(r.Left, r.Top, r.Width(), r.Height(), const_cast<TBitmap*>(caret.Shape)->Canvas(), 0, 0,
                      SRCINVERT);
    } else {
        Canvas.PatBlt(r.Left, r.Top, r.Width(), r.Height(), DSTINVERT);
    }
}

void CaretWindowGone(TWinControl* Control)
{
    TWinControl* owner = Caret().Owner();
    if (owner && (owner == Control || Control->ContainsControl(owner))) Caret().Destroy();
}
