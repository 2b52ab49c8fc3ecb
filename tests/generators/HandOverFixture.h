#pragma once
// The fixture of the generator windows' tests: a window as the program makes it, with the main window's
// parts it fills played by a grid holding an old program, a line-count label and a disabled start button,
// beside the system information and the please-wait window; the hand-over folder is private to the test.

#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/foundation/ZvSysInfo.h"
#include "generators/PleaseWaitWindow.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/generators/GeneratorsTest.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"

template <class TWindow>
class THandOverFixture : public UiTest {
protected:
    // MainFormFirst: the main window is made first, so it is the application's main form, and shown.
    explicit THandOverFixture(bool MainFormFirst)
    {
        UseSourceLanguageFiles();
        setenv("XDG_RUNTIME_DIR", temp.Path().c_str(), 1);
        if (MainFormFirst) {
            Application->CreateForm(main);
            main->Show();
            ownsMain_ = true;
        } else {
            main = NewForm(400, 300);
        }
        grid = Child<TQxStringGrid>(main, 0, 0, 300, 150);
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->SetCells(0, 0, "old 0");
        grid->SetCells(0, 1, "old 1");
        label = Child<TLabel>(main, 0, 160, 200, 16);
        start = Child<TQxXPButton>(main, 0, 180, 80, 24);
        start->SetEnabled(false);
        sysInfo = new TZvSysInfo(main);
        Application->CreateForm(wait);
        Application->CreateForm(window);
        window->SetQxStringGrid1(grid);
        window->SetLabel6(label);
        window->SetbtnStart(start);
        window->SetZvSysInfo1(sysInfo);
        window->SetFormPleaseWait(wait);
    }
    ~THandOverFixture() override
    {
        window->Free();
        if (wait) wait->Free();
        if (ownsMain_) main->Free();
    }

    static TLines Lines(TMemo* Memo)
    {
        TLines lines;
        for (Integer i = 0; i < Memo->Lines()->Count(); ++i) lines.push_back((*Memo->Lines())[i]);
        return lines;
    }
    // The grid's first column: the commands handed over.
    TLines Commands() const
    {
        TLines rows;
        for (Integer r = 0; r < grid->RowCount(); ++r) rows.push_back(grid->Cells(0, r));
        return rows;
    }

    TTempFolder temp;
    TScopedEnvironment environment{"XDG_RUNTIME_DIR"};
    TScriptedMessageBox boxes;
    TForm* main = nullptr;
    TQxStringGrid* grid = nullptr;
    TLabel* label = nullptr;
    TQxXPButton* start = nullptr;
    TZvSysInfo* sysInfo = nullptr;
    TFormPleaseWait* wait = nullptr;
    TWindow* window = nullptr;

private:
    bool ownsMain_ = false;
};
