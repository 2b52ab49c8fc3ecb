#pragma once
// One wave sound held in memory, stored in list files and form descriptions, and played.

#include "controls/foundation/ZvObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <memory>

ZV_EXCEPTION_CLASS(EZvInvalidWave, Exception);
ZV_EXCEPTION_CLASS(EZvErrorCheckingWave, Exception);

// The message of files and streams that cannot be read.
inline constexpr const char* SZvCannotOpenFile = "Datei %s kann nicht geöffnet werden";

struct TZvWaveInfo {
    Cardinal RiffSize = 0;
    Cardinal SampleRate = 0;
    Byte Channels = 0;  // 1 mono, 2 stereo, 0 other
    bool Pcm = false;
    Word BlockAlign = 0;
};

// True when Stream starts with a RIFF WAVE header and its format chunk; Info gets its fields and the position
// goes back to 0. Empty or nil data give False; data too short for the header raise EZvErrorCheckingWave.
bool GetWaveData(TStream* Stream, TZvWaveInfo& Info);

class TZvCustomWave : public TZvObject {
public:
    explicit TZvCustomWave(TPersistent* Owner) : TZvObject(Owner) {}
    ~TZvCustomWave() override;

    bool IsEmpty() const;
    Int64 Size() const;
    // The held bytes; null when there are none.
    TMemoryStream* WaveStream() const { return data_.get(); }
    // Stops the sound when one is held and takes Stream (null clears), then Change.
    void SetWaveStream(std::unique_ptr<TMemoryStream> Stream);
    void Clear() { SetWaveStream(nullptr); }

    // The rest of Stream.
    void LoadFromStream(TStream* Stream);
    // Count bytes of Stream, which must be a wave (EZvInvalidWave naming the stream's class, or the file for
    // LoadFromFile); more than the stream holds raises EReadError; an empty stream clears.
    void LoadFromStreamSized(Int64 Count, TStream* Stream);
    void LoadFromFile(const AnsiString& FileName);
    void LoadFromCompressedStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    // An int32 count, then the bytes.
    void SaveToStreamSized(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);
    void SaveToCompressedStream(TStream* Stream);

    // A copy of Source's bytes; nil clears.
    void Assign(TPersistent* Source) override;

    // 1 in the background, 2 in a loop, else once and waiting. False when empty or without an output device.
    bool Play(Integer Mode);
    void Stop();

private:
    // Invalid data name Name in the message.
    void LoadChecked(Int64 Count, TStream* Stream, const AnsiString& Name);

    std::unique_ptr<TMemoryStream> data_;
};

class TZvWave : public TZvCustomWave {
public:
    explicit TZvWave(TPersistent* Owner) : TZvCustomWave(Owner) {}
    TZvWave(TPersistent* Owner, const AnsiString& FileName);
};
