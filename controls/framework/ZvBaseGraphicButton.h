#pragma once
// The window-less push button of the framework: a state machine over mouse, accelerator, button groups,
// a drop-down menu, auto-repeat and hot tracking, drawing a glyph and a caption by a button layout.

#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvGlyphTextLayout.h"
#include "controls/foundation/ZvPNG.h"
#include "controls/foundation/ZvTimer.h"
#include "controls/framework/ZvBaseGraphicControl.h"
#include "controls/framework/ZvGlyph.h"
#include "platform/rtl/FieldUpdate.h"

#include <memory>

class TPopupMenu;

class TZvBaseGraphicButton : public TZvBaseGraphicControl {
public:
    explicit TZvBaseGraphicButton(TComponent* AOwner);
    ~TZvBaseGraphicButton() override;

    void WndProc(TMessage& Message) override;

    // Button state: one of the TZvGlyphState values.
    Byte State() const { return state_; }
    bool Pressed() const { return pressed_; }
    void SetPressed(bool Value);
    Integer GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(Integer Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);

    TZvGlyph* GlyphObject() const { return glyph_.get(); }
    TBitmap* Glyph() const { return glyph_->Bitmap(); }
    virtual void SetGlyph(TBitmap* Value);
    // Whether a description keeps the glyph.
    virtual bool IsGlyphStored() const { return true; }
    TZvNumGlyphs NumGlyphs() const { return glyph_->NumGlyphs(); }
    void SetNumGlyphs(TZvNumGlyphs Value);
    TZvPNGObject* PngGlyph() const { return pngGlyph_.get(); }
    void SetPngGlyph(TZvPNGObject* Value);
    bool UsePngGlyph() const { return usePngGlyph_; }
    void SetUsePngGlyph(bool Value);
    TZvButtonLayout* ButtonLayout() const { return buttonLayout_.get(); }
    void SetButtonLayout(TZvButtonLayout* Value) { buttonLayout_->Assign(Value); }
    TZvFxCaption* FontFX() const { return fontFX_.get(); }
    virtual void SetFontFX(TZvFxCaption* Value) { fontFX_->Assign(Value); }

    bool RepeatedClick() const { return repeatedClick_; }
    void SetRepeatedClick(bool Value) { repeatedClick_ = Value; }
    Word RepeatingInterval() const { return repeatingInterval_; }
    void SetRepeatingInterval(Word Value) { repeatingInterval_ = Value; }
    Word RepeatingDelay = 500;

    TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool DropDownCombo() const { return dropDownCombo_; }
    void SetDropDownCombo(bool Value);
    Integer DropDownComboWidth() const { return dropDownComboWidth_; }
    void SetDropDownComboWidth(Integer Value);
    Integer DropDownIndent() const { return dropDownIndent_; }
    void SetDropDownIndent(Integer Value) { StoreAndChange(dropDownIndent_, Value); }
    bool DropDownRight() const { return dropDownRight_; }
    void SetDropDownRight(bool Value) { StoreAndChange(dropDownRight_, Value); }
    TColor EnterColor() const { return enterColor_; }
    void SetEnterColor(TColor Value) { StoreAndChange(enterColor_, Value); }
    bool EnterColorChange() const { return enterColorChange_; }
    void SetEnterColorChange(bool Value) { StoreAndChange(enterColorChange_, Value); }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value) { StoreAndChange(multiLine_, Value); }
    bool UseCaption() const { return useCaption_; }
    void SetUseCaption(bool Value) { StoreAndChange(useCaption_, Value); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool HideHint = true;
    bool UseGlobalTimer = false;

    // Shows the drop-down menu below (or beside) the button; state 6 until it closes.
    void DropDown();
    // The glyph and text rectangles of the last paint.
    const TRect& GlyphRect() const { return glyphRect_; }
    const TRect& TextRect() const { return textRect_; }

    TNotifyEvent OnDropDown;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    void SetState(Byte Value, bool Force = false);
    virtual void UpdateExclusive();
    virtual bool HotWhenLatched() { return false; }
    virtual bool AlternateHot() { return glyph_->Style() == 1; }
    virtual bool HasHotLook() { return false; }
    virtual bool CanTakeActionGlyph() const { return true; }
    // Also the glyph: the action's image of its list's images drawn on fuchsia, else none.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    virtual void RepeatClick();
    virtual void PaintContent(TCanvas* Canvas, const TRect& Rect);
    virtual bool PtInShape(Integer X, Integer Y) { return X >= 0 && Y >= 0 && X <= Width() && Y <= Height(); }
    virtual void CheckMouseLeave(TObject* Sender);
    // Narrows the client rectangle to where glyph and caption go.
    virtual void CalcContentRect(TRect& Rect) {}
    // A turned FontFX needs an outline font: a font that is not one turns it back (Sender Font) or becomes
    // "Arial" (Sender FontFX).
    void FontChanged(TObject* Sender);
    // The split part: the right DropDownComboWidth pixels when a menu is set and DropDownCombo is on.
    bool Split() const { return split_; }
    TRect SplitRect() const;

    bool hotTrack_ = false;
    bool ownHitTest_ = true;
    bool transparentStyle_ = false;

private:
    template <class T>
    void StoreAndChange(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] { SubObjectChanged(nullptr); });
    }
    bool NeedsRepaint(Byte From, Byte To);
    bool Inside(Integer X, Integer Y);
    bool CursorOver();
    void StopHoverCheck();
    void GroupPressed(TMessage& Message);
    void DialogChar(TMessage& Message);
    void ReleaseAfterPress(bool Inside);
    void StartRepeat();
    void RepeatTick(TObject* Sender);
    void MenuClosed(TObject* Sender);
    void UpdateSplit();

    std::unique_ptr<TZvButtonLayout> buttonLayout_;
    std::unique_ptr<TZvFxCaption> fontFX_;
    std::unique_ptr<TZvGlyph> glyph_;
    std::unique_ptr<TZvPNGObject> pngGlyph_;
    std::unique_ptr<TZvTimer> hoverTimer_;
    std::unique_ptr<TZvTimer> repeatTimer_;
    bool turningFont_ = false;
    TPopupMenu* dropDownMenu_ = nullptr;
    TNotifyEvent menuOnClose_;
    bool repeatedClick_ = false;
    Word repeatingInterval_ = 100;
    bool dropDownCombo_ = false;
    Integer dropDownComboWidth_ = 12;
    bool useCaption_ = true;
    TColor enterColor_ = clCaptionText;
    Integer dropDownIndent_ = 0;
    Integer groupIndex_ = 0;
    bool dropDownRight_ = false;
    bool enterColorChange_ = false;
    bool multiLine_ = false;
    bool pressed_ = false;
    bool mouseHeld_ = false;
    bool autoSize_ = false;
    Byte state_ = gsUp;
    Byte returnState_ = gsUp;
    bool allowAllUp_ = false;
    bool split_ = false;
    bool usePngGlyph_ = false;
    TRect glyphRect_{};
    TRect textRect_{};
};
