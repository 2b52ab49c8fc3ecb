// The instrument panel on the headless backend with the built-in font: the probes that the screenshot test
// checks on a real display.

#include "tests/platform/ui/stdctrls/BasicControlsTest.h"
#include "tests/smoke/InstrumentPanel.h"

TEST_F(BasicControlsTest, InstrumentPanelProbesFindTheStatesTheyName)
{
    auto* panel = new TInstrumentPanelForm(Application);
    panel->Show();
    Pump();
    const std::vector<TGalleryProbe> probes = panel->Probes();
    for (const TGalleryProbe& probe : probes) {
        TRect inside;
        EXPECT_TRUE(IntersectRect(inside, probe.Rect, panel->ClientRect()) && inside == probe.Rect)
            << probe.What << " lies outside the client area";
        EXPECT_EQ(Holds(panel, probe.Rect, probe.Color), probe.Present) << probe.What;
    }
    panel->Free();
}
