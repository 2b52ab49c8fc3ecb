#pragma once
// The text of one grid cell in 16 bytes: up to 15 bytes inside the object, longer texts in a block of their
// own. A million rows of three cells thus take 48 MB plus the blocks of the long texts.

#include <cstdint>
#include <string_view>

class TCellText {
public:
    TCellText() noexcept { bytes_[TagByte] = 0; }
    explicit TCellText(std::string_view Text) : TCellText() { Assign(Text); }
    TCellText(const TCellText& Other) : TCellText() { Assign(Other.View()); }
    TCellText(TCellText&& Other) noexcept;
    TCellText& operator=(const TCellText& Other);
    TCellText& operator=(TCellText&& Other) noexcept;
    ~TCellText() { Release(); }

    void Assign(std::string_view Text);
    void Clear() noexcept;
    std::string_view View() const noexcept;
    bool Empty() const noexcept { return View().empty(); }

private:
    static constexpr std::size_t InlineCapacity = 15;
    static constexpr std::size_t TagByte = 15;
    static constexpr unsigned char HeapTag = 0xFF;

    bool OnHeap() const noexcept { return bytes_[TagByte] == HeapTag; }
    char* HeapData() const noexcept;
    std::uint32_t HeapSize() const noexcept;
    void Release() noexcept;

    alignas(8) unsigned char bytes_[16];
};
