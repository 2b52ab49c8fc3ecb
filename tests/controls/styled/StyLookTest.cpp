/*
 * Puts a yellow form with three styled inputs and one plain edit on screen and checks how their
 * background reacts to the focus and to the flat look. SetUp builds and shows the form before each
 * test; a test then sets colours, moves the focus in and out and compares Color() or single
 * pixels. The plain edit is where the focus goes so that a styled control loses it.
 */
#include "controls/styled/StyCombo.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StySpin.h"
#include "tests/controls/styled/StyledTest.h"

#include <functional>

namespace {

// The focus look and the flat look the typed edit, the spin edit and the combo share.
class StyLookTest : public StyledTest {
protected:
    void SetUp() override
    {
        form = NewForm();
        form->SetColor(clYellow);
        other = Child<TEdit>(form, 200, 10, 50, 21);
        edit = Child<TStyEdit>(form, 10, 40, 100, 21);
        spin = Child<TStySpinEdit>(form, 10, 80, 80, 21);
        combo = Child<TStyComboBox>(form, 10, 120, 100, 21);
        form->Show();
        Pump();
    }
    // Messages are pumped after each focus change, so WhileFocused runs with the focus look in
    // place and the caller reads colours after the leave has been handled.
    void FocusAndLeave(TWinControl* Control, const std::function<void()>& WhileFocused = {})
    {
        Control->SetFocus();
        Pump();
        if (WhileFocused) WhileFocused();
        other->SetFocus();
        Pump();
    }
    TForm* form = nullptr;
    TEdit* other = nullptr;
    TStyEdit* edit = nullptr;
    TStySpinEdit* spin = nullptr;
    TStyComboBox* combo = nullptr;
};

TEST_F(StyLookTest, LeavingRestoresOnlyTheColourTheFocusReplaced)
{
    // Control is a plain TWinControl, so the colour calls of each class are wrapped in functions
    // and one loop can run the same steps on all three.
    struct Case {
        const char* Name;
        TWinControl* Control;
        std::function<void(TColor)> SetFocusColor, SetColor;
        std::function<TColor()> Color;
    };
    const Case cases[] = {
        {"edit", edit, [&](TColor c) { edit->SetFocusColor(c); }, [&](TColor c) { edit->SetColor(c); },
         [&] { return edit->Color(); }},
        {"spin", spin, [&](TColor c) { spin->SetFocusColor(c); }, [&](TColor c) { spin->SetColor(c); },
         [&] { return spin->Color(); }},
        {"combo", combo, [&](TColor c) { combo->SetFocusColor(c); }, [&](TColor c) { combo->SetColor(c); },
         [&] { return combo->Color(); }},
    };
    for (const Case& c : cases) {
        c.SetColor(clWhite);
        c.SetFocusColor(clCream);
        c.Control->SetFocus();
        Pump();
        EXPECT_EQ(c.Color(), clCream) << c.Name;
        other->SetFocus();
        Pump();
        EXPECT_EQ(c.Color(), clWhite) << c.Name;

        // Without a focus colour the colour the program set while focused stays.
        c.SetFocusColor(clNone);
        // White was the colour before this focus; reading white afterwards would mean that leaving
        // restored a colour nothing had replaced.
        FocusAndLeave(c.Control, [&] { c.SetColor(clAqua); });
        EXPECT_EQ(c.Color(), clAqua) << c.Name;
    }
}

TEST_F(StyLookTest, AFlatEditKeepsItsParentsColourThroughTheFocus)
{
    // White is set first, so the yellow read after SetFlat can only come from the form.
    edit->SetColor(clWhite);
    edit->SetFlat(true);
    EXPECT_EQ(edit->Color(), clYellow);
    FocusAndLeave(edit);
    EXPECT_EQ(edit->Color(), clYellow) << "no focus colour: nothing to restore";
    edit->SetFocusColor(clCream);
    edit->SetFocus();
    Pump();
    EXPECT_EQ(edit->Color(), clCream);
    other->SetFocus();
    Pump();
    EXPECT_EQ(edit->Color(), clYellow);
}

TEST_F(StyLookTest, AFlatLineOfNoColourIsNotDrawn)
{
    edit->SetFlat(true);
    edit->SetFlatLineColor(clNone);
    spin->SetColor(clYellow);
    spin->SetFlat(true);
    spin->SetFlatLineColor(clNone);
    Pump();
    // The line lies in the lowest row. With clNone that row shows the yellow background, with
    // clRed the line itself.
    EXPECT_EQ(ColorToRGB(Pixel(edit, {10, edit->ClientHeight() - 1})), ColorToRGB(clYellow));
    EXPECT_EQ(ColorToRGB(Pixel(spin, {10, spin->Height() - 1})), ColorToRGB(clYellow));
    edit->SetFlatLineColor(clRed);
    spin->SetFlatLineColor(clRed);
    Pump();
    EXPECT_EQ(ColorToRGB(Pixel(edit, {10, edit->ClientHeight() - 1})), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(Pixel(spin, {10, spin->Height() - 1})), ColorToRGB(clRed));
}

}  // namespace
