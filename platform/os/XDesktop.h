#pragma once
// The desktop settings that the X server keeps: keyboard repeat, screen saver, bell, lock keys and the
// screen's pixel size. Each call opens the display named by DISPLAY and closes it again; without one, reads
// give nothing and writes fail.

#include "platform/rtl/Types.h"

#include <optional>

// True when the X display can be opened.
bool XDisplayAvailable();

// Milliseconds before a held key repeats and between two repeats.
struct TKeyRepeat {
    Integer Delay = 0;
    Integer Interval = 0;
};
std::optional<TKeyRepeat> XKeyRepeat();
bool SetXKeyRepeat(const TKeyRepeat& Value);

// The screen-saver timeout in seconds; 0 when it is off.
std::optional<Integer> XScreenSaverTimeout();
// 0 turns the screen saver off, -1 restores the server's default timeout.
bool SetXScreenSaverTimeout(Integer Seconds);

// The bell's volume in percent; -1 restores the server's default.
std::optional<Integer> XBellPercent();
bool SetXBellPercent(Integer Percent);

enum class TXLockKey { Caps, Num, Scroll };
// Locks or unlocks the key's modifier; false when the keyboard map binds none to it.
bool SetXLockKey(TXLockKey Key, bool Locked);

// Bits per pixel of the default screen's pixels.
std::optional<Integer> XScreenBitsPerPixel();
