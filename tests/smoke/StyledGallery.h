#pragma once
// A window with the styled controls in the program's settings: the styled menu bar, a page control with
// three sheets (one tab disabled), one with its tabs at the left in three rows and the rows before the active
// one moved to the right, a typed edit with its label, a disabled one, a spin edit and a flat combo box. Probes
// name the pixels that show their looks.

#include "tests/smoke/Gallery.h"

class TStyMainMenu;
class TStyPageControl;
class TStyEdit;
class TStySpinEdit;
class TStyComboBox;

class TStyledGalleryForm : public TForm {
public:
    explicit TStyledGalleryForm(TComponent* AOwner);
    std::vector<TGalleryProbe> Probes() const;

    TStyMainMenu* StyMainMenu1;
    TStyPageControl* PageControl1;
    TStyPageControl* RowsControl;
    TStyEdit* FeedEdit;
    TStyEdit* DisabledEdit;
    TStySpinEdit* StepSpin;
    TStyComboBox* JobCombo;
};
