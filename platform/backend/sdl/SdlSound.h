#pragma once
// Plays wave files on SDL's default audio device, one sound at a time.

#include "platform/rtl/Types.h"

#include <SDL.h>

#include <vector>

class TSdlSound {
public:
    TSdlSound() = default;
    ~TSdlSound();
    TSdlSound(const TSdlSound&) = delete;
    TSdlSound& operator=(const TSdlSound&) = delete;

    // Stops the sound that plays and starts this one; false when the bytes are no wave file SDL can
    // decode or no audio device opens.
    bool Play(const std::vector<Byte>& WaveFile);
    void Stop();
    // A short tone in place of the system's warning sound.
    void Beep();

private:
    bool OpenDevice(const SDL_AudioSpec& Spec);
    void CloseDevice();

    bool initialized_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};
