// Shows the gallery of standard controls.
// --screenshot <file.png> [--probes <file>]: saves the window as soon as it is painted, and the probes of its
// controls' states for the screenshot checker, then ends.

#include "tests/smoke/GalleryMain.h"

int main(int argc, char** argv)
{
    return RunGallery<TGalleryForm>(argc, argv, "control_gallery");
}
