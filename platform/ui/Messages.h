/*
 * Gives the program its message vocabulary: one record type and the constants that say what a
 * record means. A sender fills Msg, WParam and LParam, a handler picks its case by number, and
 * what it leaves in Result is the answer. The numbers fall into bands, with system window messages
 * at the bottom, class-library messages from CM_BASE and reflected notifications from CN_BASE, so
 * a single dispatch on Msg can tell them apart. Nothing here holds state; a new number must stay
 * clear of those already in its band.
 */
#pragma once
// Numbered messages: the record handed to a window procedure, the window-message numbers the program
// uses, and the control messages of the class library and the control library.

#include "platform/rtl/Types.h"

#include <cstdint>

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

// A window handle: a number the event loop gives each registered message target, never reused; 0 is none.
using HWND = uintptr_t;

// The field order matters, since the record can be filled by position, as PaintWindow in
// Painting.cpp does with WM_PAINT, the canvas, 0 and 0. Moving a field would break such code.
struct TMessage {
    UINT Msg = 0;
    // Pointer-sized, so a pointer can travel in it: the paint code passes a canvas here and casts
    // it back.
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    // Starts at 0, so that is the answer when no handler writes one.
    LRESULT Result = 0;
};

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
// In Win32 WM_NCCREATE arrives before this message and WM_NCDESTROY after WM_DESTROY, so the
// non-client pair brackets a window's life.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
// WParam is a flag in Win32: zero stops redrawing and non-zero allows it again, so code that sends
// the first must also send the second.
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// WParam may carry the canvas to draw on. When it is 0, TWinControl falls back to its device
// canvas, while TGraphicControl paints nothing.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
// A question in Win32, where a Result of 0 refuses the end of the session; the record's initial 0
// therefore means no until a handler changes it.
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
// In Win32 this ends the message loop and is not dispatched to a window procedure.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
// Win32's default handling of this message is what sends WM_MOVE and WM_SIZE, so a handler that
// swallows it loses both.
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
// The Result carries the meaning: Win32 uses it to decide which part of the window the mouse is
// over.
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
// Lower bound of the keyboard band, for range tests. It equals WM_KEYDOWN, so the two cannot both
// be case labels in one switch.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
// Win32 uses the WM_SYS forms for keys pressed with Alt held, so a handler for WM_KEYDOWN alone
// misses those.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
// The composition messages below, 0x010D to 0x010F, lie past this bound, so a WM_KEYFIRST to
// WM_KEYLAST test leaves them out.
inline constexpr UINT WM_KEYLAST = 0x0108;
// Input-method composition, sent to the focused window; ImmGetCompositionString reads the strings.
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
// What a WM_IME_COMPOSITION's lParam says changed.
inline constexpr LPARAM GCS_COMPSTR = 0x0008;
// The GCS values are separate bits and may arrive together: 0x0808 reports both GCS_COMPSTR and
// GCS_RESULTSTR, so test them with a bit mask and not for equality.
inline constexpr LPARAM GCS_CURSORPOS = 0x0080;
inline constexpr LPARAM GCS_RESULTSTR = 0x0800;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
// Scroll codes in the low word of WM_HSCROLL and WM_VSCROLL (the position in the high word).
inline constexpr Word SB_LINEUP = 0;
inline constexpr Word SB_LINEDOWN = 1;
inline constexpr Word SB_PAGEUP = 2;
inline constexpr Word SB_PAGEDOWN = 3;
inline constexpr Word SB_THUMBPOSITION = 4;
// A WParam of 0x00320005 is this code with position 50. The high word has 16 bits, so a position
// above 65535 does not fit in it.
inline constexpr Word SB_THUMBTRACK = 5;
inline constexpr Word SB_TOP = 6;
inline constexpr Word SB_BOTTOM = 7;
inline constexpr Word SB_ENDSCROLL = 8;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// Lower bound of the mouse band and equal to WM_MOUSEMOVE, as WM_MOUSELAST equals WM_MOUSEWHEEL.
// WM_MOUSEHOVER and WM_MOUSELEAVE, at 0x02A1 and 0x02A3, are outside the band and need tests of
// their own.
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
// Win32 sends this to the window that loses the mouse capture, so a drag can end here without a
// button-up message.
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_MDIREFRESHMENU = 0x0234;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
inline constexpr UINT WM_THEMECHANGED = 0x031A;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
// The tab control: WParam the tab, LParam non-zero to highlight it, zero to clear.
inline constexpr UINT TCM_HIGHLIGHTITEM = 0x1333;
// Win32 leaves the numbers from here to 0x7FFF to window classes, so the same value can mean
// different things to different classes. WM_ABTICK below becomes 0x0400 + 100 = 0x0464.
inline constexpr UINT WM_USER = 0x0400;
// CM_BASE and CN_BASE both lie above this value, in the range up to 0xBFFF that Win32 leaves to
// applications.
inline constexpr UINT WM_APP = 0x8000;

// The instrument controls' shared tick.
inline constexpr UINT WM_ABTICK = WM_USER + 100;

// Control messages of the class library.
inline constexpr UINT CM_BASE = 0xB000;
// Offsets are decimal in this block but hexadecimal in the control library's block further down.
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
inline constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
inline constexpr UINT CM_CANCELMODE = CM_BASE + 4;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr UINT CM_HITTEST = CM_BASE + 10;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
// Easily confused with CM_FONTCHANGE at + 38; the two are separate numbers, 0xB00E and 0xB026.
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
// 0xB014, not the 0x02A3 of WM_MOUSELEAVE: a case for one does not catch the other.
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
inline constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
inline constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr UINT CM_ENTER = CM_BASE + 26;
inline constexpr UINT CM_EXIT = CM_BASE + 27;
inline constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
inline constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
inline constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
inline constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
inline constexpr UINT CM_WININICHANGE = CM_BASE + 37;
inline constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
inline constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
inline constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
inline constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
inline constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr UINT CM_GETDATALINK = CM_BASE + 45;
inline constexpr UINT CM_CHILDKEY = CM_BASE + 46;
inline constexpr UINT CM_DRAG = CM_BASE + 47;
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
inline constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;
inline constexpr UINT CM_INVALIDATE = CM_BASE + 52;
inline constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr UINT CM_CHANGED = CM_BASE + 55;
inline constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
inline constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 57;
inline constexpr UINT CM_FLOAT = CM_BASE + 58;
inline constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
inline constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
inline constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
// To a dock site: WParam the docked control, LParam CM_TEXTCHANGED or CM_VISIBLECHANGED of it.
inline constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
// Lies outside WM_MOUSEFIRST to WM_MOUSELAST, so a range test for plain mouse messages does not
// catch it.
inline constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
// This is 0xB044; the numbers from 0xB045 to 0xB0CC have no name here, and the control library's
// begin at 0xB0CD.
inline constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;

// Messages of the control library, numbered from the class library's base.
inline constexpr UINT CM_ZVTRANSPARENTCHANGED = CM_BASE + 0xCD;
// The offsets in this block have gaps: 0xD2, 0xD3, 0xD5, 0xD7 and 0xD8 have no name here, so do
// not work out a number from its neighbour.
inline constexpr UINT CM_ZVREFRESHBACKGROUND = CM_BASE + 0xCE;
inline constexpr UINT CM_ZVAFTERENTER = CM_BASE + 0xCF;
inline constexpr UINT CM_ZVAFTEREXIT = CM_BASE + 0xD0;
inline constexpr UINT CM_ZVBEVELCHANGED = CM_BASE + 0xD1;
inline constexpr UINT CM_ZVPARENTSCROLLED = CM_BASE + 0xD4;
inline constexpr UINT CM_ZVTHEMECHANGED = CM_BASE + 0xD6;
// Places a control's attached label.
inline constexpr UINT CM_ZVPLACELABEL = CM_BASE + 0xD9;

// Notifications a parent reflects back to the control that sent them.
inline constexpr UINT CN_BASE = 0xBC00;
// Adding the base keeps the window message recoverable: 0xBC00 + 0x0111 = 0xBD11, and subtracting
// CN_BASE gives WM_COMMAND back. A control can thus tell its own reflected notification from a
// WM_COMMAND that one of its children sent up.
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
inline constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
inline constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
// Keys follow the same sum, so this is 0xBD00. WM_SYSKEYUP has no reflected counterpart in this
// list.
inline constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
inline constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
inline constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
inline constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
inline constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
inline constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
