#pragma once
// The main program of a gallery window: shows it, or with --screenshot <file.png> [--probes <file>] saves
// the window as soon as it is painted, and the probes of its controls' states for the screenshot checker,
// then ends.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/WindowPng.h"
#include "tests/smoke/Gallery.h"

#include <cstdio>
#include <cstring>

// The probe file: "client <width> <height>", then one line per probe:
// "holds|lacks <left> <top> <width> <height> <RRGGBB> <what it shows>", in client coordinates.
inline void SaveProbes(const TForm& Form, const std::vector<TGalleryProbe>& Probes, const AnsiString& FileName)
{
    TStringList lines;
    lines.Add(Format("client %d %d", {Form.ClientWidth(), Form.ClientHeight()}));
    for (const TGalleryProbe& probe : Probes) {
        const TColorRef rgb = ColorToRGB(probe.Color);
        const Integer rrggbb = GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb);
        lines.Add(Format("%s %d %d %d %d %.6x %s", {probe.Present ? "holds" : "lacks", probe.Rect.Left, probe.Rect.Top,
                                                    probe.Rect.Width(), probe.Rect.Height(), rrggbb, probe.What}));
    }
    lines.SaveToFile(FileName);
}

template <class TGallery>
int RunGallery(int argc, char** argv, const char* Name, const char* Title)
{
    const bool withShot = argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0;
    const bool withProbes = argc == 5 && withShot && std::strcmp(argv[3], "--probes") == 0;
    if (argc != 1 && !(argc == 3 && withShot) && !withProbes) {
        std::fprintf(stderr, "usage: %s [--screenshot <file.png> [--probes <file>]]\n", Name);
        return 2;
    }
    const char* screenshot = withShot ? argv[2] : nullptr;
    const char* probes = withProbes ? argv[4] : nullptr;

    bool saved = false;
    try {
        Application->Initialize();
        Application->SetTitle(Title);
        TGallery* gallery = nullptr;
        Application->CreateForm(gallery);
        if (screenshot) {
            Application->OnIdle = decltype(Application->OnIdle)::Bind([&](TObject*, bool&) {
                if (Application->Terminated()) return;
                try {
                    SaveWindowAsPng(gallery, screenshot);
                    if (probes) SaveProbes(*gallery, gallery->Probes(), probes);
                    saved = true;
                } catch (const Exception& e) {
                    std::fprintf(stderr, "%s: cannot save the screenshot: %s\n", Name, e.Message().c_str());
                }
                Application->Terminate();
            });
        }
        Application->Run();
        Application->OnIdle = nullptr;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", Name, e.Message().c_str());
        return 1;
    }
    return screenshot && !saved ? 1 : 0;
}
