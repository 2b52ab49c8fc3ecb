// Every class the program registers: a published property that holds a colour is typed as one, so that
// descriptions and style sections may name its colour ("clRed") and it reads back by name.

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

bool IsSystemColor(Int64 Value)
{
    return static_cast<Cardinal>(Value) >= 0xFF000000u && static_cast<Cardinal>(Value) <= 0xFF0000FFu;
}

// An integer named as a colour, or one whose default only a colour has (a system colour, clNone, clDefault).
bool HoldsColor(const TPropInfo& Prop)
{
    if (Prop.PropType->Kind != tkInteger) return false;
    const AnsiString name = LowerCase(Prop.Name);
    if (name.ends_with("color") || name.ends_with("colour")) return true;
    return Prop.HasDefault && (IsSystemColor(Prop.Default) || Prop.Default == clNone || Prop.Default == clDefault);
}

}  // namespace

TEST(PublishedColors, EveryPublishedColorHasTheColorType)
{
    size_t colors = 0;
    for (TClass cls : RegisteredClasses()) {
        for (const auto& prop : cls->OwnProperties()) {
            if (!HoldsColor(*prop)) continue;
            ++colors;
            EXPECT_EQ(prop->PropType, TypeInfoTColor()) << cls->ClassName() << "." << prop->Name;
        }
    }
    EXPECT_GT(colors, 100u);  // the registry holds the control libraries' classes
}
