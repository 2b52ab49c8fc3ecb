/*
 * Runs a gallery window either interactively or for one screenshot. The overload taking a form
 * class wraps it in a maker function and passes it on to the one that does the work. There the
 * picture and the probe file are written from the idle handler, which then ends the message loop,
 * and the exit code tells whether saving succeeded.
 */
#include "tests/smoke/GalleryMain.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/WindowPng.h"

#include <cstdio>
#include <cstring>

void SaveProbes(const TCustomForm& Form, const std::vector<TGalleryProbe>& Probes, const AnsiString& FileName)
{
    TStringList lines;
    lines.Add(Format("client %d %d", {Form.ClientWidth(), Form.ClientHeight()}));
    for (const TGalleryProbe& probe : Probes) {
        const TColorRef rgb = ColorToRGB(probe.Color);
        // Puts red in the top byte, so clRed is written as ff0000.
        const Integer rrggbb = GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb);
        lines.Add(Format("%s %d %d %d %d %.6x %s", {probe.Present ? "holds" : "lacks", probe.Rect.Left, probe.Rect.Top,
                                                    probe.Rect.Width(), probe.Rect.Height(), rrggbb, probe.What}));
    }
    lines.SaveToFile(FileName);
}

int RunGallery(int argc, char** argv, const char* Program, TClass FormClass, const TGalleryProbes& Probes)
{
    return RunGallery(argc, argv, Program, [FormClass] { return Application->CreateForm(FormClass); }, Probes);
}

int RunGallery(int argc, char** argv, const char* Program, const std::function<TCustomForm*()>& Make,
               const TGalleryProbes& Probes)
{
    const bool withShot = argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0;
    const bool withProbes = argc == 5 && withShot && std::strcmp(argv[3], "--probes") == 0;
    // Accepts no arguments, two or four; a --probes without its file name ends in the usage text
    // and exit code 2.
    if (argc != 1 && !(argc == 3 && withShot) && !withProbes) {
        std::fprintf(stderr, "usage: %s [--screenshot <file.png> [--probes <file>]]\n", Program);
        return 2;
    }
    const char* screenshot = withShot ? argv[2] : nullptr;
    const char* probes = withProbes ? argv[4] : nullptr;

    bool saved = false;
    try {
        Application->Initialize();
        Application->SetTitle(Program);
        TCustomForm* gallery = Make();
        if (screenshot) {
            Application->OnIdle = decltype(Application->OnIdle)::Bind([&](TObject*, bool&) {
                // Idle can come again after Terminate, and the files must not be written twice.
                if (Application->Terminated()) return;
                try {
                    SaveWindowAsPng(gallery, screenshot);
                    if (probes) SaveProbes(*gallery, Probes(gallery), probes);
                    saved = true;
                } catch (const Exception& e) {
                    std::fprintf(stderr, "%s: cannot save the screenshot: %s\n", Program, e.Message().c_str());
                }
                // Also reached when saving failed, so the program ends instead of waiting; saved
                // is then still false and the exit code 1.
                Application->Terminate();
            });
        }
        Application->Run();
        // The handler holds references to this function's locals, so it is removed before they go.
        Application->OnIdle = nullptr;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", Program, e.Message().c_str());
        return 1;
    }
    return screenshot && !saved ? 1 : 0;
}
