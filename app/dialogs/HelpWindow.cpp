/*
 * Publishes a click handler by name; the click closes the window.
 */
#include "app/dialogs/HelpWindow.h"

const TPublished<TFormHilfe> TFormHilfe::Published =
    TPublished<TFormHilfe>().Method("btnStop2Click", &TFormHilfe::btnStop2Click);

void TFormHilfe::btnStop2Click(TObject*)
{
    Close();
}
