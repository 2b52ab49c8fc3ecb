#pragma once
// A window with the extended controls in their typical states: a command grid with text, a normal, a
// disabled and a latched button, a checked and a grey check box, and a picture. Probes name the pixels that
// show those states.

#include "tests/smoke/Gallery.h"

class TQxStringGrid;
class TQxXPButton;
class TQxXPCheckbox;
class TQxImage;

class TExtendedGalleryForm : public TForm {
public:
    explicit TExtendedGalleryForm(TComponent* AOwner);

    // In the form's client coordinates; the form must have been laid out (shown once).
    std::vector<TGalleryProbe> Probes() const;

    TQxStringGrid* Grid1;
    TQxXPButton* NormalButton;
    TQxXPButton* DisabledButton;
    TQxXPButton* DownButton;
    TQxXPCheckbox* CheckedBox;
    TQxXPCheckbox* GreyBox;
    TQxImage* Image1;
};
