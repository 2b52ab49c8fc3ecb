#pragma once
// Text of many strings kept together in a few large blocks: no allocation per string, and strings added one
// after the other lie one after the other. A string stays where it is until Clear or the arena is replaced.

#include "platform/rtl/Types.h"

#include <cstddef>
#include <string_view>
#include <vector>

class TZvTextArena {
public:
    TZvTextArena() = default;
    TZvTextArena(const TZvTextArena&) = delete;
    TZvTextArena& operator=(const TZvTextArena&) = delete;
    ~TZvTextArena();

    void Swap(TZvTextArena& Other) noexcept;

    // Room for Length more characters in the current block, so the next appends of that many allocate nothing.
    void Reserve(std::size_t Length);
    // A copy of Text in the arena (an empty text needs no room).
    const WideChar* Append(std::u16string_view Text);
    // Length characters of earlier appended text are no longer used.
    void Release(std::size_t Length) noexcept { dead_ += Length; }
    void Clear() noexcept;

    // Characters appended since the last Clear, used or not.
    std::size_t Size() const noexcept { return size_; }
    std::size_t Dead() const noexcept { return dead_; }
    // Characters of all blocks, used or not.
    std::size_t Held() const noexcept { return held_; }
    // More than half of the text is dead, and enough of it to be worth copying the rest.
    bool Wasteful() const noexcept { return dead_ >= MinWaste && dead_ * 2 > size_; }

private:
    static constexpr std::size_t MinBlock = 256;
    static constexpr std::size_t MinWaste = 4096;

    void AddBlock(std::size_t Length);

    std::vector<WideChar*> blocks_;
    WideChar* free_ = nullptr;  // the unused end of the last block
    std::size_t room_ = 0;      // characters there
    std::size_t held_ = 0;      // characters of all blocks
    std::size_t size_ = 0;
    std::size_t dead_ = 0;
};
