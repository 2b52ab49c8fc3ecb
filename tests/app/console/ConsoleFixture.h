#pragma once
// A console on the fakes, for the tests of its logic.

#include "tests/app/console/ConsoleFakes.h"

#include <gtest/gtest.h>

// A console on the fakes, with a comma as the user interface's decimal separator. The board's replies
// arrive whenever the console serves messages.
class ConsoleFixture : public testing::Test {
protected:
    ConsoleFixture() : clockOverride(window.clock)
    {
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetColCount(3);
        grid.SetRowCount(1);
        window.OnServe = [this] { board.Deliver(console); };
    }

    void SetRows(const std::vector<AnsiString>& rows)
    {
        grid.SetRowCount(static_cast<Integer>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) grid.SetCells(0, static_cast<Integer>(i), rows[i]);
    }
    std::vector<AnsiString> Column(Integer Col)
    {
        std::vector<AnsiString> cells;
        for (Integer r = 0; r < grid.RowCount(); ++r) cells.push_back(grid.Cells(Col, r));
        return cells;
    }
    // Connected and quiet, with nothing recorded yet.
    void Connect()
    {
        console.ConnectClick();
        board.Deliver(console);
        ASSERT_TRUE(window.polling);
        Forget();
    }
    void Forget()
    {
        board.written.clear();
        board.lines.clear();
        window.boxes.clear();
        window.monitor.clear();
    }
    void Serve() { board.Deliver(console); }

    TFakeWindow window;
    TClockOverride clockOverride;
    TFakeBoard board;
    TGridModel grid;
    TConsole console{window, board, grid, DecimalComma()};
};
