/*
 * Pins down colour values and the objects that carry them. The tests convert colours to text and
 * back, set published properties from text, resolve system colours to plain ones, interpolate
 * between two colours and watch pens and brushes for change reports. Expected results are exact
 * values, since a colour off by one in a single channel is already a failure. The property table
 * for the marker class is registered when the constant below it is initialised, before the tests
 * use it by name.
 */
#include "platform/graphics/Color.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// A settings object that publishes a colour and a pen style, as the chart's crosshairs do.
class TMarker : public TPersistent {
public:
    TColor Color = clBlack;
    TPenStyle LineType = psSolid;
};

// Type() applies to the Color entry just before it. With that type the property reports the name
// TColor and takes colour names as text.
const auto MarkerPublished = TPublished<TMarker>()
                                 .Property("Color", &TMarker::Color)
                                 .Type(TypeInfoTColor())
                                 .Property("LineType", &TMarker::LineType);

TEST(ColorTest, NamesAndNumbersBothWays)
{
    struct TCase {
        TColor Color;
        const char* Text;
    };
    const TCase cases[] = {
        {clRed, "clRed"},
        {clMoneyGreen, "clMoneyGreen"},
        {clBtnFace, "clBtnFace"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {clMenuHighlight, "clMenuHighlight"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {0x123456, "$00123456"},
        {static_cast<TColor>(0xFF0000FFu), "$FF0000FF"},
    };
    // Each row has to survive both directions, so the text must be the exact spelling that
    // ColorToString writes, with eight hex digits for a colour without a name.
    for (const TCase& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    }
    EXPECT_EQ(StringToColor("clwindowTEXT"), clWindowText);
    EXPECT_EQ(StringToColor("255"), clRed);
    // The number is the bit pattern FF00000F read as a signed value, so decimal text can also name
    // a system colour.
    EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
    Integer color = 0;
    EXPECT_FALSE(IdentToColor("clPink", color));
    AnsiString name;
    EXPECT_FALSE(ColorToIdent(0x010203, name));
    // The message is compared as well as the type, hence the hand-written try. ADD_FAILURE catches
    // the case where nothing is thrown.
    try {
        StringToColor("clPink");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'clPink' is not a valid integer value");
    }
}

TEST(ColorTest, PublishedColoursAndPenStylesReadTheirNames)
{
    TMarker marker;
    SetPropValue(&marker, "Color", "clBtnFace");
    EXPECT_EQ(marker.Color, clBtnFace);
    SetPropValue(&marker, "Color", "$00C0FF");
    EXPECT_EQ(marker.Color, 0x00C0FF);
    SetPropValue(&marker, "LineType", "psDashDot");
    EXPECT_EQ(marker.LineType, psDashDot);
    EXPECT_EQ(GetPropValue(&marker, "LineType"), "psDashDot");
    EXPECT_EQ(GetPropInfo(&marker, "Color")->PropType->Name, "TColor");
    EXPECT_EQ(GetEnumName(TypeInfo<TPenMode>(), pmNotXor), "pmNotXor");
    EXPECT_EQ(GetEnumValue(TypeInfo<TBrushStyle>(), "bsDiagCross"), bsDiagCross);
}

TEST(ColorTest, SystemColoursResolveToTheClassicLook)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(RGB(212, 208, 200)));
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clInfoBk), static_cast<TColor>(RGB(255, 255, 225)));
    EXPECT_EQ(ColorToRGB(clTeal), clTeal);
    // A value that is not a system colour passes through unchanged, and so does clNone.
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    // Red sits in the lowest byte and blue in the third, so the hex digits appear in reverse order
    // of the arguments.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
}

TEST(ColorTest, InterpolationRoundsEachChannelAsAsked)
{
    using R = TColorRounding;
    // Each channel is the start plus the rounded change. From 5 to 0 at half way the change is
    // -2.5: HalfEven makes it -2 and gives 3, HalfAway makes it -3 and gives 2.
    struct {
        TColor from, to;
        Integer step, steps;
        R rounding;
        TColor expected;
    } const cases[] = {
        {clBlack, RGB(255, 30, 3), 1, 3, R::Truncate, RGB(85, 10, 1)},
        {RGB(255, 30, 3), clBlack, 1, 3, R::Truncate, RGB(170, 20, 2)},  // towards zero on the way down
        {clBlack, RGB(255, 3, 5), 1, 2, R::HalfEven, RGB(128, 2, 2)},    // 127.5, 1.5, 2.5
        {clBlack, RGB(255, 3, 5), 1, 2, R::HalfAway, RGB(128, 2, 3)},
        {RGB(5, 3, 0), clBlack, 1, 2, R::HalfEven, RGB(3, 1, 0)},  // the change is rounded: -2.5, -1.5
        {RGB(5, 3, 0), clBlack, 1, 2, R::HalfAway, RGB(2, 1, 0)},
        {RGB(0, 0, 128), RGB(0, 0, 255), 3, 1, R::HalfEven, RGB(0, 0, 255)},  // past the end: cut at 255
        {RGB(0, 0, 255), clBlack, 2, 1, R::Truncate, clBlack},                // below 0: cut at 0
        {clBtnFace, clBlack, 0, 0, R::Truncate, ColorToRGB(clBtnFace)},       // no steps: the first colour
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterpolateColor(c.from, c.to, c.step, c.steps, c.rounding), c.expected) << c.expected;
    }
}

TEST(ColorTest, PensAndBrushesReportChangesAndCopyEachOther)
{
    TPen pen;
    EXPECT_EQ(pen.Color(), clBlack);
    EXPECT_EQ(pen.Width(), 1);
    EXPECT_EQ(pen.Style(), psSolid);
    EXPECT_EQ(pen.Mode(), pmCopy);
    int changes = 0;
    pen.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    pen.SetColor(clRed);
    pen.SetWidth(-3);
    EXPECT_EQ(pen.Width(), 1) << "negative widths are ignored";
    pen.SetMode(pmXor);
    // The colour and the mode count; the refused width must not raise the event.
    EXPECT_EQ(changes, 2);
    TPen copy;
    copy.Assign(&pen);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Mode(), pmXor);

    TBrush brush;
    EXPECT_EQ(brush.Color(), clWhite);
    // The style is cleared before the colour is set, because it is the colour change that must
    // turn the brush solid.
    brush.SetStyle(bsClear);
    brush.SetColor(clBlue);
    EXPECT_EQ(brush.Style(), bsSolid) << "a colour makes a clear brush solid";
    TBrush other;
    other.Assign(&brush);
    EXPECT_EQ(other.Color(), clBlue);
    EXPECT_THROW(other.Assign(&pen), EConvertError);
}

}  // namespace
