#pragma once
// Flags of the canvas's text calls: DrawText formats, text alignment and ExtTextOut options.

#include "platform/rtl/Types.h"

inline constexpr Cardinal DT_TOP = 0x00000000;
inline constexpr Cardinal DT_LEFT = 0x00000000;
inline constexpr Cardinal DT_CENTER = 0x00000001;
inline constexpr Cardinal DT_RIGHT = 0x00000002;
inline constexpr Cardinal DT_VCENTER = 0x00000004;
inline constexpr Cardinal DT_BOTTOM = 0x00000008;
inline constexpr Cardinal DT_WORDBREAK = 0x00000010;
inline constexpr Cardinal DT_SINGLELINE = 0x00000020;
inline constexpr Cardinal DT_EXPANDTABS = 0x00000040;
// Bits 8 to 15 of the format give the characters per tab stop; those bits are then no flags.
inline constexpr Cardinal DT_TABSTOP = 0x00000080;
inline constexpr Cardinal DT_NOCLIP = 0x00000100;
inline constexpr Cardinal DT_EXTERNALLEADING = 0x00000200;
inline constexpr Cardinal DT_CALCRECT = 0x00000400;
inline constexpr Cardinal DT_NOPREFIX = 0x00000800;
inline constexpr Cardinal DT_EDITCONTROL = 0x00002000;
inline constexpr Cardinal DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr Cardinal DT_END_ELLIPSIS = 0x00008000;
// The text passed in is replaced by the shortened text that is shown.
inline constexpr Cardinal DT_MODIFYSTRING = 0x00010000;
inline constexpr Cardinal DT_RTLREADING = 0x00020000;
inline constexpr Cardinal DT_WORD_ELLIPSIS = 0x00040000;
// Prefix handling: draw no underline, or only the underline.
inline constexpr Cardinal DT_HIDEPREFIX = 0x00100000;
inline constexpr Cardinal DT_PREFIXONLY = 0x00200000;

// Where the point given to TextOut lies on the text's cell; TA_UPDATECP writes at the pen position instead
// and moves it along the text.
inline constexpr Cardinal TA_NOUPDATECP = 0;
inline constexpr Cardinal TA_UPDATECP = 1;
inline constexpr Cardinal TA_LEFT = 0;
inline constexpr Cardinal TA_RIGHT = 2;
inline constexpr Cardinal TA_CENTER = 6;
inline constexpr Cardinal TA_TOP = 0;
inline constexpr Cardinal TA_BOTTOM = 8;
inline constexpr Cardinal TA_BASELINE = 24;
inline constexpr Cardinal GDI_ERROR = 0xFFFFFFFF;

inline constexpr Cardinal ETO_OPAQUE = 0x0002;
inline constexpr Cardinal ETO_CLIPPED = 0x0004;
inline constexpr Cardinal ETO_RTLREADING = 0x0080;
