// The windows as their descriptions dress them: each window is made from its description and every row of one
// table names a component, a property path through its sub-objects and the value's text ("Parent" gives the
// name of the component's parent). Colours may be written by name.

#include "app/MainForm.h"
#include "app/dialogs/SettingsWindow.h"
#include "generators/ConverterWindow.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct TDressing {
    const char* Window;
    const char* Component;
    const char* Property;
    const char* Value;
};

const TDressing Dressings[] = {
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
};

// The value's text at the path: class-typed steps lead to their object.
AnsiString ValueAt(TComponent* Component, const AnsiString& Path)
{
    if (Path == "Parent") {
        const auto* control = dynamic_cast<TControl*>(Component);
        return control && control->Parent() ? control->Parent()->Name() : AnsiString("(none)");
    }
    TObject* object = Component;
    AnsiString rest = Path;
    for (size_t dot = rest.find('.'); dot != AnsiString::npos; dot = rest.find('.')) {
        object = GetObjectProp(object, rest.substr(0, dot));
        if (!object) return "(no " + rest.substr(0, dot) + ")";
        rest = rest.substr(dot + 1);
    }
    return GetPropValue(object, rest);
}

// A colour's name stands for its number, as the value's text has it.
AnsiString Expected(const char* Value)
{
    Integer color = 0;
    return IdentToColor(Value, color) ? IntToStr(color) : AnsiString(Value);
}

class WindowDressing : public testing::Test {
protected:
    void SetUp() override { UseSourceLanguageFiles(); }
    void TearDown() override
    {
        for (auto& [name, window] : windows) window->Free();
    }
    TCustomForm* Window(const AnsiString& ClassName)
    {
        TCustomForm*& window = windows[ClassName];
        if (!window) window = Application->CreateForm(GetClass(ClassName));
        return window;
    }

    TScriptedMessageBox boxes;
    std::map<AnsiString, TCustomForm*> windows;
};

TEST_F(WindowDressing, EveryComponentHasThePropertiesItsWindowGivesIt)
{
    for (const TDressing& row : Dressings) {
        TComponent* component = Window(row.Window)->FindComponent(row.Component);
        ASSERT_NE(component, nullptr) << row.Window << "." << row.Component;
        EXPECT_EQ(ValueAt(component, row.Property), Expected(row.Value))
            << row.Window << "." << row.Component << "." << row.Property;
    }
}

}  // namespace
