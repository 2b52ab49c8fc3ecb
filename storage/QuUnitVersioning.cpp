#include "storage/QuUnitVersioning.h"

#include <algorithm>

#include <dlfcn.h>

void TUnitVersioningModule::Add(const TUnitVersionInfo* Info)
{
    const bool listed =
        std::any_of(items_.begin(), items_.end(), [&](const auto& item) { return item->Info() == Info; });
    if (!listed) items_.push_back(std::make_unique<TUnitVersion>(Info));
}

void TUnitVersioning::AddRecord(HMODULE Instance, const TUnitVersionInfo* Info)
{
    auto it = std::find_if(modules_.begin(), modules_.end(),
                           [&](const auto& module) { return module->Instance() == Instance; });
    if (it == modules_.end()) it = modules_.insert(modules_.end(), std::make_unique<TUnitVersioningModule>(Instance));
    (*it)->Add(Info);
}

void TUnitVersioning::RemoveModule(HMODULE Instance)
{
    auto last = std::find_if(modules_.rbegin(), modules_.rend(),
                             [&](const auto& module) { return module->Instance() == Instance; });
    if (last != modules_.rend()) modules_.erase(std::next(last).base());
    for (const auto& provider : providers_) provider->ReleaseModuleUnitVersioningInfo(Instance);
}

void TUnitVersioning::RegisterProvider(std::unique_ptr<TCustomUnitVersioningProvider> Provider)
{
    providers_.push_back(std::move(Provider));
}

namespace {

bool registryGone = false;

// Lives as long as the program's static objects; once it is gone the registry answers null.
struct TRegistryHolder {
    TUnitVersioning Registry;
    ~TRegistryHolder() { registryGone = true; }
};

}  // namespace

TUnitVersioning* UnitVersionRegistry()
{
    if (registryGone) return nullptr;
    static TRegistryHolder holder;
    return &holder.Registry;
}

void RegisterUnitRecord(HMODULE Instance, const TUnitVersionInfo* Info)
{
    if (TUnitVersioning* registry = UnitVersionRegistry()) registry->AddRecord(Instance, Info);
}

void UnregisterModuleRecords(HMODULE Instance)
{
    if (TUnitVersioning* registry = UnitVersionRegistry()) registry->RemoveModule(Instance);
}

HMODULE ModuleOfAddress(const void* Address)
{
    Dl_info info{};
    return dladdr(Address, &info) != 0 ? reinterpret_cast<HMODULE>(info.dli_fbase) : 0;
}

TUnitVersionRegistration::TUnitVersionRegistration(const AnsiString& FileName, const AnsiString& LogPath)
    : info_{"$RCSfile: " + FileName + " $", "$Revision: 1.0 $", "$Date$", LogPath, "", nullptr}
{
    RegisterUnitRecord(ModuleOfAddress(this), &info_);
}

// The module's whole entry goes, as with the first unit of a module that ends.
TUnitVersionRegistration::~TUnitVersionRegistration() { UnregisterModuleRecords(ModuleOfAddress(this)); }
