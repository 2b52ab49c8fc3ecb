#pragma once
// The program's end when its display is gone.

class TForm1;

// The machine is held and the settings saved (when the main window exists), the reason told in one line on
// the standard error stream, then the process ends at once with status 3: nothing that runs at exit may
// touch the dead connection.
[[noreturn]] void EndWithoutDisplay(TForm1* Form);
