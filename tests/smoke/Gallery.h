#pragma once
// A window with one of each standard control, each in a typical state: text, a selection, a checked box, an
// active tab, a disabled caption, filled cells, coloured runs, a menu bar, and a chart with a grid, a path and
// a crosshair. Probes name the pixels that show those states, so a picture of the window can be checked.

#include "platform/ui/Forms.h"

#include <vector>

class TLabel;
class TCheckBox;
class TRadioButton;
class TListBox;
class TStringGrid;
class TRichEdit;
class TTabControl;
class TImage;
class TMainMenu;
class TPlotChart;

// A rectangle of the form's client area that holds a pixel of the colour, or (with Present false) none.
struct TGalleryProbe {
    AnsiString What;
    TRect Rect;
    TColor Color;
    bool Present = true;
};

// A control owned by the form that Parent lies on.
template <class T>
T* Place(TWinControl* Parent, Integer Left, Integer Top, Integer Width, Integer Height, const AnsiString& Text = "")
{
    TWinControl* form = Parent;
    while (form->Parent()) form = form->Parent();
    auto* control = new T(form);
    control->SetBounds(Left, Top, Width, Height);
    if (!Text.empty()) control->SetText(Text);
    control->SetParent(Parent);
    return control;
}

// The rectangle in the form's client coordinates of a rectangle in the control's.
TRect OnForm(const TForm* Form, const TControl* Control, TRect Rect);

class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TComponent* AOwner);

    // In the form's client coordinates; the form must have been laid out (shown once).
    std::vector<TGalleryProbe> Probes() const;

    TMainMenu* MainMenu1;
    TLabel* DisabledLabel;
    TRadioButton* CheckedRadio;
    TCheckBox* CheckBox1;
    TImage* Image1;
    TListBox* ListBox1;
    TRichEdit* RichEdit1;
    TStringGrid* StringGrid1;
    TTabControl* TabControl1;
    TPlotChart* Chart1;
};
