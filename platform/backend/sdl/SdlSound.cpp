#include "platform/backend/sdl/SdlSound.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// Sample frames per device buffer: small, so a new sound or a stop is heard at once.
constexpr Uint16 BufferFrames = 512;
// How often a waiting Play looks whether the sound has ended.
constexpr Uint32 WaitStepMs = 5;

struct TWaveData {
    Uint8* Bytes = nullptr;
    Uint32 Length = 0;
    ~TWaveData() { SDL_FreeWAV(Bytes); }
};

bool SameFormat(const SDL_AudioSpec& A, const SDL_AudioSpec& B)
{
    return A.freq == B.freq && A.format == B.format && A.channels == B.channels;
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound library of the system reports a missing sound card on stderr, line after line, at every attempt
// to open it; without a card the program simply has no sound. The library stays loaded with the handler.
void QuietAlsa()
{
    using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using TSetHandler = int (*)(THandler);
    static const bool quiet = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        auto* set = alsa ? reinterpret_cast<TSetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
        return set && set(&IgnoreAlsaError) == 0;
    }();
    (void)quiet;
}

}  // namespace

TSdlSound::~TSdlSound()
{
    CloseDevice();
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSdlSound::Play(const std::vector<Byte>& WaveFile, TSoundMode Mode)
{
    if (WaveFile.empty() || WaveFile.size() > INT_MAX) return false;
    SDL_RWops* source = SDL_RWFromConstMem(WaveFile.data(), static_cast<int>(WaveFile.size()));
    if (!source) return false;
    SDL_AudioSpec spec{};
    TWaveData wave;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &wave.Bytes, &wave.Length)) return false;
    spec.samples = BufferFrames;
    if (!OpenDevice(spec)) return false;
    Start(wave.Bytes, wave.Length, Mode == TSoundMode::Loop);
    if (Mode == TSoundMode::Wait) {
        // A device that stops pulling samples must not hang the caller: at most a second past the sound.
        const Uint64 frameBytes = std::max(1, spec.channels * SDL_AUDIO_BITSIZE(spec.format) / 8);
        const Uint64 deadline = SDL_GetTicks64() + wave.Length * 1000ull / (frameBytes * std::max(1, spec.freq)) + 1000;
        while (Playing() && SDL_GetTicks64() < deadline) SDL_Delay(WaitStepMs);
    }
    return true;
}

void TSdlSound::Start(const Uint8* Samples, Uint32 Length, bool Loop)
{
    SDL_LockAudioDevice(device_);
    samples_.assign(Samples, Samples + Length);
    position_ = 0;
    loop_ = Loop && Length > 0;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void TSdlSound::Fill(void* Self, Uint8* Stream, int Length)
{
    auto* sound = static_cast<TSdlSound*>(Self);
    auto wanted = static_cast<size_t>(Length);
    while (wanted > 0 && sound->position_ < sound->samples_.size()) {
        const size_t n = std::min(wanted, sound->samples_.size() - sound->position_);
        std::memcpy(Stream, sound->samples_.data() + sound->position_, n);
        Stream += n;
        wanted -= n;
        sound->position_ += n;
        if (sound->loop_ && sound->position_ == sound->samples_.size()) sound->position_ = 0;
    }
    std::memset(Stream, sound->spec_.silence, wanted);
}

void TSdlSound::Stop()
{
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    samples_.clear();
    position_ = 0;
    loop_ = false;
    SDL_UnlockAudioDevice(device_);
}

bool TSdlSound::Playing() const
{
    if (!device_) return false;
    SDL_LockAudioDevice(device_);
    const bool playing = position_ < samples_.size();
    SDL_UnlockAudioDevice(device_);
    return playing;
}

bool TSdlSound::HasOutput()
{
    return InitAudio() && SDL_GetNumAudioDevices(0) != 0;
}

// Tried once: a system without sound is not asked again.
bool TSdlSound::InitAudio()
{
    if (!std::exchange(audioTried_, true)) {
        QuietAlsa();
        initialized_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return initialized_;
}

// A device that failed to open is not tried again.
bool TSdlSound::OpenDevice(const SDL_AudioSpec& Spec)
{
    if (device_ && SameFormat(spec_, Spec)) return true;
    CloseDevice();
    if (deviceFailed_ || !InitAudio()) return false;
    SDL_AudioSpec wanted = Spec;
    wanted.callback = &TSdlSound::Fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to what the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
    deviceFailed_ = device_ == 0;
    return device_ != 0;
}

void TSdlSound::CloseDevice()
{
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    samples_.clear();
    position_ = 0;
    loop_ = false;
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
    Start(tone.data(), static_cast<Uint32>(tone.size()), false);
}
