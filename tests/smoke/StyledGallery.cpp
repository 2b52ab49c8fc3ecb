/*
 * Builds a window of the styled controls in chosen states and names the pixels that show them.
 * Local helpers create each control with the form as owner and parent, and the constructor then
 * sets the states: a disabled tab, tab rows moved to the far side, a labelled edit, a flat combo
 * box. Probes reads the tab and button rectangles back from the controls, so it follows their
 * layout, but its tab indexes must match the pages set up in the constructor.
 */
#include "tests/smoke/StyledGallery.h"

#include "controls/styled/StyCombo.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyMenus.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "tests/support/ProgramPageLook.h"

namespace {

// For controls lying directly on the form, which is both owner and parent; the owner frees them.
template <class T>
T* Place(TForm* Form, Integer Left, Integer Top, Integer Width, Integer Height)
{
    auto* control = new T(Form);
    control->SetBounds(Left, Top, Width, Height);
    control->SetParent(Form);
    return control;
}

void AddMenuItem(TMenuItem* Parent, TComponent* Owner, const char* Caption)
{
    auto* item = new TMenuItem(Owner);
    item->SetCaption(Caption);
    Parent->Add(item);
}

// A page control in the program's settings with a sheet per caption.
TStyPageControl* PlacePages(TForm* Form, Integer Left, Integer Top, Integer Width, Integer Height,
                            std::initializer_list<const char*> Captions)
{
    // Setting the page control on a sheet is what adds it, so the sheets' indexes follow the order
    // of the captions.
    auto* pages = Place<TStyPageControl>(Form, Left, Top, Width, Height);
    SetProgramPageLook(pages);
    for (const char* caption : Captions) {
        auto* sheet = new TStyTabSheet(Form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    return pages;
}

}  // namespace

TStyledGalleryForm::TStyledGalleryForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Styled gallery");
    // A family whose stems take the text colour whole, which the probes look for.
    Font()->SetName("DejaVu Sans");
    SetClientWidth(480);
    SetClientHeight(280);
    SetColor(clBtnFace);

    StyMainMenu1 = new TStyMainMenu(this);
    for (const char* caption : {"&File", "&Jog", "&Help"}) AddMenuItem(StyMainMenu1->Items(), this, caption);
    SetMenu(StyMainMenu1);

    PageControl1 = PlacePages(this, 10, 10, 300, 150, {"  Monitor  ", "  Graphic  ", "  Video  "});
    PageControl1->SetActivePageIndex(0);
    // Page 2 is disabled so that its caption is drawn grey, which a probe looks for.
    PageControl1->Pages(2)->SetTabEnable(false);
    RowsControl = PlacePages(this, 320, 10, 150, 160,
                             {"Sheet 0  ", "Sheet 1  ", "Sheet 2  ", "Sheet 3  ", "Sheet 4  ", "Sheet 5  "});
    // Six tabs in a control 160 high need more than one row. With the last sheet active and
    // opposite scrolling on, the rows before it move to the right side, and Sheet 0 goes with
    // them, taking its close box along.
    RowsControl->Pages(0)->SetShowClose(true);
    RowsControl->SetTabPosition(tpLeft);
    RowsControl->SetScrollOpposite(true);
    RowsControl->SetActivePageIndex(5);

    FeedEdit = Place<TStyEdit>(this, 100, 180, 100, 21);
    // The type and precision are set before the value they apply to.
    FeedEdit->SetEditType(etFloat);
    FeedEdit->SetPrecision(2);
    FeedEdit->SetFloatValue(3.14);
    FeedEdit->SetLabelPosition(StyEdit::lpLeftCenterLeft);
    FeedEdit->SetLabelMargin(60);
    FeedEdit->SetLabelCaption("Feed");
    DisabledEdit = Place<TStyEdit>(this, 100, 215, 100, 21);
    DisabledEdit->SetText("off");
    DisabledEdit->SetEnabled(false);

    StepSpin = Place<TStySpinEdit>(this, 330, 180, 80, 21);
    StepSpin->SetSpinType(sptFloat);
    StepSpin->SetPrecision(1);
    StepSpin->SetFloatValue(0.5);

    JobCombo = Place<TStyComboBox>(this, 330, 215, 130, 24);
    JobCombo->SetStyle(csDropDownList);
    for (const char* item : {"Drill Hole", "Line", "Circle"}) JobCombo->Items()->Add(item);
    JobCombo->SetItemIndex(0);
    JobCombo->SetFlat(true);
}

std::vector<TGalleryProbe> TStyledGalleryForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    auto whole = [&inside](const TControl* control) { return inside(control, control->ClientRect()); };
    // Index 0 means different things here: in the first control it is the active tab, in the
    // second the one moved to the right.
    const TRect active = PageControl1->TabRect(0), moved = RowsControl->TabRect(0);
    const Integer rowsWidth = RowsControl->Width();
    // These bounds are relative to the spin edit on which the button lies, so the probe below
    // passes the edit, not the button, to OnForm.
    TRect button = StepSpin->Button()->BoundsRect();
    // A line one pixel high just past the client area: with a client height of 20 it is row 21.
    // OnForm only shifts rectangles and does not clip them, so this works.
    const TRect comboBottom = Rect(4, JobCombo->ClientHeight() + 1, 40, JobCombo->ClientHeight() + 2);
    // Colours given as numbers have blue in the highest of the three bytes, so 0xE5D7D7 is red D7,
    // green D7 and blue E5. The probe file written for the checker has them the other way round.
    return {
        {"styled menu bar", whole(StyMainMenu1->Bar()), TColor(0xE5D7D7)},
        {"strip behind the tabs", inside(PageControl1, Rect(PageControl1->Width() - 30, 0, PageControl1->Width(), 8)),
         TColor(0x0095CDC2)},
        {"white active tab", inside(PageControl1, Rect(active.Left + 2, active.Top + 1, active.Right - 2, active.Top + 3)),
         clWhite},
        {"grey disabled tab caption", inside(PageControl1, PageControl1->TabRect(2)), TColor(0x808080)},
        {"strip behind the rows moved to the right", inside(RowsControl, Rect(rowsWidth - 1, 4, rowsWidth, 150)),
         TColor(0x0095CDC2)},
        {"close box at the moved tab's outer edge",
         inside(RowsControl, Rect(moved.Right - 3, moved.Top + 4, moved.Right - 2, moved.Top + 11)), TColor(0x808080)},
        {"edit label", whole(FeedEdit->CaptionLabel()), clWindowText},
        {"edit value", whole(FeedEdit), clWindowText},
        {"disabled edit silver", whole(DisabledEdit), TColor(0xC0C0C0)},
        {"spin button face", inside(StepSpin, button), clBtnFace},
        {"flat combo line", inside(JobCombo, comboBottom), clBlack},
    };
}
