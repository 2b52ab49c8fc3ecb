#pragma once
// The X server going away: Xlib reports it through its I/O error handler, which must not return (Xlib ends
// the process when it does) nor touch the dead connection. The handler hands over to DisplayLost.

// Installs the handler for every connection of the process; a no-op off X11.
void WatchForDisplayLoss();
// Once the display is lost nothing may ask it for input or show a picture on it.
bool DisplayLossSeen();
