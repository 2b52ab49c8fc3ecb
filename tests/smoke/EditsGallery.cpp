/*
 * Builds a window of edits in fixed states and names the colours that should or should not be
 * found in parts of it. The constructor places the controls and keeps pointers to them in the
 * form's fields. Showing the form opens one combo's popup, and the probe list is then worked out
 * from the live controls. Take the probes after the form is shown, because some areas come from
 * the controls' current text and client rectangles.
 */
#include "tests/smoke/EditsGallery.h"

#include "controls/edits/ZvComboBox.h"
#include "controls/edits/ZvCustomExtCombo.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/stdctrls/Panels.h"

// A drop-down edit whose popup is a white panel.
class TEditsGalleryCombo : public TZvCustomExtCombo {
public:
    using TZvCustomExtCombo::TZvCustomExtCombo;
    using TZvCustomExtCombo::TextRect;

protected:
    TWinControl* CreatePopup() override
    {
        // The combo is passed as the panel's owner. Only the height is set here.
        auto* panel = new TPanel(this);
        panel->SetHeight(60);
        panel->SetColor(clWhite);
        return panel;
    }
};

namespace {

// T must offer SetWideText. Callers step Top by 30, so edits 21 high stand 9 pixels apart; the
// last, at 160, ends at 181 inside the client height of 190.
template <class T>
T* PlaceEdit(TWinControl* Parent, Integer Top, const WideString& Text)
{
    auto* edit = Place<T>(Parent, 10, Top, 160, 21);
    edit->SetWideText(Text);
    return edit;
}

}  // namespace

TEditsGalleryForm::TEditsGalleryForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Edits gallery");
    SetClientWidth(360);
    SetClientHeight(190);

    SelectionEdit = PlaceEdit<TZvCustomEdit>(this, 10, u"Selected text");
    // The focus goes to OpenCombo at the end, so without this the selection would not be drawn and
    // its probes would fail.
    SelectionEdit->SetHideSelection(false);
    SelectionEdit->SelectAll();
    CueEdit = PlaceEdit<TZvCustomEdit>(this, 40, u"");
    CueEdit->SetCueBanner(u"Search the job");
    PasswordEdit = PlaceEdit<TZvCustomEdit>(this, 70, u"secret");
    PasswordEdit->SetPasswordChar(u'*');
    // Bold, so that the asterisks' strokes hold pixels of the full text colour.
    PasswordEdit->Font()->SetStyle(TFontStyles{fsBold});
    ButtonsEdit = PlaceEdit<TZvCustomEdit>(this, 100, u"C:\\jobs");
    for (const char* caption : {"a", "b", "..."}) ButtonsEdit->Buttons()->Add()->SetCaption(caption);

    DateEdit = PlaceEdit<TZvCustomMaskEdit>(this, 130, u"");
    DateEdit->DateFormat()->SetFormat(dfCustom);
    DateEdit->DateFormat()->SetFormatStr("dd/MM/yyyy");
    DateEdit->SetDataType(mdDate);
    // With the format above this reads 13/12/2026.
    DateEdit->SetValue(EncodeDate(2026, 12, 13));

    ColorCombo = Place<TZvComboBox>(this, 190, 10, 128, 22);
    ColorCombo->SetStyle(csDropDownList);
    for (const char* colour : {"black", "red", "lime", "aqua", "fuchsia", "white"}) ColorCombo->Items()->Add(colour);
    // The index counts from 0, so 2 picks "lime".
    ColorCombo->SetItemIndex(2);

    ClosedCombo = PlaceEdit<TEditsGalleryCombo>(this, 160, u"closed");
    OpenCombo = Place<TEditsGalleryCombo>(this, 190, 40, 160, 21);
    OpenCombo->SetStyle(csDropDownList);
    OpenCombo->SetWideText(u"open");
    SetActiveControl(OpenCombo);
}

void TEditsGalleryForm::DoShow()
{
    TForm::DoShow();
    // The check leaves a popup that is already open alone when the form is shown again.
    if (!OpenCombo->DroppedDown()) OpenCombo->DropDown();
}

std::vector<TGalleryProbe> TEditsGalleryForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    const auto text = [&](const TEditsGalleryCombo* combo) { return inside(combo, combo->TextRect()); };
    // Index 2 is the "..." button, the third one the constructor adds; changing that list moves
    // this index.
    const TZvSpeedButton* dots = ButtonsEdit->Buttons()->Items(2)->SpeedButton();
    // The constructor adds no button to this combo, so index 0 is one the control brings itself.
    const TZvSpeedButton* arrow = ClosedCombo->Buttons()->Items(0)->SpeedButton();
    // A probe asks whether a colour occurs in its area, not whether it fills it: the first two
    // look for background and text in the same rectangle. A trailing false means the colour must
    // be absent, as with silver in the closed combo.
    return {
        {"selection highlight", inside(SelectionEdit, Rect(4, 4, 40, 16)), clHighlight},
        {"highlighted text", inside(SelectionEdit, Rect(4, 4, 40, 16)), clHighlightText},
        {"grey cue banner", inside(CueEdit, CueEdit->ClientRect()), clGray},
        {"password asterisks", inside(PasswordEdit, Rect(2, 2, 40, 19)), clWindowText},
        {"embedded button face", inside(dots, Rect(1, 1, 3, 3)), clBtnFace},
        {"embedded button caption", inside(dots, dots->ClientRect()), clBtnText},
        {"date text", inside(DateEdit, Rect(2, 2, 80, 19)), clWindowText},
        {"colour combo text", inside(ColorCombo, ColorCombo->ClientRect()), clWindowText},
        {"combo button arrow", inside(arrow, arrow->ClientRect()), clBtnText},
        {"closed drop-down edit stays white", text(ClosedCombo), clSilver, false},
        {"focused csDropDownList on silver", text(OpenCombo), clSilver},
    };
}
