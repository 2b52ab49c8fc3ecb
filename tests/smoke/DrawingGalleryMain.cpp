// Shows the gallery of the foundation's drawing (see GalleryMain.h for the screenshot options).

#include "tests/smoke/DrawingGallery.h"
#include "tests/smoke/GalleryMain.h"

int main(int argc, char** argv)
{
    return RunGallery<TDrawingGalleryForm>(argc, argv, "drawing_gallery");
}
