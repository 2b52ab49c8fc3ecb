#pragma once
// One running copy of a program per user: a lock file that the first copy holds for its life (the kernel
// frees it on any exit), and a local socket beside it through which another copy sends a request and waits
// for the holder's answer.

#include "platform/os/LockFile.h"

#include <memory>
#include <vector>

class TSingleInstance {
public:
    // Tries to take "<Folder>/<Name>.lock". The holder listens on "<Folder>/<Name>.sock" (a stale socket file
    // is removed first).
    TSingleInstance(const AnsiString& Folder, const AnsiString& Name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when this object holds the lock.
    bool Holder() const { return listenFd_ >= 0; }
    // True when another object or process holds it (false also when the lock file cannot be made).
    bool HeldElsewhere() const { return heldElsewhere_; }
    // The sockets to watch for readability: the listening one and the connections whose request is not
    // complete yet; none unless Holder(). They change with each ReadRequests.
    std::vector<int> Descriptors() const;
    // Never waits: accepts the waiting connections, reads what each has sent and returns the requests that
    // are complete (one short text each, ended by the sender's end of writing), in the order they connected.
    // Each complete request is answered before its connection closes. At most 16 connections wait for the
    // rest of their request; a further one drops the oldest.
    std::vector<AnsiString> ReadRequests();

    // Connects to the holder's socket, retrying for up to TimeoutMs, sends Request and waits for the holder's
    // answer. True only when the answer came within TimeoutMs: a holder that is stopped, or whose loop does
    // not run, leaves the request queued but unanswered. It never waits longer.
    static bool SendRequest(const AnsiString& Folder, const AnsiString& Name, const AnsiString& Request,
                            Integer TimeoutMs);

private:
    struct TConnection {
        int Fd;
        AnsiString Request;
    };
    void AcceptWaiting();
    static bool ReadWaiting(TConnection& Connection);

    bool heldElsewhere_ = false;
    std::unique_ptr<TLockFile> lock_;
    int listenFd_ = -1;
    AnsiString socketPath_;
    std::vector<TConnection> connections_;
};
