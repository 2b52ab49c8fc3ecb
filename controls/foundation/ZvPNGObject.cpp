// The PNG graphic: loading and saving the chunk list, pixels, transparency, drawing and conversions.
#include "controls/foundation/ZvPNG.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

namespace {

// Shared by the format detection, the check on loading and the start of a saved file.
constexpr Byte Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint32_t ReadBigEndian(TStream* stream)
{
    Byte b[4];
    if (stream->Read(b, 4) != 4) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
    // The most significant byte comes first: 0, 0, 1, 2 reads as 258. The first byte is widened to
    // unsigned because shifting 128 or more by 24 would not fit a signed int.
    return (uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}

// Exists for its side effect: the initializer registers the format while the program starts up.
const bool registered = [] {
    TPicture::RegisterFileFormat("PNG", "Portable Network Graphics (Zv)", ClassOf<TZvPNGObject>(),
                                 [](std::span<const Byte> head) {
                                     // The size is tested first so that memcmp does not read past
                                     // a short head.
                                     return head.size() >= 8 && std::memcmp(head.data(), Signature, 8) == 0;
                                 });
    return true;
}();

// Mixes each channel by alpha. With source 200, dest 100 and alpha 128 it gives (25600 + 12700 +
// 255) / 256 = 150. The added 255 makes up for dividing by 256: alpha 255 returns the source
// exactly and alpha 0 the destination.
TColor Blend(TColor source, TColor dest, Byte alpha)
{
    auto channel = [alpha](Byte s, Byte d) { return static_cast<Byte>((s * alpha + (255 - alpha) * d + 255) / 256); };
    return static_cast<TColor>(RGB(channel(GetRValue(source), GetRValue(dest)), channel(GetGValue(source), GetGValue(dest)),
                                   channel(GetBValue(source), GetBValue(dest))));
}

}  // namespace

// Null for an index outside the list, which InsertChunk relies on when the list is empty.
TZvPNGChunk* TZvPNGPointerList::Item(Integer Index) const
{
    return InRange(Index) ? items_[static_cast<size_t>(Index)].get() : nullptr;
}

// Takes ownership in either case: a chunk for an invalid index is destroyed on return. A valid
// index destroys the chunk that was there, so pointers to it must not be used any more.
void TZvPNGPointerList::SetItem(Integer Index, std::unique_ptr<TZvPNGChunk> Value)
{
    if (InRange(Index)) items_[static_cast<size_t>(Index)] = std::move(Value);
}

// The list owns the chunk. The returned pointer stays good while the list grows, because only the
// unique_ptr is moved, not the chunk itself.
TZvPNGChunk* TZvPNGPointerList::Add(std::unique_ptr<TZvPNGChunk> Value)
{
    items_.push_back(std::move(Value));
    return items_.back().get();
}

void TZvPNGPointerList::Insert(Integer Index, std::unique_ptr<TZvPNGChunk> Value)
{
    items_.insert(items_.begin() + std::clamp<Integer>(Index, 0, Count()), std::move(Value));
}

TZvPNGObject::TZvPNGObject()
{
    Clear();
}

TZvPNGObject::~TZvPNGObject() = default;

// Leaves an image without header, whose width and height are 0, and gamma tables that change
// nothing. Filters, compression level and interlace method are kept.
void TZvPNGObject::Clear()
{
    chunks_.Clear();
    for (int i = 0; i < 256; ++i) GammaTable[static_cast<size_t>(i)] = InverseGamma[static_cast<size_t>(i)] = static_cast<Byte>(i);
}

void TZvPNGObject::InsertChunk(std::unique_ptr<TZvPNGChunk> Chunk)
{
    const Integer last = chunks_.Count() - 1;
    // Keeps IEND last, because loading stops there and would not see a chunk behind it. In an
    // empty list last is -1, no IEND is found, and the chunk goes to position 0.
    chunks_.Insert(dynamic_cast<TZvPNGChunkIEND*>(chunks_.Item(last)) ? last : last + 1, std::move(Chunk));
}

Integer TZvPNGObject::Width() const
{
    const TZvPNGChunkIHDR* h = Header();
    return h ? static_cast<Integer>(h->Width) : 0;
}

Integer TZvPNGObject::Height() const
{
    const TZvPNGChunkIHDR* h = Header();
    return h ? static_cast<Integer>(h->Height) : 0;
}

void TZvPNGObject::SetWidth(Integer value)
{
    // Resize does the checks. Without a header Height() is 0, so this throws EZvPNGInvalidNewSize.
    Resize(value, Height());
}

void TZvPNGObject::SetHeight(Integer value)
{
    Resize(Width(), value);
}

// Reads chunk after chunk up to IEND, each one loading its own data. The old image is dropped
// first, so after any exception the object is empty; Changed is called only on success.
void TZvPNGObject::LoadFromStream(TStream* Stream)
{
    Clear();
    Byte head[8];
    if (Stream->Read(head, 8) != 8 || std::memcmp(head, Signature, 8) != 0)
        throw EZvPNGInvalidFileHeader(zvpngtexts::SInvalidFileHeader);
    bool imageRead = false;
    bool ended = false;
    try {
        while (!ended) {
            const uint32_t length = ReadBigEndian(Stream);
            char name[5] = {};
            if (Stream->Read(name, 4) != 4) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
            // Keeps the later cast to Integer from turning negative.
            if (length > 0x7FFFFFFF) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
            // The IDAT chunk uses the header without testing for it, so nothing may come before
            // IHDR.
            if (chunks_.Count() == 0 && std::strcmp(name, "IHDR") != 0) throw EZvPNGIHDRNotFirst(zvpngtexts::SIHDRNotFirst);
            const bool isData = std::strcmp(name, "IDAT") == 0;
            // The first IDAT chunk reads on through the ones that follow it, so any met here hold
            // no more image rows and are skipped, as is cHRM. The extra 4 bytes are the check sum.
            if (std::strcmp(name, "cHRM") == 0 || (isData && imageRead)) {
                if (Int64{length} + 4 > Stream->Size() - Stream->Position())
                    throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
                Stream->Seek(Int64{length} + 4, soCurrent);
                continue;
            }
            // Added before it loads, so if loading throws, the chunk already belongs to the list
            // and Clear disposes of it.
            TZvPNGChunk* chunk = chunks_.Add(CreateZvPNGChunk(name, this));
            // A chunk that returns false ends the loading quietly, but the test below still
            // demands that image data was read before it.
            if (!chunk->LoadFromStream(Stream, name, static_cast<Integer>(length))) break;
            imageRead = imageRead || isData;
            ended = std::strcmp(name, "IEND") == 0;
        }
        if (!imageRead) throw EZvPNGNoImageData(zvpngtexts::SNoImageData);
    } catch (...) {
        Clear();
        throw;
    }
    Changed(this);
}

// Tests for the header before writing, so an empty object leaves the stream untouched. Chunks go
// out in list order; one that returns false ends the saving.
void TZvPNGObject::SaveToStream(TStream* Stream)
{
    if (!Header()) throw EZvPNGHeaderNotPresent(zvpngtexts::SHeaderNotPresent);
    Stream->WriteBuffer(Signature, 8);
    for (Integer i = 0; i < chunks_.Count(); ++i)
        if (!chunks_.Item(i)->SaveToStream(Stream)) break;
}

// Crops or extends at the right and bottom without scaling; the top-left part keeps its pixels.
// Bitmap, alpha and palette are set aside first because PrepareImage sets the image up for the new
// size, which must be in Width and Height by then.
void TZvPNGObject::Resize(Integer AWidth, Integer AHeight)
{
    if (AWidth < 1 || AHeight < 1) throw EZvPNGInvalidNewSize(zvpngtexts::SInvalidNewSize);
    TZvPNGChunkIHDR* h = Header();
    if (!h) throw EZvPNGHeaderNotPresent(zvpngtexts::SHeaderNotPresent);
    TBitmap old;
    old.Assign(&h->Image);
    const std::vector<Byte> oldAlpha = h->Alpha;
    const Integer oldWidth = static_cast<Integer>(h->Width), oldHeight = static_cast<Integer>(h->Height);
    const std::vector<TColor> palette = h->Image.Palette();
    h->Width = static_cast<Cardinal>(AWidth);
    h->Height = static_cast<Cardinal>(AHeight);
    h->PrepareImage();
    if (!palette.empty()) h->Image.SetPalette(palette);
    const TPixelFormat format = h->Image.PixelFormat();
    const size_t bits = format == pf24bit ? 24 : format == pf8bit ? 8 : format == pf4bit ? 4 : 1;
    // Whole bytes of the narrower width: ten pixels of one bit copy 2 bytes.
    const size_t bytes = (static_cast<size_t>(std::min(oldWidth, AWidth)) * bits + 7) / 8;
    for (Integer y = 0; y < std::min(oldHeight, AHeight); ++y) std::memcpy(h->Image.ScanLine(y), old.ScanLine(y), bytes);
    if (!h->Alpha.empty()) {
        // Pixels that are new become opaque. Rows are copied one by one because their offsets
        // depend on the old and the new width.
        std::fill(h->Alpha.begin(), h->Alpha.end(), 255);
        for (Integer y = 0; y < std::min(oldHeight, AHeight); ++y)
            std::memcpy(&h->Alpha[static_cast<size_t>(y) * AWidth], &oldAlpha[static_cast<size_t>(y) * oldWidth],
                        static_cast<size_t>(std::min(oldWidth, AWidth)));
    }
    Changed(this);
}

Byte* TZvPNGObject::Scanline(Integer Row)
{
    TZvPNGChunkIHDR* h = Header();
    return h ? h->Image.ScanLine(Row) : nullptr;
}

// Null without a header or alpha plane and for rows outside the image. Otherwise the result points
// to Width bytes inside the header's own array, so it is of no use after a resize, load or clear.
Byte* TZvPNGObject::AlphaScanline(Integer Row)
{
    TZvPNGChunkIHDR* h = Header();
    if (!h || h->Alpha.empty() || Row < 0 || Row >= Height()) return nullptr;
    return &h->Alpha[static_cast<size_t>(Row) * h->Width];
}

TColor TZvPNGObject::Pixels(Integer X, Integer Y)
{
    TZvPNGChunkIHDR* h = Header();
    // The 0 returned outside the image cannot be told from a black pixel.
    if (!h || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
    return h->Image.Canvas()->Pixels(X, Y);
}

void TZvPNGObject::SetPixels(Integer X, Integer Y, TColor Value)
{
    TZvPNGChunkIHDR* h = Header();
    // Positions outside the image are ignored, and Changed is not called for them.
    if (!h || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
    h->Image.Canvas()->SetPixels(X, Y, Value);
    Changed(this);
}

// Gives 0 for opaque, 1 for a single transparent colour and 2 for alpha per pixel; Draw and
// AssignTo choose their method by it.
Integer TZvPNGObject::TransparencyMode() const
{
    const TZvPNGChunkIHDR* h = Header();
    if (!h) return 0;
    const TZvPNGChunktRNS* trns = chunks_.FindChunk<TZvPNGChunktRNS>();
    switch (h->ColorType) {
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return 2;
    case COLOR_PALETTE: {
        if (!trns) return 0;
        // Palette alphas 255, 0, 255 have one entry that is not opaque and give mode 1; 0, 128
        // give mode 2.
        const auto translucent = std::count_if(trns->PaletteAlpha.begin(), trns->PaletteAlpha.end(),
                                               [](Byte a) { return a != 255; });
        return translucent == 1 ? 1 : 2;
    }
    default: return trns ? 1 : 0;
    }
}

TColor TZvPNGObject::TransparentColor() const
{
    const TZvPNGChunktRNS* trns = chunks_.FindChunk<TZvPNGChunktRNS>();
    // The fallback 0 is also black, so callers should look at TransparencyMode first.
    return trns ? trns->TransparentColor() : 0;
}

// Needs a header and a position inside the image; Draw and AssignTo see to both. The alpha plane
// comes first, then the tRNS chunk, and without either the pixel is opaque.
Byte TZvPNGObject::PixelAlpha(Integer X, Integer Y) const
{
    TZvPNGChunkIHDR* h = Header();
    if (!h->Alpha.empty()) return h->Alpha[static_cast<size_t>(Y) * h->Width + X];
    const TZvPNGChunktRNS* trns = chunks_.FindChunk<TZvPNGChunktRNS>();
    if (!trns) return 255;
    const TColor c = h->Image.Canvas()->Pixels(X, Y);
    // In grey and RGB images tRNS names one colour, so a pixel is either fully transparent or
    // fully opaque.
    if (h->ColorType != COLOR_PALETTE) return c == trns->TransparentColor() ? 0 : 255;
    const auto& palette = h->Image.Palette();
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == c) return trns->PaletteAlpha[i];
    return 255;
}

void TZvPNGObject::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    TZvPNGChunkIHDR* h = Header();
    if (!h) return;
    if (TransparencyMode() == 0) {
        ACanvas->StretchDraw(Rect, &h->Image);
        return;
    }
    const Integer w = Rect.Width(), hgt = Rect.Height();
    if (w <= 0 || hgt <= 0) return;
    for (Integer y = 0; y < hgt; ++y) {
        // Picks the nearest source row without smoothing: for 10 rows drawn on 20, y = 7 reads row
        // 70 / 20 = 3. Int64 keeps the product from overflowing.
        const Integer sy = static_cast<Integer>(Int64{y} * Height() / hgt);
        for (Integer x = 0; x < w; ++x) {
            const Integer sx = static_cast<Integer>(Int64{x} * Width() / w);
            const Byte alpha = PixelAlpha(sx, sy);
            // Skips reading and writing the canvas where nothing would change.
            if (alpha == 0) continue;
            const TColor dest = ACanvas->Pixels(Rect.Left + x, Rect.Top + y);
            ACanvas->SetPixels(Rect.Left + x, Rect.Top + y, Blend(h->Image.Canvas()->Pixels(sx, sy), dest, alpha));
        }
    }
}

void TZvPNGObject::Assign(TPersistent* Source)
{
    if (!Source) {
        Clear();
        Changed(this);
    } else if (auto* png = dynamic_cast<TZvPNGObject*>(Source)) {
        // Must come before Clear, which would otherwise empty the source as well.
        if (png == this) return;
        Clear();
        Filters = png->Filters;
        CompressionLevel = png->CompressionLevel;
        InterlaceMethod = png->InterlaceMethod;
        maxIdatSize_ = png->maxIdatSize_;
        // Copied after Clear, which resets both tables.
        GammaTable = png->GammaTable;
        InverseGamma = png->InverseGamma;
        for (Integer i = 0; i < png->chunks_.Count(); ++i) {
            TZvPNGChunk* chunk = png->chunks_.Item(i);
            // Each chunk is created anew by name with this object as owner and then filled from
            // the original, so the two images do not share chunks.
            chunks_.Add(CreateZvPNGChunk(chunk->Name(), this))->Assign(chunk);
        }
        Changed(this);
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        AssignBitmap(bitmap);
    } else {
        TGraphic::Assign(Source);
    }
}

// Builds a complete chunk list from a bitmap. The order matters because SaveToStream writes it as
// it stands: IHDR must be first, PLTE and tRNS have to precede IDAT, and IEND closes the list.
void TZvPNGObject::AssignBitmap(TBitmap* Source)
{
    Clear();
    TBitmap source;
    source.Assign(Source);
    const TPixelFormat format = source.PixelFormat();
    const bool indexed = format == pf1bit || format == pf4bit || format == pf8bit;
    const bool alpha = format == pf32bit;
    auto* h = AddChunk<TZvPNGChunkIHDR>();
    h->SetName("IHDR");
    h->Width = static_cast<Cardinal>(source.Width());
    h->Height = static_cast<Cardinal>(source.Height());
    // A four-bit bitmap becomes a palette image of depth 4, a 32-bit one RGB with alpha, and any
    // other format without palette plain RGB with 8 bits per sample.
    h->ColorType = indexed ? COLOR_PALETTE : alpha ? COLOR_RGBALPHA : COLOR_RGB;
    h->BitDepth = format == pf1bit ? 1 : format == pf4bit ? 4 : 8;
    h->PrepareImage();
    if (indexed) {
        h->Image.Assign(&source);
        auto* plte = AddChunk<TZvPNGChunkPLTE>();
        plte->SetName("PLTE");
        plte->Count = static_cast<Integer>(source.Palette().size());
    } else {
        // The image is held with three bytes per pixel, as Store and Pack address it, so the
        // fourth byte of 32-bit pixels moves to the separate alpha plane.
        TBitmap rgb;
        rgb.Assign(&source);
        rgb.SetPixelFormat(pf24bit);
        h->Image.Assign(&rgb);
        for (Integer y = 0; alpha && y < source.Height(); ++y) {
            const Byte* scan = source.ScanLine(y);
            for (Integer x = 0; x < source.Width(); ++x) h->Alpha[static_cast<size_t>(y) * h->Width + x] = scan[x * 4 + 3];
        }
    }
    if (Source->Transparent()) {
        auto* trns = AddChunk<TZvPNGChunktRNS>();
        trns->SetName("tRNS");
        trns->SetTransparentColor(Source->TransparentColor());
    }
    AddChunk<TZvPNGChunkIDAT>()->SetName("IDAT");
    AddChunk<TZvPNGChunkIEND>()->SetName("IEND");
    Changed(this);
}

void TZvPNGObject::AssignTo(TPersistent* Dest)
{
    auto* bitmap = dynamic_cast<TBitmap*>(Dest);
    TZvPNGChunkIHDR* h = Header();
    if (!bitmap || !h) {
        TGraphic::AssignTo(Dest);
        return;
    }
    bitmap->Assign(&h->Image);
    const Integer mode = TransparencyMode();
    if (mode == 1) {
        bitmap->SetTransparentColor(TransparentColor());
        bitmap->SetTransparent(true);
    } else if (mode == 2) {
        // The bitmap gets a fourth byte per pixel for the alpha. PixelAlpha looks at the header's
        // image and not at this bitmap, so the format change does not disturb it.
        bitmap->SetPixelFormat(pf32bit);
        for (Integer y = 0; y < Height(); ++y) {
            Byte* scan = bitmap->ScanLine(y);
            for (Integer x = 0; x < Width(); ++x) scan[x * 4 + 3] = PixelAlpha(x, y);
        }
    }
}
