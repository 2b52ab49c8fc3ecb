#pragma once
// An allocator for large arrays. Blocks of 2 MB and more are aligned to 2 MB and advised to use transparent
// huge pages, so that filling them costs a few page faults instead of one per 4 KB page.

#include <cstddef>
#include <limits>
#include <new>

// malloc for small blocks, huge-page-advised memory for large ones; both are released with std::free.
void* AllocateLargeBlock(std::size_t Bytes);
void FreeLargeBlock(void* Block) noexcept;

template <class T>
struct THugePageAllocator {
    using value_type = T;

    THugePageAllocator() = default;
    template <class U>
    THugePageAllocator(const THugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { FreeLargeBlock(p); }

    template <class U>
    bool operator==(const THugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};
