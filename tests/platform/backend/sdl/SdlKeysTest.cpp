/*
 * Checks the functions that translate SDL's keys, modifiers, mouse buttons and cursor shapes into
 * the ui's terms and back. They are called directly with values, without a backend, a window or an
 * event queue. Most cases are tables whose rows name the situation, so a failure tells which
 * keyboard or layout rule broke.
 */
#include "platform/backend/sdl/SdlCursors.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/ui/Backend.h"
#include "platform/ui/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlKeys, VirtualKeysFollowTheLayoutForCharactersAndThePositionOtherwise)
{
    struct TCase {
        const char* Name;
        SDL_Scancode Scancode;
        SDL_Keycode Key;
        bool NumLock;
        // Zero stands for a key that has no virtual key code, as in the last two rows.
        Word Expected;
    };
    // The layout's character decides where it has a key code of its own: the key at position Y
    // that types z gives 'Z'. Otherwise the position decides: Cyrillic 0x0430 at position F gives
    // 'F', and 0xE9 at position 2 gives '2'. The keypad digits and point also depend on num lock,
    // while keypad minus does not need it.
    const TCase cases[] = {
        {"letter", SDL_SCANCODE_A, 'a', false, 'A'},
        {"letter moved by the layout", SDL_SCANCODE_Y, 'z', false, 'Z'},
        {"letter of another script", SDL_SCANCODE_F, 0x0430, false, 'F'},
        {"digit", SDL_SCANCODE_0, '0', false, '0'},
        {"digit of a layout with shifted digits", SDL_SCANCODE_2, 0xE9, false, '2'},
        {"punctuation", SDL_SCANCODE_SEMICOLON, ';', false, VK_OEM_1},
        {"umlaut where the semicolon is", SDL_SCANCODE_SEMICOLON, 0xF6, false, VK_OEM_1},
        {"plus key of a German layout", SDL_SCANCODE_RIGHTBRACKET, '+', false, VK_OEM_PLUS},
        {"key beside the left shift", SDL_SCANCODE_NONUSBACKSLASH, '<', false, VK_OEM_102},
        {"space", SDL_SCANCODE_SPACE, ' ', false, VK_SPACE},
        {"enter", SDL_SCANCODE_RETURN, '\r', false, VK_RETURN},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, VK_RETURN},
        {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, VK_SHIFT},
        {"right control", SDL_SCANCODE_RCTRL, SDLK_RCTRL, false, VK_CONTROL},
        {"alt gr", SDL_SCANCODE_RALT, SDLK_RALT, false, VK_MENU},
        {"function key", SDL_SCANCODE_F12, SDLK_F12, false, VK_F12},
        {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, false, VK_PRIOR},
        {"keypad 4 with num lock", SDL_SCANCODE_KP_4, SDLK_KP_4, true, VK_NUMPAD4},
        {"keypad 4 without num lock", SDL_SCANCODE_KP_4, SDLK_KP_4, false, VK_LEFT},
        {"keypad 5 without num lock", SDL_SCANCODE_KP_5, SDLK_KP_5, false, VK_CLEAR},
        {"keypad point with num lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, VK_DECIMAL},
        {"keypad point without num lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, VK_DELETE},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, false, VK_SUBTRACT},
        {"key without a code", SDL_SCANCODE_F20, SDLK_F20, false, 0},
        {"media key", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, false, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.Scancode, c.Key, c.NumLock), c.Expected) << c.Name;
    }
}

// VirtualKeyOf gives one code for both shift keys; this function keeps left and right apart and
// answers 0 for keys that are not modifiers.
TEST(SdlKeys, SidedModifierKeys)
{
    EXPECT_EQ(SidedVirtualKeyOf(SDL_SCANCODE_LSHIFT), VK_LSHIFT);
    EXPECT_EQ(SidedVirtualKeyOf(SDL_SCANCODE_RSHIFT), VK_RSHIFT);
    EXPECT_EQ(SidedVirtualKeyOf(SDL_SCANCODE_LCTRL), VK_LCONTROL);
    EXPECT_EQ(SidedVirtualKeyOf(SDL_SCANCODE_RALT), VK_RMENU);
    EXPECT_EQ(SidedVirtualKeyOf(SDL_SCANCODE_A), 0);
}

TEST(SdlKeys, TextWithCtrlOrAltIsAShortcutButAltGrTypes)
{
    struct TCase {
        const char* Name;
        Uint16 Modifiers;
        SDL_Keycode Key;
        const char16_t* Text;
        bool Typed;
    };
    // Right alt types only if the text differs from what the key gives without it. On 'q' it
    // yields "@" and is typed; on 'f' it yields "f", or "F" with shift, and is a shortcut. Ctrl
    // makes a shortcut even together with right alt.
    const TCase cases[] = {
        {"plain", KMOD_NONE, 'f', u"f", true},
        {"shift", KMOD_LSHIFT | KMOD_CAPS, 'f', u"F", true},
        {"ctrl", KMOD_LCTRL, 'f', u"f", false},
        {"left alt", KMOD_LALT, 'f', u"f", false},
        {"right alt as plain alt", KMOD_RALT, 'f', u"f", false},
        {"right alt as plain alt with shift", KMOD_RALT | KMOD_LSHIFT, 'f', u"F", false},
        {"alt gr", KMOD_RALT, 'q', u"@", true},
        {"alt gr with a character beyond 16 bits", KMOD_RALT, 'e', u"\U0001F600", true},
        {"mode switch", KMOD_MODE, 'q', u"@", true},
        {"ctrl with alt gr", KMOD_RCTRL | KMOD_RALT, 'q', u"@", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(TypedText(c.Modifiers, c.Key, c.Text), c.Typed) << c.Name;
}

TEST(SdlKeys, ModifierFlagsOfKeysAndButtons)
{
    EXPECT_EQ(ModifiersOf(KMOD_NONE, 0), 0u);
    // Left and right modifier keys share one flag.
    EXPECT_EQ(ModifiersOf(KMOD_RSHIFT | KMOD_LCTRL, 0), Cardinal(bmShift | bmCtrl));
    // Num lock and caps lock have no flag and leave no trace in the result.
    EXPECT_EQ(ModifiersOf(KMOD_RALT | KMOD_NUM | KMOD_CAPS, SDL_BUTTON_MMASK), Cardinal(bmAlt | bmMiddle));
    // The side button is left out, since only left, right and middle have flags.
    EXPECT_EQ(ModifiersOf(KMOD_NONE, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK),
              Cardinal(bmLeft | bmRight));
    // The reverse direction, from a virtual key to SDL's mask; a key that is no mouse button gives
    // an empty mask.
    EXPECT_EQ(ButtonMaskOf(VK_RBUTTON), Uint32(SDL_BUTTON_RMASK));
    EXPECT_EQ(ButtonMaskOf('A'), 0u);
}

TEST(SdlCursors, StandardShapesTakeTheNearestSystemCursor)
{
    // No value means that there is no shape to show, unlike an unknown shape, which falls back to
    // the arrow.
    EXPECT_FALSE(SystemCursorOf(crNone).has_value());
    struct TCase {
        TCursor Shape;
        SDL_SystemCursor Expected;
    };
    // The split shapes are named after the layout and not the movement: crHSplit gets the
    // left-right arrows and crVSplit the up-down ones. Help and the unassigned number 5 get the
    // plain arrow.
    const TCase cases[] = {
        {crDefault, SDL_SYSTEM_CURSOR_ARROW}, {crArrow, SDL_SYSTEM_CURSOR_ARROW},
        {crIBeam, SDL_SYSTEM_CURSOR_IBEAM},   {crHSplit, SDL_SYSTEM_CURSOR_SIZEWE},
        {crVSplit, SDL_SYSTEM_CURSOR_SIZENS}, {crHandPoint, SDL_SYSTEM_CURSOR_HAND},
        {crSQLWait, SDL_SYSTEM_CURSOR_WAIT},  {crHelp, SDL_SYSTEM_CURSOR_ARROW},
        {5, SDL_SYSTEM_CURSOR_ARROW},
    };
    for (const TCase& c : cases) EXPECT_EQ(SystemCursorOf(c.Shape), c.Expected) << c.Shape;
}

}  // namespace
