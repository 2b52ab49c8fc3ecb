/*
 * Keeps styles as the sections of an in-memory INI and puts them on controls. New text arrives
 * through LoadFromStream, from a form description or from Assign; Change then rebuilds the sorted
 * name list before anyone is notified. ApplyStyle chooses a section from that list, merges it with
 * its parents into the work section and applies the result, while ApplyControlState and
 * ApplyStyleToAll settle which style and which controls go to it. The name list must match the INI
 * text, so code that edits the INI directly has to call Change before a merged style is applied.
 */
#include "controls/framework/ZvStyleManager.h"

#include "controls/framework/ZvCFCSettingObject.h"
#include "controls/framework/ZvFaceController.h"
#include "controls/framework/ZvStyleApply.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"

#include <set>

namespace {

const TPublished<TZvStyleManager> published = TPublished<TZvStyleManager>()
                                                  .Property("About", &TZvStyleManager::About)
                                                  .Property("OnChange", &TZvStyleManager::OnChange);

// The styles' text, when there is any.
const bool styleDefined = (DefineBinaryFormProperty(
                               ClassOf<TZvStyleManager>(), "Style",
                               [](TObject* manager, TStream* stream) {
                                   static_cast<TZvStyleManager*>(manager)->LoadFromStream(stream);
                               },
                               [](TObject* manager, TStream* stream) {
                                   static_cast<TZvStyleManager*>(manager)->SaveToStream(stream);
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

// Switches a windowed control's drawing off while it lives, on again and invalidated when it goes.
class TRedrawOff {
public:
    explicit TRedrawOff(TControl* Control) : window_(dynamic_cast<TWinControl*>(Control))
    {
        // A window without a handle has nothing on screen to hold back, so it is treated like a
        // control that is not windowed.
        if (window_ && !window_->HandleAllocated()) window_ = nullptr;
        if (window_) window_->Perform(WM_SETREDRAW, 0);
    }
    ~TRedrawOff()
    {
        if (!window_) return;
        window_->Perform(WM_SETREDRAW, 1);
        window_->Invalidate();
    }
    TRedrawOff(const TRedrawOff&) = delete;
    TRedrawOff& operator=(const TRedrawOff&) = delete;

private:
    TWinControl* window_;
};

}  // namespace

TZvStyleManager::TZvStyleManager(TComponent* AOwner) : TZvBaseController(AOwner), styles_(new TZvIniCtrl(this))
{
    styles_->IniPrefix = ppProgram;
    styles_->SetTarget(itMemIniFile);
    styles_->ClearMemoryIni();
    // ChooseStyleSection searches forward from a name and needs names with a common beginning to
    // stand together.
    styleNames_.SetSorted(true);
}

TZvStyleManager::~TZvStyleManager() = default;

void TZvStyleManager::LoadFromStream(TStream* Stream)
{
    TStringList lines;
    // Read before the update begins, so a stream that fails leaves the present styles in place.
    lines.LoadFromStream(Stream);
    BeginUpdate();
    try {
        styles_->MemoryIni()->SetStrings(&lines);
    } catch (...) {
        // The update is closed on this path too, or the manager would stay in its updating state.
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
    // Writing left the position at the end of the text, and loading starts from the current
    // position.
    text.SetPosition(0);
    LoadFromStream(&text);
}

void TZvStyleManager::Loaded()
{
    // The base call must come first: it takes csLoading away, and Change returns early while that
    // is set.
    TZvBaseController::Loaded();
    Change();
}

void TZvStyleManager::Change()
{
    if (ComponentState().Contains(csLoading)) return;
    // Names are refreshed before the base class notifies, so a listener that applies a style finds
    // the new ones.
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
    // Without Merge there is no choice by class, no parent and no state style; StateStyle is
    // ignored.
    if (!Merge) {
        ApplyStyleSection(Ini(), StyleName, Control);
        return;
    }
    // Lives until the function returns, so the merged keys are still there when they are applied
    // below.
    const TTempSection temp(Ini());
    AnsiString section = ChooseStyleSection(styleNames_, Control->ClassType(), StyleName);
    // The bar makes the state style a child of the chosen section: "Flat" with "Hot" becomes
    // "Flat|Hot", whose keys are written last and win. If that section does not exist, the
    // parents' values remain.
    if (!StateStyle.empty()) section += "|" + StateStyle;
    std::set<AnsiString> used;
    MergeStyleSection(Ini(), section, used);
    ApplyStyleSection(Ini(), ZvStyleTempSection, Control);
}

void TZvStyleManager::ApplyControlState(const TZvFaceController* Controller, TControl* Control)
{
    if (!Controller || !Control) return;
    TZvCFCStateObject* state = nullptr;
    // In the Normal state the controller is not asked, and state stays null just as when it has no
    // object for the state.
    if (StateOf(ControlPattern(Control)) != fcsNormal) state = Controller->CurrentState(Control);
    if (!state) return ApplyStyle(Control, Controller->StyleName(), "", true);
    // A state object without a style setting changes nothing; the base style is not applied in its
    // place.
    if (auto* style = static_cast<TZvStyleObject*>(state->FindSetting(ClassOf<TZvStyleObject>())))
        ApplyStyle(Control, Controller->StyleName(), style->StyleName(), true);
}

void TZvStyleManager::ApplyStyleToAll(const std::vector<TControl*>& Clients, const AnsiString& StyleName)
{
    for (TControl* client : Clients) {
        // Such a client is still receiving its stored properties. The list itself must not contain
        // null.
        if (client->ComponentState().Contains(csLoading) || client->ComponentState().Contains(csReading)) continue;
        // Made anew for each client, so drawing is back on before the next client's turn.
        const TRedrawOff redraw(client);
        ApplyStyle(client, StyleName, "", true);
    }
}
