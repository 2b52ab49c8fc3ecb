// Shows the gallery of styled controls (see GalleryMain.h for the screenshot options).

#include "tests/smoke/GalleryMain.h"
#include "tests/smoke/StyledGallery.h"

int main(int argc, char** argv)
{
    return RunGallery<TStyledGalleryForm>(argc, argv, "styled_gallery");
}
