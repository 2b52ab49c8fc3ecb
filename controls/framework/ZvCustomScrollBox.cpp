#include "controls/framework/ZvCustomScrollBox.h"

TZvScrollBoxBevel::TZvScrollBoxBevel() : TZvBevel(nullptr)
{
    // The box draws the window border itself; the bevel then takes nothing of its own.
    SetOwnerDrawn(true);
    SetMode(bmWindows);
}
