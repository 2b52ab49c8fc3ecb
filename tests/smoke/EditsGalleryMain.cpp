// Shows the gallery of self-drawn edits (see GalleryMain.h for the screenshot options).

#include "tests/smoke/EditsGallery.h"
#include "tests/smoke/GalleryMain.h"

int main(int argc, char** argv)
{
    const int code = RunGallery<TEditsGalleryForm>(argc, argv, "edits_gallery");
    // The embedded buttons' glyphs go while the shared glyph cache still exists, not at program exit.
    if (TCustomForm* form = Application->MainForm()) form->Free();
    return code;
}
