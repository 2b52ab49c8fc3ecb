#include "controls/framework/ZvCustomScrollBox.h"

TZvScrollBoxBevel::TZvScrollBoxBevel() : TZvBevel(nullptr)
{
    SetPanelBevel(true);
    SetMode(bmWindows);
}
