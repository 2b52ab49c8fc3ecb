// HTML-subset text parsed with and without wrapping at widths 0, 1, 37 and 300: the parse must end,
// never raise, and leave a well-formed item list, which is then drawn on a small canvas and hit-tested.
#include "controls/edits/ZvHTMLRender.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const Integer widths[] = {0, 1, 37, 300};
    WideString text;
    for (size_t i = 1; i + 1 < size; i += 2) text += static_cast<WideChar>(data[i] | (data[i + 1] << 8));
    TZvHTMLRender render;
    render.OnVariableRequest = TZvHTMLVariableEvent::Bind([](TObject*, const WideString&, WideString& value) {
        value = u"<b>&amp;";
    });
    render.Parse(text, widths[data[0] % 4], (data[0] & 4) != 0);
    TZvHTMLData* parsed = render.OwnData();
    for (TZvHTMLItem* item : parsed->ItemVector())
        if (item->Owner != parsed || item->Kind > hkVariable) std::abort();
    TBitmap canvas;
    canvas.SetSize(40, 20);
    render.Draw(canvas.Canvas(), TPoint{data[0] % 7, 0}, (data[0] & 8) ? clNone : clBlack, TRect{1, 1, 39, 19});
    for (size_t i = 1; i + 1 < size && i < 64; i += 2) {
        WideString link;
        render.LinkAt(TPoint{data[i] % 60 - 10, data[i + 1] % 40 - 10}, TPoint{0, 0}, link, TRect{0, 0, 0, 0});
    }
    return 0;
}
