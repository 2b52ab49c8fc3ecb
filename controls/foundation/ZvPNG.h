#pragma once
// PNG images as a graphic of the picture system: read, drawn with bit or alpha transparency, written.
// The image is a bitmap of 1, 4, 8 or 24 bits per pixel plus an alpha plane; the file's chunks are kept
// in a list, and chunks of unknown kinds travel through a load and a save unchanged.

#include "platform/classes/Sets.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <array>
#include <memory>
#include <vector>

ZV_EXCEPTION_CLASS(EZvPNGError, Exception);
ZV_EXCEPTION_CLASS(EZvPNGInvalidFileHeader, Exception);
ZV_EXCEPTION_CLASS(EZvPNGUnexpectedEnd, Exception);
ZV_EXCEPTION_CLASS(EZvPNGIHDRNotFirst, Exception);
ZV_EXCEPTION_CLASS(EZvPNGInvalidIHDR, Exception);
ZV_EXCEPTION_CLASS(EZvPNGSizeExceeds, Exception);
ZV_EXCEPTION_CLASS(EZvPNGUnknownCompression, Exception);
ZV_EXCEPTION_CLASS(EZvPNGUnknownInterlace, Exception);
ZV_EXCEPTION_CLASS(EZvPNGMissingMultipleIDAT, Exception);
ZV_EXCEPTION_CLASS(EZvPNGZLIBError, Exception);
ZV_EXCEPTION_CLASS(EZvPNGInvalidPalette, Exception);
ZV_EXCEPTION_CLASS(EZvPNGNoImageData, Exception);
ZV_EXCEPTION_CLASS(EZvPNGHeaderNotPresent, Exception);
ZV_EXCEPTION_CLASS(EZvPNGInvalidNewSize, Exception);
ZV_EXCEPTION_CLASS(EZvPNGOutMemory, Exception);

namespace zvpngtexts {
inline constexpr const char* SInvalidFileHeader =
    "The file being readed is not a valid \"Portable Network Graphics\" image because it contains an invalid "
    "header. This file may be corrupted, try obtaining it again.";
inline constexpr const char* SUnexpectedEnd =
    "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end of the file.";
inline constexpr const char* SIHDRNotFirst =
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n(IHDR chunk is not the "
    "first)";
inline constexpr const char* SInvalidIHDR =
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data (ihdr) "
    "might be corrupted";
inline constexpr const char* SSizeExceeds =
    "This \"Portable Network Graphics\" image is not supported because either it's width or height exceeds the "
    "maximum size, which is 65535 pixels length.";
inline constexpr const char* SUnknownCompression =
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could not be "
    "decoded.";
inline constexpr const char* SUnknownInterlace =
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded.";
inline constexpr const char* SMissingMultipleIDAT =
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
inline constexpr const char* SZLIBError =
    "Could not decompress the image because it contains invalid compressed data.\r\n Description: ";
inline constexpr const char* SInvalidPalette = "The \"Portable Network Graphics\" image contains an invalid palette.";
inline constexpr const char* SNoImageData = "This \"Portable Network Graphics\" image contains no data.";
inline constexpr const char* SHeaderNotPresent =
    "This operation is not valid because the current image contains no valid header.";
inline constexpr const char* SInvalidNewSize = "The new size provided for image resizing is invalid.";
inline constexpr const char* SOutMemory =
    "Some operation could not be performed because the system is out of resources. Close some windows and try "
    "again.";
inline constexpr const char* SCannotAssign = "The chunks must be compatible to be assigned.";
inline constexpr const char* SNoSuchPaletteEntry = "There is no such palette entry.";
}  // namespace zvpngtexts

ZV_ENUM(TZvFilter, pfNone, pfSub, pfUp, pfAverage, pfPaeth);
using TZvFilters = Set<TZvFilter, pfNone, pfPaeth>;

inline constexpr Byte COLOR_GRAYSCALE = 0;
inline constexpr Byte COLOR_RGB = 2;
inline constexpr Byte COLOR_PALETTE = 3;
inline constexpr Byte COLOR_GRAYSCALEALPHA = 4;
inline constexpr Byte COLOR_RGBALPHA = 6;

class TZvPNGObject;

// One chunk of the file. Unknown kinds keep their data as read.
class TZvPNGChunk : public TObject {
public:
    explicit TZvPNGChunk(TZvPNGObject* Owner) : owner_(Owner) {}
    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& Value) { name_ = Value; }
    std::vector<Byte>& Data() { return data_; }
    TZvPNGObject* Owner() const { return owner_; }

    // Reads Size bytes of data and the check sum (which is not checked); false ends the loading.
    virtual bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size);
    // Writes the chunk with its framing.
    virtual bool SaveToStream(TStream* Stream);
    // Raises EZvPNGError "The chunks must be compatible to be assigned." for a chunk of another kind.
    virtual void Assign(TZvPNGChunk* Source);

protected:
    void ReadData(TStream* Stream, Integer Size);
    void WriteData(TStream* Stream);

private:
    TZvPNGObject* owner_;
    AnsiString name_;
    std::vector<Byte> data_;
};

// The header and the image memory: the bitmap and, for images with an alpha channel, the alpha plane.
class TZvPNGChunkIHDR : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
    void Assign(TZvPNGChunk* Source) override;

    // Checks the combination and makes the image memory for it.
    void PrepareImage();
    // The palette of grey images, through the gamma table.
    void MakeGreyRamp();

    Cardinal Width = 0;
    Cardinal Height = 0;
    Byte BitDepth = 8;
    Byte ColorType = COLOR_RGB;
    Byte CompressionMethod = 0;
    Byte FilterMethod = 0;
    Byte InterlaceMethod = 0;
    TBitmap Image;
    std::vector<Byte> Alpha;  // width x height, rows from the top
};

class TZvPNGChunkPLTE : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
    // Raises EZvPNGError "There is no such palette entry." past the count.
    TColor Item(Integer Index) const;
    Integer Count = 0;
};

class TZvPNGChunktRNS : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);
    std::array<Byte, 256> PaletteAlpha{};  // 255 where the chunk gives none
};

class TZvPNGChunkgAMA : public TZvPNGChunk {
public:
    explicit TZvPNGChunkgAMA(TZvPNGObject* Owner);
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    Cardinal Gamma() const;
};

class TZvPNGChunkpHYs : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
    Cardinal PPUnitX = 0, PPUnitY = 0;
    Byte UnitType = 0;
};

class TZvPNGChunktIME : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
    Word Year = 0;
    Byte Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class TZvPNGChunkTEXT : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
    AnsiString Keyword, Text;
};

class TZvPNGChunkzTXT : public TZvPNGChunkTEXT {
public:
    using TZvPNGChunkTEXT::TZvPNGChunkTEXT;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
};

// Reads every consecutive IDAT chunk into the image, and writes the image as IDAT chunks.
class TZvPNGChunkIDAT : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
    bool LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size) override;
    bool SaveToStream(TStream* Stream) override;
};

class TZvPNGChunkIEND : public TZvPNGChunk {
public:
    using TZvPNGChunk::TZvPNGChunk;
};

// A growable list of chunks that it owns; reads outside it give null and writes outside it are ignored.
class TZvPNGPointerList : public TObject {
public:
    explicit TZvPNGPointerList(TZvPNGObject* Owner) : owner_(Owner) {}

    TZvPNGObject* Owner() const { return owner_; }
    Integer Count() const { return static_cast<Integer>(items_.size()); }
    TZvPNGChunk* Item(Integer Index) const;
    // Puts Value in place of the chunk at Index, which goes.
    void SetItem(Integer Index, std::unique_ptr<TZvPNGChunk> Value);
    TZvPNGChunk* Add(std::unique_ptr<TZvPNGChunk> Value);
    // Index clamped to the list.
    void Insert(Integer Index, std::unique_ptr<TZvPNGChunk> Value);
    void Clear() { items_.clear(); }

private:
    bool InRange(Integer Index) const { return Index >= 0 && Index < Count(); }

    TZvPNGObject* owner_;
    std::vector<std::unique_ptr<TZvPNGChunk>> items_;
};

// The chunks of an image in file order.
class TZvPNGList : public TZvPNGPointerList {
public:
    using TZvPNGPointerList::TZvPNGPointerList;

    // The first chunk of that kind, or null.
    template <class C>
    C* FindChunk() const
    {
        for (Integer i = 0; i < Count(); ++i)
            if (auto* typed = dynamic_cast<C*>(Item(i))) return typed;
        return nullptr;
    }
};

class TZvPNGObject : public TGraphic {
public:
    TZvPNGObject();
    ~TZvPNGObject() override;

    bool Empty() const override { return chunks_.Count() == 0; }
    Integer Width() const override;
    void SetWidth(Integer value) override;
    Integer Height() const override;
    void SetHeight(Integer value) override;
    bool Transparent() const override { return TransparencyMode() != 0; }

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Assign(TPersistent* Source) override;

    // Both at least 1 (else EZvPNGInvalidNewSize); the old rows are kept from the top, new alpha is opaque.
    void Resize(Integer AWidth, Integer AHeight);
    // Outside the image: reads 0, writes nothing.
    TColor Pixels(Integer X, Integer Y);
    void SetPixels(Integer X, Integer Y, TColor Value);
    Byte* Scanline(Integer Row);
    Byte* AlphaScanline(Integer Row);

    // 0 none, 1 bit, 2 partial.
    Integer TransparencyMode() const;
    TColor TransparentColor() const;

    TZvFilters Filters{pfSub};
    Integer CompressionLevel = 7;
    Byte InterlaceMethod = 0;
    Integer MaxIdatSize() const { return maxIdatSize_; }
    void SetMaxIdatSize(Integer Value) { maxIdatSize_ = std::max(Value, 65535); }

    // The chunks in file order; the header first when the image is not empty.
    TZvPNGList& Chunks() { return chunks_; }
    TZvPNGChunkIHDR* Header() const { return chunks_.FindChunk<TZvPNGChunkIHDR>(); }
    // Adds a chunk of that kind at the end, before IEND when there is one.
    template <class C>
    C* AddChunk()
    {
        auto chunk = std::make_unique<C>(this);
        C* raw = chunk.get();
        InsertChunk(std::move(chunk));
        return raw;
    }
    void Clear();

    std::array<Byte, 256> GammaTable{};
    std::array<Byte, 256> InverseGamma{};

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void AssignTo(TPersistent* Dest) override;

private:
    friend class TZvPNGChunkIHDR;
    void InsertChunk(std::unique_ptr<TZvPNGChunk> Chunk);
    void AssignBitmap(TBitmap* Source);
    Byte PixelAlpha(Integer X, Integer Y) const;

    TZvPNGList chunks_{this};
    Integer maxIdatSize_ = 65535;
};

// Chunk kinds by name (case-sensitive); unknown names give a plain chunk.
std::unique_ptr<TZvPNGChunk> CreateZvPNGChunk(const AnsiString& Name, TZvPNGObject* Owner);
