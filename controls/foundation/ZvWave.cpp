/*
 * Holds one RIFF wave as raw bytes in memory, loads and saves it plain, sized or compressed, and
 * plays it through the backend. Loading copies the bytes into a new memory stream, checks its
 * header with GetWaveData and only then hands it to SetWaveStream, so data that fail the check
 * leave the held sound as it was. SetWaveStream is where the held stream is replaced, for loading,
 * assigning and clearing alike: it stops the sound, takes ownership, rewinds and reports the
 * change. A missing stream and one of zero length both count as empty.
 */
#include "controls/foundation/ZvWave.h"

#include "controls/foundation/ZvCompress.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Backend.h"

#include <cstring>
#include <vector>

namespace {

// Just enough to reach the last field read, the two bytes of the block alignment at offset 32.
constexpr Integer WaveHeaderSize = 34;

Cardinal Le32(const Byte* p)
{
    // The top byte is widened to unsigned first, because a value from 0x80 up shifted by 24 would
    // not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<Cardinal>(p[3]) << 24;
}

Word Le16(const Byte* p)
{
    return static_cast<Word>(p[0] | p[1] << 8);
}

AnsiString CannotOpen(const AnsiString& name)
{
    return Format(SZvCannotOpenFile, {name});
}

}  // namespace

// Info is written only once the three tags match, so it keeps its old values when the result is
// false.
bool GetWaveData(TStream* Stream, TZvWaveInfo& Info)
{
    if (!Stream || Stream->Size() == 0) return false;
    Byte h[WaveHeaderSize];
    Stream->SetPosition(0);
    const Int64 got = Stream->Read(h, WaveHeaderSize);
    Stream->SetPosition(0);
    if (got != WaveHeaderSize) throw EZvErrorCheckingWave("GetWaveData: " + CannotOpen(Stream->ClassName()));
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0 || std::memcmp(h + 12, "fmt ", 4) != 0)
        return false;
    Info.RiffSize = Le32(h + 4);
    Info.Pcm = Le16(h + 20) == 1;
    const Word channels = Le16(h + 22);
    Info.Channels = channels == 1 || channels == 2 ? static_cast<Byte>(channels) : 0;
    Info.SampleRate = Le32(h + 24);
    Info.BlockAlign = Le16(h + 32);
    return true;
}

TZvCustomWave::~TZvCustomWave() = default;

bool TZvCustomWave::IsEmpty() const
{
    return !data_ || data_->Size() == 0;
}

Int64 TZvCustomWave::Size() const
{
    return IsEmpty() ? 0 : data_->Size();
}

void TZvCustomWave::SetWaveStream(std::unique_ptr<TMemoryStream> Stream)
{
    // Stop takes no account of which sound is running: it goes straight to the backend's
    // StopSound.
    if (data_) Stop();
    data_ = std::move(Stream);
    if (data_) data_->SetPosition(0);
    Change();
}

void TZvCustomWave::LoadFromStream(TStream* Stream)
{
    LoadFromStreamSized(Stream->Size() - Stream->Position(), Stream);
}

void TZvCustomWave::LoadFromStreamSized(Int64 Count, TStream* Stream)
{
    LoadChecked(Count, Stream, Stream->ClassName());
}

void TZvCustomWave::LoadChecked(Int64 Count, TStream* Stream, const AnsiString& Name)
{
    if (Stream->Size() == 0) {
        Clear();
        return;
    }
    // Tested before anything is allocated or copied, so a count that is negative or too large
    // leaves both the stream position and the held sound alone.
    if (Count < 0 || Count > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
    auto data = std::make_unique<TMemoryStream>();
    if (Count > 0) data->CopyFrom(Stream, Count);
    TZvWaveInfo info;
    // Also reached with Count 0 on a stream that is not empty, for example one already read to its
    // end: the copy is then empty and GetWaveData gives false.
    if (!GetWaveData(data.get(), info)) throw EZvInvalidWave(ClassName() + ": " + CannotOpen(Name));
    SetWaveStream(std::move(data));
}

void TZvCustomWave::LoadFromFile(const AnsiString& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadChecked(file.Size(), &file, FileName);
}

void TZvCustomWave::LoadFromCompressedStream(TStream* Stream)
{
    TMemoryStream plain;
    DecompressStream(Stream, &plain, 0);
    // Decompression wrote to plain, and LoadFromStream takes only what lies after the position, so
    // it has to go back to the start.
    plain.SetPosition(0);
    LoadFromStream(&plain);
}

void TZvCustomWave::SaveToStream(TStream* Stream)
{
    if (!IsEmpty()) Stream->WriteBuffer(data_->Memory(), data_->Size());
}

void TZvCustomWave::SaveToStreamSized(TStream* Stream)
{
    const Integer count = static_cast<Integer>(Size());
    Stream->WriteBuffer(&count, 4);
    SaveToStream(Stream);
}

void TZvCustomWave::SaveToFile(const AnsiString& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

void TZvCustomWave::SaveToCompressedStream(TStream* Stream)
{
    TMemoryStream plain;
    SaveToStream(&plain);
    plain.SetPosition(0);
    CompressStream(&plain, Stream, plain.Size(), 0);
}

void TZvCustomWave::Assign(TPersistent* Source)
{
    if (!Source) {
        Clear();
        return;
    }
    auto* wave = dynamic_cast<TZvCustomWave*>(Source);
    if (!wave) {
        TZvObject::Assign(Source);
        return;
    }
    // Assigning a wave to itself would otherwise stop its sound and report a change for nothing.
    if (wave == this) return;
    auto copy = std::make_unique<TMemoryStream>();
    wave->SaveToStream(copy.get());
    SetWaveStream(std::move(copy));
}

bool TZvCustomWave::Play(Integer Mode)
{
    if (IsEmpty() || !Backend().HasSoundOutput()) return false;
    const auto* bytes = static_cast<const Byte*>(data_->Memory());
    const std::vector<Byte> file(bytes, bytes + data_->Size());
    // Any mode but 1 and 2, 0 and negative numbers included, plays once and waits.
    const TSoundMode mode = Mode == 1 ? TSoundMode::Once : Mode == 2 ? TSoundMode::Loop : TSoundMode::Wait;
    return Backend().PlayWave(file, mode);
}

void TZvCustomWave::Stop()
{
    Backend().StopSound();
}

TZvWave::TZvWave(TPersistent* Owner, const AnsiString& FileName) : TZvCustomWave(Owner)
{
    LoadFromFile(FileName);
}
