/*
 * Serves blocks under 2 MB from malloc and larger ones from aligned_alloc in whole 2 MB units, so
 * std::free releases both.
 */
#include "platform/rtl/HugePageAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;
}

void* AllocateLargeBlock(std::size_t Bytes)
{
    if (Bytes < HugePage) {
        void* block = std::malloc(Bytes == 0 ? 1 : Bytes);
        if (!block) throw std::bad_alloc();
        return block;
    }
    const std::size_t rounded = (Bytes + HugePage - 1) / HugePage * HugePage;
    // Near the top of size_t the addition above wraps and rounded comes out too small.
    if (rounded < Bytes) throw std::bad_alloc();
    void* block = std::aligned_alloc(HugePage, rounded);
    if (!block) throw std::bad_alloc();
    madvise(block, rounded, MADV_HUGEPAGE);  // only advice: without huge pages the block works the same
    return block;
}

void FreeLargeBlock(void* Block) noexcept
{
    std::free(Block);
}
