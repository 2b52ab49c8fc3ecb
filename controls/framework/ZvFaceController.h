#pragma once
// A face controller gives the controls linked to it a look that depends on their state: per state it names
// settings objects (font, caption, fill, effect, bevel, colour, switches, style name), and a control asks
// for the object of the state it is in, falling back to its own property when there is none.

#include "controls/foundation/ZvController.h"
#include "controls/framework/ZvCFCStateObject.h"

#include <vector>

class TFont;
class TZv3DCaption;
class TZvFillObject;
class TZvBitmapEffectObject;
class TZvBevel;
class TControl;
class TZvStyleManager;

class TZvFaceController;
using TZvSetFaceControllerEvent = TDelegate<void(TObject* Sender, TZvFaceController* Controller)>;

class TZvFaceController : public TZvCustomComponent {
public:
    explicit TZvFaceController(TComponent* AOwner);
    ~TZvFaceController() override;

    void Assign(TPersistent* Source) override;
    void Loaded() override;

    TZvCFCSettingObjects* SettingObjects() const { return settings_.get(); }
    TZvCFCStateObjects* States() const { return states_.get(); }
    void SetStates(TZvCFCStateObjects* Value) { states_->Assign(Value); }
    const AnsiString& StyleName() const { return styleName_; }
    // A new name is applied to every client.
    void SetStyleName(const AnsiString& Value);
    TZvStyleManager* StyleManager() const { return styleManager_; }
    // Follows the new manager's changes and applies the style to every client.
    void SetStyleManager(TZvStyleManager* Value);
    // The style of the control's state, from the style manager; nothing without one or while styling.
    void ApplyControlState(TControl* Control);

    // The controls linked to the controller.
    void AddClient(TControl* Control);
    void RemoveClient(TControl* Control);
    const std::vector<TControl*>& Clients() const { return clients_; }

    // The state object of the control's current state; null when the controller has none for it.
    TZvCFCStateObject* CurrentState(TObject* Control) const;
    // In the current state's settings, the first object of that class; null otherwise.
    TPersistent* FindStateSetting(TObject* Control, TClass AClass) const;

    TFont* GetFont(TObject* Control) const;
    TZv3DCaption* GetFont3D(TObject* Control) const;
    TZvFillObject* GetFill(TObject* Control) const;
    TZvBitmapEffectObject* GetBackFX(TObject* Control) const;
    TZvBevel* GetBevel(TObject* Control) const;
    // The state's switches, else the control's own answers.
    bool GetTransparent(TObject* Control) const;
    bool GetCtlXP(TObject* Control) const;
    bool GetCtl3D(TObject* Control) const;
    TColor GetColor(TObject* Control) const;

    TZvSetFaceControllerEvent OnSetFaceController;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ApplyStyleToAll();

    template <class T>
    T* Setting(TObject* Control) const
    {
        return static_cast<T*>(FindStateSetting(Control, ClassOf<T>()));
    }

    std::unique_ptr<TZvCFCSettingObjects> settings_;
    std::unique_ptr<TZvCFCStateObjects> states_;
    AnsiString styleName_;
    TZvStyleManager* styleManager_ = nullptr;
    TZvChangeLink styleLink_;
    bool updatingStyle_ = false;
    std::vector<TControl*> clients_;
};
