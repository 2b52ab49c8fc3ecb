/*
 * Saves, loads and copies list items whose data is a bitmap, a wave or a string list. SaveToStream
 * writes flags, description and identifier, then calls the virtual WriteData; LoadFromStream reads
 * in the same order and passes the data bit to ReadData. The descendants turn their object into a
 * payload and share WriteZvBlock and ReadZvBlock for the framing. A change of the data object runs
 * through DataChanged to Change, which also tells the owning TZvItemOwner, so loading and
 * assigning are bracketed by BeginUpdate and EndUpdate to give one notification.
 */
#include "controls/foundation/ZvListItems.h"

#include "controls/foundation/ZvCompress.h"
#include "platform/rtl/CodePage.h"

namespace {

constexpr Byte FlagCompressed = 0x01;
constexpr Byte FlagDescription = 0x02;
constexpr Byte FlagIdent = 0x04;
constexpr Byte FlagData = 0x08;
constexpr Byte FormatMask = 0xF0;

Int64 Remaining(TStream* stream)
{
    return stream->Size() - stream->Position();
}

// The 16-bit setting takes the default branch and is stored as pf15bit. spfDefault does not get
// here, because WriteZvBitmapBlock handles it first.
TPixelFormat BmpFormatOf(TZvSavePixelFormat format)
{
    switch (format) {
    case spfMono:
        return pf1bit;
    case spf4bit:
        return pf4bit;
    case spf8bit:
        return pf8bit;
    default:
        return pf15bit;
    }
}

}  // namespace

void WriteZvBlock(TStream* Stream, TStream* Payload, bool Compressed)
{
    Payload->SetPosition(0);
    if (Compressed) {
        CompressStream(Payload, Stream, Payload->Size(), 0);
        return;
    }
    const auto count = static_cast<Integer>(Payload->Size());
    Stream->WriteBuffer(&count, 4);
    // An empty payload is just the count 0. The copy is skipped because the VCL's CopyFrom takes a
    // count of 0 as the whole source stream.
    if (count > 0) Stream->CopyFrom(Payload, count);
}

void ReadZvBlock(TStream* Stream, TMemoryStream& Payload, bool Compressed)
{
    Payload.Clear();
    if (Compressed) {
        DecompressStream(Stream, &Payload, 0);
    } else {
        Integer count = 0;
        Stream->ReadBuffer(&count, 4);
        // Checked before copying, so a negative or oversized count is refused before Payload grows
        // to hold it.
        if (count < 0 || count > Remaining(Stream)) throw EReadError("Stream read error");
        if (count > 0) Payload.CopyFrom(Stream, count);
    }
    Payload.SetPosition(0);
}

void WriteZvBitmapBlock(TStream* Stream, TBitmap* Bitmap, TZvSavePixelFormat Format, bool Compressed)
{
    TMemoryStream payload;
    if (Format == spfDefault) {
        Bitmap->SaveToStream(&payload);
    } else {
        if (Bitmap->Empty()) throw Exception("Bitmap ist ungültig");
        // The depth is changed on a copy, so saving neither alters the item's bitmap nor fires its
        // OnChange.
        TBitmap copy;
        copy.Assign(Bitmap);
        copy.SetPixelFormat(Bitmap->Monochrome() ? pf1bit : BmpFormatOf(Format));
        copy.SaveToStream(&payload);
    }
    WriteZvBlock(Stream, &payload, Compressed);
}

void ReadZvBitmapBlock(TStream* Stream, TBitmap* Bitmap, bool Compressed)
{
    TMemoryStream payload;
    ReadZvBlock(Stream, payload, Compressed);
    // An empty payload stands for an empty bitmap and is not given to LoadFromStream.
    if (payload.Size() == 0)
        Bitmap->Assign(nullptr);
    else
        Bitmap->LoadFromStream(&payload);
}

// Relies on the order of the enumeration: spfMono as 1 gives 0x08 << 1 = 0x10, spf16bit as 4 gives
// 0x80.
Byte ZvFormatFlags(TZvSavePixelFormat Format)
{
    return Format == spfDefault ? 0 : static_cast<Byte>(0x08 << Format);
}

TZvSavePixelFormat ZvFormatOfFlags(Byte Flags)
{
    // Tested from the lowest bit up, so flags of 0x30 give spfMono; with no format bit set the
    // result is spfDefault.
    for (TZvSavePixelFormat f : {spfMono, spf4bit, spf8bit, spf16bit})
        if (Flags & ZvFormatFlags(f)) return f;
    return spfDefault;
}

// ---- TZvListItem ----

void TZvListItem::SetDescription(const AnsiString& Value)
{
    if (description_ == Value) return;
    description_ = Value;
    Change();
}

void TZvListItem::SetIdent(Word Value)
{
    if (ident_ == Value) return;
    ident_ = Value;
    Change();
}

void TZvListItem::SetCompressed(bool Value)
{
    if (compressed_ == Value) return;
    compressed_ = Value;
    Change();
}

void TZvListItem::SaveToStream(TStream* Stream)
{
    // Cut after the conversion, because the length byte counts ANSI characters and holds at most
    // 255.
    const AnsiString description = Utf8ToAnsi(description_).substr(0, 255);
    // An item with all four parts and the mono format gives 0x1F. HasData looks at the bitmap as
    // it is, so one not yet filled from the list's source is saved without data.
    Byte flags = (compressed_ ? FlagCompressed : 0) | (description.empty() ? 0 : FlagDescription) |
                 (ident_ ? FlagIdent : 0) | (HasData() ? FlagData : 0) | FormatFlags();
    Stream->WriteBuffer(&flags, 1);
    if (flags & FlagDescription) {
        const auto length = static_cast<Byte>(description.size());
        Stream->WriteBuffer(&length, 1);
        Stream->WriteBuffer(description.data(), length);
    }
    if (flags & FlagIdent) {
        // Widened to four bytes, since the record holds an int32 although the item keeps a Word.
        const Integer ident = ident_;
        Stream->WriteBuffer(&ident, 4);
    }
    WriteData(Stream);
}

void TZvListItem::LoadFromStream(TStream* Stream)
{
    Byte flags = 0;
    Stream->ReadBuffer(&flags, 1);
    // Opened after the flags byte is read, so a stream already at its end leaves the item
    // untouched. From here on, changes of the data object stay silent.
    BeginUpdate();
    try {
        // Must be set before ReadData, which asks Compressed() how its block is framed.
        compressed_ = flags & FlagCompressed;
        description_.clear();
        if (flags & FlagDescription) {
            Byte length = 0;
            Stream->ReadBuffer(&length, 1);
            AnsiString text(length, '\0');
            Stream->ReadBuffer(text.data(), length);
            description_ = AnsiToUtf8(text);
        }
        Integer ident = 0;
        if (flags & FlagIdent) Stream->ReadBuffer(&ident, 4);
        // Keeps the low 16 bits; without the identifier bit the result is 0.
        ident_ = static_cast<Word>(ident);
        SetFormatFlags(flags & FormatMask);
        ReadData(Stream, (flags & FlagData) != 0);
    } catch (...) {
        // Closes the update without a notification, or the item would stay muted. Fields read
        // before the failure keep their new values.
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

// Stores the fields directly, without Change; the descendants call this inside their own update
// and notify once at its end.
void TZvListItem::Assign(TPersistent* Source)
{
    auto* item = dynamic_cast<TZvListItem*>(Source);
    if (!item) {
        TZvCustomComponent::Assign(Source);
        return;
    }
    description_ = item->description_;
    ident_ = item->ident_;
    compressed_ = item->compressed_;
}

void TZvListItem::Change()
{
    TZvCustomComponent::Change();
    // The inherited Change tests for an open update only for OnChange, so the owner's call needs
    // its own test.
    if (IsUpdating()) return;
    // An owner that is not a TZvItemOwner is simply not told.
    if (auto* owner = dynamic_cast<TZvItemOwner*>(Owner())) owner->ItemChanged(this);
}

// ---- TZvBitmapListItem ----

TZvBitmapListItem::TZvBitmapListItem(TComponent* AOwner) : TZvListItem(AOwner), bitmap_(std::make_unique<TBitmap>())
{
    bitmap_->OnChange = TNotifyEvent(this, &TZvListItem::DataChanged);
}

TBitmap* TZvBitmapListItem::GetBitmap()
{
    // The bitmap may still be empty afterwards, as the default LoadItemSource does nothing.
    if (bitmap_->Empty())
        if (auto* owner = dynamic_cast<TZvItemOwner*>(Owner())) owner->LoadItemSource(this);
    return bitmap_.get();
}

void TZvBitmapListItem::SetBitmap(TBitmap* Value)
{
    bitmap_->Assign(Value);
}

// Affects only how the bitmap is saved; the bitmap in memory keeps its depth.
void TZvBitmapListItem::SetPixelFormat(TZvSavePixelFormat Value)
{
    if (pixelFormat_ == Value) return;
    pixelFormat_ = Value;
    Change();
}

// A list item of another kind hands over only the fields common to all items.
void TZvBitmapListItem::Assign(TPersistent* Source)
{
    auto* item = dynamic_cast<TZvBitmapListItem*>(Source);
    if (!item) {
        TZvListItem::Assign(Source);
        return;
    }
    BeginUpdate();
    TZvListItem::Assign(Source);
    bitmap_->Assign(item->bitmap_.get());
    pixelFormat_ = item->pixelFormat_;
    EndUpdate(true);
}

void TZvBitmapListItem::WriteData(TStream* Stream)
{
    // The same test sets the data bit in SaveToStream; if the two differed, a reader would lose
    // its place in the stream.
    if (HasData()) WriteZvBitmapBlock(Stream, bitmap_.get(), pixelFormat_, Compressed());
}

void TZvBitmapListItem::ReadData(TStream* Stream, bool Data)
{
    if (Data)
        ReadZvBitmapBlock(Stream, bitmap_.get(), Compressed());
    else
        bitmap_->Assign(nullptr);
}

// ---- TZvWaveListItem ----

TZvWaveListItem::TZvWaveListItem(TComponent* AOwner) : TZvListItem(AOwner), wave_(std::make_unique<TZvWave>(this))
{
    wave_->OnChange = TNotifyEvent(this, &TZvListItem::DataChanged);
}

void TZvWaveListItem::Assign(TPersistent* Source)
{
    auto* item = dynamic_cast<TZvWaveListItem*>(Source);
    if (!item) {
        TZvListItem::Assign(Source);
        return;
    }
    BeginUpdate();
    TZvListItem::Assign(Source);
    wave_->Assign(item->wave_.get());
    EndUpdate(true);
}

void TZvWaveListItem::WriteData(TStream* Stream)
{
    if (!HasData()) return;
    WriteZvBlock(Stream, wave_->WaveStream(), Compressed());
}

void TZvWaveListItem::ReadData(TStream* Stream, bool Data)
{
    if (!Data) {
        wave_->Clear();
        return;
    }
    TMemoryStream payload;
    ReadZvBlock(Stream, payload, Compressed());
    wave_->LoadFromStream(&payload);
}

// ---- TZvStringListItem ----

TZvStringListItem::TZvStringListItem(TComponent* AOwner) : TZvListItem(AOwner), items_(std::make_unique<TStringList>())
{
    items_->OnChange = TNotifyEvent(this, &TZvListItem::DataChanged);
}

void TZvStringListItem::Assign(TPersistent* Source)
{
    auto* item = dynamic_cast<TZvStringListItem*>(Source);
    if (!item) {
        TZvListItem::Assign(Source);
        return;
    }
    BeginUpdate();
    TZvListItem::Assign(Source);
    items_->Assign(item->items_.get());
    EndUpdate(true);
}

void TZvStringListItem::WriteData(TStream* Stream)
{
    if (!HasData()) return;
    AnsiString text;
    // The last line gets its CR LF too: "a" and "b" become the six bytes of "a\r\nb\r\n", and a
    // single empty line still yields a payload.
    for (Integer i = 0; i < items_->Count(); ++i) text += Utf8ToAnsi(items_->Strings(i)) + "\r\n";
    TStringStream payload(text);
    WriteZvBlock(Stream, &payload, Compressed());
}

void TZvStringListItem::ReadData(TStream* Stream, bool Data)
{
    if (!Data) {
        items_->Clear();
        return;
    }
    TMemoryStream payload;
    ReadZvBlock(Stream, payload, Compressed());
    // Built with an explicit size, because the payload has no terminating zero.
    const AnsiString text(static_cast<const char*>(payload.Memory()), static_cast<size_t>(payload.Size()));
    items_->SetText(AnsiToUtf8(text));
}
