#pragma once
// A window with the self-drawn edits: a selection, a cue banner, a password, embedded buttons, a date in a
// typed edit, a colour combo box, and drop-down edits closed and open (the open one in csDropDownList, its
// popup in a window of its own). Probes name the pixels that show their looks.

#include "tests/smoke/Gallery.h"

class TZvCustomEdit;
class TZvCustomMaskEdit;
class TZvComboBox;
class TEditsGalleryCombo;

class TEditsGalleryForm : public TForm {
public:
    explicit TEditsGalleryForm(TComponent* AOwner);
    std::vector<TGalleryProbe> Probes() const;

    TZvCustomEdit* SelectionEdit;
    TZvCustomEdit* CueEdit;
    TZvCustomEdit* PasswordEdit;
    TZvCustomEdit* ButtonsEdit;
    TZvCustomMaskEdit* DateEdit;
    TZvComboBox* ColorCombo;
    TEditsGalleryCombo* ClosedCombo;
    TEditsGalleryCombo* OpenCombo;

protected:
    void DoShow() override;
};
