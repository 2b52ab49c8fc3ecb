#pragma once
// SDL's keys, modifier state and mouse buttons as virtual-key codes and the backend's modifier flags.

#include "platform/rtl/Types.h"

#include <SDL.h>

// The virtual-key code of a key: the generic code for modifier keys (VK_SHIFT for either shift key);
// letters, digits and the punctuation of a US keyboard by the character the layout gives the key, other
// characters by the key's position; keypad digits as cursor keys when num lock is off. 0 for a key
// without a code.
Word VirtualKeyOf(SDL_Scancode Scancode, SDL_Keycode Key, bool NumLock);
// The code of the left or right modifier key (VK_LSHIFT ... VK_RMENU); 0 for other keys.
Word SidedVirtualKeyOf(SDL_Scancode Scancode);
// SDL's mouse button mask for VK_LBUTTON, VK_RBUTTON and VK_MBUTTON; 0 for other codes.
Uint32 ButtonMaskOf(Word VirtualKey);

// Whether text that came with the key counts as typed: not while Ctrl or Alt is held (those keys make
// shortcuts), but AltGr, which SDL reports as the right Alt key, types characters of its own. A right Alt
// key that gives the key's own character is a plain Alt key.
bool TypedText(Uint16 KeyModifiers, SDL_Keycode Key, const WideString& Text);

// TBackendModifier flags of SDL's modifier state and mouse button mask.
Cardinal ModifiersOf(Uint16 KeyModifiers, Uint32 MouseButtons);
