#pragma once
// Where the tabs of a tab strip go: one row that stops at the available length (single-line), or rows
// that wrap and may be stretched to the full length (multi-line). No pixels are drawn here.

#include "platform/graphics/Geometry.h"
#include "platform/ui/stdctrls/TabControl.h"

#include <vector>

struct TZvTabStrip {
    TTabPosition Position = tpTop;
    bool MultiLine = false;
    bool RaggedRight = true;
    Integer Thickness = 0;  // of one row of tabs
    Integer Start = 2;      // along the strip, where the first tab begins
    Integer Limit = 0;      // along the strip, where tabs must end
    Integer Spacing = 0;    // between neighbouring tabs
    TRect Rect;             // the strip
};

struct TZvTabEntry {
    bool Visible = true;
    Integer Length = 0;
};

struct TZvTabListItem {
    Integer Index;
    Integer Row;
    TRect Rect;
    bool operator==(const TZvTabListItem&) const = default;
};

struct TZvTabPlacement {
    std::vector<TZvTabListItem> Tabs;
    Integer Rows = 0;
};

// Places the tabs from FirstShown on. A tab longer than a row alone takes a row of its own, clipped to the
// limit; no row is ever left empty.
TZvTabPlacement PlaceTabs(const TZvTabStrip& Strip, const std::vector<TZvTabEntry>& Tabs, Integer FirstShown);

// The first tab to show so that Index is placed (single-line): the visible tabs are cut into groups that fit
// the available length, and the group holding Index starts the strip.
Integer ScrollTabIntoView(const std::vector<TZvTabEntry>& Tabs, Integer Spacing, Integer Available, Integer Index);

// The visible tabs' lengths with the spacing between them.
Integer TotalTabLength(const std::vector<TZvTabEntry>& Tabs, Integer Spacing);
