#pragma once
// A scroll bar control: a position in Min..Max moved by arrows, page clicks, the thumb and the keyboard,
// every move reported through OnScroll with its scroll code. Holding an arrow or the trough repeats the step.

#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/ScrollBarParts.h"
#include "platform/ui/stdctrls/ScrollRepeat.h"

namespace stdctrlconsts {
inline constexpr const char* SScrollBarRange = "Scrollbar property out of range";
}

ZV_ENUM(TScrollBarKind, sbHorizontal, sbVertical);
ZV_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll);
using TScrollEvent = TDelegate<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;

class TScrollBar : public TCustomControl {
public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind Kind() const { return kind_; }
    // Turning the bar swaps its width and height.
    void SetKind(TScrollBarKind Value);
    Integer Min() const { return min_; }
    void SetMin(Integer Value) { SetParams(position_, Value, max_); }
    Integer Max() const { return max_; }
    void SetMax(Integer Value) { SetParams(position_, min_, Value); }
    Integer Position() const { return position_; }
    void SetPosition(Integer Value) { SetParams(Value, min_, max_); }
    // Raises EInvalidOperation "Scrollbar property out of range" when AMax is below AMin or PageSize; the
    // position is brought into the range. OnChange fires when the position changed.
    void SetParams(Integer APosition, Integer AMin, Integer AMax);
    Integer SmallChange() const { return smallChange_; }
    void SetSmallChange(Integer Value) { smallChange_ = Value; }
    Integer LargeChange() const { return largeChange_; }
    void SetLargeChange(Integer Value) { largeChange_ = Value; }
    // The part of the range one view shows; the thumb grows with it. Values above Max are ignored.
    Integer PageSize() const { return pageSize_; }
    void SetPageSize(Integer Value);

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

    void WndProc(TMessage& Message) override;

protected:
    // OnScroll; the handler may change ScrollPos.
    virtual void Scroll(TScrollCode ScrollCode, Integer& ScrollPos);
    virtual void Change();
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    // The bar's parts with the thumb at the position, or where the mouse drags it.
    TScrollBarParts Parts() const;
    Integer MaxPosition() const;
    Integer Along(Integer X, Integer Y) const { return kind_ == sbHorizontal ? X : Y; }
    // Moves by the code as the user does: the new position through OnScroll, then into the bar.
    void DoScroll(TScrollCode Code, Integer TrackPos = 0);
    // A press on an arrow or the trough scrolls again while it is held there.
    void RepeatPress(const TPoint& Point);

    TScrollBarKind kind_ = sbHorizontal;
    Integer min_ = 0;
    Integer max_ = 100;
    Integer position_ = 0;
    Integer smallChange_ = 1;
    Integer largeChange_ = 1;
    Integer pageSize_ = 0;
    TScrollBarPart pressed_ = sbpNone;
    TScrollRepeat repeat_{this};
    Integer dragOffset_ = 0;  // from the thumb's start to the mouse
    Integer trackPos_ = 0;
};
