#include "platform/rtl/TObject.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

AnsiString TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    AnsiString name = status == 0 ? demangled.get() : mangled;
    const auto colon = name.rfind("::");
    return colon == AnsiString::npos ? name : name.substr(colon + 2);
}
