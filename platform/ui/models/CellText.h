#pragma once
// The text of one grid cell in 16 bytes: up to 15 bytes inside the object, longer texts in a block of their
// own or, when a whole table is filled at once, packed into the shared chunks of a TCellArena. A million rows
// of three cells thus take 48 MB plus the bytes of the long texts.

#include <cstdint>
#include <string_view>

class TCellText;

// Packs the long texts of many cells into shared 2 MB chunks. A chunk lives while the arena fills it or any
// cell holds a text in it, so cells outlive the arena and move freely between tables.
class TCellArena {
public:
    TCellArena() = default;
    TCellArena(const TCellArena&) = delete;
    TCellArena& operator=(const TCellArena&) = delete;
    ~TCellArena();

private:
    friend class TCellText;
    static constexpr std::size_t ChunkSize = std::size_t(2) << 20;
    static constexpr std::size_t MaxText = 4096;

    // Room for Size (at most MaxText) bytes; the chunk counts one more holder.
    char* Take(std::size_t Size);
    static void Drop(const char* Text) noexcept;

    char* chunk_ = nullptr;
    std::size_t used_ = 0;
};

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
    // As Assign, a long text packed into Arena.
    void Assign(std::string_view Text, TCellArena& Arena);
    void Clear() noexcept;
    std::string_view View() const noexcept;
    bool Empty() const noexcept { return View().empty(); }

private:
    static constexpr std::size_t InlineCapacity = 15;
    static constexpr std::size_t TagByte = 15;
    static constexpr unsigned char HeapTag = 0xFF;
    static constexpr unsigned char ArenaTag = 0xFE;

    bool OnHeap() const noexcept { return bytes_[TagByte] == HeapTag; }
    bool InArena() const noexcept { return bytes_[TagByte] == ArenaTag; }
    char* HeapData() const noexcept;
    std::uint32_t HeapSize() const noexcept;
    void AssignInline(std::string_view Text);
    void AssignOutside(char* Data, std::string_view Text, unsigned char Tag) noexcept;
    void Release() noexcept;

    alignas(8) unsigned char bytes_[16];
};
