/*
 * Creates the main window and, unless that one ends at once, the six others, then connects them.
 * The two generators get parts of the main window, and the main window gets the windows it works
 * with. All lists the windows in creation order, and Free walks that list backwards.
 */
#include "app/ProgramWindows.h"

#include "controls/extended/QxStringGrid.h"
#include "instruments/RockerSwitch.h"
#include "platform/ui/stdctrls/Label.h"

namespace {

// The generators fill the main window's grid, line count and start switch; both use the please-wait window.
template <class TWindow>
void HandOverMainParts(TForm1& Form1, TWindow& Window, TFormPleaseWait& FormPleaseWait)
{
    Window.SetQxStringGrid1(Form1.QxStringGrid1);
    Window.SetLabel6(Form1.Label6);
    Window.SetbtnStart(Form1.btnStart);
    Window.SetZvSysInfo1(Form1.ZvSysInfo1);
    Window.SetFormPleaseWait(&FormPleaseWait);
}

}  // namespace

void TProgramWindows::Create()
{
    Application->CreateForm(Form1);
    // Leaves the other six pointers null, which Free skips.
    if (Form1->EndsAtOnce()) return;  // a second copy
    Application->CreateForm(FormInfo);
    Application->CreateForm(FormHilfe);
    Application->CreateForm(FormEinstellung);
    Application->CreateForm(FormExcellon);
    Application->CreateForm(FormPleaseWait);
    Application->CreateForm(FormJob);
    // The pointers are handed over as they stand, so this has to follow the creation of all three
    // windows.
    HandOverMainParts(*Form1, *FormExcellon, *FormPleaseWait);
    HandOverMainParts(*Form1, *FormJob, *FormPleaseWait);
    Form1->SetFormExcellon(FormExcellon);
    Form1->SetFormPleaseWait(FormPleaseWait);
    Form1->SetFormInfo(FormInfo);
    Form1->SetFormHilfe(FormHilfe);
    Form1->SetFormEinstellung(FormEinstellung);
}

void TProgramWindows::Free()
{
    const std::vector<TForm*> all = All();
    for (auto window = all.rbegin(); window != all.rend(); ++window) {
        if (*window) (*window)->Free();
    }
    *this = {};
}

std::vector<TForm*> TProgramWindows::All() const
{
    // Free depends on this order. The list has seven entries even when some are null.
    return {Form1, FormInfo, FormHilfe, FormEinstellung, FormExcellon, FormPleaseWait, FormJob};
}
