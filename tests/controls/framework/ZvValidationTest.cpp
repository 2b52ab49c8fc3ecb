/*
 * Joins a small validator to a probe control and follows one validation from end to end. The
 * control's Validate calls the attached validator, which asks the control for its value, reports a
 * level back to it and returns that level. The control keeps the error state and raises its event.
 */
#include "controls/framework/ZvFaceIntf.h"
#include "controls/framework/ZvVldBase.h"
#include "platform/rtl/Strings.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <memory>

namespace {

// A validator that calls text shorter than three characters an error of its ErrorLevel.
class TLengthValidator : public TZvValidationEntity {
public:
    using TZvValidationEntity::TZvValidationEntity;
    Integer Validate(IZvValidatedControl* Control, bool ShowErrors) override
    {
        LastShowErrors = ShowErrors;
        // Level 0 means no error: "ab" has 2 characters and gives the ErrorLevel, "abc" has 3 and
        // gives 0.
        const Integer level = Control->GetValidatedValue().size() < 3 ? ErrorLevel() : 0;
        // Reported for good values too, since this is how an earlier error is cleared.
        Control->ReportValidationError(level);
        return level;
    }
    bool LastShowErrors = false;
};

// A control that offers the validator its caption.
class TValidatedProbe : public TProbeControl, public TZvInterfaceHost, public TZvValidatedControl {
public:
    explicit TValidatedProbe(TComponent* AOwner) : TProbeControl(AOwner), TZvValidatedControl(this) {}
    TZvString GetValidatedValue() override { return UTF8Decode(Caption()); }
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TProbeControl::Notification(AComponent, Operation);
        // Drops the pointer to a validator that is being destroyed; without this the probe would
        // call a dead object on its next Validate.
        if (Operation == opRemove) ValidatorRemoved(AComponent);
    }
    using TZvValidatedControl::Validate;
};

class ZvValidationTest : public FrameworkTest {};

TEST_F(ZvValidationTest, DescendantValidatesWithShowErrorsAndTheControlReportsTheLevel)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* validator = new TLengthValidator(owner.get());
    EXPECT_EQ(validator->ErrorLevel(), 1);
    EXPECT_TRUE(validator->Active());
    validator->SetErrorLevel(4);

    auto* probe = new TValidatedProbe(owner.get());
    std::vector<Integer> reported;
    probe->OnValidationError = TZvValidationErrorEvent::Bind([&](TObject*, Integer Level) { reported.push_back(Level); });
    probe->SetValidator(validator);
    probe->SetCaption("ab");
    probe->Validate();
    EXPECT_TRUE(validator->LastShowErrors);
    EXPECT_TRUE(probe->HasValidationError());
    probe->SetCaption("abc");
    probe->Validate();
    EXPECT_FALSE(probe->HasValidationError());
    // Two validations but one event: the change back to level 0 is not announced.
    EXPECT_EQ(reported, std::vector<Integer>{4});

    // A control without the interface is not validated.
    TProbeControl plain(nullptr);
    EXPECT_EQ(validator->ValidateControl(&plain), 0);

    delete validator;
    EXPECT_EQ(probe->GetValidator(), nullptr);
    probe->Validate();  // nothing attached: no call
}

}  // namespace
