#pragma once
// Validators: the abstract non-visual TZvValidationEntity that edits and combo boxes call after their text
// changes, the interface through which it reads and answers a control, and the validator link that such a
// control keeps (the validator reference, the message text, the error flag and the error event).

#include "controls/foundation/ZvObject.h"
#include "controls/framework/ZvControl.h"

class TZvValidationEntity;

using TZvValidationErrorEvent = TDelegate<void(TObject* Sender, Integer ErrorLevel)>;

// What a validator sees of a control.
class IZvValidatedControl : public virtual IInterface {
public:
    virtual TZvString GetValidationMsgString() = 0;
    virtual void SetValidationMsgString(const TZvString& Value) = 0;
    virtual TControl* GetValidatedControl() = 0;
    // The value to check, as text.
    virtual TZvString GetValidatedValue() = 0;
    // Level above 0 is an error.
    virtual void ReportValidationError(Integer Level) = 0;
    virtual TZvValidationEntity* GetValidator() = 0;
    virtual void SetValidator(TZvValidationEntity* Value) = 0;

protected:
    ~IZvValidatedControl() = default;
};

class TZvValidationEntity : public TZvCustomComponent {
public:
    explicit TZvValidationEntity(TComponent* AOwner) : TZvCustomComponent(AOwner) {}

    Integer ErrorLevel() const { return errorLevel_; }
    void SetErrorLevel(Integer Value) { errorLevel_ = Value; }
    bool Active() const { return active_; }
    void SetActive(bool Value) { active_ = Value; }

    // The check itself; what the result means is the validator's own.
    virtual Integer Validate(IZvValidatedControl* Control, bool ShowErrors) = 0;
    // Validate with the control's interface and ShowErrors set; 0 for a control without the interface.
    Integer ValidateControl(TControl* Control);

private:
    Integer errorLevel_ = 1;
    bool active_ = true;
};

// The validator side that edits and combo boxes share: the validator reference (with free notification),
// the message text, the error flag and the error event. The control gives the value.
class TZvValidatedControl : public IZvValidatedControl {
public:
    explicit TZvValidatedControl(TComponent* Self) : self_(Self) {}
    ~TZvValidatedControl();
    TZvValidatedControl(const TZvValidatedControl&) = delete;
    TZvValidatedControl& operator=(const TZvValidatedControl&) = delete;

    TZvValidationEntity* GetValidator() override { return validator_; }
    void SetValidator(TZvValidationEntity* Value) override;
    TZvString GetValidationMsgString() override { return msgString_; }
    void SetValidationMsgString(const TZvString& Value) override { msgString_ = Value; }
    TControl* GetValidatedControl() override;
    // The error flag follows Level; above 0 OnValidationError fires.
    void ReportValidationError(Integer Level) override;
    bool HasValidationError() const { return hasError_; }

    TZvValidationErrorEvent OnValidationError;

protected:
    // Runs the validator, when one is attached, on the control.
    void Validate();
    // For the control's Notification.
    void ValidatorRemoved(TComponent* AComponent);

private:
    TComponent* self_;
    TZvValidationEntity* validator_ = nullptr;
    TZvString msgString_;
    bool hasError_ = false;
};
