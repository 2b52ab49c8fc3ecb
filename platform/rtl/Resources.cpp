#include "platform/rtl/Resources.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <map>

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct TNameLess {
    bool operator()(const AnsiString& a, const AnsiString& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
    }
};

// Filled by the registrations during static initialisation, read-only afterwards.
std::map<AnsiString, TResourceData, TNameLess>& Registry()
{
    static std::map<AnsiString, TResourceData, TNameLess> registry;
    return registry;
}

}  // namespace

TResourceRegistration::TResourceRegistration(const char* Name, const void* Data, std::size_t Size)
{
    Registry().emplace(Name, TResourceData{static_cast<const Byte*>(Data), Size});
}

TResourceData FindResourceData(const AnsiString& Name)
{
    const auto& registry = Registry();
    const auto found = registry.find(Name);
    if (found == registry.end()) throw EResNotFound(rtlconsts::SResNotFound, {Name});
    return found->second;
}
