/*
 * Checks the parsers of Linux system files on fixed text, then asks the running machine and checks
 * only loose lower bounds.
 */
#include "platform/os/SystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemInfo, ParsesTheSystemFiles)
{
    EXPECT_EQ(ParseOsPrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(ParseOsPrettyName("PRETTY_NAME=Plain\n"), "Plain");
    EXPECT_EQ(ParseOsPrettyName("NAME=x\n"), "");

    // Only the first name before a bar counts, a continued line adds none, and a bare name is
    // enough.
    const AnsiString printcap = "# written by the print system\nOffice|Office laser:rm=host:rp=Office:\n"
                                "Plotter:\\\n\t:rm=host:\nLabel\n\n";
    EXPECT_EQ(ParsePrintcap(printcap), (std::vector<AnsiString>{"Office", "Plotter", "Label"}));
    EXPECT_TRUE(ParsePrintcap("").empty());

    const TKernelVersion k = ParseKernelRelease("6.1.0-18-amd64", "x86_64");
    EXPECT_EQ(k.Major, 6);
    EXPECT_EQ(k.Minor, 1);
    EXPECT_EQ(k.Patch, 0);
    EXPECT_EQ(ParseKernelRelease("5.15.123", "aarch64").Patch, 123);

    // MemAvailable, not MemFree, counts as free: 250 kB, so the load is (1000 - 250) / 1000 = 75
    // percent. Page figures add swap: 1000 + 500 and 250 + 400. Commitments of 1200 exceed the
    // limit of 1000, and VirtFree stops at 0 instead of wrapping round.
    const TMemoryStatus m = ParseMemInfo("MemTotal:       1000 kB\nMemFree:  100 kB\nMemAvailable:   250 kB\n"
                                         "SwapTotal:  500 kB\nSwapFree:  400 kB\nCommitLimit: 1000 kB\n"
                                         "Committed_AS: 1200 kB\n");
    EXPECT_EQ(m.PhysTotal, 1000u * 1024);
    EXPECT_EQ(m.PhysFree, 250u * 1024);
    EXPECT_EQ(m.PageTotal, 1500u * 1024);
    EXPECT_EQ(m.PageFree, 650u * 1024);
    EXPECT_EQ(m.VirtFree, 0u);
    EXPECT_EQ(m.Load, 75);
}

TEST(SystemInfo, AnswersOnThisMachine)
{
    EXPECT_FALSE(SystemUserName().empty());
    EXPECT_FALSE(SystemHostName().empty());
    EXPECT_GT(MemoryStatus().PhysTotal, 0u);
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_GT(KernelVersion().Major, 0);
#if defined(__x86_64__)
    ASSERT_TRUE(CpuId(0).has_value());
    // Leaf 0 gives the highest basic leaf in its first register.
    EXPECT_GE((*CpuId(0))[0], 1u);
#endif
}
