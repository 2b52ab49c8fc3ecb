#include "platform/ui/Backend.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/VirtualKeys.h"

#include <cstdlib>
#include <map>

namespace {

std::map<AnsiString, TBackendFactory>& Factories()
{
    static std::map<AnsiString, TBackendFactory> factories;
    return factories;
}

std::unique_ptr<IBackend>& Current()
{
    static std::unique_ptr<IBackend> current;
    return current;
}

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

AnsiString ChosenBackendName()
{
    if (EnvironmentSet("ZV_BACKEND")) return std::getenv("ZV_BACKEND");
    return BackendRegistered("sdl") ? "sdl" : "headless";
}

}  // namespace

Word MouseButtonKey(TBackendMouseButton Button)
{
    switch (Button) {
        case TBackendMouseButton::Right:
            return VK_RBUTTON;
        case TBackendMouseButton::Middle:
            return VK_MBUTTON;
        default:
            return VK_LBUTTON;
    }
}

void RegisterBackend(const AnsiString& Name, const TBackendFactory& Factory)
{
    Factories()[Name] = Factory;
}

bool BackendRegistered(const AnsiString& Name)
{
    return Factories().count(Name) != 0;
}

std::unique_ptr<IBackend> CreateDefaultBackend()
{
    const AnsiString name = ChosenBackendName();
    auto it = Factories().find(name);
    if (it == Factories().end()) throw Exception("User-interface backend \"%s\" is not available", {name});
    std::unique_ptr<IBackend> backend = it->second();
    if (!backend) throw Exception("User-interface backend \"%s\" cannot run here", {name});
    return backend;
}

IBackend& Backend()
{
    if (!Current()) Current() = CreateDefaultBackend();
    return *Current();
}

void SetBackend(std::unique_ptr<IBackend> Value)
{
    Current() = std::move(Value);
}

bool BackendAssigned()
{
    return Current() != nullptr;
}
