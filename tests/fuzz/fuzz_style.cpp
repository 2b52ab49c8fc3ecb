// Style texts of any shape are read as INI text, merged (parents first) and applied to a panel: keys that do
// not fit are skipped, and the panel's update bracket is always closed again.

#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvStyleApply.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        SetBackend(std::make_unique<THeadlessBackend>());
        Application->Initialize();
        return true;
    }();
    (void)ready;
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    TMemIniFile ini("");
    TStringList lines;
    lines.SetText(text);
    ini.SetStrings(&lines);
    TStringList sections;
    ini.ReadSections(&sections);
    sections.SetSorted(true);
    TZvSimplePanel panel(nullptr);
    for (Integer i = 0; i < sections.Count() && i < 8; ++i) {
        const AnsiString section = ChooseStyleSection(sections, panel.ClassType(), sections.Strings(i));
        std::set<AnsiString> used;
        ini.EraseSection(ZvStyleTempSection);
        MergeStyleSection(ini, section, used);
        ApplyStyleSection(ini, ZvStyleTempSection, &panel);
        if (panel.IsUpdating()) std::abort();
    }
    return 0;
}
