#pragma once
// Plays wave files on SDL's default audio device, one sound at a time, once or in a loop. The device pulls
// the decoded samples through a callback, which wraps around to the start for a loop. Without a sound
// device there is no sound: the audio system and the device are tried once, quietly.

#include "platform/rtl/Types.h"
#include "platform/ui/Backend.h"

#include <SDL.h>

#include <vector>

class TSdlSound {
public:
    TSdlSound() = default;
    ~TSdlSound();
    TSdlSound(const TSdlSound&) = delete;
    TSdlSound& operator=(const TSdlSound&) = delete;

    // Stops the sound that plays and starts this one; false when the bytes are no wave file SDL can
    // decode or no audio device opens. TSoundMode::Wait returns when the sound has ended.
    bool Play(const std::vector<Byte>& WaveFile, TSoundMode Mode);
    void Stop();
    bool Playing() const;
    // The audio system starts and knows of an output device (or cannot tell how many it has).
    bool HasOutput();
    // A short tone in place of the system's warning sound.
    void Beep();

private:
    bool InitAudio();
    bool OpenDevice(const SDL_AudioSpec& Spec);
    void CloseDevice();
    // Hands the samples to the device and starts it.
    void Start(const Uint8* Samples, Uint32 Length, bool Loop);
    static void Fill(void* Self, Uint8* Stream, int Length);

    bool audioTried_ = false;
    bool initialized_ = false;
    bool deviceFailed_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    // Shared with the device's thread, under the device lock.
    std::vector<Uint8> samples_;
    size_t position_ = 0;
    bool loop_ = false;
};
