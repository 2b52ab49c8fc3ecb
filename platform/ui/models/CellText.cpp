#include "platform/ui/models/CellText.h"

#include "platform/rtl/HugePageAllocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

static_assert(sizeof(TCellText) == 16, "a cell takes 16 bytes");

namespace {

// The start of every arena chunk: how many hold it (the filling arena and each cell with a text in it).
// Counted atomically: cells of one chunk may end up in tables owned by different threads.
struct TChunkHeader {
    std::atomic<std::size_t> Holders;
};

}  // namespace

TCellArena::~TCellArena()
{
    if (chunk_) Drop(chunk_ + sizeof(TChunkHeader));
}

char* TCellArena::Take(std::size_t Size)
{
    if (!chunk_ || used_ + Size > ChunkSize) {
        // Chunks of 2 MB are 2 MB aligned: a text finds its chunk's header by rounding down.
        char* fresh = static_cast<char*>(AllocateLargeBlock(ChunkSize));
        new (fresh) TChunkHeader{1};
        if (chunk_) Drop(chunk_ + sizeof(TChunkHeader));
        chunk_ = fresh;
        used_ = sizeof(TChunkHeader);
    }
    char* text = chunk_ + used_;
    used_ += Size;
    reinterpret_cast<TChunkHeader*>(chunk_)->Holders.fetch_add(1, std::memory_order_relaxed);
    return text;
}

void TCellArena::Drop(const char* Text) noexcept
{
    const auto start = reinterpret_cast<std::uintptr_t>(Text) & ~(std::uintptr_t(ChunkSize) - 1);
    auto* header = reinterpret_cast<TChunkHeader*>(start);
    if (header->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        header->~TChunkHeader();
        FreeLargeBlock(header);
    }
}

TCellText::TCellText(TCellText&& Other) noexcept
{
    std::memcpy(bytes_, Other.bytes_, sizeof(bytes_));
    Other.bytes_[TagByte] = 0;
}

TCellText& TCellText::operator=(const TCellText& Other)
{
    if (this != &Other) Assign(Other.View());
    return *this;
}

TCellText& TCellText::operator=(TCellText&& Other) noexcept
{
    if (this != &Other) {
        Release();
        std::memcpy(bytes_, Other.bytes_, sizeof(bytes_));
        Other.bytes_[TagByte] = 0;
    }
    return *this;
}

char* TCellText::HeapData() const noexcept
{
    char* data;
    std::memcpy(&data, bytes_, sizeof(data));
    return data;
}

std::uint32_t TCellText::HeapSize() const noexcept
{
    std::uint32_t size;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof(size));
    return size;
}

void TCellText::Release() noexcept
{
    if (OnHeap()) std::free(HeapData());
    if (InArena()) TCellArena::Drop(HeapData());
    bytes_[TagByte] = 0;
}

void TCellText::Clear() noexcept
{
    Release();
}

std::string_view TCellText::View() const noexcept
{
    if (OnHeap() || InArena()) return {HeapData(), HeapSize()};
    return {reinterpret_cast<const char*>(bytes_), bytes_[TagByte]};
}

void TCellText::AssignInline(std::string_view Text)
{
    unsigned char copy[InlineCapacity];
    std::memcpy(copy, Text.data(), Text.size());  // Text may lie in this cell's own block
    Release();
    std::memcpy(bytes_, copy, Text.size());
    bytes_[TagByte] = static_cast<unsigned char>(Text.size());
}

// Data holds a copy of Text already, so Text may lie in the block this cell releases.
void TCellText::AssignOutside(char* Data, std::string_view Text, unsigned char Tag) noexcept
{
    std::memcpy(Data, Text.data(), Text.size());
    Release();
    const auto size = static_cast<std::uint32_t>(Text.size());
    std::memcpy(bytes_, &Data, sizeof(Data));
    std::memcpy(bytes_ + sizeof(char*), &size, sizeof(size));
    bytes_[TagByte] = Tag;
}

void TCellText::Assign(std::string_view Text)
{
    if (Text.size() <= InlineCapacity) return AssignInline(Text);
    if (Text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    char* data = static_cast<char*>(std::malloc(Text.size()));
    if (!data) throw std::bad_alloc();
    AssignOutside(data, Text, HeapTag);
}

void TCellText::Assign(std::string_view Text, TCellArena& Arena)
{
    if (Text.size() <= InlineCapacity) return AssignInline(Text);
    if (Text.size() > TCellArena::MaxText) return Assign(Text);
    AssignOutside(Arena.Take(Text.size()), Text, ArenaTag);
}
