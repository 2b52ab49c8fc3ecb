// The gallery on the headless backend with the built-in font: its layout, and the probes that the screenshot
// test checks on a real display.

#include "tests/platform/ui/stdctrls/BasicControlsTest.h"
#include "tests/smoke/DrawingGallery.h"
#include "tests/smoke/ExtendedGallery.h"
#include "tests/smoke/Gallery.h"

// Checks the gallery windows for layout and for the states their probes name. The fixture opens
// the standard gallery for each test and pumps the messages, so that layout and painting are done
// before anything is measured. One helper walks the tree of controls looking for overlaps, the
// other compares probe rectangles with the painted pixels; the further galleries go through the
// same two helpers.
class GalleryTest : public BasicControlsTest {
protected:
    GalleryTest()
    {
        gallery = new TGalleryForm(Application);
        gallery->Show();
        Pump();
    }
    ~GalleryTest() override { gallery->Free(); }

    // Every shown control lies inside its parent's client area and clear of its shown siblings.
    void ExpectApart(const TWinControl* Parent)
    {
        std::vector<const TControl*> shown;
        for (Integer i = 0; i < Parent->ControlCount(); ++i) {
            if (Parent->Controls(i)->Visible()) shown.push_back(Parent->Controls(i));
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const TRect bounds = shown[i]->BoundsRect();
            TRect inside;
            // The intersection equals the bounds only if the control lies wholly inside.
            EXPECT_TRUE(IntersectRect(inside, bounds, Parent->ClientRect()) && inside == bounds)
                << shown[i]->ClassName() << " reaches out of " << Parent->ClassName();
            // Starting at i + 1 compares each pair once. Controls that merely touch pass: a header
            // over rows 0 to 20 and a grid from 20 have an empty intersection.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                TRect common;
                EXPECT_FALSE(IntersectRect(common, bounds, shown[j]->BoundsRect()))
                    << shown[i]->ClassName() << " overlaps " << shown[j]->ClassName();
            }
            if (auto* container = dynamic_cast<const TWinControl*>(shown[i])) ExpectApart(container);
        }
    }

    // Each probe lies in the client area and finds what it names.
    void ExpectProbes(const TForm* Form, const std::vector<TGalleryProbe>& Probes)
    {
        // An empty list would otherwise pass without checking anything.
        ASSERT_FALSE(Probes.empty());
        for (const TGalleryProbe& probe : Probes) {
            TRect inside;
            EXPECT_TRUE(IntersectRect(inside, probe.Rect, Form->ClientRect()) && inside == probe.Rect)
                << probe.What << " lies outside the client area";
            // Comparing with Present covers both kinds of probe: the colour must be found, or must
            // be missing.
            EXPECT_EQ(Holds(Form, probe.Rect, probe.Color), probe.Present) << probe.What;
        }
    }

    TGalleryForm* gallery = nullptr;
};

TEST_F(GalleryTest, EveryControlShowsApartFromTheOthers)
{
    ExpectApart(gallery);
}

TEST_F(GalleryTest, ProbesFindTheStatesTheyName)
{
    ExpectProbes(gallery, gallery->Probes());
}

TEST_F(GalleryTest, TheExtendedGalleryShowsItsControlsApartWithTheirStates)
{
    // Opened beside the fixture's own gallery, and freed here because the destructor frees only
    // that one.
    auto* extended = new TExtendedGalleryForm(Application);
    extended->Show();
    Pump();
    ExpectApart(extended);
    ExpectProbes(extended, extended->Probes());
    extended->Free();
}

TEST_F(GalleryTest, TheDrawingGalleryShowsItsSamplesApartWithWhatTheyDraw)
{
    auto* drawing = new TDrawingGalleryForm(Application);
    drawing->Show();
    Pump();
    ExpectApart(drawing);
    ExpectProbes(drawing, drawing->Probes());
    drawing->Free();
}
