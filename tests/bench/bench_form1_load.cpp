// File > Load of a command file of 1,000,000 lines into the main window's grid, through the window's handler
// and its file dialog, and the clipboard import of 100,000 lines, each against its limit of 0.5 s.

#include "controls/extended/QxStringGrid.h"
#include "platform/rtl/Files.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/Timed.h"
#include "tests/support/ScriptedFileDialog.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Both timings use the same form, one after the other, so the import starts on a grid that has
// already been through the file load. Writing the program file, giving its name to the scripted
// dialog and filling the clipboard all come before the click that needs them and outside the timed
// part. The exit code is 0 only when both times and both row counts pass.
constexpr Integer FileLines = 1000000;
constexpr Integer ClipboardLines = 100000;
constexpr double LimitSeconds = 0.5;

std::string Moves(Integer Count, const char* LineEnd)
{
    std::string text;
    // The longest line, "G1 X399.25 Y299 F800" with CR LF, takes 22 bytes, so 24 a line spares the
    // string from growing while it is filled.
    text.reserve(static_cast<size_t>(Count) * 24);
    for (Integer i = 0; i < Count; ++i)
        text += "G1 X" + std::to_string(i % 400) + ".25 Y" + std::to_string(i % 300) + " F800" + LineEnd;
    return text;
}

}  // namespace

int main()
{
    const std::string folder = std::filesystem::current_path().string() + "/zv_bench_form1_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // Set before the form is made, so that a lookup of the variable during its creation already
    // finds this folder.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string fileName = folder + "/program.nc";
    WriteFileAtomically(fileName, Moves(FileLines, "\r\n"));

    TForm1* form = HeadlessForm1();
    TScriptedFileDialog chooser;
    chooser.Type({fileName});
    const bool loadMet = Timed("File > Load, 1,000,000 lines", LimitSeconds, [&] {
        form->btnLoadFromFileClick(nullptr);
    });
    // Taken before the import, which works on the same grid.
    const bool loaded = form->QxStringGrid1->RowCount() == FileLines;

    BackendTextClipboard().SetText(Moves(ClipboardLines, "\r\n"));
    const bool importMet = Timed("Load Clipboard, 100,000 lines", LimitSeconds, [&] {
        form->LoadClipboardClick(nullptr);
    });
    const bool imported = form->QxStringGrid1->RowCount() >= ClipboardLines;
    if (!loaded || !imported) std::printf("the grid did not take the lines\n");

    form->Free();
    std::filesystem::remove_all(folder);
    return loadMet && importMet && loaded && imported ? 0 : 1;
}
