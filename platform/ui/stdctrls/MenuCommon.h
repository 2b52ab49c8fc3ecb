#pragma once
// What the menu units share: the items' drawing events, an item's colours by state, the keys that can be
// accelerators, and freeing an open level once its own handlers are done.

#include "platform/ui/stdctrls/Menus.h"

#include <memory>

namespace menucommon {

// The keys that can choose an item by its accelerator: digits and letters.
bool IsMenuLetterKey(Word Key);
// Runs the item's drawing events when the menu is drawn by its owner; false when there are none.
bool OwnerDrawItem(TMenu& Menu, TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State);
void OwnerMeasureItem(TMenu& Menu, TMenuItem* Item, TCanvas* Canvas, Integer& Width, Integer& Height);
// The item's Bitmap with its top-left corner at (X, Y), its transparent colour left out; greyed (embossed as
// disabled images are) when Enabled is false.
void DrawItemBitmap(TMenuItem* Item, TCanvas* Canvas, Integer X, Integer Y, bool Enabled);
// The colours of an item's background and text for its state.
void PrepareItemColors(TCanvas* Canvas, TOwnerDrawState State);
// Hides a window now and frees it once the messages pending now are handled (it may be in one of its
// own handlers).
void FreeLater(std::unique_ptr<TMenuWindow> Window);

}  // namespace menucommon
