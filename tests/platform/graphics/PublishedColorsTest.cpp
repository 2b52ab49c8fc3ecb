#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/rtl/Numbers.h"

#include <gtest/gtest.h>

// Form descriptions set colours by name on fonts, pens and brushes.
TEST(PublishedColors, ColourPropertiesReadAndWriteColourNames)
{
    TFont font;
    TPen pen;
    TBrush brush;
    SetPropValue(&font, "Color", "clLime");
    SetPropValue(&pen, "Color", "clRed");
    SetPropValue(&brush, "Color", "$00123456");
    EXPECT_EQ(font.Color(), clLime);
    EXPECT_EQ(pen.Color(), clRed);
    EXPECT_EQ(brush.Color(), TColor(0x123456));
    EXPECT_EQ(GetPropValue(&font, "Color"), IntToStr(Integer(clLime)));  // as the class library: the number
    SetPropValue(&pen, "Mode", "pmXor");
    EXPECT_EQ(pen.Mode(), pmXor);
}
