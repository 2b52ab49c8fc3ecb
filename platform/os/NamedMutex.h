#pragma once
// A recursive mutex of threads that, when named, also works between the processes of this user: a lock
// file in the private folder (GetHandOverFolder). The kernel frees the lock when a holding process dies,
// so a dead holder never blocks the others. All objects of one name in a process share one mutex.

#include "platform/rtl/Types.h"

#include <memory>

class TNamedMutex {
public:
    // An empty name makes a mutex of this process only. Raises EOSError when the lock files cannot be made.
    explicit TNamedMutex(const AnsiString& Name);
    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    // Another live object of the name (in this or another process) existed when this one was made.
    bool Existed() const { return existed_; }
    // Waits up to TimeoutMs (negative: for ever); true when the calling thread owns the mutex then. The
    // owning thread takes it again without waiting and must release it as often.
    bool Acquire(Integer TimeoutMs);
    // False when the calling thread does not own it.
    bool Release();
    // Removes the lock files of a name that no other process uses (one that names this process), once
    // every object of the name is gone.
    static void Remove(const AnsiString& Name);

    struct TState;

private:
    std::shared_ptr<TState> state_;
    bool existed_ = false;
};
