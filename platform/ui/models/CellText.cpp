#include "platform/ui/models/CellText.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

static_assert(sizeof(TCellText) == 16, "a cell takes 16 bytes");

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
    bytes_[TagByte] = 0;
}

void TCellText::Clear() noexcept
{
    Release();
}

std::string_view TCellText::View() const noexcept
{
    if (OnHeap()) return {HeapData(), HeapSize()};
    return {reinterpret_cast<const char*>(bytes_), bytes_[TagByte]};
}

void TCellText::Assign(std::string_view Text)
{
    if (Text.size() <= InlineCapacity) {
        unsigned char copy[InlineCapacity];
        std::memcpy(copy, Text.data(), Text.size());  // Text may lie in this cell's own heap block
        Release();
        std::memcpy(bytes_, copy, Text.size());
        bytes_[TagByte] = static_cast<unsigned char>(Text.size());
        return;
    }
    if (Text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    char* data = static_cast<char*>(std::malloc(Text.size()));
    if (!data) throw std::bad_alloc();
    std::memcpy(data, Text.data(), Text.size());
    Release();
    const auto size = static_cast<std::uint32_t>(Text.size());
    std::memcpy(bytes_, &data, sizeof(data));
    std::memcpy(bytes_ + sizeof(char*), &size, sizeof(size));
    bytes_[TagByte] = HeapTag;
}
