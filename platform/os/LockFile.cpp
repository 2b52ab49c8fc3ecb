/*
 * Holds a flock on one open file and turns free text into usable file names. The constructor's
 * descriptor carries the lock, so each method works on that one open. JoinShared builds on TryLock
 * to learn who else is there before it settles for a shared lock.
 */
#include "platform/os/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

TLockFile::TLockFile(const AnsiString& Path) : fd_(open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}

TLockFile::~TLockFile()
{
    if (fd_ >= 0) close(fd_);
}

TLockResult TLockFile::TryLock(bool Exclusive)
{
    if (fd_ < 0) return lrFailed;
    int result;
    do result = flock(fd_, (Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) return lrTaken;
    return errno == EWOULDBLOCK ? lrHeldElsewhere : lrFailed;
}

bool TLockFile::JoinShared(bool& OthersHeld, const std::function<void()>& WhileAlone)
{
    OthersHeld = false;
    // An exclusive lock is granted only when no other open holds any lock, so this attempt also
    // answers OthersHeld.
    const TLockResult alone = TryLock(true);
    if (alone == lrFailed) return false;
    OthersHeld = alone == lrHeldElsewhere;
    if (!OthersHeld && WhileAlone) {
        try {
            WhileAlone();
        } catch (...) {
            // Otherwise the exclusive lock would stay held after the exception.
            Unlock();
            throw;
        }
    }
    int result;
    do result = flock(fd_, LOCK_SH);  // from exclusive this only lowers the lock
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void TLockFile::Unlock()
{
    if (fd_ >= 0) flock(fd_, LOCK_UN);
}

AnsiString LockFileName(const AnsiString& Name)
{
    constexpr size_t MaxLength = 120;
    AnsiString escaped;
    for (const unsigned char c : Name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            escaped += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    if (escaped.size() <= MaxLength) return escaped;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : Name) hash = (hash ^ c) * 1099511628211ull;
    char tail[20];
    std::snprintf(tail, sizeof tail, "#%016llx", static_cast<unsigned long long>(hash));
    // 103 characters plus "#" and 16 hex digits make exactly 120. The hash covers the uncut name,
    // so long names with the same beginning still differ.
    return escaped.substr(0, MaxLength - 17) + tail;
}
