#pragma once
// The frame of the capture dialogs: a fixed window with rows of controls and OK and Cancel below.

#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/ComboBox.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/Label.h"

inline constexpr Integer RowHeight = 28;

// A fixed dialog with OK and Cancel below Rows rows of controls.
class TSettingsDialog : public TForm {
public:
    // Without Cancel, one "Ok" button in the middle.
    TSettingsDialog(const AnsiString& Caption, Integer Rows, bool WithCancel = true) : TForm(nullptr)
    {
        SetCaption(Caption);
        SetBorderStyle(bsDialog);
        SetClientWidth(360);
        SetClientHeight(Rows * RowHeight + 50);
        if (WithCancel) {
            AddButton("OK", mrOk, 180, Rows * RowHeight + 14);
            AddButton("Cancel", mrCancel, 270, Rows * RowHeight + 14);
        } else {
            AddButton("Ok", mrOk, 140, Rows * RowHeight + 14);
        }
    }

    template <class T>
    T* Add(Integer Row, Integer Left, Integer Width)
    {
        return Place<T>(this, Left, 8 + Row * RowHeight, Width);
    }
    // A control of the dialog in Parent (the dialog or one of its groups), at Left, Top within it.
    template <class T>
    T* Place(TWinControl* Parent, Integer Left, Integer Top, Integer Width)
    {
        T* control = new T(this);
        control->SetParent(Parent);
        control->SetBounds(Left, Top, Width, 22);
        return control;
    }
    TLabel* AddLabel(Integer Row, const AnsiString& Caption)
    {
        auto* label = Add<TLabel>(Row, 8, 140);
        label->SetCaption(Caption);
        return label;
    }
    TEdit* AddEdit(Integer Row, const AnsiString& Caption, const AnsiString& Text)
    {
        AddLabel(Row, Caption);
        auto* edit = Add<TEdit>(Row, 150, 200);
        edit->SetText(Text);
        return edit;
    }
    TCheckBox* AddCheck(Integer Row, Integer Left, const AnsiString& Caption, bool Checked)
    {
        auto* box = Add<TCheckBox>(Row, Left, 200);
        box->SetCaption(Caption);
        box->SetChecked(Checked);
        return box;
    }
    TComboBox* AddList(Integer Row, const AnsiString& Caption)
    {
        AddLabel(Row, Caption);
        auto* list = Add<TComboBox>(Row, 150, 200);
        list->SetStyle(csDropDownList);
        return list;
    }

private:
    void AddButton(const AnsiString& Caption, TModalResult Result, Integer Left, Integer Top)
    {
        auto* button = new TButton(this);
        button->SetParent(this);
        button->SetBounds(Left, Top, 80, 25);
        button->SetCaption(Caption);
        button->SetModalResult(Result);
    }
};

