#pragma once
// A pseudo-terminal pair: the master end stays with its owner, the slave end is a serial device for others.

#include "platform/rtl/Types.h"

#include <vector>

class TPseudoTerminal {
public:
    // The slave starts raw (no echo, no line editing), so nothing comes back before someone opens it, and
    // with HUPCL, as a serial port does.
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    const AnsiString& SlavePath() const { return slavePath_; }
    // Non-blocking; -1 after HangUp.
    int Master() const { return master_; }

    // Writes every byte, waiting while the slave's input queue is full.
    void Write(const AnsiString& bytes);
    // Reads until count bytes have come or timeoutMs passed without one.
    AnsiString Read(size_t count, int timeoutMs);

    // Closes the master end; whoever holds the slave end sees a hang-up.
    void HangUp();

    // Readable when someone opened or closed the slave end; SlaveOpenings tells which, in order (true:
    // opened). Opens of the slave that this object holds itself are not among them.
    int OpeningsHandle() const { return watch_; }
    std::vector<bool> SlaveOpenings();
    // Whether the slave's settings ask for the modem lines to drop at the last close (HUPCL).
    bool HangUpOnClose() const;
    // Drops what was written to the slave but not read there yet.
    void DiscardUnread();
    // From now on every read of the master starts with a byte of its own: TIOCPKT_DATA before the bytes the
    // slave wrote, or else the TIOCPKT_ flags of what was done to the slave's queues (its output discarded).
    void UsePacketMode();

private:
    int master_ = -1;
    // Held so that the master does not read a hang-up while nobody else has the slave open.
    int slave_ = -1;
    int watch_ = -1;
    AnsiString slavePath_;
};
