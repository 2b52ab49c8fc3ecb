#pragma once
// The painting edit: the text with its selection highlight, the password mask and the cue banner, the caret's
// place and horizontal scrolling, mouse X to caret positions, automatic sizing, and the link to an
// auto-complete component.

#include "controls/edits/ZvBaseEdit.h"
#include "controls/edits/ZvSBtn.h"

class TZvEditAutoComplete;

using TZvCustomButtonClickEvent = TDelegate<void(TObject* Sender, TZvSpeedButton* Button, Integer Index)>;

class TZvCustomEdit : public TZvBaseEdit {
public:
    explicit TZvCustomEdit(TComponent* AOwner);
    ~TZvCustomEdit() override;

    // #0: none.
    WideChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(WideChar Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    const TZvString& CueBanner() const { return cueBanner_; }
    void SetCueBanner(const TZvString& Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // The text as painted: Text, or the password character once per character.
    const WideString& DisplayText() const { return displayText_; }
    TZvEditAutoComplete* AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(TZvEditAutoComplete* Value);
    // The auto-complete's answer: the text becomes Value within the step being made, the rest from From on
    // selected.
    void CompleteTo(const WideString& Value, Integer From);

    // ---- embedded buttons ----
    TZvSpecialButtons* Buttons() const { return buttons_.get(); }
    void SetButtons(TZvSpecialButtons* Value) { buttons_->Assign(Value); }
    Integer ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(Integer Value);
    TZvUserButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TZvUserButtonStyle Value);
    // The text rectangle and the buttons are laid out anew.
    void ButtonsChanged();
    // Fires OnCustomButtonClick.
    virtual void DoCustomButtonClick(TZvSpeedButton* Button, Integer Index);
    TZvCustomButtonClickEvent OnCustomButtonClick;

    // Width of the text plus one "Q".
    virtual void FitWidthToText();
    Integer TextWidth(const WideString& Text);

protected:
    virtual void GetDisplayText(WideString& Text);
    virtual void AdjustSize();
    // With visual styles the buttons take the edit's theme mode; else each is told the theme changed.
    virtual void UpdateButtonsTheme();
    // The buttons take the edit's image list; an image index past its end becomes -1.
    void ImageListChange(TObject* Sender) override;
    virtual void DrawCueBanner(TCanvas* Canvas);
    virtual bool ShowsCueBanner() { return WideText().empty(); }
    // Runs on the background, before the text is drawn; empty here.
    virtual void BeforeDrawText(TCanvas* Canvas) {}

    void TextSet() override;
    void TextChangedAt(Integer Position) override;
    void BeforeChange() override;
    void AfterChange() override;
    void RepaintText(Integer CaretPos) override;
    Integer CharIndexAt(Integer X) override;
    void UpdateCaret() override;
    void LayoutTextRect(TRect& Rect) override;
    bool NeedsRepaintOnFocus() override;
    bool HasCueBanner() override { return !cueBanner_.empty(); }
    bool ClipboardAllowed() override;
    bool KeepsSelectionOnBackspace() override;
    void Paint() override;
    void Loaded() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoExit() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void SubObjectChanged(TObject* Sender) override;

private:
    TCanvas* PrepareCanvas();
    Integer BaseX();
    // How far a sunken or raised text stands right of its plain place.
    Integer EffectOffset() const;
    Integer SelectionDepth() const;  // what the 3-D text adds to the selection's height
    Integer SelectionShift() const;  // how far right the 3-D text moves its face
    Integer PrefixWidth(Integer Count);
    void PaintText(TCanvas* Canvas);
    void PaintSelection(TCanvas* Canvas, Integer TextX, Integer Top);
    void LayoutButtons(const TRect& Rect);

    WideString displayText_;
    // The text rectangle before the buttons took their room.
    TRect fullTextRect_{};
    WideChar passwordChar_ = 0;
    bool autoSize_ = false;
    TZvString cueBanner_;
    TAlignment alignment_ = taLeftJustify;
    TZvEditAutoComplete* autoComplete_ = nullptr;
    std::unique_ptr<TZvSpecialButtons> buttons_;
    Integer buttonWidth_ = 16;
    TZvUserButtonStyle buttonStyle_ = ubsIntegrated;
    bool painting_ = false;
    // While a step may still be completed, its change is reported once, after the completion.
    bool completing_ = false;
    Integer changedAt_ = 1;
    struct {
        bool Valid = false;
        Integer Count = 0;
        size_t Text = 0;
        Integer Width = 0;
    } prefixCache_;
};
