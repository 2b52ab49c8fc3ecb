#pragma once
// The items of the containers: a bitmap, a wave or a string list each, with a description and an
// identifier, and the record each is stored as in container streams, list files and form descriptions.
//
// Record: a flags byte (bit 0 compressed, bit 1 description, bit 2 identifier, bit 3 data, bits 4-7 the
// pixel format $10 mono, $20 4 bits, $40 8 bits, $80 16 bits), the description as a length byte and ANSI
// characters, the identifier as int32, then the item's own data in blocks: compressed by the block
// compressor, or an int32 byte count and the bytes.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvObject.h"
#include "controls/foundation/ZvWave.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/StringList.h"

#include <memory>

class TZvListItem;

// What owns items: told of every change of one of them.
class TZvItemOwner {
public:
    virtual void ItemChanged(TZvListItem* Item) = 0;
    // Fills an empty bitmap item from the list's source (list file, resource, bitmap files).
    virtual void LoadItemSource(TZvListItem* Item) {}

protected:
    ~TZvItemOwner() = default;
};

// Writes Payload (from its start) as a block.
void WriteZvBlock(TStream* Stream, TStream* Payload, bool Compressed);
// Reads a block into Payload and puts its position at 0; a count past the stream's end raises EReadError.
void ReadZvBlock(TStream* Stream, TMemoryStream& Payload, bool Compressed);
// The bitmap as the class library stores it (spfDefault), or as a BMP file at the pixel format's depth
// (a monochrome bitmap always at 1 bit). An empty bitmap in another format raises "Bitmap ist ungültig".
void WriteZvBitmapBlock(TStream* Stream, TBitmap* Bitmap, TZvSavePixelFormat Format, bool Compressed);
void ReadZvBitmapBlock(TStream* Stream, TBitmap* Bitmap, bool Compressed);

class TZvListItem : public TZvCustomComponent {
public:
    explicit TZvListItem(TComponent* AOwner) : TZvCustomComponent(AOwner) {}

    const AnsiString& Description() const { return description_; }
    void SetDescription(const AnsiString& Value);
    Word Ident() const { return ident_; }
    void SetIdent(Word Value);
    bool Compressed() const { return compressed_; }
    void SetCompressed(bool Value);

    // The item record; reading checks every length against the stream (EReadError).
    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);

    void Assign(TPersistent* Source) override;
    // OnChange, then the owning list's change with this item as sender.
    void Change() override;
    // The change handler of the item's data object.
    void DataChanged(TObject* Sender) { Change(); }

protected:
    // Bits 4-7 of the flags.
    virtual Byte FormatFlags() const { return 0; }
    virtual void SetFormatFlags(Byte Flags) {}
    // Whether bit 3 is set.
    virtual bool HasData() const { return false; }
    virtual void WriteData(TStream* Stream) {}
    // Data says whether bit 3 was set.
    virtual void ReadData(TStream* Stream, bool Data) {}

private:
    AnsiString description_;
    Word ident_ = 0;
    bool compressed_ = false;
};

// The pixel-format bits of a record and back.
Byte ZvFormatFlags(TZvSavePixelFormat Format);
TZvSavePixelFormat ZvFormatOfFlags(Byte Flags);

class TZvBitmapListItem : public TZvListItem {
public:
    explicit TZvBitmapListItem(TComponent* AOwner);

    // The stored bitmap; an empty one is first filled from the owning list's source.
    TBitmap* GetBitmap();
    // The bitmap as it is, without filling it.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(TBitmap* Value);
    TZvSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TZvSavePixelFormat Value);

    void Assign(TPersistent* Source) override;

protected:
    Byte FormatFlags() const override { return ZvFormatFlags(pixelFormat_); }
    void SetFormatFlags(Byte Flags) override { pixelFormat_ = ZvFormatOfFlags(Flags); }
    bool HasData() const override { return !bitmap_->Empty(); }
    void WriteData(TStream* Stream) override;
    void ReadData(TStream* Stream, bool Data) override;

private:
    std::unique_ptr<TBitmap> bitmap_;
    TZvSavePixelFormat pixelFormat_ = spfDefault;
};

class TZvWaveListItem : public TZvListItem {
public:
    explicit TZvWaveListItem(TComponent* AOwner);

    TZvWave* Wave() const { return wave_.get(); }
    void SetWave(TZvWave* Value) { wave_->Assign(Value); }
    void Assign(TPersistent* Source) override;

protected:
    bool HasData() const override { return !wave_->IsEmpty(); }
    void WriteData(TStream* Stream) override;
    void ReadData(TStream* Stream, bool Data) override;

private:
    std::unique_ptr<TZvWave> wave_;
};

class TZvStringListItem : public TZvListItem {
public:
    explicit TZvStringListItem(TComponent* AOwner);

    TStringList* Items() const { return items_.get(); }
    void SetItems(TStrings* Value) { items_->Assign(Value); }
    void Assign(TPersistent* Source) override;

protected:
    bool HasData() const override { return items_->Count() > 0; }
    // The lines end with CR LF, in the ANSI code page.
    void WriteData(TStream* Stream) override;
    void ReadData(TStream* Stream, bool Data) override;

private:
    std::unique_ptr<TStringList> items_;
};
