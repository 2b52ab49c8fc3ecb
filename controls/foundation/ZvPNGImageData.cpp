// The image data of PNG files: inflating, unfiltering and storing rows, and packing, filtering and
// deflating them again, with or without Adam7 interlace.
#include "controls/foundation/ZvPNG.h"

#include "platform/graphics/PngWriter.h"
#include "platform/rtl/Streams.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One pass over the image: the first row and column it touches and the distance to the next ones.
// Each pass is coded as a small image of its own, and Store and Pack map its pixels back to image
// columns.
struct TPass {
    Integer Row0, Col0, RowStep, ColStep;
};
constexpr TPass Adam7[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                            {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
// A pass that covers each pixel in order, so images without interlace run through the same loops
// as Adam7 ones.
constexpr TPass Whole = {0, 0, 1, 1};
constexpr size_t InputPiece = 65535;

Integer SamplesPerPixel(Byte colorType)
{
    switch (colorType) {
    case COLOR_RGB: return 3;
    case COLOR_GRAYSCALEALPHA: return 2;
    case COLOR_RGBALPHA: return 4;
    default: return 1;
    }
}

// Rounds up, and gives 0 if the pass starts outside the image. For size 10, start 4 and step 8 it
// is (10 - 4 + 7) / 8 = 1; for size 4 and start 4 it is 0.
Integer PassCount(Integer size, Integer start, Integer step)
{
    return size > start ? (size - start + step - 1) / step : 0;
}

size_t RowBytes(Integer pixels, Integer depth, Integer samples)
{
    // A row ends on a whole byte: ten pixels of one bit take (10 + 7) / 8 = 2 bytes. The cast
    // comes first so that the product is formed in size_t and not in Integer.
    return (static_cast<size_t>(pixels) * depth * samples + 7) / 8;
}

// ---- indexed pixels in the bitmap ----

Byte GetIndex(const Byte* scan, Integer x, TPixelFormat format)
{
    // The leftmost pixel of a byte sits in its highest bits, so x = 0 needs a shift by 7, and with
    // four bits an even x is the high half.
    if (format == pf1bit) return (scan[x / 8] >> (7 - x % 8)) & 1;
    if (format == pf4bit) return x % 2 == 0 ? scan[x / 2] >> 4 : scan[x / 2] & 15;
    return scan[x];
}

// Changes only the bits of pixel x. Interlaced passes fill the pixels of one byte at different
// times, so the neighbours must survive each call.
void SetIndex(Byte* scan, Integer x, TPixelFormat format, Byte value)
{
    if (format == pf1bit) {
        const Byte bit = static_cast<Byte>(0x80 >> (x % 8));
        scan[x / 8] = static_cast<Byte>(value & 1 ? scan[x / 8] | bit : scan[x / 8] & ~bit);
    } else if (format == pf4bit) {
        Byte& b = scan[x / 2];
        b = static_cast<Byte>(x % 2 == 0 ? (b & 0x0F) | (value << 4) : (b & 0xF0) | (value & 15));
    } else {
        scan[x] = value;
    }
}

// For depths 1, 2, 4 and 8 only; 16 would make the shift negative, so Store takes such samples
// bytewise. With depth 4 and i = 3 the bit position is 12, which gives byte 1, shift 0 and mask
// 15.
Integer GetBits(const Byte* row, Integer i, Integer depth)
{
    const size_t bit = static_cast<size_t>(i) * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
}

// Only sets bits, so the row must be zeroed beforehand, and the value must fit into depth bits
// because it is not masked here.
void PutBits(Byte* row, Integer i, Integer depth, Integer value)
{
    const size_t bit = static_cast<size_t>(i) * depth;
    row[bit / 8] = static_cast<Byte>(row[bit / 8] | (value << (8 - depth - bit % 8)));
}

// ---- filters ----

Byte Paeth(Byte a, Byte b, Byte c)
{
    // Picks the neighbour closest to a + b - c. For a = 10, b = 20, c = 15 the estimate is 15, the
    // distances are 5, 5 and 0, and c wins. Ties go to a, then b; reading and writing must break
    // them alike or rows no longer restore.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Predicts byte i from a (the same byte one pixel to the left), b (above) and c (above left).
// Neighbours left of the row count as 0. Unfilter and Filter share this function, which keeps them
// exact inverses.
Byte Predict(Byte type, const Byte* row, const Byte* prev, size_t i, size_t bpp)
{
    const Byte a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
    switch (type) {
    case 1: return a;
    case 2: return b;
    case 3: return static_cast<Byte>((a + b) / 2);
    case 4: return Paeth(a, b, c);
    default: return 0;
    }
}

void Unfilter(Byte type, Byte* row, const Byte* prev, size_t n, size_t bpp)
{
    // Predict answers 0 for unknown types, so without this test a damaged filter byte would pass
    // as type 0.
    if (type > 4) throw EZvPNGZLIBError(AnsiString(zvpngtexts::SZLIBError) + "invalid filter type");
    // Works in place and must run left to right: the prediction reads row[i - bpp], which has to
    // be restored already. Sums wrap modulo 256.
    for (size_t i = 0; i < n; ++i) row[i] = static_cast<Byte>(row[i] + Predict(type, row, prev, i, bpp));
}

// The filtered row for a type; Raw is the unfiltered row, which the prediction reads.
void Filter(Byte type, const Byte* raw, const Byte* prev, Byte* out, size_t n, size_t bpp)
{
    // Differences wrap modulo 256: 5 - 10 is stored as 251, and Unfilter gets 251 + 10 = 261,
    // which is 5 again.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<Byte>(raw[i] - Predict(type, raw, prev, i, bpp));
}

// Counts the bytes that equal one of the two before them, as a cheap guess at how well the row
// will deflate. The row 0, 0, 0, 7, 0 scores 2: the third and the fifth byte match, the 7 does
// not.
Integer Score(const std::vector<Byte>& row)
{
    Integer score = 0;
    for (size_t i = 2; i < row.size(); ++i)
        if (row[i] == row[i - 1] || row[i] == row[i - 2]) ++score;
    return score;
}

// ---- reading the compressed stream across IDAT chunks ----

class TImageDataReader {
public:
    // The stream must stand at the first data byte of an IDAT chunk of firstSize bytes. The zeroed
    // z_ selects zlib's own allocators and starts with no input, so the first Read refills.
    TImageDataReader(TStream* stream, Integer firstSize) : stream_(stream), remaining_(firstSize), input_(InputPiece)
    {
        if (inflateInit(&z_) != Z_OK) throw EZvPNGOutMemory(zvpngtexts::SOutMemory);
    }
    ~TImageDataReader() { inflateEnd(&z_); }

    // Delivers exactly n bytes or throws. The inflate state lives on between calls, so a row may
    // begin in one IDAT chunk and end in another.
    void Read(Byte* out, size_t n)
    {
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(n);
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0) Refill();
            const int rc = inflate(&z_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END && z_.avail_out > 0) Fail("unexpected end of data");
            // Z_BUF_ERROR only means that no progress was possible for now; the loop goes round
            // and refills the input.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) Fail(z_.msg ? z_.msg : zError(rc));
            if (rc == Z_STREAM_END) break;
        }
    }
    // Skips what is left of the last chunk and its check sum.
    void Finish()
    {
        Skip(remaining_ + 4);
    }

private:
    [[noreturn]] static void Fail(const AnsiString& why) { throw EZvPNGZLIBError(zvpngtexts::SZLIBError + why); }

    void Skip(Int64 n)
    {
        // Checked before seeking, so a truncated file is reported here and the position never
        // moves beyond the end.
        if (n > stream_->Size() - stream_->Position()) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
        stream_->Seek(n, soCurrent);
    }

    void Refill()
    {
        // A loop because IDAT chunks may be empty. When remaining_ is 0 the stream stands at the
        // check sum of the chunk just used up. Another chunk name at this point means that the
        // compressed data stopped before the image was full.
        while (remaining_ == 0) {
            Byte head[12];  // the check sum of the chunk before, the length and the name of the next
            if (stream_->Read(head, 12) != 12) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
            if (std::memcmp(head + 8, "IDAT", 4) != 0) throw EZvPNGMissingMultipleIDAT(zvpngtexts::SMissingMultipleIDAT);
            const uint32_t length = (uint32_t{head[4]} << 24) | (head[5] << 16) | (head[6] << 8) | head[7];
            if (length > stream_->Size() - stream_->Position()) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
            remaining_ = length;
        }
        const size_t piece = static_cast<size_t>(std::min<Int64>(remaining_, InputPiece));
        if (stream_->Read(input_.data(), static_cast<Int64>(piece)) != static_cast<Int64>(piece))
            throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
        remaining_ -= static_cast<Int64>(piece);
        z_.next_in = input_.data();
        z_.avail_in = static_cast<uInt>(piece);
    }

    TStream* stream_;
    Int64 remaining_;
    std::vector<Byte> input_;
    z_stream z_{};
};

// ---- samples between rows of the file and the image memory ----

struct TRowCodec {
    TZvPNGChunkIHDR& H;
    TZvPNGObject& Png;
    Integer Depth;  // of the file
    Integer Samples;
    TPixelFormat Format;

    TRowCodec(TZvPNGChunkIHDR& h, TZvPNGObject& png, Integer depth)
        : H(h), Png(png), Depth(depth), Samples(SamplesPerPixel(h.ColorType)), Format(h.Image.PixelFormat())
    {
    }
    // The distance in bytes to the pixel on the left, as the filters need it. RGB with 16 bits
    // gives 16 * 3 / 8 = 6; packed pixels would give 0 and use 1 instead.
    size_t Bpp() const { return static_cast<size_t>(std::max(1, Depth * Samples / 8)); }
    Integer Step() const { return Depth == 16 ? 2 : 1; }  // bytes per sample of 8 or 16 bits

    // Spreads one unfiltered pass row over line y of the bitmap and, for the types with alpha,
    // over H.Alpha. Of 16-bit samples only the first, more significant byte is kept.
    void Store(const Byte* row, Integer y, const TPass& pass, Integer count)
    {
        Byte* scan = H.Image.ScanLine(y);
        const auto& gamma = Png.GammaTable;
        const Integer step = Step();
        for (Integer i = 0; i < count; ++i) {
            // In the second Adam7 pass (Col0 4, ColStep 8) the pixel i = 1 lands in column 12.
            const Integer x = pass.Col0 + i * pass.ColStep;
            const Byte* p = row + static_cast<size_t>(i) * Samples * step;
            switch (H.ColorType) {
            case COLOR_GRAYSCALE:
            case COLOR_PALETTE:
                SetIndex(scan, x, Format, static_cast<Byte>(Depth == 16 ? p[0] : GetBits(row, i, Depth)));
                break;
            case COLOR_GRAYSCALEALPHA:
                scan[x] = p[0];
                H.Alpha[static_cast<size_t>(y) * H.Width + x] = p[step];
                break;
            default:
                // The file holds red, green, blue, the bitmap blue, green, red, hence the reversed
                // order. Alpha does not go through the gamma table.
                scan[x * 3] = gamma[p[2 * step]];
                scan[x * 3 + 1] = gamma[p[step]];
                scan[x * 3 + 2] = gamma[p[0]];
                if (H.ColorType == COLOR_RGBALPHA) H.Alpha[static_cast<size_t>(y) * H.Width + x] = p[3 * step];
            }
        }
    }

    // The reverse of Store. The row must come in zeroed: PutBits only adds bits, and the low byte
    // of 16-bit samples is never written, so 255 becomes 0xFF00.
    void Pack(Byte* row, Integer y, const TPass& pass, Integer count)
    {
        const Byte* scan = H.Image.ScanLine(y);
        const auto& inverse = Png.InverseGamma;
        const Integer step = Step();
        for (Integer i = 0; i < count; ++i) {
            const Integer x = pass.Col0 + i * pass.ColStep;
            Byte* p = row + static_cast<size_t>(i) * Samples * step;
            switch (H.ColorType) {
            case COLOR_GRAYSCALE:
            case COLOR_PALETTE: {
                Byte index = GetIndex(scan, x, Format);
                // Two-bit grey is written with four bits: the same brightness is five times the sample.
                if (H.BitDepth == 2 && H.ColorType == COLOR_GRAYSCALE) index = static_cast<Byte>(index * 5);
                if (Depth == 16) {
                    p[0] = index;
                } else {
                    PutBits(row, i, Depth, index);
                }
                break;
            }
            case COLOR_GRAYSCALEALPHA:
                p[0] = scan[x];
                p[step] = H.Alpha[static_cast<size_t>(y) * H.Width + x];
                break;
            default:
                p[0] = inverse[scan[x * 3 + 2]];
                p[step] = inverse[scan[x * 3 + 1]];
                p[2 * step] = inverse[scan[x * 3]];
                if (H.ColorType == COLOR_RGBALPHA) p[3 * step] = H.Alpha[static_cast<size_t>(y) * H.Width + x];
            }
        }
    }
};

TPngDataWriter StartData(TStream& stream, Integer level, Integer chunkSize)
{
    try {
        return TPngDataWriter(stream, std::clamp(level, 0, 9), static_cast<size_t>(chunkSize));
    } catch (const std::bad_alloc&) {
        throw EZvPNGOutMemory(zvpngtexts::SOutMemory);
    }
}

// Any value other than 1 is treated as not interlaced.
std::vector<TPass> PassesOf(Byte interlace)
{
    if (interlace == 1) return std::vector<TPass>(std::begin(Adam7), std::end(Adam7));
    return {Whole};
}

// Returns the filter type, which is also the index into candidates. No enabled filter means type
// 0, and a single one is taken without scoring.
Byte ChooseFilter(const TZvFilters& filters, const std::vector<std::vector<Byte>>& candidates)
{
    Integer count = 0, only = 0;
    for (int f = pfNone; f <= pfPaeth; ++f)
        if (filters.Contains(static_cast<TZvFilter>(f))) {
            ++count;
            only = f;
        }
    if (count == 0) return 0;
    if (count == 1) return static_cast<Byte>(only);
    Integer best = 0, bestScore = 0;
    for (int f = pfNone; f <= pfPaeth; ++f) {
        if (!filters.Contains(static_cast<TZvFilter>(f))) continue;
        const Integer score = Score(candidates[static_cast<size_t>(f)]);
        // Strictly greater, so among equal positive scores the lowest type stays.
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return static_cast<Byte>(best);
}

}  // namespace

// Needs the header chunk loaded before it. Each row is read with its filter byte in front,
// unfiltered against the row above and then stored. One reader serves all passes because they form
// a single compressed stream, and it follows the IDAT chunks that come directly after this one.
bool TZvPNGChunkIDAT::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    SetName(ChunkName);
    TZvPNGChunkIHDR* h = Owner()->Header();
    if (h->ColorType == COLOR_GRAYSCALE || h->ColorType == COLOR_GRAYSCALEALPHA) h->MakeGreyRamp();
    TRowCodec codec(*h, *Owner(), h->BitDepth);
    TImageDataReader reader(Stream, Size);
    const size_t bpp = codec.Bpp();
    for (const TPass& pass : PassesOf(h->InterlaceMethod)) {
        const Integer columns = PassCount(static_cast<Integer>(h->Width), pass.Col0, pass.ColStep);
        const Integer rows = PassCount(static_cast<Integer>(h->Height), pass.Row0, pass.RowStep);
        // An empty pass has no bytes in the stream, not even filter bytes. An image four pixels
        // wide has no second pass; reading its rows anyway would swallow data of the next one.
        if (columns == 0 || rows == 0) continue;
        const size_t n = RowBytes(columns, codec.Depth, codec.Samples);
        // Allocated anew in each pass, since the row above a pass's first row counts as zeros.
        std::vector<Byte> row(n + 1), prev(n, 0);
        for (Integer r = 0; r < rows; ++r) {
            reader.Read(row.data(), n + 1);
            Unfilter(row[0], row.data() + 1, prev.data(), n, bpp);
            codec.Store(row.data() + 1, pass.Row0 + r * pass.RowStep, pass, columns);
            std::memcpy(prev.data(), row.data() + 1, n);
        }
    }
    reader.Finish();
    return true;
}

bool TZvPNGChunkIDAT::SaveToStream(TStream* Stream)
{
    TZvPNGChunkIHDR* h = Owner()->Header();
    // Two-bit images are written with four bits per sample, so Depth differs from the header's
    // BitDepth here.
    TRowCodec codec(*h, *Owner(), h->BitDepth == 2 ? 4 : h->BitDepth);
    TPngDataWriter writer = StartData(*Stream, Owner()->CompressionLevel, Owner()->MaxIdatSize());
    const size_t bpp = codec.Bpp();
    // The interlace method comes from the object, whereas loading goes by the header. The header
    // chunk in the output must name the same method or the rows cannot be put back in place.
    for (const TPass& pass : PassesOf(Owner()->InterlaceMethod)) {
        const Integer columns = PassCount(static_cast<Integer>(h->Width), pass.Col0, pass.ColStep);
        const Integer rows = PassCount(static_cast<Integer>(h->Height), pass.Row0, pass.RowStep);
        if (columns == 0 || rows == 0) continue;
        const size_t n = RowBytes(columns, codec.Depth, codec.Samples);
        std::vector<Byte> raw(n), prev(n, 0);
        std::vector<std::vector<Byte>> candidates(5, std::vector<Byte>(n));
        for (Integer r = 0; r < rows; ++r) {
            // The buffer is reused, and Pack relies on zeros.
            std::fill(raw.begin(), raw.end(), 0);
            codec.Pack(raw.data(), pass.Row0 + r * pass.RowStep, pass, columns);
            for (Byte f = 0; f < 5; ++f) Filter(f, raw.data(), prev.data(), candidates[f].data(), n, bpp);
            const Byte chosen = ChooseFilter(Owner()->Filters, candidates);
            writer.Write(&chosen, 1);
            writer.Write(candidates[chosen].data(), n);
            // Prediction works on unfiltered bytes, so raw is kept and not the candidate that was
            // written.
            prev = raw;
        }
    }
    writer.Finish();
    return true;
}
