// The help window's tables: in both languages every line of the G-code and GRBL pages fits the page unwrapped,
// and their columns line up.

#include "app/dialogs/HelpWindow.h"
#include "controls/styled/StyPageControl.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/SourceLanguageFiles.h"

#include <map>

namespace {

class HelpWindow : public UiTest {
protected:
    HelpWindow() { UseSourceLanguageFiles(); }
    ~HelpWindow() override { LanguageManager()->SetLanguageCode("en"); }
};

// Where each column of the line starts (a word after two or more blanks), in pixels from the left.
std::vector<Integer> ColumnStarts(TRichEdit* Edit, Integer Line)
{
    const AnsiString text = Edit->Lines()->Strings(Line);
    const auto start = static_cast<Integer>(Edit->Perform(EM_LINEINDEX, Line));
    std::vector<Integer> starts;
    for (size_t i = 2; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i - 1] != ' ' || text[i - 2] != ' ') continue;
        const auto at = static_cast<Cardinal>(Edit->Perform(EM_POSFROMCHAR, start + static_cast<Integer>(i)));
        starts.push_back(static_cast<SmallInt>(at & 0xFFFF));
    }
    return starts;
}

// A column that starts where no other line has one is out of line.
TEST_F(HelpWindow, TablesFitTheirPagesAndTheirColumnsLineUp)
{
    for (const char* code : {"en", "de"}) {
        LanguageManager()->SetLanguageCode(code);
        TFormHilfe* window = nullptr;
        Application->CreateForm(window);
        LanguageManager()->TranslateComponent(window);
        window->Show();
        auto* pages = dynamic_cast<TStyPageControl*>(window->FindComponent("PageControlHilfe"));
        for (const auto& [page, table] : {std::pair{"TabGCode", "RichEditGCode"}, std::pair{"TabGrbl", "RichEditGrbl"}}) {
            pages->SetActivePage(dynamic_cast<TStyTabSheet*>(window->FindComponent(page)));
            Pump();
            auto* edit = dynamic_cast<TRichEdit*>(window->FindComponent(table));
            const Integer lines = edit->Lines()->Count();
            EXPECT_EQ(edit->Perform(EM_GETLINECOUNT), lines) << table << " in " << code << ": a line wraps";
            std::map<Integer, Integer> linesAt;  // column start -> lines with a column there
            for (Integer i = 0; i < lines; ++i)
                for (const Integer x : ColumnStarts(edit, i)) ++linesAt[x];
            for (Integer i = 0; i < lines; ++i)
                for (const Integer x : ColumnStarts(edit, i))
                    EXPECT_GT(linesAt[x], 1) << table << " in " << code << ": \"" << edit->Lines()->Strings(i)
                                             << "\" has a column alone at " << x;
        }
        window->Free();
    }
}

}  // namespace
