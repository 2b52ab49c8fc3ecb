/*
 * Answers questions about a control's look by turning its state into a state object and picking
 * the first setting of the wanted class there; for the switches and the colour the control's own
 * IZvFaceClient answers are the fallback. It also passes its clients to a style manager when the
 * manager, the style name or the manager's change link calls for it. Both styling paths share
 * updatingStyle_, which keeps one round from starting another. States refer to settings objects,
 * which decides the order of construction and teardown.
 */
#include "controls/framework/ZvFaceController.h"

#include "controls/foundation/ZvBevel.h"
#include "controls/foundation/ZvCaptions.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvFaceIntf.h"
#include "controls/framework/ZvStyleManager.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Controls.h"

#include <algorithm>

TZvFaceController::TZvFaceController(TComponent* AOwner)
    : TZvCustomComponent(AOwner),
      settings_(std::make_unique<TZvCFCSettingObjects>(nullptr)),
      states_(std::make_unique<TZvCFCStateObjects>(this, settings_.get()))
{
    // A settings object that is removed is reported to the states, so that they do not keep a
    // pointer to it.
    settings_->OnRemove = [this](TPersistent* Object) { states_->Forget(Object); };
    styleLink_.OnChange = TNotifyEvent::Bind([this](TObject*) { ApplyStyleToAll(); });
}

TZvFaceController::~TZvFaceController()
{
    // Takes styleLink_ and the free notification back from the manager while this object is still
    // whole; with null the setter returns before any style is applied.
    SetStyleManager(nullptr);
    // Members are destroyed in reverse order, states_ before settings_, so a removal reported
    // during the teardown of settings_ would reach states that are gone.
    settings_->OnRemove = nullptr;
    // The loop runs over a copy, because a client that calls RemoveClient while letting go would
    // invalidate iterators into clients_.
    for (TControl* client : std::vector<TControl*>(clients_)) {
        if (auto* face = dynamic_cast<IZvFaceClient*>(client)) face->SetFaceController(nullptr);
    }
}

void TZvFaceController::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvFaceController*>(Source);
    if (!source) return TZvCustomComponent::Assign(Source);
    settings_->Assign(source->settings_.get());
    states_->Assign(source->states_.get());
    // Bind comes once both settings and states have been copied, as Loaded calls it after
    // streaming. The style name is then stored directly, without applying a style.
    states_->Bind();
    styleName_ = source->styleName_;
}

void TZvFaceController::Loaded()
{
    TZvCustomComponent::Loaded();
    states_->Bind();
}

void TZvFaceController::AddClient(TControl* Control)
{
    if (Control && std::find(clients_.begin(), clients_.end(), Control) == clients_.end()) clients_.push_back(Control);
}

void TZvFaceController::RemoveClient(TControl* Control)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), Control), clients_.end());
}

void TZvFaceController::SetStyleName(const AnsiString& Value)
{
    if (Value == styleName_) return;
    styleName_ = Value;
    ApplyStyleToAll();
}

void TZvFaceController::SetStyleManager(TZvStyleManager* Value)
{
    if (Value == styleManager_) return;
    if (styleManager_) {
        styleManager_->UnregisterChangeLink(&styleLink_);
        styleManager_->RemoveFreeNotification(this);
    }
    styleManager_ = Value;
    if (!styleManager_) return;
    styleManager_->RegisterChangeLink(&styleLink_);
    styleManager_->FreeNotification(this);
    ApplyStyleToAll();
}

void TZvFaceController::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvCustomComponent::Notification(AComponent, Operation);
    // The going manager has let its links go already.
    if (Operation == opRemove && AComponent == styleManager_) styleManager_ = nullptr;
}

void TZvFaceController::ApplyControlState(TControl* Control)
{
    // Styling a client can change its state and lead back here; the flag ends such a nested call
    // at once.
    if (updatingStyle_ || !styleManager_) return;
    styleManager_->ApplyControlState(this, Control);
}

void TZvFaceController::ApplyStyleToAll()
{
    if (!styleManager_ || updatingStyle_) return;
    updatingStyle_ = true;
    try {
        styleManager_->ApplyStyleToAll(clients_, styleName_);
    } catch (...) {
        // The flag is cleared before the exception goes on, or all later styling would be silently
        // skipped.
        updatingStyle_ = false;
        throw;
    }
    updatingStyle_ = false;
}

TZvCFCStateObject* TZvFaceController::CurrentState(TObject* Control) const
{
    // The control's flags become a pattern, the pattern a state, and the table gives the key by
    // which that state's object is found.
    const TZvFaceState state = StateOf(ControlPattern(Control));
    return states_->Find(ZvStateTable()[state]);
}

TPersistent* TZvFaceController::FindStateSetting(TObject* Control, TClass AClass) const
{
    TZvCFCStateObject* state = CurrentState(Control);
    return state ? state->FindSetting(AClass) : nullptr;
}

TFont* TZvFaceController::GetFont(TObject* Control) const { return Setting<TFont>(Control); }
TZv3DCaption* TZvFaceController::GetFont3D(TObject* Control) const { return Setting<TZv3DCaption>(Control); }
TZvFillObject* TZvFaceController::GetFill(TObject* Control) const { return Setting<TZvFillObject>(Control); }
TZvBitmapEffectObject* TZvFaceController::GetBackFX(TObject* Control) const
{
    return Setting<TZvBitmapEffectObject>(Control);
}
TZvBevel* TZvFaceController::GetBevel(TObject* Control) const { return Setting<TZvBevel>(Control); }

bool TZvFaceController::GetTransparent(TObject* Control) const
{
    // A switch object in the current state wins even when its answer is false. The control is
    // asked only when the state has none, and an object without IZvFaceClient counts as not
    // transparent.
    if (auto* settings = Setting<TZvCtlSettings>(Control)) return settings->Transparent();
    auto* face = dynamic_cast<IZvFaceClient*>(Control);
    return face && face->IsTransparent();
}

bool TZvFaceController::GetCtlXP(TObject* Control) const
{
    if (auto* settings = Setting<TZvCtlSettings>(Control)) return settings->CtlXP();
    auto* face = dynamic_cast<IZvFaceClient*>(Control);
    return face && face->IsCtlXP();
}

bool TZvFaceController::GetCtl3D(TObject* Control) const
{
    auto* face = dynamic_cast<IZvFaceClient*>(Control);
    return face && face->IsCtl3D();
}

TColor TZvFaceController::GetColor(TObject* Control) const
{
    if (auto* color = Setting<TZvColorObject>(Control)) return color->Color();
    auto* face = dynamic_cast<IZvFaceClient*>(Control);
    return face ? face->GetColor() : static_cast<TColor>(0xFF000001);
}

namespace {

const TPublished<TZvFaceController> faceController =
    TPublished<TZvFaceController>()
        .Property("About", &TZvFaceController::About)
        .Property("StyleManager", &TZvFaceController::StyleManager, &TZvFaceController::SetStyleManager)
        .Property("StyleName", &TZvFaceController::StyleName, &TZvFaceController::SetStyleName)
        .Property("States", &TZvFaceController::States, &TZvFaceController::SetStates)
        .Property("OnSetFaceController", &TZvFaceController::OnSetFaceController);

// The settings objects as their component stream, when there are any.
const bool settingsDefined = (DefineBinaryFormProperty(
                                  ClassOf<TZvFaceController>(), "Settings",
                                  [](TObject* controller, TStream* stream) {
                                      static_cast<TZvFaceController*>(controller)->SettingObjects()->LoadFromStream(stream);
                                  },
                                  [](TObject* controller, TStream* stream) {
                                      TZvCFCSettingObjects* settings = static_cast<TZvFaceController*>(controller)->SettingObjects();
                                      // With no settings objects, nothing is written to the
                                      // stream.
                                      if (settings->Count() > 0) settings->SaveToStream(stream);
                                  }),
                              true);

}  // namespace
