/*
 * Lays out the framework controls on one panel that fills the form, and lists the colours expected
 * at chosen spots. The constructor gives each control a known colour, caption or state. The probes
 * turn those into areas, partly fixed numbers that depend on the constructor's sizes and partly
 * values read from the live controls, such as the thumb's width or an item's rectangle. Changing a
 * position or size in the constructor can therefore move a probe off its target. Nested controls
 * are measured in their own coordinates and mapped to the form.
 */
#include "tests/smoke/FrameworkGallery.h"

#include "controls/edits/ZvHTMLExtListBox.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvCustomScrollBoxExt.h"
#include "controls/framework/ZvPageControl.h"
#include "controls/framework/ZvSBar.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/framework/ZvSpeedButton.h"
#include "platform/graphics/Bitmap.h"

namespace {

// Makes a lime, bold read-out on an opaque background. The caption is a default position value,
// which the state label replaces with its own text after the call.
TZvSimpleLabel* Readout(TWinControl* Parent, Integer Left, Integer Top, TZvAlignment Alignment, TColor Back)
{
    auto* label = Place<TZvSimpleLabel>(Parent, Left, Top, 150, 32);
    label->SetAutoSize(false);
    // The bounds are set again once auto-sizing is off, so the label is 150 by 32 whatever size it
    // took while being placed.
    label->SetBounds(Left, Top, 150, 32);
    label->SetTransparent(false);
    label->SetColor(Back);
    label->Font()->SetName("Courier New");
    label->Font()->SetHeight(-23);
    label->Font()->SetStyle(TFontStyles{fsBold});
    label->Font()->SetColor(clLime);
    label->SetAlignment(Alignment);
    label->SetShowAccelChar(false);
    label->SetCaption(" 12.500 ");
    return label;
}

}  // namespace

TFrameworkGalleryForm::TFrameworkGalleryForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Framework gallery");
    SetClientWidth(520);
    SetClientHeight(390);
    Panel1 = Place<TZvSimplePanel>(this, 0, 0, 520, 390);
    Panel1->Bevel()->SetMode(bmCustom);
    Panel1->SetAlign(alClient);
    // This number is RGB(214, 216, 190), since 190 * 65536 + 216 * 256 + 214 = 12507350. The panel
    // colour probe spells out the same three parts, so change both together.
    Panel1->SetColor(static_cast<TColor>(12507350));

    SerialBox = Place<TZvGroupBox>(Panel1, 8, 8, 200, 110);
    SerialBox->SetCaption(" Serial Interface ");
    SerialBox->SetAlignment(gcaTopCenter);
    // RGB(194, 205, 149) as one number, which the group box colour probe expects.
    SerialBox->SetColor(static_cast<TColor>(9817538));
    // Keeps the box on its own colour instead of the panel's.
    SerialBox->SetParentColor(false);
    StateLabel = Readout(SerialBox, 24, 40, agCenter, static_cast<TColor>(0x00404040));
    StateLabel->SetCaption("Idle");

    AxisBox = Place<TZvGroupBox>(Panel1, 8, 128, 200, 110);
    AxisBox->SetCaption(" Axis ");
    AxisBox->SetAlignment(gcaLeftTop);
    PosLabel = Readout(AxisBox, 30, 40, agCenterRight, clBlack);

    Pages = Place<TZvPageControl>(Panel1, 220, 8, 290, 200);
    for (const char* caption : {"Drill", "Line", "Circle"}) {
        TZvTabSheet* page = Pages->NewPage();
        page->SetCaption(caption);
        page->SetColor(clWhite);
    }
    // Pages count from 0, so this shows "Line". The page probe reads whichever page is active.
    Pages->SetActivePageIndex(1);

    Bar = Place<TZvScrollBar>(Panel1, 220, 214, 250, 16);
    Bar->SetPosition(40);
    SetActiveControl(Bar);
    ScrollBox = Place<TZvCustomScrollBoxExt>(Panel1, 220, 236, 250, 58);
    ScrollBox->SetColor(clWhite);
    // At 500 pixels the panel is twice as wide as the 250 pixel scroll box, so there is something
    // to scroll sideways.
    ScrolledPanel = Place<TZvSimplePanel>(ScrollBox, 0, 0, 500, 30);
    ScrolledPanel->SetColor(clNavy);
    ScrollBox->HorzBar()->LineDown();
    Notes = Place<TZvHTMLExtListBox>(Panel1, 8, 300, 240, 80);
    // The order of the two items matters: the link probe reads item 0 and the check box probe item
    // 1.
    Notes->Items()->Add("<b>X</b> axis: <a href=\"home\">home</a>");
    Notes->Items()->Add("<input type=checkbox checked=1> probe first");
    Notes->SetHorzGridLine(true);

    // A latched button of a group that may be all up, its glyph a red square on an olive (transparent) field.
    Latched = Place<TZvSpeedButton>(Panel1, 260, 300, 40, 40);
    TBitmap glyph;
    // The red square covers 4 to 12 of the 16 pixels, leaving an olive border 4 wide. Centred in
    // the 40 pixel button the glyph starts at 12, so the transparent field probe, at rows 13 and
    // 14, lies in the border above the red that begins at 16.
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect(Rect(4, 4, 12, 12));
    Latched->SetGlyph(&glyph);
    // The group comes before the pressed state, because a VCL-style speed button stays down only
    // as part of a group.
    Latched->SetGroupIndex(1);
    Latched->SetAllowAllUp(true);
    Latched->SetPressed(true);
}

std::vector<TGalleryProbe> TFrameworkGalleryForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    const Integer thumbW = Bar->Thumb()->Width();
    // The frame's line runs at half the caption's height: with a caption 16 high, h2 is 8 and the
    // probes read pixel row 7. They check it at the left edge and, for the gap, at 98 to 102, the
    // middle of the box 200 wide. For the left-top caption the same half is a column instead of a
    // row.
    const Integer h2 = SerialBox->CaptionHeight() / 2;
    // The panel colour is read at 480 to 500 across and 260 to 280 down, a spot no child covers:
    // the scroll box ends at 470 and the pages end at 208. Entries ending in false name a colour
    // that must not occur.
    return {
        {"client panel colour", inside(Panel1, Rect(480, 260, 500, 280)), RGB(214, 216, 190)},
        {"group box colour", inside(SerialBox, Rect(10, 90, 30, 100)), RGB(194, 205, 149)},
        {"etched frame left of the caption", inside(SerialBox, Rect(1, h2 - 1, 6, h2)), clBtnShadow},
        {"no frame under the centred caption", inside(SerialBox, Rect(98, h2 - 1, 102, h2)), clBtnShadow, false},
        {"left-top caption gap", inside(AxisBox, Rect(AxisBox->CaptionHeight() / 2 - 1, 20, AxisBox->CaptionHeight() / 2, 24)),
         clBtnShadow, false},
        {"state read-out text", inside(StateLabel, StateLabel->ClientRect()), clLime},
        {"position read-out text at the right", inside(PosLabel, Rect(90, 0, 150, 32)), clLime},
        {"position read-out background", inside(PosLabel, Rect(1, 1, 4, 4)), clBlack},
        {"active page", inside(Pages->ActivePage(), Rect(20, 20, 40, 40)), clWhite},
        // The focused bar's caret blinks over the thumb's face: its raised edge tells it.
        {"scroll bar thumb's raised edge", inside(Bar->Thumb(), Rect(2, 0, thumbW - 2, 1)), clWhite},
        {"scroll bar track pattern", inside(Bar, Bar->InnerRect()), clWhite},
        {"scrolled panel", inside(ScrolledPanel, Rect(10, 10, 20, 20)), clNavy},
        {"scroll box's horizontal bar", inside(ScrollBox->HorzBar()->Thumb(), Rect(4, 4, 8, 8)), clBtnFace},
        {"HTML link", inside(Notes, Notes->ItemRect(0)), clBlue},
        {"HTML check box", inside(Notes, Notes->ItemRect(1)), clBtnShadow},
        {"latched button's glyph", inside(Latched, Latched->ClientRect()), clRed},
        {"glyph's transparent field", inside(Latched, Rect(13, 13, 27, 15)), clBlack, false},
        {"list grid line", inside(Notes, Rect(150, Notes->ItemRect(0).Bottom - 1, 200, Notes->ItemRect(0).Bottom)),
         clSilver},
    };
}
