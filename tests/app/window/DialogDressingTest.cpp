// The dress of the settings dialog, the job builder, the converter and the help window as their descriptions
// give it: each window made as the program makes it (in English, under a decimal comma) and read through
// the published properties, one row per (window, component, property path, shown value).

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

struct TDressRow {
    const char* Window;     // the window's class
    const char* Component;  // "self" for the window
    const char* Path;       // published properties joined by "."
    const char* Value;      // as text; colours and other mapped integers by their identifier where one exists
};

const AnsiString EditLook[][2] = {{"MaxLength", "10"},         {"FocusColor", "clCream"},
                                  {"FocusFontColor", "clBlack"}, {"ModifiedColor", "clBlack"},
                                  {"Color", "clWhite"},          {"Ctl3D", "False"}};

// clang-format off
const TDressRow Rows[] = {
    // The range edits: labelled left of the edit, numbers in the user's convention.
    {"TFormEinstellung", "editEinstXmin", "LabelCaption", "X min"},
    {"TFormEinstellung", "editEinstXmax", "LabelCaption", "X max"},
    {"TFormEinstellung", "editEinstYmin", "LabelCaption", "Y min"},
    {"TFormEinstellung", "editEinstYmax", "LabelCaption", "Y max"},
    {"TFormEinstellung", "editEinstYmax", "LabelPosition", "lpLeftCenterLeft"},
    {"TFormEinstellung", "editEinstYmax", "LabelMargin", "55"},
    {"TFormEinstellung", "editEinstYmax", "LabelAlwaysEnabled", "True"},
    {"TFormEinstellung", "editEinstYmax", "LabelFont.Name", "Arial"},
    {"TFormEinstellung", "editEinstXmin", "Text", "0,00"},
    {"TFormEinstellung", "editProbeHeight", "Text", "0,000"},
    // The job list: one fixed row and column.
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
    // The fields: their labels and their numbers in the user's convention.
    {"TFormJob", "editDepth", "LabelCaption", " Depth "},
    {"TFormJob", "editZustellung", "LabelCaption", " Depth Increment "},
    {"TFormJob", "editStartPointX1", "LabelPosition", "lpLeftCenterLeft"},
    {"TFormJob", "editStartPointX1", "LabelMargin", "55"},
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
    const AnsiString::size_type dot = Path.find('.');
    if (dot != AnsiString::npos) {
        TObject* inner = GetObjectProp(Instance, Path.substr(0, dot));
        if (!inner) return "(no " + Path.substr(0, dot) + ")";
        return ShownValue(inner, Path.substr(dot + 1));
    }
    const PPropInfo prop = FindPropInfo(Instance, Path);
    if (prop->PropType->Kind == tkInteger) {
        AnsiString ident;
        const TIntToIdent toIdent = FindIntToIdent(prop->PropType);
        if (toIdent && toIdent(static_cast<Integer>(GetOrdProp(Instance, prop)), ident)) return ident;
    }
    return GetPropValue(Instance, Path);
}

class DialogDressing : public testing::Test {
protected:
    DialogDressing() : saved(FormatSettings())
    {
        UseSourceLanguageFiles();
        FormatSettings() = DecimalComma();
    }
    ~DialogDressing() override
    {
        for (auto& [name, window] : windows) window->Free();
        FormatSettings() = saved;
    }
    TComponent* Part(const AnsiString& WindowClass, const AnsiString& Name)
    {
        TCustomForm*& window = windows[WindowClass];
        if (!window) {
            window = Application->CreateForm(FindClass(WindowClass));
            LanguageManager()->TranslateComponent(window);
        }
        return Name == "self" ? window : window->FindComponent(Name);
    }
    void Expect(const AnsiString& Window, const AnsiString& Component, const AnsiString& Path, const AnsiString& Value)
    {
        TComponent* part = Part(Window, Component);
        ASSERT_NE(part, nullptr) << Window << " has no " << Component;
        EXPECT_EQ(ShownValue(part, Path), Value) << Window << " " << Component << "." << Path;
    }

    TFormatSettings saved;
    TScriptedMessageBox boxes;
    std::map<AnsiString, TCustomForm*> windows;
};

TEST_F(DialogDressing, WindowsWearWhatTheirDescriptionsGive)
{
    for (const TDressRow& row : Rows) Expect(row.Window, row.Component, row.Path, row.Value);
    for (const auto& [window, edits] : TypedEdits) {
        for (const char* edit : edits) {
            // An edit disabled in its description shows the disabled colour over its own.
            const bool enabled = dynamic_cast<TControl*>(Part(window, edit))->Enabled();
            for (const auto& [path, value] : EditLook)
                Expect(window, edit, path, path == "Color" && !enabled ? AnsiString("clSilver") : value);
        }
    }
}

}  // namespace
