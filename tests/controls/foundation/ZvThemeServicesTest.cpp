/*
 * Checks how theme drawing is routed between a renderer and neutral behaviour. A requested mode is
 * first resolved: native holds only while an available renderer is installed, and the other
 * requests in the table end as ttmNone. Resolved calls then either reach the renderer or leave the
 * canvas alone and return neutral values. The fake renderer records the calls it gets, which shows
 * what was passed on. One case works on the shared service object and must put its state back; the
 * others build their own.
 */
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvThemeServices.h"
#include "tests/controls/foundation/FakeThemeRenderer.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every operation once in Mode.
void DrawAll(TZvThemeServices& themes, TZvThemeMode mode, TCanvas* canvas)
{
    // The order of these calls is part of the check: the native case compares the recorded names
    // with a list in the same order. A new operation has to be added in both places.
    const TRect r{0, 0, 10, 10};
    themes.DrawButton(mode, canvas, nullptr, r, 2);
    themes.DrawComboBox(mode, canvas, nullptr, r, 2);
    themes.DrawEdit(mode, canvas, nullptr, r, 2);
    themes.DrawScrollBar(mode, canvas, nullptr, r, 2);
    themes.DrawSpin(mode, canvas, nullptr, r, 2);
    themes.DrawTab(mode, canvas, nullptr, r, 22);
    themes.DrawToolBar(mode, canvas, nullptr, r, 2);
    themes.DrawElement(mode, canvas, nullptr, r, {teButton, 1, 1});
    themes.DrawParentBackground(mode, 0, canvas, &r);
    themes.DrawText(mode, canvas, {teButton, 1, 1}, u"Text", -1, 0, 0, r);
}

}  // namespace

TEST(ZvThemeServices, ResolveModeWithAndWithoutRenderer)
{
    // The shared object is used here, and repeated calls must return the same one.
    TZvThemeServices& themes = *GetZvThemeServices();
    EXPECT_EQ(&themes, GetZvThemeServices());
    TFakeRenderer renderer;
    // The sixth row is the telling one: with themes disabled in the application, a native request
    // still resolves to native. Only a missing or unavailable renderer turns it into ttmNone, and
    // a platform request gives ttmNone even with a renderer at hand.
    struct TCase {
        bool Installed, Available, Enabled;
        TZvThemeMode Request, Expected;
    } cases[] = {
        {false, false, true, ttmNone, ttmNone},      {false, false, true, ttmPlatform, ttmNone},
        {false, false, true, ttmNative, ttmNone},    {false, false, false, ttmNative, ttmNone},
        {true, true, true, ttmNative, ttmNative},    {true, true, false, ttmNative, ttmNative},
        {true, true, true, ttmPlatform, ttmNone},    {true, true, true, ttmNone, ttmNone},
        {true, false, true, ttmNative, ttmNone},
    };
    for (const TCase& c : cases) {
        // Availability is set before the renderer is installed, so it is already right at that
        // moment.
        renderer.IsAvailable = c.Available;
        themes.InstallRenderer(c.Installed ? &renderer : nullptr);
        ZvApplication()->ThemesEnabled = c.Enabled;
        EXPECT_EQ(themes.ResolveMode(c.Request), c.Expected)
            << c.Installed << c.Available << c.Enabled << " " << int(c.Request);
        // Availability is asked apart from any request: none is always on offer, platform is not,
        // and native depends on both the installation and the renderer's own answer.
        EXPECT_TRUE(themes.IsModeAvailable(ttmNone));
        EXPECT_FALSE(themes.IsModeAvailable(ttmPlatform));
        EXPECT_EQ(themes.IsModeAvailable(ttmNative), c.Installed && c.Available);
    }
    // The renderer is a local object, so the shared service must let go of it before this function
    // returns. ThemesEnabled goes back to true for the tests that follow.
    themes.InstallRenderer(nullptr);
    ZvApplication()->ThemesEnabled = true;
}

TEST(ZvThemeServices, UnthemedOperationsAreNeutral)
{
    TZvThemeServices themes;
    auto bitmap = MakeBitmap(10, 10);
    DrawAll(themes, ttmNative, bitmap->Canvas());  // no renderer: resolves to ttmNone
    DrawAll(themes, ttmPlatform, bitmap->Canvas());
    // All 100 pixels of the 10 by 10 bitmap are still white after both rounds, so not one
    // operation has painted.
    EXPECT_EQ(CountPixels(bitmap->Canvas(), TRect{0, 0, 10, 10}, clWhite), 100);
    TRect content;
    // Without a theme there is no border to subtract, so the content rectangle equals the bounds.
    // The colour and size queries answer clNone and 0, which callers can tell from real values.
    themes.ContentRect(ttmNative, bitmap->Canvas(), {teEdit, 1, 1}, TRect{1, 2, 30, 40}, content);
    EXPECT_EQ(content, (TRect{1, 2, 30, 40}));
    EXPECT_EQ(themes.GetThemeColor(ttmPlatform, teTab, 3802, 1, 1), clNone);
    EXPECT_EQ(themes.GetThemeSysSize(ttmNative, teScrollBar, 1), 0);
}

TEST(ZvThemeServices, NativeModeGoesToTheRenderer)
{
    TZvThemeServices themes;
    TFakeRenderer renderer;
    themes.InstallRenderer(&renderer);
    auto bitmap = MakeBitmap(10, 10);
    // With a renderer installed, a request for ttmNone must still not reach it.
    DrawAll(themes, ttmNone, bitmap->Canvas());
    EXPECT_TRUE(renderer.Calls.empty());
    DrawAll(themes, ttmNative, bitmap->Canvas());
    EXPECT_EQ(renderer.Calls, (std::vector<std::string>{"Button", "ComboBox", "Edit", "ScrollBar", "Spin", "Tab",
                                                         "ToolBar", "Element", "ParentBackground", "Text"}));
    TRect content;
    // The fake takes 2 pixels off each side, so an answer of (2, 2, 18, 18) can only have come
    // from it. The red and the 7 below serve the same purpose.
    themes.ContentRect(ttmNative, bitmap->Canvas(), {teEdit, 1, 1}, TRect{0, 0, 20, 20}, content);
    EXPECT_EQ(content, (TRect{2, 2, 18, 18}));
    EXPECT_EQ(themes.GetThemeColor(ttmNative, teTab, 3802, 1, 1), clRed);
    EXPECT_EQ(themes.GetThemeSysSize(ttmNative, teScrollBar, 1), 7);

    // A disabled tool-bar button's text is drawn as a push button's, unless the substitution is off.
    const TZvThemeDetails disabledTool{teToolBar, TP_BUTTON, TS_DISABLED};
    themes.DrawText(ttmNative, bitmap->Canvas(), disabledTool, u"x", 1, 0, 0, TRect{});
    // Only the element is replaced; part and state pass through unchanged.
    EXPECT_EQ(renderer.TextDetails, (TZvThemeDetails{teButton, TP_BUTTON, TS_DISABLED}));
    // An enabled state of the same part keeps the tool-bar element.
    themes.DrawText(ttmNative, bitmap->Canvas(), {teToolBar, TP_BUTTON, 1}, u"x", 1, 0, 0, TRect{});
    EXPECT_EQ(renderer.TextDetails.Element, teToolBar);
    themes.SubstToolBarToButton = false;
    themes.DrawText(ttmNative, bitmap->Canvas(), disabledTool, u"x", 1, 0, 0, TRect{});
    EXPECT_EQ(renderer.TextDetails, disabledTool);
}
