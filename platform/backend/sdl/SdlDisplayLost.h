#pragma once
// The X server going away: Xlib reports it through its I/O error handler, which must not return (Xlib ends
// the process when it does) nor touch the dead connection. The handler hands over to DisplayLost.
// A request the server refused (a protocol error) reaches a handler that must not call Xlib either, and
// whose default ends the process: the errors are kept, and the loop woken, for the backend to act on them
// once Xlib has returned.

#include <SDL.h>

#include <vector>

// Installs the handlers for every connection of the process; a no-op off X11.
void WatchForDisplayLoss();
// Once the display is lost nothing may ask it for input or show a picture on it.
bool DisplayLossSeen();

struct TXProtocolError {
    int Code = 0;  // BadWindow, BadDrawable, ...
    int Request = 0;
    int Minor = 0;
    unsigned long Resource = 0;  // the window or other resource the request named
};
// The errors since the last call, oldest first.
std::vector<TXProtocolError> TakeProtocolErrors();
// The error says that the window no longer exists on the server.
bool WindowGone(const TXProtocolError& Error, SDL_Window* Window);
// One line on the standard error stream.
void ReportProtocolError(const TXProtocolError& Error);
