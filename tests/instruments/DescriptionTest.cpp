/*
 * Reads a textual form description into a form and checks that the instrument controls it names
 * exist with the values given. The reader has to find the control classes by name, so their
 * registration is checked first. The values cover plain numbers, strings, named colours, sets and
 * dotted paths into sub-objects.
 */
#include "instruments/OpHourCounter.h"
#include "instruments/RockerSwitch.h"
#include "platform/classes/FormReader.h"
#include "tests/instruments/InstrumentsTest.h"

namespace {

class Description : public InstrumentsTest {
};

TEST_F(Description, FormDescriptionsCreateAndSetTheInstrumentControls)
{
    for (const char* name : {"TInsRockerSwitch", "TInsOpHourCounter", "TInsFlash", "TInsFlashTimer"}) {
        EXPECT_NE(GetClass(name), nullptr) << name;
    }
    TForm* form = NewForm(200, 120);
    // Dotted names go to the sub-object: BevelOuter.Width = 2 sets the bevel's width and leaves
    // the control's own Width of 33 alone. The bracketed Options value is read as a set with one
    // member.
    ReadFormDescription(form,
                        "object Main: TForm\n"
                        "  object btnStart: TInsRockerSwitch\n"
                        "    Left = 8\n"
                        "    Top = 8\n"
                        "    Width = 33\n"
                        "    Height = 81\n"
                        "    Text = 'Start|File'\n"
                        "    Mode = mSwitch\n"
                        "    Checked = True\n"
                        "    LEDHeight = 14\n"
                        "    LEDColorOn = clRed\n"
                        "    BtnColorShadow = 4819576\n"
                        "    BevelOuter.Width = 2\n"
                        "  end\n"
                        "  object StopUhr: TInsOpHourCounter\n"
                        "    Left = 60\n"
                        "    Top = 8\n"
                        "    HourDigits = 0\n"
                        "    Options = [opStopOnLimit]\n"
                        "    Limit.Hour = 2\n"
                        "    BevelInner.Color = clNavy\n"
                        "    IniSettings.Section = 'Clock'\n"
                        "  end\n"
                        "end\n",
                        "main.txt");
    auto* sw = dynamic_cast<TInsRockerSwitch*>(form->FindComponent("btnStart"));
    auto* counter = dynamic_cast<TInsOpHourCounter*>(form->FindComponent("StopUhr"));
    // Both casts give null for a missing name or a wrong class, so the test must stop here before
    // it uses the pointers.
    ASSERT_TRUE(sw && counter);
    EXPECT_EQ(sw->Text(), "Start|File");
    EXPECT_TRUE(sw->Checked());
    // The status follows from Checked = True in the description; nothing here sets it directly.
    EXPECT_EQ(sw->StatusInt(), 1);
    EXPECT_EQ(sw->LEDColorOn(), clRed);
    EXPECT_EQ(sw->BtnColorShadow(), 4819576);
    EXPECT_EQ(sw->BevelOuter()->Width(), 2);
    EXPECT_EQ(counter->Options(), TOpHrOptions{opStopOnLimit});
    EXPECT_EQ(counter->Limit()->Hour(), 2);
    EXPECT_EQ(counter->BevelInner()->Color(), clNavy);
    EXPECT_EQ(counter->IniSettings()->Section(), "Clock");
    EXPECT_EQ(counter->UpdateCount(), 0) << "loading ends the update begun at creation";
}

}  // namespace
