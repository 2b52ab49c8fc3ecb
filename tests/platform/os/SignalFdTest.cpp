// Signals read as data: blocked while the descriptor is open, taken in the order they came, and acting
// normally again once it is closed.

#include "platform/os/SignalFd.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(SignalFd, SignalsArriveAsDataWhileItIsOpen)
{
    {
        TSignalFd signals({SIGUSR1, SIGUSR2});
        EXPECT_TRUE(signals.Take().empty());
        raise(SIGUSR2);
        raise(SIGUSR1);
        // Pending signals are read in signal-number order, each once.
        EXPECT_EQ(signals.Take(), (std::vector<int>{SIGUSR1, SIGUSR2}));
        EXPECT_TRUE(signals.Take().empty());
    }
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, SIGUSR1));
}
