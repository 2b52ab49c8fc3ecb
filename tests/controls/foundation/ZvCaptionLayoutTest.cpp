/*
 * Checks the defaults of caption and layout settings and when they raise OnChange. A counter
 * hooked to the event is read between steps, so the order of the setter calls matters: a setter
 * that changes nothing must not count, and a whole Assign counts once.
 */
#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvGlyphTextLayout.h"

#include <gtest/gtest.h>

namespace {

struct TCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

}  // namespace

TEST(ZvCaptions, ChangesAssignAndDescription)
{
    TCounter counter;
    TZvFxCaption caption(nullptr);
    caption.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    EXPECT_EQ(caption.LightColor(), clBtnHighlight);
    EXPECT_EQ(caption.ShadowDepth(), 1);
    caption.SetAngle(360);  // kept as 0: unchanged
    // The new position is stored but raises no event, so the count stays 0.
    caption.SetPosition(5, 7);
    EXPECT_EQ(counter.Count, 0);
    EXPECT_EQ(caption.PosY(), 7);
    caption.SetAngle(45);
    // These depths are already held, so the angle change alone is counted.
    caption.SetDepth(1, 1);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(caption.GetPropText(), "{None, rot: 45\u00B0}");

    TZvFxCaption source(nullptr);
    source.SetStyle(tdSunken);
    source.SetOrientation(toBottomRight);
    source.SetEffectColor(1, clRed);
    source.SetTracing(2);
    caption.Assign(&source);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(caption.Style(), tdSunken);
    EXPECT_EQ(caption.ShadowColor(), clRed);
    EXPECT_EQ(caption.Tracing(), 2);
    // The source's angle and position were left at 0, and Assign copies those zeros over 45 and 5.
    // With angle 0 the description has no rot part.
    EXPECT_EQ(caption.Angle(), 0);
    EXPECT_EQ(caption.PosX(), 0);
    EXPECT_EQ(caption.Orientation(), toTopLeft);  // not copied
    EXPECT_EQ(caption.GetPropText(), "{Sunken}");
}

TEST(ZvGlyphTextLayout, DefaultsAndOneChangePerAssign)
{
    TZvGlyphTextLayout plain(nullptr);
    EXPECT_EQ(plain.Alignment(), agTopLeft);
    EXPECT_EQ(plain.AlignText2Glyph(), taRight);
    EXPECT_EQ(plain.Spacing(), 2);
    EXPECT_EQ(plain.GetPropText(), "");

    TZvButtonLayout source(nullptr), target(nullptr);
    EXPECT_EQ(target.Alignment(), agCenter);
    EXPECT_EQ(target.ArrowIndent(), 3);
    EXPECT_EQ(target.ArrowSize(), 3);
    source.SetAlignment(agBottomRight);
    source.SetOffset(1, 4);
    source.SetArrow(true);
    source.SetArrowPosition(apLeftGlyph);
    TCounter counter;
    target.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    // Alignment, offset, arrow and arrow position all change here, yet one event is raised.
    target.Assign(&source);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(target.Alignment(), agBottomRight);
    EXPECT_EQ(target.OffsetY(), 4);
    EXPECT_TRUE(target.Arrow());
    EXPECT_EQ(target.ArrowPosition(), apLeftGlyph);

    plain.Assign(&source);  // a button layout into a plain one: the five layout settings
    EXPECT_EQ(plain.Alignment(), agBottomRight);
}
