#include "platform/backend/sdl/SdlSound.h"

#include <climits>

namespace {

// Sample frames per device buffer: small, so a new sound or a stop is heard at once.
constexpr Uint16 BufferFrames = 512;

struct TWaveData {
    Uint8* Bytes = nullptr;
    Uint32 Length = 0;
    ~TWaveData() { SDL_FreeWAV(Bytes); }
};

bool SameFormat(const SDL_AudioSpec& A, const SDL_AudioSpec& B)
{
    return A.freq == B.freq && A.format == B.format && A.channels == B.channels;
}

}  // namespace

TSdlSound::~TSdlSound()
{
    CloseDevice();
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSdlSound::Play(const std::vector<Byte>& WaveFile)
{
    if (WaveFile.empty() || WaveFile.size() > INT_MAX) return false;
    SDL_RWops* source = SDL_RWFromConstMem(WaveFile.data(), static_cast<int>(WaveFile.size()));
    if (!source) return false;
    SDL_AudioSpec spec{};
    TWaveData wave;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &wave.Bytes, &wave.Length)) return false;
    spec.samples = BufferFrames;
    if (!OpenDevice(spec)) return false;
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, wave.Bytes, wave.Length) != 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void TSdlSound::Stop()
{
    if (device_) SDL_ClearQueuedAudio(device_);
}

bool TSdlSound::OpenDevice(const SDL_AudioSpec& Spec)
{
    if (device_ && SameFormat(spec_, Spec)) return true;
    CloseDevice();
    if (!initialized_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        initialized_ = true;
    }
    // No changes allowed: SDL converts to what the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &Spec, nullptr, 0);
    spec_ = Spec;
    return device_ != 0;
}

void TSdlSound::CloseDevice()
{
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void TSdlSound::Beep()
{
    // 80 ms of an 880 Hz square wave, 8-bit mono at 8000 samples per second.
    SDL_AudioSpec spec{};
    spec.freq = 8000;
    spec.format = AUDIO_U8;
    spec.channels = 1;
    spec.samples = 512;
    if (!OpenDevice(spec)) return;
    std::vector<Uint8> tone(640);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 5) % 2 ? 0xA0 : 0x60;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size()));
    SDL_PauseAudioDevice(device_, 0);
}
