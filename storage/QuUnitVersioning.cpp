#include "storage/QuUnitVersioning.h"

#include "platform/rtl/Numbers.h"
#include "platform/os/NamedMutex.h"
#include "platform/os/SharedMemory.h"
#include "storage/QuSynch.h"

#include <algorithm>
#include <memory>

#include <dlfcn.h>
#include <unistd.h>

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

// The registry of the process, shared by its modules: the first module to look puts its address into the
// process's shared memory, under the process's named mutex; the others find it there.
class TRegistryHolder {
public:
    TRegistryHolder()
    {
        try {
            mutex_ = std::make_unique<TQuMutex>(false, MutexName());
        } catch (const Exception&) {
            mutex_.reset();  // without the mutex the registry stays private to this module
        }
        Locked([&] {
            try {
                if (mutex_) SharedOpenOrCreate(ShmName(), sizeof(TUnitVersioning*), FILE_MAP_ALL_ACCESS, view_);
            } catch (const Exception&) {
                view_ = nullptr;
            }
            if (view_ && Slot()) {
                registry_ = Slot();
                return;
            }
            registry_ = new TUnitVersioning();
            owned_ = true;
            if (view_) Slot() = registry_;
        });
    }
    ~TRegistryHolder()
    {
        gone_ = true;
        // A forked child that ends leaves its parent's registry alone.
        const bool creator = owned_ && getpid() == creatorPid_;
        try {
            if (view_ && creator) Slot() = nullptr;
            SharedClose(view_);
        } catch (const Exception&) {
        }
        if (owned_) delete registry_;
        registry_ = nullptr;
        mutex_.reset();
        if (creator) {  // the names are this process's: their files go with it
            TSharedMemory::Remove(ShmName());
            TNamedMutex::Remove(MutexName());
        }
    }
    TUnitVersioning* Registry()
    {
        // Another module may have put its registry in place since.
        if (view_) Locked([&] { registry_ = Slot() ? Slot() : registry_; });
        return registry_;
    }
    static bool Gone() { return gone_; }

    static AnsiString MutexName() { return "MutexNPA_UnitVersioning_" + IntToStr(static_cast<Integer>(getpid())); }
    static AnsiString ShmName() { return "ShmNPA_UnitVersioning_" + IntToStr(static_cast<Integer>(getpid())); }

private:
    TUnitVersioning*& Slot() { return *static_cast<TUnitVersioning**>(view_); }
    template <class F>
    void Locked(F Action)
    {
        const bool held = mutex_ && mutex_->WaitWithoutTimeout() == WaitSignaled;
        Action();
        if (held) mutex_->ReleaseMutexObject();
    }

    static inline bool gone_ = false;
    std::unique_ptr<TQuMutex> mutex_;
    void* view_ = nullptr;
    TUnitVersioning* registry_ = nullptr;
    bool owned_ = false;
    pid_t creatorPid_ = getpid();
};

}  // namespace

TUnitVersioning* UnitVersionRegistry()
{
    if (TRegistryHolder::Gone()) return nullptr;
    static TRegistryHolder holder;
    return holder.Registry();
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
