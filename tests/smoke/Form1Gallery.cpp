/*
 * Finds the strip of a caption that only the longer of two texts covers, by measuring both in the
 * control's own font.
 */
#include "tests/smoke/Form1Gallery.h"

#include "platform/graphics/Bitmap.h"

TRect TextBeyond(const TForm* Form, TControl* Control, const AnsiString& First, const AnsiString& Second, bool Centred)
{
    TBitmap measure;
    measure.Canvas()->Font()->Assign(Control->Font());
    const TSize first = measure.Canvas()->TextExtent(First);
    const TSize second = measure.Canvas()->TextExtent(Second);
    const Integer shift = Centred ? (Control->Width() - second.cx) / 2 : 0;
    // In a control 100 wide, centred texts of 40 and 60 end at 70 and 80, which gives a band from
    // 72 to 78.
    const Integer firstEnd = Centred ? (Control->Width() + first.cx) / 2 : first.cx;
    const Integer top = Centred ? (Control->Height() - second.cy) / 2 : 0;
    // The margins need room: Second must be more than 4 pixels wider than First, or more than 8
    // when centred, or the band is empty.
    return OnForm(Form, Control, TRect{firstEnd + 2, top + 1, shift + second.cx - 2, top + second.cy - 1});
}
