// Shows the gallery of framework controls (see GalleryMain.h for the screenshot options).

#include "tests/smoke/FrameworkGallery.h"
#include "tests/smoke/GalleryMain.h"

int main(int argc, char** argv)
{
    return RunGallery<TFrameworkGalleryForm>(argc, argv, "framework_gallery");
}
