#pragma once
// The label base: accelerator and focus control, font smoothing, twinkling (the text shows and hides in
// turn) and the auto-size hook.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/framework/ZvBaseGraphicControl.h"

#include <memory>

class TZvTimer;

ZV_ENUM(TZvLabelOption, loPathEllipsis, loEndEllipsis, loEditControl, loShowLabelHint);
using TZvLabelOptions = Set<TZvLabelOption, loPathEllipsis, loShowLabelHint>;

class TZvBaseLabel : public TZvBaseGraphicControl {
public:
    explicit TZvBaseLabel(TComponent* AOwner);
    ~TZvBaseLabel() override;

    void WndProc(TMessage& Message) override;
    void SubObjectChanged(TObject* Sender) override;
    bool IsEmpty() override;

    // The caption as wide text, and set from it.
    WideString GetWideCaption() const;
    void SetWideCaption(const WideString& Value);
    virtual AnsiString GetLabelText() { return Caption(); }

    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    bool Twinkle() const { return twinkle_; }
    void SetTwinkle(bool Value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    TZvAlignment Alignment() const { return alignment_; }
    void SetAlignment(TZvAlignment Value);
    TZvLabelOptions Options() const { return options_; }
    void SetOptions(TZvLabelOptions Value);
    bool FontSmoothing() const { return fontSmoothing_; }
    void SetFontSmoothing(bool Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    // True while the text is in its visible phase.
    bool TwinkleShown() const { return twinkleShown_; }

    Integer TwinkleVisible = 700;
    Integer TwinkleInVisible = 700;
    TColor TwinkleColor = clNone;
    bool UseGlobalTimer = false;

protected:
    virtual void FontChanged(TObject* Sender);
    virtual void AdjustSize() {}
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Gives the font antialiased quality when FontSmoothing is set, default quality otherwise.
    void ApplyFontSmoothing();

    bool fontChangeGuard_ = false;

private:
    void TwinkleTick(TObject* Sender);
    void StartTwinkling();

    bool showAccelChar_ = true;
    bool twinkle_ = false;
    bool multiLine_ = false;
    TZvAlignment alignment_ = agTopLeft;
    TZvLabelOptions options_;
    std::unique_ptr<TZvTimer> timer_;
    bool fontSmoothing_ = false;
    TWinControl* focusControl_ = nullptr;
    bool autoSize_ = true;
    bool twinkleShown_ = true;
};
