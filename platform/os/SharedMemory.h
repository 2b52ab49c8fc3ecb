#pragma once
// A named block of memory shared by the processes of this user: a file in the private folder
// (GetHandOverFolder) mapped shared. Each process that has the block open holds a shared lock on the file,
// so a block nobody holds any more starts again cleared.

#include "platform/os/LockFile.h"

#include <memory>

// How this process's view reaches the block: read only, read and write, or written into a private copy
// (what is written is seen by no other view; pages not yet written show what others wrote).
enum TSharedAccess { saRead, saReadWrite, saCopyOnWrite };

class TSharedMemory {
public:
    // Opens the block of Name, or makes it Size bytes long (cleared) when no live process holds it. Size 0
    // only opens a block that is held. Raises EOSError when the file cannot be made, mapped or sized.
    TSharedMemory(const AnsiString& Name, size_t Size, TSharedAccess Access);
    ~TSharedMemory();
    TSharedMemory(const TSharedMemory&) = delete;
    TSharedMemory& operator=(const TSharedMemory&) = delete;

    // Another live process held the block when this one was opened.
    bool Existed() const { return existed_; }
    void* Data() const { return data_; }
    // The length of the block as it was found or made.
    size_t Size() const { return size_; }
    // Removes the file of a name that no other process uses (one that names this process), once closed.
    static void Remove(const AnsiString& Name);

private:
    std::unique_ptr<TLockFile> file_;
    void* data_ = nullptr;
    size_t size_ = 0;
    bool existed_ = false;
};
