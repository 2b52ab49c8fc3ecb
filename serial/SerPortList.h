#pragma once
// The names of the serial ports present on this machine.

#include "platform/os/PortList.h"

class TStrings;

// Replaces the content of Strings by the port names, sorted as a string list sorts (ignoring case, so
// "ttyUSB10" comes before "ttyUSB2"). When the ports cannot be listed Strings stays as it is.
void ListSerialPorts(TStrings* Strings, const TPortListRoots& Roots = {});
