#pragma once
// The port box: a drop-down list bound to one setting of a port. It offers the setting's values, shows the
// port's current one and writes the user's choice into the port (AutoApply).

#include "platform/ui/stdctrls/ComboBox.h"
#include "serial/SerSelect.h"

class TSerComboBox : public TCustomComboBox {
public:
    explicit TSerComboBox(TComponent* AOwner);
    ~TSerComboBox() override;

    TCustomSerPort* SerPort() const { return select_.SerPort(); }
    void SetSerPort(TCustomSerPort* Value);
    TSerProperty SerProperty() const { return select_.SerProperty(); }
    void SetSerProperty(TSerProperty Value);
    bool AutoApply() const { return select_.AutoApply(); }
    void SetAutoApply(bool Value) { select_.SetAutoApply(Value); }
    const TSerChoice& Chosen() const { return select_.Chosen(); }

    // The selected item's text, empty without a selection; setting a text that is not an item changes nothing.
    const AnsiString& Text() const override;
    void SetText(const AnsiString& Value) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The user's choice is kept (and applied) before the box's own change event.
    void Select() override;

private:
    void SelectIndex(std::optional<Integer> Index);

    TSerSelect select_;
};
