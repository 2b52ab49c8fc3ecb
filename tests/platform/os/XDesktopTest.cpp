#include "platform/os/XDesktop.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Last: Xlib defines names such as None and Status as macros.
#include <X11/Xlib.h>

TEST(XDesktopTest, WithoutADisplayReadsGiveNothingAndWritesFail)
{
    TScopedEnvironment noDisplay{"DISPLAY"};
    EXPECT_FALSE(XDisplayAvailable());
    EXPECT_FALSE(XKeyRepeat());
    EXPECT_FALSE(XScreenSaverTimeout());
    EXPECT_FALSE(XBellPercent());
    EXPECT_FALSE(XScreenBitsPerPixel());
    EXPECT_FALSE(SetXKeyRepeat({500, 40}));
    EXPECT_FALSE(SetXScreenSaverTimeout(60));
    EXPECT_FALSE(SetXBellPercent(0));
    EXPECT_FALSE(SetXLockKey(TXLockKey::Caps, true));
}

// On the virtual X server (24 bits deep) of the test_os_x11 run.
TEST(XDesktopX11Test, SettingsChangeOnTheServerAndARefusalIsReported)
{
    if (!std::getenv("ZV_X11_TESTS")) GTEST_SKIP() << "runs under the virtual X server only";
    // A server resets its settings when its last client goes: this one stays, as a desktop's do.
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> desktop(XOpenDisplay(nullptr), &XCloseDisplay);
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(XDisplayAvailable());
    EXPECT_EQ(XScreenBitsPerPixel(), 32);

    ASSERT_TRUE(SetXKeyRepeat({500, 50}));
    const std::optional<TKeyRepeat> repeat = XKeyRepeat();
    ASSERT_TRUE(repeat);
    EXPECT_EQ(repeat->Delay, 500);
    EXPECT_EQ(repeat->Interval, 50);

    ASSERT_TRUE(SetXScreenSaverTimeout(120));
    EXPECT_EQ(XScreenSaverTimeout(), 120);
    ASSERT_TRUE(SetXScreenSaverTimeout(0));
    EXPECT_EQ(XScreenSaverTimeout(), 0);
    // A value the server refuses comes back as a failure, not as the end of the program.
    EXPECT_FALSE(SetXScreenSaverTimeout(-5));
    EXPECT_EQ(XScreenSaverTimeout(), 0);

    ASSERT_TRUE(SetXBellPercent(0));
    EXPECT_EQ(XBellPercent(), 0);
    ASSERT_TRUE(SetXBellPercent(-1));
    EXPECT_GT(XBellPercent().value_or(0), 0);

    EXPECT_TRUE(SetXLockKey(TXLockKey::Caps, true));
    EXPECT_TRUE(SetXLockKey(TXLockKey::Caps, false));
}
