// Shows the gallery of the extended controls (see GalleryMain.h for the screenshot options).

#include "tests/smoke/ExtendedGallery.h"
#include "tests/smoke/GalleryMain.h"

int main(int argc, char** argv)
{
    return RunGallery<TExtendedGalleryForm>(argc, argv, "extended_gallery");
}
