#pragma once
// Line rates without a standard speed code. Apart from the rest because the kernel's termios2 header
// cannot live beside <termios.h>.

#include "platform/rtl/Types.h"

// Sets the rate through the kernel's arbitrary-rate call. Gives 0 or the error code; a driver that rounds
// the rate by more than 2 % refuses it (EINVAL).
int SetArbitraryBaudRate(int fd, Integer rate);
