/*
 * Chooses one of three messages by whether a form exists and whether its DisplayLost returned a
 * failure text, then ends the process.
 */
#include "app/program/DisplayLost.h"

#include "app/MainForm.h"

#include <cstdio>
#include <unistd.h>

void EndWithoutDisplay(TForm1* Form)
{
    const AnsiString failure = Form ? Form->DisplayLost() : AnsiString();
    if (!Form) {
        std::fprintf(stderr, "zentavor: the display was lost\n");
    } else if (failure.empty()) {
        std::fprintf(stderr, "zentavor: the display was lost; the settings were saved\n");
    } else {
        std::fprintf(stderr, "zentavor: the display was lost; the settings could not be saved: %s\n", failure.c_str());
    }
    // _exit does not flush the stdio streams.
    std::fflush(stderr);
    _exit(3);
}
