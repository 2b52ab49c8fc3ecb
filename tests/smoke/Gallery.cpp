/*
 * Builds a window of standard controls in fixed states and names, as rectangles with colours, the
 * pixels in which those states show. The constructor lays the controls out in four columns and
 * keeps in members the ones whose geometry Probes asks for later; the others stay local. Probes
 * takes rectangles from the controls themselves and turns them into form coordinates through
 * OnForm, so both sides must change together when a control's state or colour changes.
 */
#include "tests/smoke/Gallery.h"

#include "chart/PlotChart.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/ComboBox.h"
#include "platform/ui/stdctrls/Grid.h"
#include "platform/ui/stdctrls/HeaderControl.h"
#include "platform/ui/stdctrls/Image.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/ListBox.h"
#include "platform/ui/stdctrls/MaskEdit.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/Menus.h"
#include "platform/ui/stdctrls/Panels.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "platform/ui/stdctrls/ScrollBar.h"
#include "platform/ui/stdctrls/TabControl.h"

#include <initializer_list>

namespace {

// Left edges of the columns: each is the one before plus ColumnWidth and a gap of 8, so 8 + 200 +
// 8 = 216. The fourth column is wider and holds only the chart.
constexpr Integer Column1 = 8;
constexpr Integer Column2 = 216;
constexpr Integer Column3 = 424;
constexpr Integer Column4 = 632;
constexpr Integer ColumnWidth = 200;
// The side of the box of a check box or radio button.
constexpr Integer MarkSize = 13;

void AddLines(TStrings* Lines, std::initializer_list<const char*> Texts)
{
    for (const char* text : Texts) Lines->Add(text);
}

// The new item takes its parent's owner, and is returned so that it can be the Parent of a further
// call.
TMenuItem* AddMenuItem(TMenuItem* Parent, const AnsiString& Caption)
{
    auto* item = new TMenuItem(Parent->Owner());
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

void AppendRun(TRichEdit* Rich, const AnsiString& Text, TColor Color, TFontStyles Style = {})
{
    // The order matters: the insertion point goes to the end, then the attributes are set there,
    // and only then does the text go in. It so takes its own colour and style while earlier runs
    // keep theirs.
    Rich->SetSelStart(Rich->RichText().TextLength());
    Rich->SelAttributes()->SetColor(Color);
    Rich->SelAttributes()->SetStyle(Style);
    Rich->SetSelText(Text);
}

// The row of pixels just above a tab's own top edge: the active tab reaches into it.
TRect AboveTab(const TRect& Tab)
{
    // A tab with left 60, right 120 and top 4 gives columns 63 to 116 and rows 2 and 3, as right
    // and bottom are exclusive. The three pixels left out at each end keep the strip away from the
    // neighbouring tabs.
    return {Tab.Left + 3, Tab.Top - 2, Tab.Right - 3, Tab.Top};
}

}  // namespace

// Both origins are taken on the screen, so their difference is the control's offset in the form
// however deeply it is nested. With origins (110, 250) and (100, 200), the rectangle {0, 0, 13,
// 20} becomes {10, 50, 23, 70}.
TRect OnForm(const TForm* Form, const TControl* Control, TRect Rect)
{
    const TPoint origin = Control->ClientToScreen({0, 0});
    const TPoint form = Form->ClientToScreen({0, 0});
    OffsetRect(Rect, origin.X - form.X, origin.Y - form.Y);
    return Rect;
}

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Control gallery");
    // The fourth column's left edge, the chart's width and a right margin: 632 + 280 + 8 = 920.
    SetClientWidth(Column4 + 280 + 8);
    SetClientHeight(392);

    // Labels, containers and buttons.
    Place<TLabel>(this, Column1, 8, 0, 0, "A label");
    DisabledLabel = Place<TLabel>(this, Column1 + 72, 8, 0, 0, "Disabled label");
    DisabledLabel->SetEnabled(false);
    Place<TPanel>(this, Column1, 32, ColumnWidth, 36, "Panel");
    Place<TBevel>(this, Column1, 76, ColumnWidth, 20);
    auto* group = Place<TGroupBox>(this, Column1, 104, ColumnWidth, 72, "Group box");
    Place<TRadioButton>(group, 10, 20, 180, 20, "Radio button");
    CheckedRadio = Place<TRadioButton>(group, 10, 44, 180, 20, "Checked radio button");
    CheckedRadio->SetChecked(true);
    Place<TButton>(this, Column1, 184, 96, 25, "Button");
    auto* speed = Place<TSpeedButton>(this, Column1 + 104, 184, 96, 25, "Speed button");
    // The group index comes first: a speed button outside a group does not stay down.
    speed->SetGroupIndex(1);
    speed->SetDown(true);
    CheckBox1 = Place<TCheckBox>(this, Column1, 217, ColumnWidth, 20, "Check box");
    CheckBox1->SetChecked(true);
    auto* bar = Place<TScrollBar>(this, Column1, 245, ColumnWidth, 17);
    bar->SetPageSize(20);
    bar->SetPosition(30);
    Image1 = Place<TImage>(this, Column1, 270, 96, 96);
    TCanvas* picture = Image1->Canvas();
    // Yellow is drawn only in the circle over the teal ground, so finding it shows that the
    // picture itself was painted.
    picture->Brush()->SetColor(clTeal);
    picture->FillRect({0, 0, 96, 96});
    picture->Brush()->SetColor(clYellow);
    picture->Ellipse(16, 16, 80, 80);

    // Text controls.
    Place<TEdit>(this, Column2, 8, ColumnWidth, 21, "Edit text");
    auto* mask = Place<TMaskEdit>(this, Column2, 36, ColumnWidth, 21);
    // Each 0 asks for a digit, the 1 keeps the slashes as part of the text and the underscore
    // marks blanks. That is why the text set next includes its slashes.
    mask->SetEditMask("00/00/0000;1;_");
    mask->SetText("12/12/2026");
    auto* combo = Place<TComboBox>(this, Column2, 64, ColumnWidth, 21);
    combo->SetStyle(csDropDownList);
    // The items go in before the index is set, as an index can only select an item that exists.
    AddLines(combo->Items(), {"First choice", "Second choice", "Third choice"});
    combo->SetItemIndex(1);
    ListBox1 = Place<TListBox>(this, Column2, 92, ColumnWidth, 76);
    AddLines(ListBox1->Items(), {"Alpha", "Bravo", "Charlie", "Delta"});
    ListBox1->SetItemIndex(1);
    auto* memo = Place<TMemo>(this, Column2, 176, ColumnWidth, 76);
    AddLines(memo->Lines(), {"A memo", "with three", "lines of text"});
    RichEdit1 = Place<TRichEdit>(this, Column2, 260, ColumnWidth, 76);
    AppendRun(RichEdit1, "Rich edit: ", clWindowText);
    AppendRun(RichEdit1, "red ", clRed, {fsBold});
    AppendRun(RichEdit1, "blue", clBlue, {fsBold});
    AppendRun(RichEdit1, "\nand plain text", clWindowText);

    // Columns over cells, and pages.
    auto* table = Place<TPanel>(this, Column3, 8, ColumnWidth, 136);
    // Without a bevel the header (20) and the grid (116) exactly fill the panel's height of 136.
    table->SetBevelOuter(bvNone);
    auto* header = Place<THeaderControl>(table, 0, 0, ColumnWidth, 20);
    StringGrid1 = Place<TStringGrid>(table, 0, 20, ColumnWidth, 116);
    StringGrid1->SetAlign(alClient);
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(4);
    StringGrid1->SetDefaultColWidth(64);
    StringGrid1->SetDefaultRowHeight(24);
    for (Integer col = 0; col < 3; ++col) {
        THeaderSection* section = header->Sections()->Add();
        section->SetText(Format("Column %d", {col}));
        // The extra pixel stands for the grid line after each column: 64 + 1 = 65 keeps the
        // section edges in step with the columns.
        section->SetWidth(StringGrid1->ColWidths(col) + 1);
        for (Integer row = 0; row < 4; ++row) StringGrid1->SetCells(col, row, Format("%d,%d", {col, row}));
    }
    TabControl1 = Place<TTabControl>(this, Column3, 152, ColumnWidth, 64);
    TabControl1->SetTabWidth(60);
    TabControl1->SetTabHeight(20);
    AddLines(TabControl1->Tabs(), {"One", "Two", "Three"});
    // Leaves tab 0 inactive, which Probes uses as the contrast to the active tab.
    TabControl1->SetTabIndex(1);
    auto* pages = Place<TPageControl>(this, Column3, 224, ColumnWidth, 96);
    for (const char* caption : {"General", "Details"}) {
        auto* sheet = new TTabSheet(this);
        sheet->SetCaption(caption);
        // The sheet joins the pages before its label is placed: Place finds the owner by walking
        // up the parents, and would take a sheet without a parent for the form.
        sheet->SetPageControl(pages);
        Place<TLabel>(sheet, 8, 8, 0, 0, AnsiString("The page ") + caption);
    }
    pages->SetActivePageIndex(1);

    // A chart with a grid, a tool path and a crosshair.
    Chart1 = Place<TPlotChart>(this, Column4, 8, 280, 200);
    Chart1->ScaleX(1)->SetRangeLow(-20);
    Chart1->ScaleX(1)->SetRangeHigh(100);
    Chart1->ScaleY(1)->SetRangeLow(-20);
    Chart1->ScaleY(1)->SetRangeHigh(60);
    Chart1->SetGridStyle(gsDotLines);
    Chart1->SetGridColor(clGreen);
    Chart1->SetDataColor(clNavy);
    Chart1->AddMoveItem(0, 0);
    // A square wave: i / 5 changes every five points, so y is 20 for i = 1 to 4, 35 for 5 to 9,
    // then 20 again, ending at (80, 20). The whole path stays within the ranges set above.
    for (Integer i = 1; i <= 40; ++i) Chart1->AddLineItem(i * 2.0, 20 + 15 * ((i / 5) % 2));
    Chart1->CrossHair(1)->SetColor(clRed);
    Chart1->CrossHair(1)->SetPosX(80);
    Chart1->CrossHair(1)->SetPosY(35);
    Chart1->CrossHair(1)->SetMode(chBoth);
    // Called by hand once the properties are set, since the chart is built in code and not read
    // from a form description.
    Chart1->Loaded();

    MainMenu1 = new TMainMenu(this);
    // The inner call makes the top-level entry and the outer one hangs a single item under it.
    for (const char* caption : {"&File", "&Edit", "&Help"}) AddMenuItem(AddMenuItem(MainMenu1->Items(), caption), "&Item");
    SetMenu(MainMenu1);
}

std::vector<TGalleryProbe> TGalleryForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    auto whole = [&inside](const TControl* control) { return inside(control, control->ClientRect()); };
    const TRect activeTab = TabControl1->TabRect(TabControl1->TabIndex());
    const TRect otherTab = TabControl1->TabRect(0);
    TRect richRight = RichEdit1->ClientRect();
    // Narrows the rectangle to the strip at the right edge where a vertical scroll bar would
    // stand; the probe expects no button-face colour there.
    richRight.Left = richRight.Right - TextScrollBarSize;
    // A probe needs just one matching pixel, so some states are checked from both sides: the
    // highlight must be in the selected list item and missing from item 0, and likewise for the
    // two tabs. The chart frame's rectangle is a single pixel at the left margin.
    return {
        {"menu bar captions", whole(MainMenu1->Bar()), clMenuText},
        {"disabled caption embossed", whole(DisabledLabel), clBtnShadow},
        {"disabled caption not black", whole(DisabledLabel), clWindowText, false},
        {"check box mark", inside(CheckBox1, {0, 0, MarkSize, CheckBox1->Height()}), clWindowText},
        {"radio button dot", inside(CheckedRadio, {0, 0, MarkSize, CheckedRadio->Height()}), clWindowText},
        {"selected list item", inside(ListBox1, ListBox1->ItemRect(ListBox1->ItemIndex())), clHighlight},
        {"unselected list item", inside(ListBox1, ListBox1->ItemRect(0)), clHighlight, false},
        {"rich edit red run", whole(RichEdit1), clRed},
        {"rich edit blue run", whole(RichEdit1), clBlue},
        {"rich edit without scroll bar", inside(RichEdit1, richRight), clBtnFace, false},
        {"grid cell text", inside(StringGrid1, StringGrid1->CellRect(2, 2)), clWindowText},
        {"active tab raised", inside(TabControl1, AboveTab(activeTab)), clBtnHighlight},
        {"other tab level", inside(TabControl1, AboveTab(otherTab)), clBtnHighlight, false},
        {"image", whole(Image1), clYellow},
        {"chart tool path", whole(Chart1), clNavy},
        {"chart grid", whole(Chart1), clGreen},
        {"chart crosshair", whole(Chart1), clRed},
        {"chart frame", inside(Chart1, {Chart1->MarginLeft(), 100, Chart1->MarginLeft() + 1, 101}), clBlack},
    };
}
