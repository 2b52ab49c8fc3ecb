#pragma once
// The main program of a gallery window. With --screenshot <file.png> [--probes <file>] it saves the window
// as soon as it is painted, and the probes of its controls' states for the screenshot checker, then ends.

#include "tests/smoke/Gallery.h"

#include <functional>

using TGalleryProbes = std::function<std::vector<TGalleryProbe>(const TCustomForm* Form)>;

// The probe file: "client <width> <height>", then one line per probe:
// "holds|lacks <left> <top> <width> <height> <RRGGBB> <what it shows>", in client coordinates.
void SaveProbes(const TCustomForm& Form, const std::vector<TGalleryProbe>& Probes, const AnsiString& FileName);

int RunGallery(int argc, char** argv, const char* Program, TClass FormClass, const TGalleryProbes& Probes);
// The same for a window that Make creates once the application is initialised.
int RunGallery(int argc, char** argv, const char* Program, const std::function<TCustomForm*()>& Make,
               const TGalleryProbes& Probes);

// The same for a form class F with a Probes() method.
template <class F>
int RunGallery(int argc, char** argv, const char* Program)
{
    return RunGallery(argc, argv, Program, ClassOf<F>(),
                      [](const TCustomForm* Form) { return static_cast<const F*>(Form)->Probes(); });
}
