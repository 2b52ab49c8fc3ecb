/*
 * Writes a numeric line rate into a terminal's termios2 settings, then reads the settings back to
 * learn what the driver really set.
 */
#include "platform/os/ArbitraryBaudRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdlib>

int SetArbitraryBaudRate(int fd, Integer rate)
{
    if (rate <= 0) return EINVAL;
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0) return errno;
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = settings.c_ospeed = static_cast<speed_t>(rate);
    if (ioctl(fd, TCSETS2, &settings) != 0) return errno;

    termios2 applied{};
    if (ioctl(fd, TCGETS2, &applied) != 0) return errno;
    const long deviation = std::labs(static_cast<long>(applied.c_ospeed) - rate);
    // For 115200 a deviation of 2304 still passes, as 2304 * 50 is 115200; 2305 gives EINVAL.
    return deviation * 50 > rate ? EINVAL : 0;
}
