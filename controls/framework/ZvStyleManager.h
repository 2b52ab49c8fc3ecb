#pragma once
// The style manager: named styles as sections of an INI text held in memory, applied to a control by
// setting its published properties. Controllers linked to it follow its changes through change links.

#include "controls/foundation/ZvController.h"
#include "controls/foundation/ZvIniCtrl.h"
#include "platform/rtl/StringList.h"

#include <vector>

class TControl;
class TZvFaceController;

class TZvStyleManager : public TZvBaseController {
public:
    explicit TZvStyleManager(TComponent* AOwner);
    ~TZvStyleManager() override;

    // The styles, one section per style; the store starts empty.
    TZvIniCtrl* Styles() const { return styles_; }
    TCustomIniFile& Ini() const { return *styles_->MemoryIni(); }
    // The sorted names of the real styles, without the per-state sub-styles.
    const TStringList& StyleNames() const { return styleNames_; }

    // The styles as INI text lines; loading replaces every style.
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    // From another style manager: its text.
    void Assign(TPersistent* Source) override;
    void Loaded() override;

    // Not while loading: re-reads the style names, then OnChange and the change links.
    void Change() override;

    // Sets Control's properties from a style. Without Merge section StyleName is applied as it is; with
    // it the section chosen for the control's class (with "|" StateStyle when given) is applied after its
    // parents, in a work section erased afterwards.
    void ApplyStyle(TControl* Control, const AnsiString& StyleName, const AnsiString& StateStyle, bool Merge);
    // The controller's style for the control's state: the base style in the Normal state or when the
    // controller keeps no object for the state; else, with the state style object's name as sub-style,
    // when the state object holds one.
    void ApplyControlState(const TZvFaceController* Controller, TControl* Control);
    // StyleName merged onto every client not being loaded or read; a windowed client draws nothing while
    // its style is applied (however that ends) and is invalidated afterwards.
    void ApplyStyleToAll(const std::vector<TControl*>& Clients, const AnsiString& StyleName);

private:
    void ReadStyleNames();

    TZvIniCtrl* styles_;
    TStringList styleNames_;
};
