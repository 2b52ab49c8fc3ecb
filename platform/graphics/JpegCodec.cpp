#include "platform/graphics/JpegCodec.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureLimits.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// libjpeg reports a fatal error by calling error_exit, which must not return. Here it jumps back to the
// guarded step that called into the library (no C++ object lives between the two), and the caller turns the
// failure into an exception once it is back in C++ code.

namespace {

constexpr size_t FirstOutputBlock = 65536;

struct TErrorManager {
    jpeg_error_mgr Base;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf Jump;
};

void ExitByJump(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->Jump, 1);
}

void Silent(j_common_ptr) {}

// Runs one call sequence into libjpeg; false when it raised an error.
template <class Step>
bool Guarded(TErrorManager& errors, Step step)
{
    if (setjmp(errors.Jump)) return false;
    step();
    return true;
}

[[noreturn]] void Fail(int code)
{
    throw EInvalidGraphic(graphicsconsts::SJPEGError, {code});
}

// The error manager and the library object of one decoding or encoding.
template <class Info>
class TSession {
public:
    TSession()
    {
        info_.err = jpeg_std_error(&errors_.Base);
        errors_.Base.error_exit = ExitByJump;
        errors_.Base.output_message = Silent;
    }
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    Info* operator->() { return &info_; }
    Info* Get() { return &info_; }
    // Runs the step; a libjpeg error raises EInvalidGraphic.
    template <class Step>
    void Run(Step step)
    {
        if (!Guarded(errors_, step)) Fail(errors_.Base.msg_code);
    }

private:
    TErrorManager errors_{};
    Info info_{};
};

class TDecompressor : public TSession<jpeg_decompress_struct> {
public:
    TDecompressor()
    {
        Run([this] { jpeg_create_decompress(Get()); });
    }
    ~TDecompressor() { jpeg_destroy_decompress(Get()); }
};

// A destination that grows a block of memory that it owns (malloc, so that no C++ exception can start in a
// callback of the library).
struct TMemoryDestination {
    jpeg_destination_mgr Base;  // first, as with the error manager
    Byte* Buffer = nullptr;
    size_t Capacity = 0;

    static TMemoryDestination& Of(j_compress_ptr info) { return *reinterpret_cast<TMemoryDestination*>(info->dest); }

    static void Init(j_compress_ptr info)
    {
        TMemoryDestination& self = Of(info);
        if (!self.Buffer) self.Grow(info, FirstOutputBlock);
        self.Base.next_output_byte = self.Buffer;
        self.Base.free_in_buffer = self.Capacity;
    }
    static boolean Empty(j_compress_ptr info)
    {
        TMemoryDestination& self = Of(info);
        const size_t used = self.Capacity;
        self.Grow(info, self.Capacity * 2);
        self.Base.next_output_byte = self.Buffer + used;
        self.Base.free_in_buffer = self.Capacity - used;
        return TRUE;
    }
    static void Term(j_compress_ptr) {}

    size_t Used() const { return Capacity - Base.free_in_buffer; }

    void Grow(j_compress_ptr info, size_t capacity)
    {
        void* grown = std::realloc(Buffer, capacity);
        if (!grown) {
            info->err->msg_code = JERR_OUT_OF_MEMORY;
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
        Buffer = static_cast<Byte*>(grown);
        Capacity = capacity;
    }
};

class TCompressor : public TSession<jpeg_compress_struct> {
public:
    TCompressor()
    {
        Run([this] { jpeg_create_compress(Get()); });
        destination_.Base.init_destination = TMemoryDestination::Init;
        destination_.Base.empty_output_buffer = TMemoryDestination::Empty;
        destination_.Base.term_destination = TMemoryDestination::Term;
        Get()->dest = &destination_.Base;
    }
    ~TCompressor()
    {
        jpeg_destroy_compress(Get());
        std::free(destination_.Buffer);
    }
    std::vector<Byte> Output() const { return {destination_.Buffer, destination_.Buffer + destination_.Used()}; }

private:
    TMemoryDestination destination_{};
};

// libjpeg's red-green-blue samples to the bitmap's blue-green-red order and back, in place.
void SwapRedAndBlue(Byte* row, Integer width)
{
    for (Integer x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
}

// One grey sample per pixel at the start of the row to three equal channels, in place.
void GreyToBgr(Byte* row, Integer width)
{
    for (Integer x = width - 1; x >= 0; --x) std::fill_n(row + 3 * x, 3, row[x]);
}

// Four ink samples per pixel to the bitmap's blue-green-red (grey levels when Grey): each channel is what
// its ink and the black leave of white. Files with Adobe's marker store the inks inverted.
void CmykToBgr(const Byte* cmyk, Byte* row, Integer width, bool inverted, bool grey)
{
    for (Integer x = 0; x < width; ++x) {
        const Byte* ink = cmyk + 4 * x;
        auto white = [&](int i) { return inverted ? ink[i] : 255 - ink[i]; };
        const int k = white(3);
        int bgr[3];
        for (int c = 0; c < 3; ++c) bgr[2 - c] = (white(c) * k + 127) / 255;
        if (grey) std::fill_n(bgr, 3, (bgr[2] * 299 + bgr[1] * 587 + bgr[0] * 114 + 500) / 1000);
        for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<Byte>(bgr[c]);
    }
}

}  // namespace

void DecodeJpeg(std::span<const Byte> Data, const TJpegDecodeOptions& Options, TBitmap& Bitmap)
{
    TDecompressor jpeg;
    jpeg.Run([&] {
        jpeg_mem_src(jpeg.Get(), Data.data(), static_cast<unsigned long>(Data.size()));
        jpeg_read_header(jpeg.Get(), TRUE);
    });
    if (Int64{jpeg->image_width} * jpeg->image_height > MaxPicturePixels) Fail(JERR_IMAGE_TOO_BIG);
    // libjpeg turns four-colour files into inks only, which are converted here.
    const bool inks = jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
    jpeg.Run([&] {
        jpeg->scale_num = 1;
        jpeg->scale_denom = static_cast<unsigned>(Options.ScaleDenominator);
        jpeg->out_color_space = inks ? JCS_CMYK : Options.Grayscale ? JCS_GRAYSCALE : JCS_RGB;
        jpeg->dct_method = Options.Fast ? JDCT_IFAST : JDCT_ISLOW;
        jpeg->do_fancy_upsampling = Options.Fast ? FALSE : TRUE;
        jpeg_start_decompress(jpeg.Get());
    });
    const Integer width = static_cast<Integer>(jpeg->output_width);
    const Integer height = static_cast<Integer>(jpeg->output_height);
    const int components = jpeg->output_components;
    if (inks ? components != 4 : components != 1 && components != 3) Fail(JERR_CONVERSION_NOTIMPL);
    std::vector<Byte> inkRow(inks ? static_cast<size_t>(width) * 4 : 0);

    Bitmap.Assign(nullptr);
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(width, height);
    while (jpeg->output_scanline < jpeg->output_height) {
        const Integer y = static_cast<Integer>(jpeg->output_scanline);
        Byte* row = Bitmap.ScanLine(y);
        JSAMPROW rows[1] = {inks ? inkRow.data() : row};
        JDIMENSION read = 0;
        jpeg.Run([&] { read = jpeg_read_scanlines(jpeg.Get(), rows, 1); });
        if (read != 1) Fail(JERR_INPUT_EOF);
        if (inks) {
            CmykToBgr(inkRow.data(), row, width, jpeg->saw_Adobe_marker, Options.Grayscale);
        } else if (components == 1) {
            GreyToBgr(rows[0], width);
        } else {
            SwapRedAndBlue(rows[0], width);
        }
    }
}

std::vector<Byte> EncodeJpeg(TBitmap& Bitmap, int Quality, bool Grayscale)
{
    TBitmap source;
    source.Assign(&Bitmap);
    source.SetPixelFormat(pf24bit);
    const Integer width = source.Width();
    const Integer height = source.Height();

    TCompressor jpeg;
    jpeg.Run([&] {
        jpeg->image_width = static_cast<JDIMENSION>(width);
        jpeg->image_height = static_cast<JDIMENSION>(height);
        jpeg->input_components = 3;
        jpeg->in_color_space = JCS_RGB;
        jpeg_set_defaults(jpeg.Get());
        if (Grayscale) jpeg_set_colorspace(jpeg.Get(), JCS_GRAYSCALE);
        jpeg_set_quality(jpeg.Get(), std::clamp(Quality, 1, 100), TRUE);
        jpeg_start_compress(jpeg.Get(), TRUE);
    });
    std::vector<Byte> samples(static_cast<size_t>(width) * 3);
    for (Integer y = 0; y < height; ++y) {
        std::copy_n(source.ScanLine(y), samples.size(), samples.begin());
        SwapRedAndBlue(samples.data(), width);
        JSAMPROW rows[1] = {samples.data()};
        jpeg.Run([&] { jpeg_write_scanlines(jpeg.Get(), rows, 1); });
    }
    jpeg.Run([&] { jpeg_finish_compress(jpeg.Get()); });
    return jpeg.Output();
}
