#pragma once
// The masked edit: the edit control showing the masked-edit model's text. While an edit mask is set, typing,
// deleting, the clipboard and selection moves go to the mask model and the edit shows its EditText with its
// selection; without a mask it is a plain edit.

#include "platform/ui/models/MaskEditModel.h"
#include "platform/ui/stdctrls/Edit.h"

class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    const AnsiString& EditMask() const { return mask_.EditMask(); }
    // Keeps the text, placed into the new mask's positions.
    void SetEditMask(const AnsiString& Value);
    bool IsMasked() const { return mask_.IsMasked(); }
    // The text as the mask keeps it (literals by the mask's second field); the shown text is EditText.
    const AnsiString& Text() const override;
    void SetText(const AnsiString& Value) override;
    AnsiString EditText() const { return TCustomEdit::Text(); }
    void SetEditText(const AnsiString& Value);
    // Raises EDBEditError and selects the first empty required position when the user left one.
    void ValidateEdit();

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Shows the mask model's text and selection in the edit.
    void ShowMask();
    bool MaskMessage(TMessage& Message);
    void MaskChar(WideChar Ch);

    TMaskEditModel mask_;
    mutable AnsiString maskText_;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
