/*
 * Puts the extended controls into contrasting states and describes the colours that tell those
 * states apart. The constructor sets every state directly, without simulated input. The probes
 * then often look at one area twice, or at the same area of two controls, once for a colour that
 * must be there and once for one that must not. Areas are given in a control's own coordinates and
 * mapped to the form when the list is made.
 */
#include "tests/smoke/ExtendedGallery.h"

#include "controls/extended/QxImage.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "platform/graphics/Bitmap.h"

namespace {

// TColor keeps blue in the high byte and red in the low one: 0x733800 is red 0, green 56, blue
// 115, a dark blue.
constexpr TColor ButtonBorder = static_cast<TColor>(0x733800);
constexpr TColor DisabledBorder = static_cast<TColor>(0xBDC7CE);
constexpr TColor ClickedFace = static_cast<TColor>(0xC6CFD6);
constexpr TColor CheckGreen = static_cast<TColor>(0x21A621);
constexpr TColor GreyMark = static_cast<TColor>(0x71C671);

// The top row of a button's face, inside its border.
TRect FaceTop(const TControl* Button)
{
    // Right and bottom are exclusive, so this is a single pixel row. On a button 90 wide it runs
    // from 8 to 82, clear of the corners.
    return {8, 1, Button->Width() - 8, 2};
}

}  // namespace

TExtendedGalleryForm::TExtendedGalleryForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Extended controls");
    // A family whose stems take the text colour whole, which the probes look for.
    Font()->SetName("DejaVu Sans");
    SetClientWidth(480);
    SetClientHeight(260);

    Grid1 = Place<TQxStringGrid>(this, 8, 8, 300, 120);
    // Without fixed rows and columns, cell (0, 0) is ordinary data and the text table maps to the
    // grid one to one.
    Grid1->SetFixedRows(0);
    Grid1->SetFixedCols(0);
    Grid1->SetColCount(3);
    Grid1->SetRowCount(4);
    Grid1->SetDefaultRowHeight(20);
    const char* rows[][3] = {{"G0 X0 Y0", "", "ok"}, {"G1 X10 F300", "s", "ok"}, {"G1 Y10", "s", ""}, {"M30", "", ""}};
    for (Integer r = 0; r < 4; ++r) {
        // SetCells takes the column first, while the table is indexed by row first.
        for (Integer c = 0; c < 3; ++c) Grid1->SetCells(c, r, rows[r][c]);
    }

    NormalButton = Place<TQxXPButton>(this, 8, 140, 90, 25, "Connect");
    DisabledButton = Place<TQxXPButton>(this, 106, 140, 90, 25, "Disabled");
    DisabledButton->SetEnabled(false);
    DownButton = Place<TQxXPButton>(this, 204, 140, 90, 25, "Down");
    DownButton->SetDown(true);

    CheckedBox = Place<TQxXPCheckbox>(this, 8, 176, 161, 17, "Checked");
    CheckedBox->SetChecked(true);
    GreyBox = Place<TQxXPCheckbox>(this, 8, 200, 161, 17, "Grey");
    GreyBox->SetAllowGrayed(true);
    GreyBox->SetState(cbGrayed);

    Image1 = Place<TQxImage>(this, 320, 8, 96, 96);
    TBitmap picture;
    picture.SetSize(96, 96);
    picture.Canvas()->Brush()->SetColor(clTeal);
    picture.Canvas()->FillRect({0, 0, 96, 96});
    picture.Canvas()->Brush()->SetColor(clYellow);
    // The circle spans 16 to 80 in both directions, centred in the 96 pixel picture. Its yellow is
    // what the image probe looks for.
    picture.Canvas()->Ellipse(16, 16, 80, 80);
    Image1->Picture()->SetBitmap(&picture);
}

std::vector<TGalleryProbe> TExtendedGalleryForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    auto whole = [&inside](const TControl* control) { return inside(control, control->ClientRect()); };
    // The check boxes are 17 pixels high, so this 13 by 13 square keeps 2 pixels clear above and
    // below.
    const TRect box{2, 2, 15, 15};
    return {
        {"grid cell text", inside(Grid1, Grid1->CellRect(0, 1)), clWindowText},
        {"button border", whole(NormalButton), ButtonBorder},
        {"button face not pressed", inside(NormalButton, FaceTop(NormalButton)), ClickedFace, false},
        {"disabled button border", whole(DisabledButton), DisabledBorder},
        {"disabled button without dark border", whole(DisabledButton), ButtonBorder, false},
        {"latched button pressed face", inside(DownButton, FaceTop(DownButton)), ClickedFace},
        {"check mark", inside(CheckedBox, box), CheckGreen},
        {"grey mark", inside(GreyBox, box), GreyMark},
        {"grey box without check mark", inside(GreyBox, box), CheckGreen, false},
        {"image", whole(Image1), clYellow},
    };
}
