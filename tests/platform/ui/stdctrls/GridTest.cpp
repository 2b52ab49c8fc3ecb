#include "platform/ui/stdctrls/Grid.h"
#include "platform/ui/stdctrls/InplaceEdit.h"
#include "tests/platform/ui/UiTest.h"

TEST_F(UiTest, GridSmoke)
{
    TForm* form = NewForm(300, 200);
    auto* grid = Child<TStringGrid>(form, 0, 0, 300, 200);
    form->Show();
    grid->SetCells(1, 1, "x");
    Pump();
}
