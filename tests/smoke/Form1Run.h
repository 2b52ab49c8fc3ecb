#pragma once
// The main window in the middle of a run on a simulated controller whose moves take a second each, for the
// smoke programs that show or end it there.

#include "tests/app/window/OperatorForm1.h"
#include "tools/simulated-controller/SimulatedMachine.h"

// The board's options: one move at a time behind the running one, a second each.
TSimulatedControllerOptions SlowBoard();

// Makes and shows the main window, connects it to the port and starts a program of 40 moves; returns once
// a few rows were answered with the board busy (or, saying so, after five seconds).
TForm1* StartRun(const AnsiString& Port);
