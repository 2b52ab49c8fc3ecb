/*
 * Maps a named file into memory so that several processes can share its bytes. The constructor
 * opens the lock file, joins its shared lock with a callback that sizes the block, then takes the
 * length from the file itself, so a joiner gets the size it finds and not the one it passed.
 */
#include "platform/os/SharedMemory.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TSharedMemory::TSharedMemory(const AnsiString& Name, size_t Size, TSharedAccess Access)
    : file_(std::make_unique<TLockFile>(GetHandOverFolder() + LockFileName(Name) + ".shm"))
{
    if (!file_->Opened()) RaiseLastOSError();
    const int fd = file_->Descriptor();
    // What a holder that ended left behind is stale: the first holder starts cleared.
    const auto make = [&] {
        if (Size == 0) RaiseLastOSError(ENOENT);
        // Cutting to zero first drops the old bytes, and growing again fills with zeros; setting
        // an unchanged size alone would keep them.
        if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(Size)) != 0) RaiseLastOSError();
    };
    if (!file_->JoinShared(existed_, make)) RaiseLastOSError();
    struct stat info;
    if (fstat(fd, &info) != 0) RaiseLastOSError();
    size_ = static_cast<size_t>(info.st_size);
    if (size_ == 0) RaiseLastOSError(ENOENT);
    const int protection = Access == saRead ? PROT_READ : PROT_READ | PROT_WRITE;
    data_ = mmap(nullptr, size_, protection, Access == saCopyOnWrite ? MAP_PRIVATE : MAP_SHARED, fd, 0);
    if (data_ == MAP_FAILED) {
        data_ = nullptr;
        RaiseLastOSError();
    }
}

TSharedMemory::~TSharedMemory()
{
    // file_ is destroyed after this body, so the view is gone before the lock file object.
    if (data_) munmap(data_, size_);
}

void TSharedMemory::Remove(const AnsiString& Name)
{
    try {
        unlink((GetHandOverFolder() + LockFileName(Name) + ".shm").c_str());
    } catch (const Exception&) {
        // no private folder: no file either
    }
}
