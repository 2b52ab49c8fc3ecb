/*
 * Checks how scale settings and layer joins treat input that breaks their rules. Range ends,
 * decimals and the logarithmic flag are corrected or ignored without an error, so the tests read
 * values back after the setters. Joins between layers refuse by exception instead. Within a test,
 * later steps build on the state left by earlier ones, so their order matters.
 */
#include "chart/ScaleProps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScalePropsTest, RangeSettersKeepTheMinimumSpan)
{
    TScalePropsHoriz props;
    props.SetLoading(false);
    Integer changes = 0;
    props.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    props.SetRangeHigh(10);
    props.SetRangeLow(10 - 1e-12);  // closer than MinRange: the high end moves
    EXPECT_EQ(props.RangeLow(), 10 - 1e-12);
    EXPECT_EQ(props.RangeHigh(), 10 - 1e-12 + 1e-10);
    props.SetRangeLow(0);
    props.SetRangeHigh(0);  // the mirror: the low end moves below
    EXPECT_EQ(props.RangeLow(), -1e-10);
    // Four setter calls give four events: a call that also pushes the opposite end still notifies
    // once.
    EXPECT_EQ(changes, 4);

    // Far from zero the span never rounds away.
    props.SetRangeLow(1e20);
    // Doubles near 1e20 lie thousands apart, so taking 1e-10 off the low end would change nothing;
    // a larger shift is needed here.
    props.SetRangeHigh(1e20);
    EXPECT_LT(props.RangeLow(), props.RangeHigh());

    props.SetRangeLow(0);
    props.SetRangeHigh(4);
    // The midpoint of 0..4 is 2, and half of 10 on either side gives -3..7.
    props.SetMinRange(10);  // widened around the midpoint
    EXPECT_EQ(props.RangeLow(), -3);
    EXPECT_EQ(props.RangeHigh(), 7);
    props.SetMinRange(0);  // ignored
    EXPECT_EQ(props.MinRange(), 10);

    props.SetDecPlaces(40);
    EXPECT_EQ(props.DecPlaces(), 12);
}

TEST(ScalePropsTest, LogarithmicNeedsPositiveEnds)
{
    TScalePropsVert props;
    props.SetLoading(false);
    props.SetLogarithmic(true);  // RangeLow 0
    EXPECT_FALSE(props.Logarithmic());
    props.SetRangeLow(1);
    props.SetRangeHigh(100);
    props.SetLogarithmic(true);
    EXPECT_TRUE(props.Logarithmic());
    props.SetRangeLow(-5);  // a log scale ignores an end below 1e-100
    EXPECT_EQ(props.RangeLow(), 1);
    props.SetLabelType(ftDateTime);
    EXPECT_FALSE(props.Logarithmic());
    props.SetLabelType(ftTime);
    EXPECT_EQ(props.DecPlaces(), 4);

    props.SetScaleLocation(slLeft);
    EXPECT_EQ(props.ScaleType(), sctYR);
    props.SetScalePos(50);
    props.SetScaleType(sctXB);  // each kind of type keeps its own position
    EXPECT_EQ(props.ScalePos(), 0);
    // sctYR and sctYL share one position, so the 50 set under sctYR comes back.
    props.SetScaleType(sctYL);
    EXPECT_EQ(props.ScalePos(), 50);
}

TEST(ScalePropsTest, JointLayersRefuseChainsAndCrossings)
{
    TJointLayers joints;
    std::vector<std::pair<Integer, bool>> joined;
    joints.OnJoined = [&](Integer layer, bool x) { joined.emplace_back(layer, x); };
    joints.SetXControlledBy(2, 1);
    EXPECT_EQ(joints.XControlledBy(2), 1);
    EXPECT_EQ(joined, (std::vector<std::pair<Integer, bool>>{{2, true}}));
    auto message = [&](Integer layer, Integer destination) -> AnsiString {
        try {
            joints.SetXControlledBy(layer, destination);
        } catch (const EPlotChartError& e) {
            return e.Message();
        }
        return "";
    };
    EXPECT_EQ(message(3, 2), "Destination layer 2 is already joined");
    EXPECT_EQ(message(3, 17), "Destination layer 17 is out of range");
    joints.SetXControlledBy(4, 1);
    // Layer 1 already controls 2 and 4, so joining it to 5 would make a chain.
    EXPECT_EQ(message(1, 5), "Layer 1 is joined by other layers (2, 4)");
    EXPECT_EQ(joints.XControlledBy(1), 1);
    // A layer counts as free when it is controlled by itself, so passing its own number undoes the
    // join.
    joints.SetXControlledBy(2, 2);  // free again
    EXPECT_EQ(joints.XControlledBy(2), 2);
    EXPECT_EQ(joints.YControlledBy(2), 2);
}

}  // namespace
