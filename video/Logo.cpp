/*
 * Builds the logo in memory as a placeable metafile and draws it stretched. MakeLogo issues shapes
 * to TLogoWriter, which collects them as records and puts the file headers in front at the end.
 * DrawLogo loads the version for the screen's depth into the shared vcLogo object when that is
 * empty, and afterwards just draws it.
 */
#include "video/Logo.h"

#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/Canvas.h"
#include "platform/os/XDesktop.h"
#include "platform/rtl/Streams.h"

#include <memory>

namespace {

constexpr Integer LogoWidth = 256;
constexpr Integer LogoHeight = 192;

// A placeable metafile written record by record; each shape brings its own pen and brush (slots 0 and 1,
// freed after it).
class TLogoWriter {
public:
    // The order of records matters: pen and brush are created into the lowest free slots, 0 and 1,
    // selected, used and then freed, so the next shape gets the same slots. That is why the file
    // header can declare two objects. clNone gives an invisible pen or an unfilled brush.
    void Shape(Cardinal Function, TColor Pen, TColor Brush, const std::vector<Integer>& Points)
    {
        Record(0x02FA, {Pen == clNone ? 5 : 0, 0, 0, Integer(Pen & 0xFFFF), Integer(Pen >> 16)});
        Record(0x02FC, {Brush == clNone ? 1 : 0, Integer(Brush & 0xFFFF), Integer(Brush >> 16), 0});
        Record(0x012D, {0});
        Record(0x012D, {1});
        Record(Function, Points);
        Record(0x01F0, {0});
        Record(0x01F0, {1});
    }
    void Rectangle(TColor Pen, TColor Brush, Integer Left, Integer Top, Integer Right, Integer Bottom)
    {
        // Metafile records hold their parameters in reverse, so the bottom edge comes first.
        Shape(0x041B, Pen, Brush, {Bottom, Right, Top, Left});
    }
    void Ellipse(TColor Pen, TColor Brush, Integer Left, Integer Top, Integer Right, Integer Bottom)
    {
        Shape(0x0418, Pen, Brush, {Bottom, Right, Top, Left});
    }
    void Polygon(TColor Pen, TColor Brush, const std::vector<Integer>& XY)
    {
        // The record starts with the number of points, half the number of coordinates in XY.
        std::vector<Integer> words{Integer(XY.size() / 2)};
        words.insert(words.end(), XY.begin(), XY.end());
        Shape(0x0324, Pen, Brush, words);
    }

    // Call it once, after the last shape, because it appends the end record to the collected ones.
    std::vector<Byte> File()
    {
        Record(0x0000, {});  // the end
        std::vector<Byte> file;
        Put32(file, 0x9AC6CDD7);
        for (const Integer word : {0, 0, 0, LogoWidth, LogoHeight, 96, 0, 0}) Put16(file, Cardinal(word));
        // The checksum is the exclusive or of the ten 16-bit words written so far, so it must be
        // calculated before anything else is added.
        Cardinal sum = 0;
        for (size_t i = 0; i < file.size(); i += 2) sum ^= Cardinal(file[i] | file[i + 1] << 8);
        Put16(file, sum);
        for (const Integer word : {1, 9, 0x0300}) Put16(file, Cardinal(word));
        // Sizes in this header count 16-bit words, and the 18 is the length of the header itself
        // in bytes.
        Put32(file, Cardinal((18 + records_.size()) / 2));
        Put16(file, 2);  // objects
        Put32(file, longest_);
        Put16(file, 0);
        file.insert(file.end(), records_.begin(), records_.end());
        return file;
    }

private:
    void Record(Cardinal Function, const std::vector<Integer>& Words)
    {
        // Also in words: two for the size, one for the function, then the parameters. A rectangle
        // with four edges takes 7, and the end record 3, the least longest_ can be.
        const Cardinal size = Cardinal(3 + Words.size());
        longest_ = std::max(longest_, size);
        Put32(records_, size);
        Put16(records_, Function);
        for (const Integer word : Words) Put16(records_, Cardinal(word) & 0xFFFF);
    }

    std::vector<Byte> records_;
    Cardinal longest_ = 3;
};

// A camera body with its lens, viewfinder and red recording lamp; deep displays get a shaded body and lens.
std::vector<Byte> MakeLogo(bool Shaded)
{
    TLogoWriter logo;
    logo.Rectangle(clNone, clBlack, 0, 0, LogoWidth, LogoHeight);
    logo.Polygon(clGray, Shaded ? TColor(0x504030) : clNavy, {80, 52, 104, 32, 152, 32, 176, 52});
    logo.Rectangle(clSilver, Shaded ? TColor(0x402820) : clNavy, 32, 52, 224, 164);
    if (Shaded) {
        // Six bands of 18 units shade the body from y 56 to 164, the last one from 146. The step
        // is small enough that no colour byte carries into the next.
        for (Integer band = 0; band < 6; ++band)
            logo.Rectangle(clNone, TColor(0x402820 + 0x080604 * band), 36, 56 + 18 * band, 220, 74 + 18 * band);
    }
    logo.Ellipse(clSilver, Shaded ? TColor(0xC0A080) : clSilver, 80, 60, 176, 156);
    const Integer rings = Shaded ? 4 : 1;
    for (Integer ring = 0; ring < rings; ++ring) {
        // Insets of 12, 20, 28 and 36 nest the rings around one centre; the innermost spans 116 to
        // 140 across. Later rings must be drawn over earlier ones.
        const Integer inset = 12 + 8 * ring;
        logo.Ellipse(clNone, Shaded ? TColor(0x604830 - 0x100C08 * ring) : clBlue, 80 + inset, 60 + inset, 176 - inset,
                     156 - inset);
    }
    logo.Ellipse(clNone, Shaded ? TColor(0xF0E0D0) : clWhite, 104, 80, 120, 96);
    logo.Ellipse(clMaroon, clRed, 192, 62, 212, 82);
    return logo.File();
}

}  // namespace

std::vector<Byte> StoredLogo(int BitsPerPixel)
{
    // Both versions are built on the first call, whichever is asked for, and the caller gets a
    // copy.
    static const std::vector<Byte> lowColour = MakeLogo(false);
    static const std::vector<Byte> deep = MakeLogo(true);
    return BitsPerPixel <= 8 ? lowColour : deep;
}

TvcMetaFile* vcLogo()
{
    static TvcMetaFile* const logo = new TvcMetaFile();  // kept for the whole run
    return logo;
}

void DrawLogo(TCanvas* Canvas, Integer Width, Integer Height)
{
    TvcMetaFile* logo = vcLogo();
    // The depth is looked up just for this load, so a later change of display keeps the picture.
    // One already loaded into vcLogo by other code is kept as well.
    if (logo->Empty()) {
        // When the depth is unknown, 32 selects the shaded version.
        const std::vector<Byte> picture = StoredLogo(XScreenBitsPerPixel().value_or(32));
        TMemoryStream stream;
        stream.WriteBuffer(picture.data(), Int64(picture.size()));
        stream.SetPosition(0);
        logo->LoadFromStream(&stream);
    }
    Canvas->StretchDraw({0, 0, Width - 1, Height - 1}, logo);
}
