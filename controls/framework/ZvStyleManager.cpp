#include "controls/framework/ZvStyleManager.h"

#include "controls/framework/ZvStyleApply.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Controls.h"

#include <set>

namespace {

const TPublished<TZvStyleManager> published = TPublished<TZvStyleManager>()
                                                  .Property("About", &TZvStyleManager::About)
                                                  .Property("OnChange", &TZvStyleManager::OnChange);

const bool styleDefined = (DefineBinaryFormProperty(ClassOf<TZvStyleManager>(), "Style",
                                                    [](TObject* manager, TStream* stream) {
                                                        static_cast<TZvStyleManager*>(manager)->LoadFromStream(stream);
                                                    }),
                           true);

// The work section, erased before a merged style is applied and after, however that ends.
class TTempSection {
public:
    explicit TTempSection(TCustomIniFile& Ini) : ini_(Ini) { ini_.EraseSection(ZvStyleTempSection); }
    ~TTempSection() { ini_.EraseSection(ZvStyleTempSection); }
    TTempSection(const TTempSection&) = delete;
    TTempSection& operator=(const TTempSection&) = delete;

private:
    TCustomIniFile& ini_;
};

}  // namespace

TZvStyleManager::TZvStyleManager(TComponent* AOwner) : TZvBaseController(AOwner), styles_(new TZvIniCtrl(this))
{
    styles_->IniPrefix = ppProgram;
    styles_->SetTarget(itMemIniFile);
    styles_->ClearMemoryIni();
    styleNames_.SetSorted(true);
}

TZvStyleManager::~TZvStyleManager() = default;

void TZvStyleManager::LoadFromStream(TStream* Stream)
{
    TStringList lines;
    lines.LoadFromStream(Stream);
    BeginUpdate();
    try {
        styles_->MemoryIni()->SetStrings(&lines);
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TZvStyleManager::SaveToStream(TStream* Stream)
{
    TStringList lines;
    styles_->MemoryIni()->GetStrings(&lines);
    lines.SaveToStream(Stream);
}

void TZvStyleManager::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TZvStyleManager*>(Source);
    if (!other) {
        TZvBaseController::Assign(Source);
        return;
    }
    TMemoryStream text;
    other->SaveToStream(&text);
    text.SetPosition(0);
    LoadFromStream(&text);
}

void TZvStyleManager::Loaded()
{
    TZvBaseController::Loaded();
    Change();
}

void TZvStyleManager::Change()
{
    if (ComponentState().Contains(csLoading)) return;
    ReadStyleNames();
    TZvBaseController::Change();
}

void TZvStyleManager::ReadStyleNames()
{
    TStringList sections;
    Ini().ReadSections(&sections);
    styleNames_.Clear();
    for (Integer i = 0; i < sections.Count(); ++i)
        if (!IsStateStyleName(sections.Strings(i))) styleNames_.Add(sections.Strings(i));
}

void TZvStyleManager::ApplyStyle(TControl* Control, const AnsiString& StyleName, const AnsiString& StateStyle,
                                 bool Merge)
{
    if (!Control) return;
    if (!Merge) {
        ApplyStyleSection(Ini(), StyleName, Control);
        return;
    }
    const TTempSection temp(Ini());
    AnsiString section = ChooseStyleSection(styleNames_, Control->ClassType(), StyleName);
    if (!StateStyle.empty()) section += "|" + StateStyle;
    std::set<AnsiString> used;
    MergeStyleSection(Ini(), section, used);
    ApplyStyleSection(Ini(), ZvStyleTempSection, Control);
}
