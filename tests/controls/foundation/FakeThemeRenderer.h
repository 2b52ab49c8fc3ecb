/*
 * Takes the place of real theme drawing, so that a test can see which element a control asked for
 * without any pixels. Each drawing call adds its name to one list, which keeps the order across
 * elements. Buttons, combo boxes and tool bars also leave their rectangle and value; the other
 * calls do not touch these two, so they may stem from an earlier call. Nothing here clears the
 * records.
 */
#pragma once
// A native theme renderer for tests: records the calls that reach it and answers with fixed values.

#include "controls/foundation/ZvThemeServices.h"

#include <string>
#include <vector>

class TFakeRenderer : public TZvThemeRenderer {
public:
    // Read afresh at each query, so a test can turn themes off midway.
    bool IsAvailable = true;
    std::vector<std::string> Calls;
    TZvThemeDetails TextDetails;
    TRect LastRect;
    // Stays at -1 until the first call that passes through Record.
    Integer LastValue = -1;

    void Record(const char* Call, const TRect& Rect, Integer Value)
    {
        Calls.push_back(Call);
        LastRect = Rect;
        LastValue = Value;
    }

    bool Available() override { return IsAvailable; }
    TRect ContentRect(HDC, const TZvThemeDetails&, const TRect& Bounds) override
    {
        // Two pixels off each side: {0, 0, 20, 10} gives {2, 2, 18, 8}.
        return {Bounds.Left + 2, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2};
    }
    TColor GetThemeColor(Integer, Integer, Integer, Integer) override { return clRed; }
    Integer GetThemeSysSize(Integer, Integer) override { return 7; }
    void DrawButton(HDC, const TRect*, const TRect& Rect, Integer Value) override { Record("Button", Rect, Value); }
    void DrawComboBox(HDC, const TRect*, const TRect& Rect, Integer Value) override
    {
        Record("ComboBox", Rect, Value);
    }
    void DrawEdit(HDC, const TRect*, const TRect&, Integer) override { Calls.push_back("Edit"); }
    void DrawScrollBar(HDC, const TRect*, const TRect&, Integer) override { Calls.push_back("ScrollBar"); }
    void DrawSpin(HDC, const TRect*, const TRect&, Integer) override { Calls.push_back("Spin"); }
    void DrawTab(HDC, const TRect*, const TRect&, Integer) override { Calls.push_back("Tab"); }
    void DrawToolBar(HDC, const TRect*, const TRect& Rect, Integer Value) override { Record("ToolBar", Rect, Value); }
    void DrawElement(HDC, const TRect*, const TRect&, const TZvThemeDetails&) override { Calls.push_back("Element"); }
    void DrawParentBackground(HWND, HDC, const TRect*) override { Calls.push_back("ParentBackground"); }
    void DrawText(HDC, const TZvThemeDetails& Details, const WideString&, Integer, Cardinal, Cardinal,
                  const TRect&) override
    {
        Calls.push_back("Text");
        // Kept from the latest text call only.
        TextDetails = Details;
    }
};

