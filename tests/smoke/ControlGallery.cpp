// Shows the gallery of standard controls (see GalleryMain.h for the screenshot options).

#include "tests/smoke/GalleryMain.h"

int main(int argc, char** argv)
{
    return RunGallery<TGalleryForm>(argc, argv, "control_gallery", "Control gallery");
}
