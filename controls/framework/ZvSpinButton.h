#pragma once
// A window-less arrow button of up to four parts (up, down, left, right) in one rectangle, each with its
// own hit region, state and handler, stepping again while the mouse is held on it.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvTimer.h"
#include "controls/framework/ZvGraphicControl.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

#include <array>
#include <memory>

// Direction flags of a spin button and the index of each part.
inline constexpr Byte sdUp = 1, sdDown = 2, sdLeft = 4, sdRight = 8;
enum TZvSpinPart : Integer { spUp, spDown, spLeft, spRight };
// Part states.
inline constexpr Byte ssNormal = 0, ssHot = 1, ssPressed = 2, ssDisabled = 3;

// The layout code (1..15) of a direction set; 0 for an empty set.
Byte SpinLayoutCode(Byte Directions);
// The hit regions of the parts in the control's coordinates; parts that do not react stay empty.
std::array<TRegion, 4> SpinPartRegions(Byte Directions, Integer Width, Integer Height, bool SplitLook);
// A part's next state for a mouse point in or outside its region.
Byte SpinPartState(Byte Current, bool Enabled, bool InRegion, bool LeftButtonDown);

class TZvSpinButton : public TZvGraphicControl {
public:
    explicit TZvSpinButton(TComponent* AOwner);
    ~TZvSpinButton() override;

    Byte Directions() const { return directions_; }
    void SetDirections(Byte Value);
    Byte LayoutCode() const { return layoutCode_; }
    Byte PartState(TZvSpinPart Part) const { return states_[Part]; }
    // Part is spUp/spLeft for selector 2, spDown/spRight for selector 1: sets both parts' state.
    void SetPartsEnabled(Integer Selector, bool Enabled);
    TZvBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TZvBorderStyle Value);
    bool SplitLook() const { return splitLook_; }
    void SetSplitLook(bool Value);
    bool ScrollBarButton() const { return scrollBarButton_; }
    void SetScrollBarButton(bool Value);
    Word RepeatInterval() const { return repeatInterval_; }
    void SetRepeatInterval(Word Value) { repeatInterval_ = Value; }
    TColor HotArrowColor() const { return hotArrowColor_; }
    bool UseGlobalTimer = false;
    // The repeat timer runs only while a part is held.
    bool Repeating() const { return timer_ && timer_->Enabled(); }
    // Returns hot parts to normal.
    void ResetHot();
    void ThemeChanged() override;
    void WndProc(TMessage& Message) override;

    std::array<TNotifyEvent, 4> OnPart;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void Paint() override;

private:
    // Regions and state images, rebuilt after a change of size, directions, look, colour or theme.
    void EnsureCache();
    void DropCache();
    bool SplitDrawn() const;
    // Where the image of Part in State lies in the cache: one row per part, one column per state.
    TRect CacheCell(Integer Part, Byte State) const;
    void DrawImage(TCanvas* Canvas, Integer Part, Byte State, const TRect& Rect);
    void DrawThemedImage(TCanvas* Canvas, Integer Part, Byte State, const TRect& Rect);
    void DrawSplitImage(TCanvas* Canvas, Integer Part, Byte State, const TRect& Rect);
    bool UpdateState(Integer Part, Integer X, Integer Y, bool LeftDown);
    void StopRepeat();
    void RepeatTick(TObject* Sender);
    void SetAllStates(Byte Value);
    void DrawArrow(TCanvas* Canvas, Integer Part, const TRect& Rect, TColor Color);
    TColor ArrowColor(Byte State) const;

    std::unique_ptr<TZvTimer> timer_;
    std::unique_ptr<TBitmap> cache_;
    std::array<TRegion, 4> regions_;
    std::array<Byte, 4> states_{};
    Byte directions_ = sdUp;
    Byte layoutCode_ = 1;
    TZvBorderStyle borderStyle_ = lsSingleRaised;
    Word repeatInterval_ = 100;
    TColor hotArrowColor_ = TColor(0x808000);
    bool splitLook_ = true;
    bool scrollBarButton_ = false;
    bool cacheValid_ = false;
    TSize cachedSize_{0, 0};
};
