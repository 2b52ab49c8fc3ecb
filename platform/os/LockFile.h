#pragma once
// A lock file held through flock. The lock belongs to this open of the file: the kernel frees it when the
// file is closed or the process ends, however it ends.

#include "platform/rtl/Types.h"

#include <functional>

enum TLockResult { lrTaken, lrHeldElsewhere, lrFailed };

class TLockFile {
public:
    // Opens Path, made with mode 0600 when missing. Opened() tells whether that worked.
    explicit TLockFile(const AnsiString& Path);
    ~TLockFile();
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // Takes the lock without waiting. Another open of the file (also in this process) holding a
    // conflicting lock gives lrHeldElsewhere.
    TLockResult TryLock(bool Exclusive);
    // Takes a shared lock, waiting while another open holds it exclusively; OthersHeld tells whether any
    // other open held a lock on the file at that moment. When none did, WhileAlone runs first, still under
    // an exclusive lock. False when the lock could not be taken.
    bool JoinShared(bool& OthersHeld, const std::function<void()>& WhileAlone = {});
    void Unlock();

private:
    int fd_ = -1;
};

// A file name for Name in a folder: letters, digits, "-" and "_" stay, other bytes become "%XX"; a result
// longer than 120 characters is cut and ends in a hash of the whole name.
AnsiString LockFileName(const AnsiString& Name);
