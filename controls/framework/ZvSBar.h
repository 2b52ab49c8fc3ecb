#pragma once
// The library's self-drawn scroll bar: a bevel panel with two arrow buttons, a thumb and a track. It maps
// Position in Min..Max onto the thumb's place, steps by line and page, drags the thumb, repeats page steps
// while the mouse is held on the track and reports every move through OnScroll.

#include "controls/foundation/ZvFill.h"
#include "controls/foundation/ZvTimer.h"
#include "controls/framework/ZvCaret.h"
#include "controls/framework/ZvCustomPanelFill.h"
#include "controls/framework/ZvScrollBarLayout.h"
#include "platform/ui/stdctrls/ScrollBar.h"

#include <memory>

class TZvSpinButton;

ZV_ENUM(TZvBackStyle, bsDefault, bsUser);

class TZvScrollBarThumb : public TZvCustomPanelFill {
public:
    explicit TZvScrollBarThumb(TComponent* AOwner);

    bool Pressed() const { return pressed_; }
    void SetPressed(bool Value);

protected:
    // Themed, the theme's thumb and gripper; else the panel's look.
    void Paint() override;

private:
    bool pressed_ = false;
};

class TZvScrollBar : public TZvCustomBevelPanel {
public:
    explicit TZvScrollBar(TComponent* AOwner);
    ~TZvScrollBar() override;

    TZvScrollBarKind Kind() const { return kind_; }
    void SetKind(TZvScrollBarKind Value);
    Integer Min() const { return range_.Min; }
    void SetMin(Integer Value);
    Integer Max() const { return range_.Max; }
    void SetMax(Integer Value);
    Integer Position() const { return range_.Position; }
    void SetPosition(Integer Value);
    Integer ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(Integer Value);
    Integer ThumbLength() const { return thumbLength_; }
    // Only in tmFixed; tmAuto sizes the thumb from the range.
    void SetThumbLength(Integer Value);
    TZvThumbMode ThumbMode() const { return thumbMode_; }
    void SetThumbMode(TZvThumbMode Value);
    Integer BarWidth() const { return barWidth_; }
    // 0 or less: the platform's scroll-bar size. Sets the bar's height (horizontal) or width (vertical).
    void SetBarWidth(Integer Value);
    Integer TrackLength() const { return trackLength_; }
    Integer SmallChange() const { return smallChange_; }
    void SetSmallChange(Integer Value) { smallChange_ = Value; }
    Integer LargeChange() const { return largeChange_; }
    void SetLargeChange(Integer Value) { largeChange_ = Value; }
    TZvBackStyle BackStyle() const { return backStyle_; }
    void SetBackStyle(TZvBackStyle Value);
    TZvFillObject* Back() const { return back_.get(); }
    void SetBack(TZvFillObject* Value) { back_->Assign(Value); }
    bool ThumbFlat() const { return thumbFlat_; }
    void SetThumbFlat(bool Value) { thumbFlat_ = Value; }
    TColor ThumbColor() const { return thumbColor_; }
    void SetThumbColor(TColor Value);
    TZvBevel* ThumbBevel() const { return thumbBevel_.get(); }
    // A change, also of the bevel's own settings, lays out at once.
    void SetThumbBevel(TZvBevel* Value) { thumbBevel_->Assign(Value); }
    TCursor ThumbCursor() const { return thumbCursor_; }
    void SetThumbCursor(TCursor Value);
    // False keeps the bar from taking the focus (the scroll box's bars).
    bool CanTakeFocus() const { return canFocus_; }
    void SetCanTakeFocus(bool Value) { canFocus_ = Value; }

    TZvScrollBarThumb* Thumb() const { return thumb_; }
    TZvSpinButton* Button(Integer Index) const { return buttons_[Index & 1]; }
    TZvCaret* FocusCaret() const { return caret_.get(); }
    TBitmap* Pattern() const { return pattern_.get(); }
    bool PageRepeating() const { return pageTimer_ && pageTimer_->Enabled(); }
    TRect InnerRect() const { return inner_; }

    // The arrow steps towards Min and towards Max.
    void LineUp(TObject* Sender = nullptr);
    void LineDown(TObject* Sender = nullptr);
    void UpdateLayout();
    void WndProc(TMessage& Message) override;
    void ThemeChanged() override;

    bool AllowMousePos = true;
    bool HideFocus = false;
    bool UseGlobalTimer = false;
    TScrollEvent OnScroll;

protected:
    void Loaded() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // The arrow buttons lose their hot look.
    void MouseExit() override;
    // OnScroll twice: scEndScroll, then Code.
    void DoScroll(TScrollCode Code);
    // scTop or scBottom when Position stands at an end.
    void ReportEnds();

private:
    void MakePattern();
    void Changed();
    void ThumbBevelChanged(TObject* Sender);
    void TakeFocus();
    void TrackPress();
    void PageStep(Integer Direction);
    // Position moved by Delta, held within Min..Max.
    void MoveBy(Int64 Delta);
    void StopPaging();
    void PageTick(TObject* Sender);
    void UpdateCaret();
    void PaintTrack();
    Integer Along(TPoint P) const { return kind_ == skVertical ? P.Y : P.X; }
    void ThumbMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void ThumbMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void ThumbMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);

    TZvScrollRange range_;
    TZvScrollBarKind kind_ = skHorizontal;
    Integer smallChange_ = 1;
    Integer largeChange_ = 10;
    Integer buttonWidth_ = 16;
    Integer thumbLength_ = 16;
    TZvThumbMode thumbMode_ = ZvThumb::tmFixed;
    Integer barWidth_ = 16;
    Integer trackLength_ = 100;
    TZvBackStyle backStyle_ = bsDefault;
    std::unique_ptr<TZvFillObject> back_;
    bool thumbFlat_ = false;
    TColor thumbColor_ = clBtnFace;
    std::unique_ptr<TZvBevel> thumbBevel_;
    TCursor thumbCursor_ = crDefault;

    TZvSpinButton* buttons_[2] = {nullptr, nullptr};
    TZvScrollBarThumb* thumb_ = nullptr;
    std::unique_ptr<TZvCaret> caret_;
    std::unique_ptr<TBitmap> pattern_;
    std::unique_ptr<TZvTimer> pageTimer_;
    TRect inner_;
    TPoint lastMouse_{0, 0};
    bool dragging_ = false;
    Integer dragStartPosition_ = 0;
    TPoint dragPoint_{0, 0};
    bool canFocus_ = true;
    bool laying_ = false;
};
