#pragma once
// A form's placement in a settings store: show state, flags, pixels per inch, the minimised and maximised
// positions and the normal rectangle, each text also under a key with the desktop size.

#include "platform/classes/Sets.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Types.h"

class TCustomForm;
class TQxCustomAppStorage;

ZV_ENUM(TPlacementOption, fpState, fpSize, fpLocation, fpActiveControl);
using TPlacementOptions = Set<TPlacementOption, fpState, fpActiveControl>;

// "(1920x1080)": the desktop size.
AnsiString DesktopSizeSuffix();
// Writes the text under the key Name followed by the desktop size, then under the plain key.
void WriteDesktopString(TQxCustomAppStorage* Storage, const AnsiString& Path, const AnsiString& Name,
                        const AnsiString& Text);
// The text under the key with the desktop size when there is one, else under the plain key.
AnsiString ReadDesktopString(TQxCustomAppStorage* Storage, const AnsiString& Path, const AnsiString& Name);
// Both the top-left point and the bottom-right inner point lie on a monitor.
bool RectOnMonitor(const TRect& Rect);
void WriteWindowPlacement(TCustomForm* Form, TQxCustomAppStorage* Storage, const AnsiString& Path,
                          const TPlacementOptions& Options);
// Applies the stored rectangle only when it was stored at the current pixels per inch and is not empty
// or upside down; one off every monitor is moved onto the nearest monitor's work area, its size kept.
void ReadWindowPlacement(TCustomForm* Form, TQxCustomAppStorage* Storage, const AnsiString& Path,
                         const TPlacementOptions& Options);
