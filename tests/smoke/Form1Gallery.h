#pragma once
// Probes of the main window for the smoke programs, which make it with MakeForm1.

#include "tests/app/window/OperatorForm1.h"
#include "tests/smoke/Gallery.h"

// Where a caption's text in a second language reaches beyond its extent in the first, in the form's client
// coordinates: a band inside the longer text, measured with the control's font. Left-aligned text starts at
// the control's left edge; centred text is centred in the control.
TRect TextBeyond(const TForm* Form, TControl* Control, const AnsiString& First, const AnsiString& Second, bool Centred);
