#pragma once
// The look the program's windows give their styled page controls: silver tabs fading to white, white active
// tabs, a grey sheet border on a green-grey strip, rounded corners.

#include "controls/styled/StyPageControl.h"

inline void SetProgramPageLook(TStyPageControl* Pages)
{
    Pages->SetRoundEdges(true);
    Pages->SetDefaultTabColor(clSilver);
    Pages->SetDefaultTabColorTo(clWhite);
    Pages->SetActiveColor(clWhite);
    Pages->SetActiveColorTo(clWhite);
    Pages->SetTabSheetBorderColor(0x828282);
    Pages->SetTabBackGroundColor(0x0095CDC2);
}
