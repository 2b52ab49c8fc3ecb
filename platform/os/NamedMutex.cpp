/*
 * Gives threads a recursive mutex that objects of one name share through a registry, and that
 * processes share through a file lock. Acquire passes two gates: it claims the owner field under
 * the state's guard, then, for a named mutex, polls TryLock on the ownership file. Release counts
 * nested calls down and opens both gates again. The registry holds weak pointers, so the objects
 * alone keep a state alive. registryGuard covers making and destroying objects, while each state's
 * guard covers its owner and count.
 */
#include "platform/os/NamedMutex.h"

#include "platform/os/LockFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

using Clock = std::chrono::steady_clock;

struct TNamedMutex::TState {
    std::mutex guard;
    std::condition_variable freed;
    std::thread::id owner;
    // Depth of the owner's nested calls; still 0 while a thread that claimed the mutex polls for
    // the file lock.
    Integer count = 0;
    std::unique_ptr<TLockFile> ownership;  // null for a mutex of this process only
    std::unique_ptr<TLockFile> presence;   // a shared lock for each process that has the name
};

namespace {

constexpr auto PollStep = std::chrono::milliseconds(5);

std::mutex registryGuard;
std::map<AnsiString, std::weak_ptr<TNamedMutex::TState>>& Registry()
{
    static std::map<AnsiString, std::weak_ptr<TNamedMutex::TState>> registry;
    return registry;
}

std::unique_ptr<TLockFile> OpenLockFile(const AnsiString& Path)
{
    auto file = std::make_unique<TLockFile>(Path);
    if (!file->Opened()) RaiseLastOSError();
    return file;
}

// Waits for a free or own mutex inside the process; true when the calling thread may take the file lock.
bool WaitInProcess(TNamedMutex::TState& s, std::unique_lock<std::mutex>& lock, Integer TimeoutMs,
                   Clock::time_point deadline)
{
    // The loop absorbs spurious wake-ups and the case that another thread claimed the mutex first.
    // After a timeout the owner is checked once more, so a release right at the deadline still
    // counts.
    while (s.owner != std::thread::id()) {
        if (TimeoutMs < 0) s.freed.wait(lock);
        else if (s.freed.wait_until(lock, deadline) == std::cv_status::timeout && s.owner != std::thread::id())
            return false;
    }
    return true;
}

}  // namespace

TNamedMutex::TNamedMutex(const AnsiString& Name)
{
    // Held from the lookup to the registration, so two threads that make the same name cannot each
    // build a state.
    std::lock_guard<std::mutex> lock(registryGuard);
    if (!Name.empty()) {
        if (auto shared = Registry()[Name].lock()) {
            state_ = shared;
            existed_ = true;
            return;
        }
    }
    state_ = std::make_shared<TState>();
    if (Name.empty()) return;
    const AnsiString base = GetHandOverFolder() + LockFileName(Name);
    state_->ownership = OpenLockFile(base + ".mutex");
    state_->presence = OpenLockFile(base + ".users");
    if (!state_->presence->JoinShared(existed_)) RaiseLastOSError();
    Registry()[Name] = state_;
}

TNamedMutex::~TNamedMutex()
{
    std::lock_guard<std::mutex> lock(registryGuard);
    if (state_.use_count() > 1) return;  // other objects of the name remain
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->second.lock() == state_) {
            registry.erase(it);
            return;
        }
    }
}

bool TNamedMutex::Acquire(Integer TimeoutMs)
{
    TState& s = *state_;
    // One deadline covers both waits: of 100 ms, 60 spent on another thread leave 40 for the file
    // lock.
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs < 0 ? 0 : TimeoutMs);
    std::unique_lock<std::mutex> lock(s.guard);
    if (s.owner == std::this_thread::get_id()) {
        ++s.count;
        return true;
    }
    if (!WaitInProcess(s, lock, TimeoutMs, deadline)) return false;
    s.owner = std::this_thread::get_id();  // claimed: other threads of the process wait on the condition
    lock.unlock();
    bool taken = !s.ownership;
    while (!taken) {
        const TLockResult result = s.ownership->TryLock(true);
        taken = result == lrTaken;
        // The deadline is checked after a try, so a timeout of 0 still makes one attempt at the
        // file.
        if (taken || result == lrFailed || (TimeoutMs >= 0 && Clock::now() >= deadline)) break;
        std::this_thread::sleep_for(PollStep);
    }
    lock.lock();
    if (taken) {
        s.count = 1;
    } else {
        s.owner = std::thread::id();
        s.freed.notify_one();
    }
    return taken;
}

bool TNamedMutex::Release()
{
    TState& s = *state_;
    std::lock_guard<std::mutex> lock(s.guard);
    if (s.owner != std::this_thread::get_id() || s.count == 0) return false;
    if (--s.count > 0) return true;
    // The guard spans the unlock and the clearing of the owner, so the next thread here cannot
    // reach TryLock before the file is free.
    if (s.ownership) s.ownership->Unlock();
    s.owner = std::thread::id();
    s.freed.notify_one();
    return true;
}

void TNamedMutex::Remove(const AnsiString& Name)
{
    if (Name.empty()) return;
    try {
        const AnsiString base = GetHandOverFolder() + LockFileName(Name);
        unlink((base + ".mutex").c_str());
        unlink((base + ".users").c_str());
    } catch (const Exception&) {
        // no private folder: no files either
    }
}
