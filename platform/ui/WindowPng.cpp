/*
 * Builds one tightly packed 32-bit picture from two sources, an optional caption bar drawn into a
 * bitmap and the client pixels read from the backend's surface, and hands it to the PNG writer.
 * Both parts share the client's width, so a single row size serves for all copying.
 */
#include "platform/ui/WindowPng.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"
#include "platform/ui/Forms.h"

#include <cstring>
#include <vector>

namespace {

constexpr Integer CaptionHeight = 22;
constexpr Integer CaptionTextIndent = 5;

// The caption bar: the active or inactive caption colour with the form's caption in bold.
void DrawCaption(TBitmap& Bar, TCustomForm* Form, Integer Width)
{
    // The rows are later copied as Width * 4 bytes, which holds only for four bytes per pixel.
    Bar.SetPixelFormat(pf32bit);
    Bar.SetSize(Width, CaptionHeight);
    TCanvas* canvas = Bar.Canvas();
    canvas->Brush()->SetColor(Form->Active() ? clActiveCaption : clInactiveCaption);
    canvas->FillRect({0, 0, Width, CaptionHeight});
    canvas->Brush()->SetStyle(bsClear);
    TFont* font = canvas->Font();
    font->SetName("Tahoma");
    font->SetSize(8);
    font->SetStyle({fsBold});
    font->SetColor(Form->Active() ? clCaptionText : clInactiveCaptionText);
    const AnsiString& caption = Form->Caption();
    // Centred vertically: a text 14 high starts at (22 - 14) / 2 = 4.
    canvas->TextOut(CaptionTextIndent, (CaptionHeight - canvas->TextHeight(caption)) / 2, caption);
}

}  // namespace

void SaveWindowAsPng(TCustomForm* Form, const AnsiString& FileName)
{
    // The window must exist and be painted before its surface is read.
    Form->HandleNeeded();
    Form->Update();
    const TSurfacePixels client = Desktop().Backend().Surface(Form->BackendWindow());
    const Integer rowBytes = client.Width * 4;
    const Integer caption = Form->BorderStyle() == bsNone || !client.Bits ? 0 : CaptionHeight;
    // A 300 x 200 client with a caption takes 1200 bytes in each of 222 rows.
    std::vector<Byte> pixels(static_cast<size_t>(rowBytes) * (caption + client.Height));
    if (caption) {
        TBitmap bar;
        DrawCaption(bar, Form, client.Width);
        for (Integer y = 0; y < caption; ++y) std::memcpy(&pixels[size_t(y) * rowBytes], bar.ScanLine(y), rowBytes);
    }
    for (Integer y = 0; y < client.Height; ++y) {
        // Source rows lie Stride bytes apart, which may differ from the packed rowBytes of the
        // target.
        std::memcpy(&pixels[size_t(caption + y) * rowBytes], client.Bits + size_t(y) * client.Stride, rowBytes);
    }
    SavePngToFile(FileName, {pixels.data(), client.Width, caption + client.Height, rowBytes, 4}, false);
}
