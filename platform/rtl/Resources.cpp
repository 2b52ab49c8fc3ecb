/*
 * Keeps a process-wide map from names to resource data, filled by registration objects and
 * searched by FindResourceData. Only pointers and sizes are stored; the bytes are not copied.
 */
#include "platform/rtl/Resources.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <map>

namespace {

struct TNameLess {
    bool operator()(const AnsiString& a, const AnsiString& b) const { return CompareText(a, b) < 0; }
};

// Filled by the registrations during static initialisation, read-only afterwards.
std::map<AnsiString, TResourceData, TNameLess>& Registry()
{
    // Built on first call, so registrations in other source files work whatever order their static
    // objects are constructed in.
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
