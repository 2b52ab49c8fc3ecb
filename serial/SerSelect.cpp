/*
 * Offers the values of one port setting as a list of texts and carries the choice between that
 * list and the port. A table row per setting holds the conversions, and the methods look up the
 * row of the current property each time they need it. Choices collect in chosen_ and reach the
 * port only through SelectValue with autoApply_ on. The methods that change the property or the
 * port return the index of the item to select.
 */
#include "serial/SerSelect.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "serial/SerPort.h"
#include "serial/SerPortList.h"
#include "serial/SerTexts.h"

namespace {

using TPort = TCustomSerPort;

// What a box does with one setting: its value texts (none for the port list), the port's value as text,
// a text kept as the chosen value, and the chosen value written into the port.
struct TSetting {
    TSerProperty Property;
    const std::vector<AnsiString>* Texts;
    AnsiString (*Current)(TPort& Port);
    void (*Keep)(TSerChoice& Choice, const AnsiString& Text);
    void (*Apply)(const TSerChoice& Choice, TPort& Port);
};

const TSetting* FindSetting(TSerProperty Property)
{
    // Made on first use: it refers to the value texts, which are made at start-up.
    static const TSetting kSettings[] = {
        {cpPort, nullptr, [](TPort& p) { return p.Port(); }, [](TSerChoice& c, const AnsiString& t) { c.Port = t; },
         [](const TSerChoice& c, TPort& p) { p.SetPort(c.Port); }},
        {cpBaudRate, &BaudRateTexts.Texts(), [](TPort& p) { return BaudRateTexts.ToText(p.BaudRate()); },
         [](TSerChoice& c, const AnsiString& t) { c.BaudRate = BaudRateTexts.FromText(t); },
         [](const TSerChoice& c, TPort& p) { p.SetBaudRate(c.BaudRate); }},
        {cpDataBits, &DataBitsTexts.Texts(), [](TPort& p) { return DataBitsTexts.ToText(p.DataBits()); },
         [](TSerChoice& c, const AnsiString& t) { c.DataBits = DataBitsTexts.FromText(t); },
         [](const TSerChoice& c, TPort& p) { p.SetDataBits(c.DataBits); }},
        {cpStopBits, &StopBitsTexts.Texts(), [](TPort& p) { return StopBitsTexts.ToText(p.StopBits()); },
         [](TSerChoice& c, const AnsiString& t) { c.StopBits = StopBitsTexts.FromText(t); },
         [](const TSerChoice& c, TPort& p) { p.SetStopBits(c.StopBits); }},
        {cpParity, &ParityTexts.Texts(), [](TPort& p) { return ParityTexts.ToText(p.Parity()->Bits()); },
         [](TSerChoice& c, const AnsiString& t) { c.Parity = ParityTexts.FromText(t); },
         [](const TSerChoice& c, TPort& p) { p.Parity()->SetBits(c.Parity); }},
        {cpFlowControl, &FlowControlTexts.Texts(),
         [](TPort& p) { return FlowControlTexts.ToText(p.FlowControl()->FlowControl()); },
         [](TSerChoice& c, const AnsiString& t) { c.FlowControl = FlowControlTexts.FromText(t); },
         [](const TSerChoice& c, TPort& p) { p.FlowControl()->SetFlowControl(c.FlowControl); }},
    };
    for (const TSetting& setting : kSettings)
        if (setting.Property == Property) return &setting;
    return nullptr;
}

}  // namespace

Integer TSerSelect::SetSerProperty(TSerProperty Value)
{
    serProperty_ = Value;
    FillItems();
    // An empty list has nothing to select. Without a port the first item is proposed, and chosen_
    // is not touched.
    if (items_->Count() == 0) return -1;
    return serPort_ ? SelectCurrent() : 0;
}

std::optional<Integer> TSerSelect::SetSerPort(TCustomSerPort* Value)
{
    // Setting the same port again gives no index, so a selection made meanwhile is not reset to
    // the port's value.
    if (serPort_ == Value) return std::nullopt;
    serPort_ = Value;
    if (!serPort_) return std::nullopt;
    return SelectCurrent();
}

// Drops the pointer without using the port, then proposes the first item if there is one.
std::optional<Integer> TSerSelect::PortRemoved()
{
    serPort_ = nullptr;
    if (items_->Count() == 0) return std::nullopt;
    return 0;
}

void TSerSelect::FillItems()
{
    items_->BeginUpdate();
    // Needed for the port list too: ListSerialPorts leaves its strings alone when it fails, and
    // the texts of the previous property would remain.
    items_->Clear();
    if (serProperty_ == cpPort) {
        ListSerialPorts(items_, PortListRoots);
    } else if (const TSetting* setting = FindSetting(serProperty_)) {
        // Texts is set here, because the one row without texts, cpPort, is taken by the branch
        // above.
        for (const AnsiString& text : *setting->Texts) items_->Add(text);
    }
    items_->EndUpdate();
}

Integer TSerSelect::IndexOfText(const AnsiString& Text) const
{
    for (Integer i = 0; i < items_->Count(); ++i)
        if (SameText(items_->Strings(i), Text)) return i;
    return -1;
}

Integer TSerSelect::SelectCurrent()
{
    const TSetting* setting = FindSetting(serProperty_);
    if (!setting || !serPort_) return -1;
    // The port's value may be absent from the list, such as a device given as a path. The result
    // is then -1 and chosen_ keeps its earlier value.
    const Integer index = IndexOfText(setting->Current(*serPort_));
    // The match ignores case, so the item's own spelling is kept: a port named "TTYUSB0" gives
    // "ttyUSB0" when that is the item.
    if (index >= 0) setting->Keep(chosen_, items_->Strings(index));
    return index;
}

void TSerSelect::SelectValue(const AnsiString& Text)
{
    const TSetting* setting = FindSetting(serProperty_);
    if (!setting) return;
    setting->Keep(chosen_, Text);
    // Apply writes the current property alone; other values held in chosen_ do not reach the port
    // here.
    if (autoApply_ && serPort_) setting->Apply(chosen_, *serPort_);
}
