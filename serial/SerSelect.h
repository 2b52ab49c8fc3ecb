#pragma once
// The logic of a port box: the items of one port setting, the item that shows the bound port's value, and
// the user's choice, kept and (with AutoApply) written into the port. The box owns the item list and the
// selection; the methods that change what is selected return the index to select (-1: none).

#include "platform/os/PortList.h"
#include "serial/SerTypes.h"

#include <optional>

class TCustomSerPort;
class TStrings;

ZV_ENUM(TSerProperty, cpNone, cpPort, cpBaudRate, cpDataBits, cpStopBits, cpParity, cpFlowControl);

// The last value chosen of each setting.
struct TSerChoice {
    AnsiString Port;
    TBaudRate BaudRate = br9600;
    TDataBits DataBits = dbEight;
    TStopBits StopBits = sbOneStopBit;
    TParityBits Parity = prNone;
    TFlowControl FlowControl = fcNone;
};

class TSerSelect : public TObject {
public:
    // Items is the box's own list.
    explicit TSerSelect(TStrings* Items) : items_(Items) {}

    TStrings* Items() const { return items_; }
    TCustomSerPort* SerPort() const { return serPort_; }
    TSerProperty SerProperty() const { return serProperty_; }
    bool AutoApply() const { return autoApply_; }
    void SetAutoApply(bool Value) { autoApply_ = Value; }
    const TSerChoice& Chosen() const { return chosen_; }

    // Stores the setting and fills the items; selects the port's value, or the first item without a port.
    Integer SetSerProperty(TSerProperty Value);
    // Nothing for the port already bound; else the port's value is selected (nothing to select for none).
    std::optional<Integer> SetSerPort(TCustomSerPort* Value);
    // The bound port is being destroyed: it is forgotten and the first item is selected.
    std::optional<Integer> PortRemoved();

    // The items of the setting: the port list, or the texts of the setting's values.
    void FillItems();
    // The item that matches the port's value, ignoring case; a match is also kept as the chosen value.
    Integer SelectCurrent();
    // The user chose Text: it is kept and, with AutoApply and a bound port, written into the port.
    void SelectValue(const AnsiString& Text);
    // The item with this text, ignoring case; -1 when there is none.
    Integer IndexOfText(const AnsiString& Text) const;

    // Where the port list is read from.
    TPortListRoots PortListRoots;

private:
    TStrings* items_;
    TCustomSerPort* serPort_ = nullptr;
    TSerProperty serProperty_ = cpNone;
    bool autoApply_ = false;
    TSerChoice chosen_;
};
