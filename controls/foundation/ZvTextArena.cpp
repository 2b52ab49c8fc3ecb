/*
 * Hands out room for strings from the end of the newest block and takes a new block when the text
 * does not fit. Blocks are not moved or resized, which keeps earlier pointers valid, and the
 * unused end of an older block is given up. Clear frees all blocks at once.
 */
#include "controls/foundation/ZvTextArena.h"

#include "platform/rtl/HugePageAllocator.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr WideChar EmptyText[1] = {0};
}

void TZvTextArena::Swap(TZvTextArena& Other) noexcept
{
    std::swap(blocks_, Other.blocks_);
    std::swap(free_, Other.free_);
    std::swap(room_, Other.room_);
    std::swap(held_, Other.held_);
    std::swap(size_, Other.size_);
    std::swap(dead_, Other.dead_);
}

TZvTextArena::~TZvTextArena()
{
    Clear();
}

void TZvTextArena::AddBlock(std::size_t Length)
{
    // Blocks grow with the text held, so a long list takes few of them and wastes at most a third.
    const std::size_t length = std::max({Length, MinBlock, held_ / 2});
    // Reserved before the allocation, so that push_back cannot throw and lose the new block.
    blocks_.reserve(blocks_.size() + 1);
    free_ = static_cast<WideChar*>(AllocateLargeBlock(length * sizeof(WideChar)));
    blocks_.push_back(free_);
    room_ = length;
    held_ += length;
}

void TZvTextArena::Reserve(std::size_t Length)
{
    if (Length > room_) AddBlock(Length);
}

// Copies no terminator, so the caller must keep the length. Empty texts share one static character
// outside the blocks.
const WideChar* TZvTextArena::Append(std::u16string_view Text)
{
    if (Text.empty()) return EmptyText;
    Reserve(Text.size());
    WideChar* text = free_;
    std::memcpy(text, Text.data(), Text.size() * sizeof(WideChar));
    free_ += Text.size();
    room_ -= Text.size();
    size_ += Text.size();
    return text;
}

void TZvTextArena::Clear() noexcept
{
    for (WideChar* block : blocks_) FreeLargeBlock(block);
    blocks_.clear();
    blocks_.shrink_to_fit();
    free_ = nullptr;
    room_ = held_ = size_ = dead_ = 0;
}
