// The windows as their descriptions dress them: each window made as the program makes it (in English, under a
// decimal comma) and read through the published properties, one row per (window, component, property path,
// shown value); "Parent" as the path gives the name of the component's parent.

#include "controls/styled/StyCombo.h"
#include "controls/styled/StySpin.h"
#include "i18n/LanguageManager.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "tests/support/DecimalComma.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Makes the program's windows by class name and compares their published properties, read as text,
// with tables of expected values. Each row goes from the table through Expect, which gets the
// component from Part and its text from ShownValue. Part makes a window when it is first asked for
// and keeps it in the fixture's map, so later rows for the same class read the same window. The
// number format must be switched to the decimal comma before the first window is made, and is put
// back after the last one is freed. A second test walks the components of four windows and
// compares the attached labels with the fonts set for them.
struct TDressRow {
    const char* Window;     // the window's class
    const char* Component;  // "self" for the window
    const char* Path;       // published properties joined by "."
    const char* Value;      // as text; colours and other mapped integers by their identifier where one exists
};

// Pairs of property and shown value that each edit in TypedEdits is held against. Color is the one
// entry with an exception: the test expects another colour when the edit is disabled.
const AnsiString EditLook[][2] = {{"MaxLength", "10"},         {"FocusColor", "clCream"},
                                  {"FocusFontColor", "clBlack"}, {"ModifiedColor", "clBlack"},
                                  {"Color", "clWhite"},          {"Ctl3D", "False"}};

// clang-format off
const TDressRow Rows[] = {
    // The main window's controls stand on its client panel.
    {"TForm1", "ZvSimplePanel1", "Parent", "Form1"},
    {"TForm1", "ZvSimplePanel1", "Bevel.Mode", "bmCustom"},
    {"TForm1", "ZvSimplePanel1", "Align", "alClient"},
    {"TForm1", "ZvSimplePanel1", "Color", "12507350"},
    {"TForm1", "GroupBoxSerial", "Parent", "ZvSimplePanel1"},
    {"TForm1", "btnStart", "Parent", "ZvSimplePanel1"},
    // The pages sit in the group that follows the connection; the port's controls in their own group.
    {"TForm1", "PageControl", "Parent", "GroupBoxMonitor"},
    {"TForm1", "GroupBoxMonitor", "Enabled", "False"},
    {"TForm1", "SerComboBox1", "Parent", "GroupBoxSerial"},
    {"TForm1", "SerComboBox2", "Parent", "GroupBoxSerial"},
    {"TForm1", "SerLed1", "Parent", "GroupBoxSerial"},
    {"TForm1", "btnComConnect", "Parent", "GroupBoxSerial"},
    {"TForm1", "GroupBoxSerial", "Caption", " Serial Interface "},
    {"TForm1", "GroupBoxSerial", "Bevel.Mode", "bmWindows"},
    {"TForm1", "GroupBoxSerial", "Alignment", "gcaTopCenter"},
    {"TForm1", "GroupBoxSerial", "CaptionFont.Name", "Arial"},
    {"TForm1", "GroupBoxSerial", "CaptionFont.Height", "-13"},
    {"TForm1", "GroupBoxSerial", "Color", "9817538"},
    // The state read-out.
    {"TForm1", "labelStatus1", "Font.Name", "Arial"},
    {"TForm1", "labelStatus1", "Font.Height", "-40"},
    {"TForm1", "labelStatus1", "Font.Style", "fsBold"},
    {"TForm1", "labelStatus1", "Font.Color", "clLime"},
    {"TForm1", "labelStatus1", "Alignment", "agCenter"},
    // The start switch.
    {"TForm1", "btnStart", "Text", "Start|File"},
    {"TForm1", "btnStart", "Enabled", "True"},
    {"TForm1", "btnStart", "LEDColorOff", "clLime"},
    {"TForm1", "btnStart", "BtnColorFace", "clMoneyGreen"},
    {"TForm1", "btnStart", "BtnColorFaceHi", "clMoneyGreen"},
    {"TForm1", "btnStart", "BtnColorFaceSh", "clMoneyGreen"},
    {"TForm1", "btnStart", "BtnColorHighlight", "clCream"},
    {"TForm1", "btnStart", "BtnColorShadow", "4819576"},
    {"TForm1", "btnStart", "TextY", "-2"},
    {"TForm1", "btnStart", "Font.Name", "Arial"},
    {"TForm1", "btnStart", "Font.Style", "fsBold"},
    // The command grid.
    {"TForm1", "QxStringGrid1", "Options",
     "goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goColSizing,goEditing,goAlwaysShowEditor"},
    {"TForm1", "QxStringGrid1", "DefaultRowHeight", "20"},
    {"TForm1", "QxStringGrid1", "ScrollBars", "ssVertical"},
    {"TForm1", "QxStringGrid1", "Font.Name", "Arial"},
    {"TForm1", "QxStringGrid1", "Font.Height", "-13"},
    {"TForm1", "QxStringGrid1", "Font.Style", "fsBold"},
    {"TForm1", "QxStringGrid1", "FixedFont.Name", "Arial"},
    {"TForm1", "QxStringGrid1", "FixedFont.Height", "-13"},
    {"TForm1", "QxStringGrid1", "FixedFont.Style", ""},
    // The page controls' tabs.
    {"TForm1", "PageControl", "RoundEdges", "True"},
    {"TForm1", "PageControl", "DefaultTabColor", "clSilver"},
    {"TForm1", "PageControl", "DefaultTabColorTo", "clWhite"},
    {"TForm1", "PageControl", "ActiveColor", "clWhite"},
    {"TForm1", "PageControl", "ActiveColorTo", "clWhite"},
    {"TForm1", "PageControl", "TabSheetBorderColor", "8553090"},
    {"TForm1", "PageControl", "TabBackGroundColor", "9817538"},
    {"TForm1", "PageControl", "ActiveFont.Name", "Arial"},
    {"TForm1", "PageControl", "ActiveFont.Height", "-15"},
    {"TForm1", "TabMonitor", "TabColor", "clSilver"},
    {"TForm1", "TabVideo", "TabColorTo", "clWhite"},
    {"TFormEinstellung", "PageControlEinstellung", "RoundEdges", "True"},
    {"TFormEinstellung", "PageControlEinstellung", "TabBackGroundColor", "9817538"},
    {"TFormEinstellung", "TabProbe", "TabColor", "clSilver"},
    {"TFormEinstellung", "PageControlMakro", "ActiveFont.Height", "-15"},
    {"TFormEinstellung", "TabMakro4", "TabColorTo", "clWhite"},
    // The settings pages paint their page control's colour, which their labels and boxes take.
    {"TFormEinstellung", "TabGraph", "Color", "clNone"},
    {"TFormEinstellung", "PageControlEinstellung", "Color", "clBtnFace"},
    {"TFormEinstellung", "LabelRange", "Color", "clBtnFace"},
    {"TFormEinstellung", "RadioButton1", "Color", "clBtnFace"},
    {"TFormEinstellung", "ckBoxToggleCrosshair", "Color", "clBtnFace"},
    {"TFormEinstellung", "LabelProbeSteps", "Color", "clBtnFace"},
    {"TFormEinstellung", "rbF5", "Color", "clBtnFace"},
    // Beside the macros' storage, two that no storage is bound to.
    {"TFormEinstellung", "QxFormStorage1", "AppStorage.Name", "(no AppStorage)"},
    {"TFormEinstellung", "QxFormStorage2", "AppStorage.Name", "(no AppStorage)"},
    // The chart.
    {"TForm1", "PlotChart", "Scale1X.RangeLow", "-20"},
    {"TForm1", "PlotChart", "Scale1X.RangeHigh", "100"},
    {"TForm1", "PlotChart", "Scale1Y.RangeLow", "-20"},
    {"TForm1", "PlotChart", "Scale1Y.RangeHigh", "60"},
    {"TForm1", "PlotChart", "CrossHair1.Color", "clRed"},
    {"TForm1", "PlotChart", "CrossHair1.Mode", "chBoth"},
    {"TForm1", "PlotChart", "CrossHair1.Layer", "1"},
    {"TForm1", "PlotChart", "MouseAction", "maPan"},
    {"TForm1", "PlotChart", "AllocSize", "10000"},
    // The camera page.
    {"TForm1", "ComboVideoColor", "Flat", "True"},
    {"TForm1", "ComboVideoColor", "ThemeMode", "ttmNone"},
    {"TForm1", "ComboVideoColor", "Ctl3D", "False"},
    {"TForm1", "ComboVideoColor", "Font.Name", "Arial"},
    {"TForm1", "ComboVideoColor", "Font.Height", "-13"},
    {"TForm1", "VidCap1", "CapWndDimensions.y", "3"},
    {"TForm1", "VidCap1", "CapWndDimensions.w", "521"},
    {"TForm1", "VidCap1", "CapWndDimensions.h", "391"},
    {"TForm1", "StopUhr", "IniSettings.FileName", "StopUhr.ini"},
    // The menu's look.
    {"TForm1", "StyMenuStyler1", "AntiAlias", "aaNone"},
    {"TForm1", "StyMenuStyler1", "Background.Position", "bpCenter"},
    {"TForm1", "StyMenuStyler1", "Font.Name", "Tahoma"},
    {"TForm1", "StyMenuStyler1", "Font.Height", "-14"},
    {"TForm1", "StyMenuStyler1", "NotesFont.Height", "-10"},
    {"TForm1", "StyMenuStyler1", "NotesFont.Color", "clGray"},
    {"TForm1", "StyMenuStyler1", "SideBar.Font.Height", "-23"},
    {"TForm1", "StyMenuStyler1", "SideBar.Font.Style", "fsBold,fsItalic"},
    {"TForm1", "StyMenuStyler1", "SideBar.Font.Color", "clWhite"},
    {"TForm1", "StyMenuStyler1", "SideBar.SplitterColorTo", "clBlack"},
    {"TForm1", "StyMenuStyler1", "Separator.GradientType", "gtBoth"},
    {"TForm1", "StyMainMenu1", "MenuStyler.Name", "StyMenuStyler1"},
    // The edits.
    {"TForm1", "editManualmm", "EditAlign", "eaCenter"},
    {"TForm1", "EditOffsZ0", "EditAlign", "eaCenter"},
    {"TForm1", "SpinEditStrich", "EditAlign", "eaCenter"},
    {"TForm1", "editToolChangeWaitPos", "EditType", "etNumeric"},
    {"TForm1", "editToolChangeWaitPos", "Text", "20"},
    {"TForm1", "editToolChangeWaitPos", "MaxLength", "10"},
    {"TForm1", "editToolChangeWaitPos", "FocusColor", "clCream"},
    {"TForm1", "editToolChangeWaitPos", "FocusFontColor", "clBlack"},
    {"TForm1", "editToolChangeWaitPos", "ModifiedColor", "clBlack"},
    {"TForm1", "EditManualInput", "Color", "clWhite"},
    {"TForm1", "EditManualInput", "Ctl3D", "False"},
    {"TForm1", "EditManualInput", "FocusColor", "clCream"},
    {"TFormExcellon", "editBohrtiefe", "EditAlign", "eaCenter"},
    {"TFormExcellon", "editHPGLSkalFact", "EditAlign", "eaCenter"},
    // The range edits: labelled left of the edit, numbers in the user's convention.
    {"TFormEinstellung", "editEinstXmin", "LabelCaption", "X min"},
    {"TFormEinstellung", "editEinstXmax", "LabelCaption", "X max"},
    {"TFormEinstellung", "editEinstYmin", "LabelCaption", "Y min"},
    {"TFormEinstellung", "editEinstYmax", "LabelCaption", "Y max"},
    {"TFormEinstellung", "editEinstYmax", "LabelPosition", "lpLeftCenterLeft"},
    {"TFormEinstellung", "editEinstYmax", "LabelMargin", "55"},
    {"TFormEinstellung", "editEinstYmax", "LabelAlwaysEnabled", "True"},
    {"TFormEinstellung", "editEinstYmax", "LabelFont.Name", "Arial"},
    {"TFormEinstellung", "editEinstXmin", "ParentFont", "False"},
    {"TFormEinstellung", "editEinstYmax", "ParentFont", "False"},
    {"TFormEinstellung", "editEinstXmin", "Text", "0,00"},
    {"TFormEinstellung", "editProbeHeight", "Text", "0,000"},
    // The job list: one fixed row and column.
    // The sketch pages: no tabs, the blank one shown first.
    {"TFormJob", "PageControlJob", "ShowTabs", "False"},
    {"TFormJob", "PageControlJob", "StartFirstPage", "True"},
    {"TFormJob", "PageControlJob", "ActivePage.Name", "TabSheet5"},
    {"TFormJob", "TabSheet0", "TabVisible", "False"},
    {"TFormJob", "TabSheet1", "TabVisible", "False"},
    {"TFormJob", "TabSheet2", "TabVisible", "False"},
    {"TFormJob", "TabSheet3", "TabVisible", "False"},
    {"TFormJob", "TabSheet4", "TabVisible", "False"},
    {"TFormJob", "TabSheet5", "TabVisible", "False"},
    {"TFormJob", "JobGrid", "FixedRows", "1"},
    {"TFormJob", "JobGrid", "FixedCols", "1"},
    {"TFormJob", "JobGrid", "ColCount", "14"},
    {"TFormJob", "JobGrid", "DefaultColWidth", "76"},
    {"TFormJob", "JobGrid", "FixedFont.Name", "Arial"},
    {"TFormJob", "JobGrid", "FixedFont.Height", "-13"},
    {"TFormJob", "JobGrid", "FixedFont.Style", "fsBold"},
    // The two boxes, each with its caption above it.
    {"TFormJob", "ComboBoxJob", "LabelCaption", "Select Job"},
    {"TFormJob", "ComboBoxToolPosition", "LabelCaption", "Tool Position"},
    {"TFormJob", "ComboBoxJob", "ButtonWidth", "22"},
    {"TFormJob", "ComboBoxJob", "Etched", "True"},
    {"TFormJob", "ComboBoxJob", "Ctl3D", "False"},
    {"TFormJob", "ComboBoxJob", "DisabledBorder", "False"},
    {"TFormJob", "ComboBoxJob", "FlatParentColor", "False"},
    {"TFormJob", "ComboBoxToolPosition", "LabelPosition", "lpTopLeft"},
    {"TFormJob", "ComboBoxToolPosition", "LabelAlwaysEnabled", "True"},
    {"TFormJob", "ComboBoxToolPosition", "LabelFont.Name", "Arial"},
    {"TFormJob", "ComboBoxToolPosition", "LabelFont.Height", "-13"},
    {"TFormJob", "ComboBoxToolPosition", "LabelFont.Color", "clBlack"},
    {"TFormJob", "ComboBoxJob", "ParentFont", "False"},
    {"TFormJob", "ComboBoxToolPosition", "ParentFont", "False"},
    // The fields: their labels and their numbers in the user's convention.
    {"TFormJob", "editDepth", "LabelCaption", " Depth "},
    {"TFormJob", "editZustellung", "LabelCaption", " Depth Increment "},
    {"TFormJob", "editStartPointX1", "LabelPosition", "lpLeftCenterLeft"},
    {"TFormJob", "editStartPointX1", "LabelMargin", "55"},
    {"TFormJob", "editStartPointX1", "ParentFont", "False"},
    {"TFormJob", "editDrillBitDia", "ParentFont", "False"},
    {"TFormJob", "editStartPointX1", "Text", "0,000"},
    {"TFormJob", "editCount", "Text", "2"},
    {"TFormJob", "editFeedDrill", "Text", "100,0"},
    {"TFormJob", "editFeedWork", "Text", "300,0"},
    {"TFormJob", "editSecureHeight", "Text", "5,0"},
    {"TFormJob", "editDrillBitDia", "Text", "3,175"},
    // The groups.
    {"TFormJob", "GroupBoxJob", "Bevel.Mode", "bmWindows"},
    {"TFormJob", "GroupBoxJob", "Alignment", "gcaTopCenter"},
    {"TFormJob", "GroupBoxJob", "CaptionFont.Name", "Arial"},
    {"TFormJob", "GroupBoxJob", "CaptionFont.Height", "-15"},
    {"TFormJob", "GroupBoxJob", "Color", "9817538"},
    {"TFormJob", "GroupBoxDrillBit", "Bevel.Mode", "bmWindows"},
    {"TFormJob", "GroupBoxDrillBit", "Alignment", "gcaTopCenter"},
    {"TFormJob", "GroupBoxDrillBit", "CaptionFont.Height", "-13"},
    // The converter's numbers in the user's convention.
    {"TFormExcellon", "editBohrtiefe", "Text", "3,00"},
    {"TFormExcellon", "editHPGLSkalFact", "Text", "0,025"},
    // The help window in English.
    {"TFormHilfe", "TabProgramm", "Caption", " Program Help  "},
    // Its tables in a fixed-width font, so that their columns line up.
    {"TFormHilfe", "RichEditGCode", "Font.Name", "Courier New"},
    {"TFormHilfe", "RichEditGrbl", "Font.Name", "Courier New"},
};
// clang-format on

// The typed edits of the two windows, which share one look.
const std::pair<const char*, std::vector<const char*>> TypedEdits[] = {
    {"TFormEinstellung",
     {"editEinstXmin", "editEinstXmax", "editEinstYmin", "editEinstYmax", "editProbeFeed", "editProbeHeight"}},
    {"TFormJob",
     {"editStartPointX1", "editStartPointY1", "editEndPointX2", "editEndPointY2", "editRadius", "editCount",
      "editDepth", "editZustellung", "editFeedDrill", "editFeedWork", "editSecureHeight", "editDrillBitDia"}},
};

// A property reached through its path, as text.
AnsiString ShownValue(TObject* Instance, const AnsiString& Path)
{
    // Parent is answered here, before the lookup of published properties, because it is read
    // through the control's Parent() and shown as a name. An instance that is no control and a
    // control without a parent both give "(none)", so a row fails with a readable text instead of
    // a crash.
    if (Path == "Parent") {
        const auto* control = dynamic_cast<TControl*>(Instance);
        return control && control->Parent() ? control->Parent()->Name() : AnsiString("(none)");
    }
    // One name is taken off the front of the path per call and the rest is left to the recursion.
    // "SideBar.Font.Style" has its first dot at 7: the SideBar object is fetched and asked for
    // "Font.Style", whose dot at 4 leads to the Font object, which is asked for plain "Style".
    const AnsiString::size_type dot = Path.find('.');
    if (dot != AnsiString::npos) {
        TObject* inner = GetObjectProp(Instance, Path.substr(0, dot));
        // An object property that holds nothing ends the walk with a text naming it. The rows for
        // QxFormStorage1 and QxFormStorage2 count on this: "AppStorage.Name" gives "(no
        // AppStorage)", so this exact wording is part of the expected values.
        if (!inner) return "(no " + Path.substr(0, dot) + ")";
        return ShownValue(inner, Path.substr(dot + 1));
    }
    const PPropInfo prop = FindPropInfo(Instance, Path);
    // Only integer properties are tried for an identifier. Enumerations, sets and the other kinds
    // go straight to GetPropValue, which gives the names the rows expect, such as "alClient" or
    // "fsBold,fsItalic".
    if (prop->PropType->Kind == tkInteger) {
        AnsiString ident;
        const TIntToIdent toIdent = FindIntToIdent(prop->PropType);
        // The identifier counts only if the type has a converter and the converter knows the
        // value. A colour such as clLime is shown by name, while 12507350 has no identifier and
        // falls through to its digits below. A row must therefore give the name wherever one
        // exists; the number of a named colour would not match.
        if (toIdent && toIdent(static_cast<Integer>(GetOrdProp(Instance, prop)), ident)) return ident;
    }
    // The common way out for values without an identifier. Numbers in edits are text properties,
    // so their decimal comma was settled when the window was made, not here.
    return GetPropValue(Instance, Path);
}

// Holds the windows and the changed global settings for the length of one test. The framework
// builds a new fixture for each test, so no window passes from one test to the next.
class WindowDressing : public testing::Test {
protected:
    // The settings in force are copied in the initialiser, before the body overwrites them; copied
    // any later, the destructor would put the decimal comma back instead of the former format.
    WindowDressing() : saved(FormatSettings())
    {
        // Both settings come before any window exists, because Part makes and translates the
        // windows later, in the body of the test. Rows such as "0,000" or "3,175" depend on this
        // order.
        UseSourceLanguageFiles();
        FormatSettings() = DecimalComma();
    }
    // The windows go first, while the decimal comma and the message box member are still in place;
    // the member objects are destroyed only after this body has run.
    ~WindowDressing() override
    {
        for (auto& [name, window] : windows) window->Free();
        // FormatSettings() is shared by the whole process, so without this line the decimal comma
        // would reach tests that run later in the same program.
        FormatSettings() = saved;
    }
    // Returns the named component of a window, making the window on first use. The result stays
    // owned by the window and is valid until the fixture is destroyed; it is null when the window
    // has no component of that name.
    TComponent* Part(const AnsiString& WindowClass, const AnsiString& Name)
    {
        // A reference into the map: asking for an unknown class adds a null entry, and the
        // assignment below stores the new window straight into it. With a copy of the pointer
        // instead, each row would make another window and the destructor would free none of them.
        TCustomForm*& window = windows[WindowClass];
        if (!window) {
            // The class is looked up by its name, so the tables can hold plain text and this code
            // needs no window's header. A new window class in the tables must be one that
            // FindClass can find.
            window = Application->CreateForm(FindClass(WindowClass));
            // Translated once, right after it is made and before anything is read, since the
            // captions and labels in the rows are the English ones.
            LanguageManager()->TranslateComponent(window);
        }
        // FindComponent searches what the window owns, wherever it stands on screen: btnStart is
        // found although its parent is ZvSimplePanel1. That is why the rows check Parent
        // separately.
        return Name == "self" ? window : window->FindComponent(Name);
    }
    void Expect(const AnsiString& Window, const AnsiString& Component, const AnsiString& Path, const AnsiString& Value)
    {
        TComponent* part = Part(Window, Component);
        // A fatal assertion leaves only this function, so a missing component is reported and the
        // caller goes on with its next row. It also keeps a null part from reaching ShownValue.
        ASSERT_NE(part, nullptr) << Window << " has no " << Component;
        // The comparison is of exact text, so blanks count: the caption " Serial Interface " must
        // have its leading and trailing blank. A mismatch is not fatal, and the message names
        // window, component and path, because all rows share this line.
        EXPECT_EQ(ShownValue(part, Path), Value) << Window << " " << Component << "." << Path;
    }

    // A copy by value, not a reference; a reference would follow the change to the decimal comma
    // and leave nothing to restore.
    TFormatSettings saved;
    // As a member it exists before the first window is made and outlasts the freeing of the last
    // one in the destructor.
    TScriptedMessageBox boxes;
    // The windows made so far by class name, at most one for each. The destructor frees them, so a
    // test must not free a window it got from Part.
    std::map<AnsiString, TCustomForm*> windows;
};

// All rows run in one test so that each window is made only once. The checks only read, so the
// order of the rows does not matter and new ones can be added wherever they fit.
TEST_F(WindowDressing, WindowsWearWhatTheirDescriptionsGive)
{
    for (const TDressRow& row : Rows) Expect(row.Window, row.Component, row.Path, row.Value);
    // Each edit is checked against the whole of EditLook: six edits of the settings window and
    // twelve of the job window, with six properties each, make 108 comparisons.
    for (const auto& [window, edits] : TypedEdits) {
        for (const char* edit : edits) {
            // An edit disabled in its description shows the disabled colour over its own.
            const bool enabled = dynamic_cast<TControl*>(Part(window, edit))->Enabled();
            // For a disabled edit only the Color entry changes, from "clWhite" to "clSilver"; its
            // other five properties must still match the table.
            for (const auto& [path, value] : EditLook)
                Expect(window, edit, path, path == "Color" && !enabled ? AnsiString("clSilver") : value);
        }
    }
}

// The caption label of a styled edit, spin edit or combo box, with the control's LabelFont; none for others.
std::pair<TLabel*, TFont*> AttachedLabel(TComponent* Component)
{
    // Each class is asked through its own CaptionLabel and LabelFont, so a further kind of
    // labelled control needs a line of its own here, or the test passes over it. The label can be
    // null for a matching control too, and the caller must check it before using the pair.
    if (auto* edit = dynamic_cast<TStyEdit*>(Component)) return {edit->CaptionLabel(), edit->LabelFont()};
    if (auto* spin = dynamic_cast<TStySpinEdit*>(Component)) return {spin->CaptionLabel(), spin->LabelFont()};
    if (auto* combo = dynamic_cast<TStyComboBox*>(Component)) return {combo->CaptionLabel(), combo->LabelFont()};
    return {nullptr, nullptr};
}

// Compares the font a label really has with the one its control publishes as LabelFont, by name
// and height. The rows of the first test read only the published side, so they would not notice a
// label that was never given its font.
TEST_F(WindowDressing, AttachedLabelsWearTheirLabelFont)
{
    Integer labels = 0;
    for (const char* window : {"TForm1", "TFormEinstellung", "TFormExcellon", "TFormJob"}) {
        TComponent* form = Part(window, "self");
        // Goes through the components the window owns rather than its direct children, so controls
        // inside groups and pages are reached as well.
        for (Integer i = 0; i < form->ComponentCount(); ++i) {
            const auto [label, font] = AttachedLabel(form->Components(i));
            // Skips components of other kinds as well as controls without a caption label. In both
            // cases there is nothing to compare, and the count must not grow.
            if (!label) continue;
            ++labels;
            EXPECT_EQ(label->Font()->Name(), font->Name()) << window << " " << form->Components(i)->Name();
            EXPECT_EQ(label->Font()->Height(), font->Height()) << window << " " << form->Components(i)->Name();
        }
    }
    // The total over the four windows must be 22. This keeps the test from passing when the loop
    // finds no labels at all, and it has to be adapted when a labelled control is added to or
    // taken from one of these windows.
    EXPECT_EQ(labels, 4 + 4 + 14);
}

}  // namespace
