/*
 * Saves and restores the port's settings as text, in a registry key or an ini section. One table
 * pairs each stored key with a function that reads the setting and one that sets it, and the store
 * and load methods are thin passes over that table through ForEachStoredKey. That walk skips the
 * groups missing from the port's StoredProps and decides about the custom rate while it runs. On a
 * load the order of the table therefore matters: the baud rate has to be set before the custom
 * rate is looked at.
 */
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/RegistryIniFile.h"
#include "serial/SerPort.h"
#include "serial/SerTexts.h"

namespace {

using TPort = TCustomSerPort;

// One stored value: its group, its key, and the port's setting as text and back.
struct TStoredKey {
    // A key is handled only while the port's StoredProps contains this group.
    TStoredProp Group;
    // The name of the value in storage; after a change here, values stored under the former name
    // are no longer found.
    const char* Key;
    AnsiString (*Get)(TPort& Port);
    // Goes through the port's public setters, so a load into an open port can apply line settings
    // value by value rather than once at the end.
    void (*Set)(TPort& Port, const AnsiString& Text);
};

AnsiString IntText(Integer Value)
{
    return IntToStr(Value);
}

// In the order in which the groups and keys are written and read.
const TStoredKey kStoredKeys[] = {
    {spBasic, "Port", [](TPort& p) { return p.Port(); }, [](TPort& p, const AnsiString& t) { p.SetPort(t); }},
    {spBasic, "BaudRate", [](TPort& p) { return BaudRateTexts.ToText(p.BaudRate()); },
     [](TPort& p, const AnsiString& t) { p.SetBaudRate(BaudRateTexts.FromText(t)); }},
    {spBasic, "CustomBaudRate", [](TPort& p) { return IntText(p.CustomBaudRate()); },
     [](TPort& p, const AnsiString& t) { p.SetCustomBaudRate(StrToIntDef(t, 9600)); }},
    {spBasic, "StopBits", [](TPort& p) { return StopBitsTexts.ToText(p.StopBits()); },
     [](TPort& p, const AnsiString& t) { p.SetStopBits(StopBitsTexts.FromText(t)); }},
    {spBasic, "DataBits", [](TPort& p) { return DataBitsTexts.ToText(p.DataBits()); },
     [](TPort& p, const AnsiString& t) { p.SetDataBits(DataBitsTexts.FromText(t)); }},
    {spBasic, "Parity", [](TPort& p) { return ParityTexts.ToText(p.Parity()->Bits()); },
     [](TPort& p, const AnsiString& t) { p.Parity()->SetBits(ParityTexts.FromText(t)); }},
    {spBasic, "FlowControl", [](TPort& p) { return FlowControlTexts.ToText(p.FlowControl()->FlowControl()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetFlowControl(FlowControlTexts.FromText(t)); }},

    {spOthers, "EventChar", [](TPort& p) { return CharToText(p.EventChar()); },
     [](TPort& p, const AnsiString& t) { p.SetEventChar(TextToChar(t)); }},
    {spOthers, "DiscardNull", [](TPort& p) { return BoolToText(p.DiscardNull()); },
     [](TPort& p, const AnsiString& t) { p.SetDiscardNull(TextToBool(t)); }},

    {spParity, "Parity.Check", [](TPort& p) { return BoolToText(p.Parity()->Check()); },
     [](TPort& p, const AnsiString& t) { p.Parity()->SetCheck(TextToBool(t)); }},
    {spParity, "Parity.Replace", [](TPort& p) { return BoolToText(p.Parity()->Replace()); },
     [](TPort& p, const AnsiString& t) { p.Parity()->SetReplace(TextToBool(t)); }},
    {spParity, "Parity.ReplaceChar", [](TPort& p) { return CharToText(p.Parity()->ReplaceChar()); },
     [](TPort& p, const AnsiString& t) { p.Parity()->SetReplaceChar(TextToChar(t)); }},

    {spBuffer, "Buffer.OutputSize", [](TPort& p) { return IntText(p.Buffer()->OutputSize()); },
     [](TPort& p, const AnsiString& t) { p.Buffer()->SetOutputSize(StrToIntDef(t, p.Buffer()->OutputSize())); }},
    {spBuffer, "Buffer.InputSize", [](TPort& p) { return IntText(p.Buffer()->InputSize()); },
     [](TPort& p, const AnsiString& t) { p.Buffer()->SetInputSize(StrToIntDef(t, p.Buffer()->InputSize())); }},

    {spTimeouts, "Timeouts.ReadInterval", [](TPort& p) { return IntText(p.Timeouts()->ReadInterval()); },
     [](TPort& p, const AnsiString& t) {
         // Text that is not a number sets the present value again, so a damaged entry leaves the
         // time-out as it was. With a read interval of 50, "20" gives 20 and "abc" gives 50. The
         // other time-outs and the buffer sizes follow the same rule.
         p.Timeouts()->SetReadInterval(StrToIntDef(t, p.Timeouts()->ReadInterval()));
     }},
    {spTimeouts, "Timeouts.ReadTotalConstant", [](TPort& p) { return IntText(p.Timeouts()->ReadTotalConstant()); },
     [](TPort& p, const AnsiString& t) {
         p.Timeouts()->SetReadTotalConstant(StrToIntDef(t, p.Timeouts()->ReadTotalConstant()));
     }},
    {spTimeouts, "Timeouts.ReadTotalMultiplier", [](TPort& p) { return IntText(p.Timeouts()->ReadTotalMultiplier()); },
     [](TPort& p, const AnsiString& t) {
         p.Timeouts()->SetReadTotalMultiplier(StrToIntDef(t, p.Timeouts()->ReadTotalMultiplier()));
     }},
    {spTimeouts, "Timeouts.WriteTotalConstant", [](TPort& p) { return IntText(p.Timeouts()->WriteTotalConstant()); },
     [](TPort& p, const AnsiString& t) {
         p.Timeouts()->SetWriteTotalConstant(StrToIntDef(t, p.Timeouts()->WriteTotalConstant()));
     }},
    {spTimeouts, "Timeouts.WriteTotalMultiplier",
     [](TPort& p) { return IntText(p.Timeouts()->WriteTotalMultiplier()); },
     [](TPort& p, const AnsiString& t) {
         p.Timeouts()->SetWriteTotalMultiplier(StrToIntDef(t, p.Timeouts()->WriteTotalMultiplier()));
     }},

    {spFlowControl, "FlowControl.ControlRTS", [](TPort& p) { return RTSTexts.ToText(p.FlowControl()->ControlRTS()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetControlRTS(RTSTexts.FromText(t)); }},
    {spFlowControl, "FlowControl.ControlDTR", [](TPort& p) { return DTRTexts.ToText(p.FlowControl()->ControlDTR()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetControlDTR(DTRTexts.FromText(t)); }},
    {spFlowControl, "FlowControl.DSRSensitivity",
     [](TPort& p) { return BoolToText(p.FlowControl()->DSRSensitivity()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetDSRSensitivity(TextToBool(t)); }},
    {spFlowControl, "FlowControl.OutCTSFlow", [](TPort& p) { return BoolToText(p.FlowControl()->OutCTSFlow()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetOutCTSFlow(TextToBool(t)); }},
    {spFlowControl, "FlowControl.OutDSRFlow", [](TPort& p) { return BoolToText(p.FlowControl()->OutDSRFlow()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetOutDSRFlow(TextToBool(t)); }},
    {spFlowControl, "FlowControl.TxContinueOnXoff",
     [](TPort& p) { return BoolToText(p.FlowControl()->TxContinueOnXoff()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetTxContinueOnXoff(TextToBool(t)); }},
    {spFlowControl, "FlowControl.XonXoffIn", [](TPort& p) { return BoolToText(p.FlowControl()->XonXoffIn()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetXonXoffIn(TextToBool(t)); }},
    {spFlowControl, "FlowControl.XonXoffOut", [](TPort& p) { return BoolToText(p.FlowControl()->XonXoffOut()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetXonXoffOut(TextToBool(t)); }},
    {spFlowControl, "FlowControl.XoffChar", [](TPort& p) { return CharToText(p.FlowControl()->XoffChar()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetXoffChar(TextToChar(t)); }},
    {spFlowControl, "FlowControl.XonChar", [](TPort& p) { return CharToText(p.FlowControl()->XonChar()); },
     [](TPort& p, const AnsiString& t) { p.FlowControl()->SetXonChar(TextToChar(t)); }},
};

// The groups in the order in which they are handled.
constexpr TStoredProp kGroupOrder[] = {spBasic, spOthers, spParity, spBuffer, spTimeouts, spFlowControl};

bool IsCustomRate(const TStoredKey& Key)
{
    // Compared as a string object, since == on two const char pointers would compare addresses.
    return AnsiString(Key.Key) == "CustomBaudRate";
}

// Calls Handle for every key of the stored groups; the custom rate only goes with brCustom.
template <class F>
void ForEachStoredKey(TPort& Port, F&& Handle)
{
    // The outer loop gives the order of the groups, the table the order within one. A group absent
    // from kGroupOrder would be neither stored nor loaded, even with rows in the table.
    for (TStoredProp group : kGroupOrder) {
        if (!Port.StoredProps().Contains(group)) continue;
        // The baud rate is asked for at the custom key, not once before the loop. On a load, a
        // stored BaudRate of brCustom is already set when CustomBaudRate comes up, so the custom
        // value is read; after a fixed rate it is passed over and the port's custom rate stays.
        for (const TStoredKey& key : kStoredKeys)
            if (key.Group == group && (!IsCustomRate(key) || Port.BaudRate() == brCustom)) Handle(key);
    }
}

}  // namespace

// Under a fixed baud rate the custom rate is not written, but one written earlier is not deleted
// either. It stays in the key, and a load that reads the fixed BaudRate passes over it.
void TCustomSerPort::StoreRegistry(TRegistryIniFile* Key)
{
    ForEachStoredKey(*this, [&](const TStoredKey& key) { Key->WriteString("", key.Key, key.Get(*this)); });
}

void TCustomSerPort::StoreIniFile(TCustomIniFile* IniFile)
{
    // The component's name is the section, so a port renamed between storing and loading does not
    // find its values.
    ForEachStoredKey(*this, [&](const TStoredKey& key) { IniFile->WriteString(Name(), key.Key, key.Get(*this)); });
}

// A value the key does not hold leaves its setting as it is.
void TCustomSerPort::LoadRegistry(TRegistryIniFile* Key)
{
    ForEachStoredKey(*this, [&](const TStoredKey& key) {
        // The setters convert whatever text they are given, so a missing value must not reach
        // them.
        if (Key->ValueExists("", key.Key)) key.Set(*this, Key->ReadString("", key.Key, ""));
    });
}

void TCustomSerPort::LoadIniFile(TCustomIniFile* IniFile)
{
    ForEachStoredKey(*this, [&](const TStoredKey& key) {
        // The present setting, turned to text, serves as the default, so a missing key sets the
        // value the port already has. The custom rate takes 9600 instead: with BaudRate at
        // brCustom and no CustomBaudRate in the section, a port set to 19200 goes to 9600.
        const AnsiString current = IsCustomRate(key) ? AnsiString("9600") : key.Get(*this);
        key.Set(*this, IniFile->ReadString(Name(), key.Key, current));
    });
}
