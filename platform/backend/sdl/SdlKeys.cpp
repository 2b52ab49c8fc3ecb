/*
 * Turns SDL's view of the keyboard and mouse into virtual-key codes and backend flags, using
 * constant tables and no state of its own. A key press goes through up to four lookups, and the
 * first nonzero code wins: keys fixed on every layout, keypad digits, the character the layout
 * gives, and last the key's position. Zero means "no match" throughout, so no table row may carry
 * the code 0. The remaining functions are independent of that chain and map sided modifiers, mouse
 * buttons, typed text and modifier flags.
 */
#include "platform/backend/sdl/SdlKeys.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/VirtualKeys.h"

namespace {

struct TKeyPair {
    SDL_Scancode Scancode;
    Word Key;
};

// Keys that mean the same on every layout.
constexpr TKeyPair FixedKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},
    {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_CANCEL, VK_CANCEL},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// The keypad's digit keys: with num lock, and without it.
struct TKeypadKey {
    SDL_Scancode Scancode;
    Word Digit;
    Word Cursor;
};

// Without num lock these give the same codes as the separate cursor keys: keypad 7 becomes
// VK_HOME, just as SDL_SCANCODE_HOME does in FixedKeys.
constexpr TKeypadKey KeypadKeys[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT},      {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},        {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},        {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},       {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},          {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// Punctuation by the character a key gives, and by the position of the key on a US keyboard.
struct TPunctuation {
    // Compared with the keycode SDL reports, which is the unshifted character of the key in the
    // current layout.
    SDL_Keycode Character;
    // SDL_SCANCODE_UNKNOWN marks a row that is found by its character only.
    SDL_Scancode Scancode;
    Word Key;
};

// A code may appear in several rows, but a character or a known scancode should appear once,
// because both searches stop at the first match.
constexpr TPunctuation Punctuation[] = {
    {';', SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {'=', SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {'+', SDL_SCANCODE_UNKNOWN, VK_OEM_PLUS},
    {',', SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {'-', SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {'.', SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {'/', SDL_SCANCODE_SLASH, VK_OEM_2},
    {'`', SDL_SCANCODE_GRAVE, VK_OEM_3},
    {'[', SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {'\\', SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {']', SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {'\'', SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {'<', SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {'#', SDL_SCANCODE_NONUSHASH, VK_OEM_5},
};

Word FixedKey(SDL_Scancode Scancode)
{
    for (const TKeyPair& k : FixedKeys) {
        if (k.Scancode == Scancode) return k.Key;
    }
    return 0;
}

Word KeypadKey(SDL_Scancode Scancode, bool NumLock)
{
    for (const TKeypadKey& k : KeypadKeys) {
        // Only num lock chooses between the two codes; a held Shift key plays no part.
        if (k.Scancode == Scancode) return NumLock ? k.Digit : k.Cursor;
    }
    return 0;
}

Word CharacterKey(SDL_Keycode Key)
{
    // SDL names letter keys by their lower-case character, while the virtual-key codes of letters
    // are the upper-case ones: 'a' (97) becomes 'A' (65).
    if (Key >= 'a' && Key <= 'z') return static_cast<Word>(Key - 'a' + 'A');
    // The codes of the digit keys are the digit characters themselves.
    if (Key >= '0' && Key <= '9') return static_cast<Word>(Key);
    for (const TPunctuation& p : Punctuation) {
        if (p.Character == Key) return p.Key;
    }
    return 0;
}

Word PositionKey(SDL_Scancode Scancode)
{
    // SDL numbers the letter scancodes in a row from A to Z, so the distance from A gives the
    // letter.
    if (Scancode >= SDL_SCANCODE_A && Scancode <= SDL_SCANCODE_Z) return Word('A' + (Scancode - SDL_SCANCODE_A));
    // The digit scancodes run from 1 to 9 with 0 after 9, so 0 needs its own line. SDL_SCANCODE_3
    // gives '1' + 2 = '3'.
    if (Scancode >= SDL_SCANCODE_1 && Scancode <= SDL_SCANCODE_9) return Word('1' + (Scancode - SDL_SCANCODE_1));
    if (Scancode == SDL_SCANCODE_0) return '0';
    for (const TPunctuation& p : Punctuation) {
        // The second test keeps a key without a known scancode from matching the '+' row and
        // coming out as VK_OEM_PLUS.
        if (p.Scancode == Scancode && p.Scancode != SDL_SCANCODE_UNKNOWN) return p.Key;
    }
    return 0;
}

}  // namespace

Word VirtualKeyOf(SDL_Scancode Scancode, SDL_Keycode Key, bool NumLock)
{
    // Keys in this table ignore both the layout and num lock, and both sides of a modifier give
    // one generic code; SidedVirtualKeyOf tells the sides apart.
    if (const Word fixed = FixedKey(Scancode)) return fixed;
    if (const Word keypad = KeypadKey(Scancode, NumLock)) return keypad;
    // The character goes before the position so that shortcuts follow the layout: on a French
    // keyboard the key at SDL_SCANCODE_Q gives 'a' and so becomes 'A', not 'Q'.
    if (const Word character = CharacterKey(Key)) return character;
    // Reached when the layout gives a character without a code of its own. On a Russian layout the
    // key at SDL_SCANCODE_Q gives a Cyrillic letter and becomes 'Q', so shortcuts still work.
    return PositionKey(Scancode);
}

Word SidedVirtualKeyOf(SDL_Scancode Scancode)
{
    // The Windows keys are missing here because FixedKeys already gives them separate left and
    // right codes.
    switch (Scancode) {
        case SDL_SCANCODE_LSHIFT:
            return VK_LSHIFT;
        case SDL_SCANCODE_RSHIFT:
            return VK_RSHIFT;
        case SDL_SCANCODE_LCTRL:
            return VK_LCONTROL;
        case SDL_SCANCODE_RCTRL:
            return VK_RCONTROL;
        case SDL_SCANCODE_LALT:
            return VK_LMENU;
        case SDL_SCANCODE_RALT:
            return VK_RMENU;
        default:
            return 0;
    }
}

Uint32 ButtonMaskOf(Word VirtualKey)
{
    // SDL orders the buttons left, middle, right, unlike the virtual-key codes, so the mask can't
    // be computed from the code.
    switch (VirtualKey) {
        case VK_LBUTTON:
            return SDL_BUTTON_LMASK;
        case VK_RBUTTON:
            return SDL_BUTTON_RMASK;
        case VK_MBUTTON:
            return SDL_BUTTON_MMASK;
        default:
            return 0;
    }
}

bool TypedText(Uint16 KeyModifiers, SDL_Keycode Key, const WideString& Text)
{
    // Either Ctrl key rules text out, even together with AltGr; of the Alt keys only the left one
    // does so here.
    if (KeyModifiers & (KMOD_CTRL | KMOD_LALT)) return false;
    if (!(KeyModifiers & KMOD_RALT)) return true;
    // Lower-casing makes Shift irrelevant. Right Alt with E that yields "e" or "E" equals the
    // key's own 'e' and is a plain Alt; if it yields "€" it differs and counts as typed.
    return WideLowerCase(Text) != WideString(1, static_cast<char16_t>(Key));
}

Cardinal ModifiersOf(Uint16 KeyModifiers, Uint32 MouseButtons)
{
    Cardinal flags = 0;
    if (KeyModifiers & KMOD_SHIFT) flags |= bmShift;
    if (KeyModifiers & KMOD_CTRL) flags |= bmCtrl;
    // KMOD_ALT covers both Alt keys, so AltGr sets bmAlt too, even when TypedText accepts its
    // text.
    if (KeyModifiers & KMOD_ALT) flags |= bmAlt;
    if (MouseButtons & SDL_BUTTON_LMASK) flags |= bmLeft;
    if (MouseButtons & SDL_BUTTON_RMASK) flags |= bmRight;
    if (MouseButtons & SDL_BUTTON_MMASK) flags |= bmMiddle;
    return flags;
}
