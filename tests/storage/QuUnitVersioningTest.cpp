#include "storage/QuUnitVersioning.h"

#include <gtest/gtest.h>

namespace {

const TUnitVersionInfo StringsUnit{"QuStrings.pas", "1", "", "QU\\source\\common", "", nullptr};
const TUnitVersionInfo SynchUnit{"QuSynch.pas", "1", "", "QU\\source\\windows", "", nullptr};

class TReleaseSpy : public TCustomUnitVersioningProvider {
public:
    explicit TReleaseSpy(std::vector<HMODULE>& Released) : released_(Released) {}
    void ReleaseModuleUnitVersioningInfo(HMODULE Instance) override { released_.push_back(Instance); }

private:
    std::vector<HMODULE>& released_;
};

}  // namespace

TEST(UnitVersioningTest, RecordsAreListedOncePerModuleAndGoWithTheirModule)
{
    TUnitVersioning registry;
    std::vector<HMODULE> released;
    registry.RegisterProvider(std::make_unique<TReleaseSpy>(released));
    registry.AddRecord(1, &StringsUnit);
    registry.AddRecord(1, &StringsUnit);
    registry.AddRecord(1, &SynchUnit);
    registry.AddRecord(2, &StringsUnit);
    ASSERT_EQ(registry.ModuleCount(), 2);
    EXPECT_EQ(registry.Modules(0)->Count(), 2);

    registry.RemoveModule(1);
    ASSERT_EQ(registry.ModuleCount(), 1);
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
    RegisterUnitRecord(42, &SynchUnit);
    EXPECT_EQ(registry->ModuleCount(), before + 1);
    UnregisterModuleRecords(42);
    EXPECT_EQ(registry->ModuleCount(), before);
}
