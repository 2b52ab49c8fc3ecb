/*
 * Reads and changes settings held by the X server, over a connection that lives as long as one
 * call. Each function builds a TXDisplay on its stack, tests that it opened, sends its Xlib or Xkb
 * requests and lets the destructor close it. The setters finish with Done(), because Xlib buffers
 * one-way requests and a refusal comes back later, through the error handler, instead of as a
 * return value.
 */
#include "platform/os/XDesktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// A display opened for one query. The server's errors for it are counted, not fatal, while it is open;
// those of other displays go on to the handler that was there before.
class TXDisplay {
public:
    TXDisplay() : display_(XOpenDisplay(nullptr))
    {
        if (!display_) return;
        // Set before the handler goes in, since Error is static and finds the open object through
        // current_.
        current_ = this;
        previous_ = XSetErrorHandler(&TXDisplay::Error);
    }
    ~TXDisplay()
    {
        if (!display_) return;
        // Closing still flushes requests and can report errors, so the handler and current_ stay
        // in place until it is done.
        XCloseDisplay(display_);
        XSetErrorHandler(previous_);
        current_ = nullptr;
    }
    TXDisplay(const TXDisplay&) = delete;
    TXDisplay& operator=(const TXDisplay&) = delete;

    explicit operator bool() const { return display_ != nullptr; }
    Display* operator*() const { return display_; }
    // Waits until the server has handled the requests; false when it refused one.
    bool Done()
    {
        errors_ = 0;
        XSync(display_, False);
        return errors_ == 0;
    }

private:
    static int Error(Display* Source, XErrorEvent* Event)
    {
        if (current_ && Source == current_->display_) {
            ++current_->errors_;
            return 0;
        }
        return current_ && current_->previous_ ? current_->previous_(Source, Event) : 0;
    }

    // One slot for the process: two TXDisplay objects must not be open at the same time.
    static inline TXDisplay* current_ = nullptr;
    Display* display_;
    XErrorHandler previous_ = nullptr;
    int errors_ = 0;
};

struct TScreenSaver {
    int Timeout = 0, Interval = 0, Blanking = 0, Exposures = 0;
};

TScreenSaver ScreenSaverOf(Display* X)
{
    TScreenSaver s;
    XGetScreenSaver(X, &s.Timeout, &s.Interval, &s.Blanking, &s.Exposures);
    return s;
}

}  // namespace

bool XDisplayAvailable()
{
    return static_cast<bool>(TXDisplay());
}

std::optional<TKeyRepeat> XKeyRepeat()
{
    TXDisplay x;
    unsigned delay = 0, interval = 0;
    if (!x || !XkbGetAutoRepeatRate(*x, XkbUseCoreKbd, &delay, &interval)) return std::nullopt;
    return TKeyRepeat{static_cast<Integer>(delay), static_cast<Integer>(interval)};
}

bool SetXKeyRepeat(const TKeyRepeat& Value)
{
    TXDisplay x;
    // Checked before the casts, where -1 would turn into a huge unsigned value.
    if (!x || Value.Delay <= 0 || Value.Interval <= 0) return false;
    return XkbSetAutoRepeatRate(*x, XkbUseCoreKbd, static_cast<unsigned>(Value.Delay),
                                static_cast<unsigned>(Value.Interval)) &&
           x.Done();
}

std::optional<Integer> XScreenSaverTimeout()
{
    TXDisplay x;
    if (!x) return std::nullopt;
    return ScreenSaverOf(*x).Timeout;
}

bool SetXScreenSaverTimeout(Integer Seconds)
{
    TXDisplay x;
    if (!x) return false;
    // The request sets all four values at once, so the other three are read first and sent back
    // unchanged.
    const TScreenSaver s = ScreenSaverOf(*x);
    XSetScreenSaver(*x, Seconds, s.Interval, s.Blanking, s.Exposures);
    return x.Done();
}

std::optional<Integer> XBellPercent()
{
    TXDisplay x;
    if (!x) return std::nullopt;
    XKeyboardState state{};
    XGetKeyboardControl(*x, &state);
    return state.bell_percent;
}

bool SetXBellPercent(Integer Percent)
{
    TXDisplay x;
    if (!x) return false;
    XKeyboardControl control{};
    control.bell_percent = Percent;
    XChangeKeyboardControl(*x, KBBellPercent, &control);
    return x.Done();
}

bool SetXLockKey(TXLockKey Key, bool Locked)
{
    TXDisplay x;
    if (!x) return false;
    // Caps Lock has a fixed modifier bit; Num Lock and Scroll Lock get theirs from the keyboard
    // map, 0 when unbound.
    const unsigned mask = Key == TXLockKey::Caps ? LockMask
                          : XkbKeysymToModifiers(*x, Key == TXLockKey::Num ? XK_Num_Lock : XK_Scroll_Lock);
    if (mask == 0) return false;
    return XkbLockModifiers(*x, XkbUseCoreKbd, mask, Locked ? mask : 0) && x.Done();
}

std::optional<Integer> XScreenBitsPerPixel()
{
    TXDisplay x;
    if (!x) return std::nullopt;
    const int depth = DefaultDepth(*x, DefaultScreen(*x));
    // A pixel may take more bits than its depth: depth 24 with a format of 32 bits per pixel gives
    // 32. Without a matching format the depth stands.
    Integer bits = depth;
    int count = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(*x, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
        XFree(formats);
    }
    return bits;
}
