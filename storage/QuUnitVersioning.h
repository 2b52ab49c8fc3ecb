#pragma once
// The registry of the support units' version records, per module of the process. Nothing reads it back;
// units register when they start and withdraw their module when they end.

#include "platform/rtl/TObject.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

using HMODULE = uintptr_t;

struct TUnitVersionInfo {
    AnsiString RCSfile;
    AnsiString Revision;
    AnsiString Date;
    AnsiString LogPath;
    AnsiString Extra;
    const void* Data = nullptr;
};

class TUnitVersion : public TObject {
public:
    explicit TUnitVersion(const TUnitVersionInfo* Info) : info_(Info) {}
    const TUnitVersionInfo* Info() const { return info_; }

private:
    const TUnitVersionInfo* info_;  // not owned
};

class TUnitVersioningModule : public TObject {
public:
    explicit TUnitVersioningModule(HMODULE Instance) : instance_(Instance) {}
    HMODULE Instance() const { return instance_; }
    Integer Count() const { return static_cast<Integer>(items_.size()); }
    TUnitVersion* Items(Integer Index) const { return items_.at(static_cast<size_t>(Index)).get(); }
    // Lists the record unless it is listed already.
    void Add(const TUnitVersionInfo* Info);

private:
    HMODULE instance_;
    std::vector<std::unique_ptr<TUnitVersion>> items_;
};

// Told when a module's records are withdrawn.
class TCustomUnitVersioningProvider : public TObject {
public:
    virtual void ReleaseModuleUnitVersioningInfo(HMODULE Instance) = 0;
};

class TUnitVersioning : public TObject {
public:
    virtual void AddRecord(HMODULE Instance, const TUnitVersionInfo* Info);
    // Frees the last module entry of Instance, then tells every provider.
    virtual void RemoveModule(HMODULE Instance);
    void RegisterProvider(std::unique_ptr<TCustomUnitVersioningProvider> Provider);

    Integer ModuleCount() const { return static_cast<Integer>(modules_.size()); }
    TUnitVersioningModule* Modules(Integer Index) const { return modules_.at(static_cast<size_t>(Index)).get(); }

private:
    std::vector<std::unique_ptr<TUnitVersioningModule>> modules_;
    std::vector<std::unique_ptr<TCustomUnitVersioningProvider>> providers_;
};

// The one registry of the process; null once the program's static objects are being torn down.
TUnitVersioning* UnitVersionRegistry();
void RegisterUnitRecord(HMODULE Instance, const TUnitVersionInfo* Info);
void UnregisterModuleRecords(HMODULE Instance);

// The module (program or library) that holds Address.
HMODULE ModuleOfAddress(const void* Address);

// A unit's record, registered for its module while the object lives (a static object of the unit).
class TUnitVersionRegistration {
public:
    TUnitVersionRegistration(const AnsiString& FileName, const AnsiString& LogPath);
    ~TUnitVersionRegistration();
    TUnitVersionRegistration(const TUnitVersionRegistration&) = delete;
    TUnitVersionRegistration& operator=(const TUnitVersionRegistration&) = delete;
    const TUnitVersionInfo& Info() const { return info_; }

private:
    TUnitVersionInfo info_;
};
