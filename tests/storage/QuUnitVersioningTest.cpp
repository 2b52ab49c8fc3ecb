/*
 * Exercises the registry that lists unit version records under the module they belong to. Records
 * are added per module and go when the module is removed, which is also reported to the registered
 * providers. The first test uses a registry of its own; the others work on the one the process
 * shares, so they compare with its earlier state or put back what they changed. The last test
 * opens the named mutex and shared memory through which the modules of a process find the same
 * registry.
 */
#include "platform/rtl/Numbers.h"
#include "storage/QuSynch.h"
#include "storage/QuUnitVersioning.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

// The registry hands back the very address it was given, and the tests compare addresses, so these
// records have to outlive their entries.
const TUnitVersionInfo StringsUnit{"QuStrings.pas", "1", "", "QU\\source\\common", "", nullptr};
const TUnitVersionInfo SynchUnit{"QuSynch.pas", "1", "", "QU\\source\\windows", "", nullptr};

class TReleaseSpy : public TCustomUnitVersioningProvider {
public:
    explicit TReleaseSpy(std::vector<HMODULE>& Released) : released_(Released) {}
    void ReleaseModuleUnitVersioningInfo(HMODULE Instance) override { released_.push_back(Instance); }

private:
    // The spy itself moves into the registry, so it writes to a list that the test keeps and can
    // still read.
    std::vector<HMODULE>& released_;
};

}  // namespace

TEST(UnitVersioningTest, RecordsAreListedOncePerModuleAndGoWithTheirModule)
{
    TUnitVersioning registry;
    std::vector<HMODULE> released;
    registry.RegisterProvider(std::make_unique<TReleaseSpy>(released));
    registry.AddRecord(1, &StringsUnit);
    // The same record for the same module is listed once, so module 1 ends with two records. Under
    // module 2 it counts as a separate entry.
    registry.AddRecord(1, &StringsUnit);
    registry.AddRecord(1, &SynchUnit);
    registry.AddRecord(2, &StringsUnit);
    ASSERT_EQ(registry.ModuleCount(), 2);
    EXPECT_EQ(registry.Modules(0)->Count(), 2);

    registry.RemoveModule(1);
    ASSERT_EQ(registry.ModuleCount(), 1);
    // The modules behind a removed one move up, so index 0 now means module 2. Code that removes
    // modules while walking through the indexes has to allow for that.
    EXPECT_EQ(registry.Modules(0)->Instance(), 2u);
    EXPECT_EQ(registry.Modules(0)->Items(0)->Info(), &StringsUnit);
    registry.RemoveModule(7);  // unknown: the providers still hear of it
    EXPECT_EQ(released, (std::vector<HMODULE>{1, 7}));
}

TEST(UnitVersioningTest, TheProcessHasOneRegistry)
{
    TUnitVersioning* registry = UnitVersionRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(UnitVersionRegistry(), registry);
    const Integer before = registry->ModuleCount();
    // 42 is a made-up module handle. Its record goes into the registry of the whole process, so it
    // has to be taken out again or later tests would see it.
    RegisterUnitRecord(42, &SynchUnit);
    EXPECT_EQ(registry->ModuleCount(), before + 1);
    UnregisterModuleRecords(42);
    EXPECT_EQ(registry->ModuleCount(), before);
}

TEST(UnitVersioningTest, TheSupportUnitsRegisterTheirRecordsForTheProgram)
{
    // The address of a function linked into the program leads to the handle of the module that
    // contains it, under which the units are expected to be listed.
    const HMODULE program = ModuleOfAddress(reinterpret_cast<const void*>(&UnitVersionRegistry));
    ASSERT_NE(program, 0u);
    TUnitVersioning* registry = UnitVersionRegistry();
    std::vector<AnsiString> files;
    for (Integer m = 0; m < registry->ModuleCount(); ++m) {
        // Records of other modules in the process are passed over, so a unit cannot pass by being
        // registered elsewhere.
        if (registry->Modules(m)->Instance() != program) continue;
        for (Integer i = 0; i < registry->Modules(m)->Count(); ++i)
            files.push_back(registry->Modules(m)->Items(i)->Info()->RCSfile);
    }
    for (const char* unit : {"QuFileUtils.cpp", "QuStrings.cpp", "QuMime.cpp", "QuSynch.cpp", "QuSysInfo.cpp",
                             "QuRtti.cpp", "QuTypeInfo.cpp", "QuFileVersionInfo.cpp", "QuDrawText.cpp"})
        EXPECT_NE(std::find(files.begin(), files.end(), AnsiString("$RCSfile: ") + unit + " $"), files.end()) << unit;
}

TEST(UnitVersioningTest, TheModulesOfTheProcessFindTheRegistryInTheProcesssSharedMemory)
{
    TUnitVersioning* registry = UnitVersionRegistry();
    ASSERT_NE(registry, nullptr);
    // The process id is part of both names, so each process gets its own mutex and memory.
    const AnsiString pid = IntToStr(static_cast<Integer>(getpid()));
    TQuMutex mutex(false, "MutexNPA_UnitVersioning_" + pid);
    EXPECT_TRUE(mutex.Existed()) << "the registry's mutex";
    void* view = nullptr;
    // Here ERROR_ALREADY_EXISTS is the good result: the memory was there before, and the call
    // still delivers a view of it.
    EXPECT_EQ(SharedOpenOrCreate("ShmNPA_UnitVersioning_" + pid, sizeof(TUnitVersioning*), FILE_MAP_ALL_ACCESS, view),
              ERROR_ALREADY_EXISTS);
    ASSERT_NE(view, nullptr);
    // The shared memory holds just one pointer, the address of the registry, and not the registry
    // itself.
    auto& slot = *static_cast<TUnitVersioning**>(view);
    EXPECT_EQ(slot, registry);

    // A module that looks after another one put its registry there finds that one.
    TUnitVersioning other;
    // The lookup has to read the slot again on each call, since a remembered pointer would miss
    // this change.
    slot = &other;
    EXPECT_EQ(UnitVersionRegistry(), &other);
    // other is a local object, so the slot must point back to the real registry before the test
    // ends.
    slot = registry;
    EXPECT_EQ(UnitVersionRegistry(), registry);
    EXPECT_TRUE(SharedClose(view));
}
