/*
 * Checks what the setters of a serial port and its nested settings objects store, and how often a
 * change makes the port apply its settings. No port is opened; a counting port tallies the
 * applications of line settings, timeouts and buffer sizes separately. Setters called on the
 * nested objects reach the counters of the port that owns them, while objects created without an
 * owner only hold values. The flow control tests work with the individual flags, from which the
 * mode is derived and which setting a mode rewrites.
 */
#include "platform/rtl/Exceptions.h"
#include "tests/serial/SerialTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Matches the three counters of TCountingPort; a change must raise its own group's counter and
// leave the other two at zero.
enum TGroup { gLine, gTimeouts, gBuffer };

struct TChange {
    const char* Name;
    TGroup Group;
    // Runs twice on the same port, so it must set a fixed value, and one that differs from the
    // default, or the first call would count nothing.
    std::function<void(TCustomSerPort&)> Set;
};

// For example, ReadInterval goes from -1 to 5 and counts one timeout application; the second 5 is
// equal and adds none. CustomBaudRate counts too, although the rate itself stays at br9600.
TEST(SerSettings, AChangedValueAppliesItsGroupOnceAndAnEqualOneNothing)
{
    const TChange changes[] = {
        {"BaudRate", gLine, [](TCustomSerPort& p) { p.SetBaudRate(br115200); }},
        {"CustomBaudRate", gLine, [](TCustomSerPort& p) { p.SetCustomBaudRate(250000); }},
        {"StopBits", gLine, [](TCustomSerPort& p) { p.SetStopBits(sbTwoStopBits); }},
        {"DataBits", gLine, [](TCustomSerPort& p) { p.SetDataBits(dbSeven); }},
        {"DiscardNull", gLine, [](TCustomSerPort& p) { p.SetDiscardNull(true); }},
        {"EventChar", gLine, [](TCustomSerPort& p) { p.SetEventChar('\n'); }},
        {"Parity.Bits", gLine, [](TCustomSerPort& p) { p.Parity()->SetBits(prEven); }},
        {"Parity.Check", gLine, [](TCustomSerPort& p) { p.Parity()->SetCheck(true); }},
        {"Parity.ReplaceChar", gLine, [](TCustomSerPort& p) { p.Parity()->SetReplaceChar('?'); }},
        {"FlowControl.ControlRTS", gLine, [](TCustomSerPort& p) { p.FlowControl()->SetControlRTS(rtsToggle); }},
        {"FlowControl.XonChar", gLine, [](TCustomSerPort& p) { p.FlowControl()->SetXonChar('Q'); }},
        {"FlowControl.TxContinueOnXoff", gLine, [](TCustomSerPort& p) { p.FlowControl()->SetTxContinueOnXoff(true); }},
        {"Timeouts.ReadInterval", gTimeouts, [](TCustomSerPort& p) { p.Timeouts()->SetReadInterval(5); }},
        {"Timeouts.WriteTotalConstant", gTimeouts, [](TCustomSerPort& p) { p.Timeouts()->SetWriteTotalConstant(50); }},
        {"Buffer.InputSize", gBuffer, [](TCustomSerPort& p) { p.Buffer()->SetInputSize(4096); }},
        {"Buffer.OutputSize", gBuffer, [](TCustomSerPort& p) { p.Buffer()->SetOutputSize(16); }},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        // A new port for each change starts the counters at zero and the settings at their
        // defaults.
        TCountingPort port(nullptr);
        change.Set(port);
        change.Set(port);
        EXPECT_EQ(port.LineApplied, change.Group == gLine ? 1 : 0);
        EXPECT_EQ(port.TimeoutsApplied, change.Group == gTimeouts ? 1 : 0);
        EXPECT_EQ(port.BufferApplied, change.Group == gBuffer ? 1 : 0);
    }
}

// Other tests rely on these values, because they pick settings that differ from them to make a
// change visible. A default altered here may turn such a change into an equal value that applies
// nothing.
TEST(SerSettings, NewPortHasTheDefaults)
{
    TSerPort port(nullptr);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Port(), "COM1");
    EXPECT_EQ(port.BaudRate(), br9600);
    EXPECT_EQ(port.CustomBaudRate(), 9600);
    EXPECT_EQ(port.StopBits(), sbOneStopBit);
    EXPECT_EQ(port.DataBits(), dbEight);
    EXPECT_EQ(port.EventChar(), '\0');
    EXPECT_TRUE(port.Events() == AllSerEvents);
    EXPECT_EQ(port.SyncMethod(), smThreadSync);
    EXPECT_TRUE(port.StoredProps() == TStoredProps{spBasic});
    EXPECT_TRUE(port.TriggersOnRxChar());
    EXPECT_EQ(port.Timeouts()->ReadInterval(), -1);
    EXPECT_EQ(port.Timeouts()->WriteTotalMultiplier(), 100);
    EXPECT_EQ(port.Timeouts()->WriteTotalConstant(), 1000);
    // The characters are compared by their codes, since 17 and 19 are control characters without a
    // printable form.
    EXPECT_EQ(port.FlowControl()->XonChar(), 17);
    EXPECT_EQ(port.FlowControl()->XoffChar(), 19);
    EXPECT_EQ(port.FlowControl()->FlowControl(), fcNone);
    EXPECT_EQ(port.Parity()->Bits(), prNone);
    EXPECT_EQ(port.Buffer()->InputSize(), 1024);
    EXPECT_EQ(port.Buffer()->OutputSize(), 1024);
}

// Only positive odd sizes are lowered, so 1 becomes 0 but -3 stays -3. Merely clearing the lowest
// bit would turn -3 into -4, which is why negative sizes need a case of their own.
TEST(SerSettings, OddPositiveBufferSizesAreTakenOneLower)
{
    const std::pair<Integer, Integer> sizes[] = {{1025, 1024}, {1024, 1024}, {7, 6}, {1, 0}, {0, 0}, {-3, -3}};
    for (const auto& [given, stored] : sizes) {
        TSerBuffer buffer(nullptr);
        buffer.SetInputSize(given);
        buffer.SetOutputSize(given);
        EXPECT_EQ(buffer.InputSize(), stored) << given;
        EXPECT_EQ(buffer.OutputSize(), stored) << given;
    }
}

// Assign on the nested object bypasses the port, so the line counter stays at zero although the
// values have changed. The port's setter copies and then applies without comparing.
TEST(SerSettings, AssignCopiesWithoutApplyingButThePortsSetterAppliesEvenEqualValues)
{
    TCountingPort port(nullptr);
    TSerParity parity(nullptr);
    parity.SetBits(prOdd);
    parity.SetReplaceChar('#');
    port.Parity()->Assign(&parity);
    EXPECT_EQ(port.Parity()->Bits(), prOdd);
    EXPECT_EQ(port.Parity()->ReplaceChar(), '#');
    EXPECT_EQ(port.LineApplied, 0);

    // The values already match after the Assign above, yet this counts one application. The next
    // call passes the port its own flow control object, which must survive being assigned to
    // itself and brings the count to two.
    port.SetParity(&parity);
    port.SetFlowControl(port.FlowControl());
    EXPECT_EQ(port.LineApplied, 2);
    TSerTimeouts timeouts(nullptr);
    port.SetTimeouts(&timeouts);
    EXPECT_EQ(port.TimeoutsApplied, 1);
    TSerBuffer buffer(nullptr);
    port.SetBuffer(&buffer);
    EXPECT_EQ(port.BufferApplied, 1);

    // Settings objects accept only a compatible source; parity cannot be copied into timeouts and
    // raises the conversion error.
    EXPECT_THROW(port.Timeouts()->Assign(&parity), EConvertError);
}

// The tables below fill this by position, so the order of the members must not change. The first
// four flags decide the mode; the DTR and DSR ones are carried along to show that they do not.
struct TFlowFlags {
    TRTSFlowControl ControlRTS;
    bool OutCTSFlow, XonXoffIn, XonXoffOut;
    TDTRFlowControl ControlDTR;
    bool OutDSRFlow;
};

// Goes through the single setters, so on an owned object each changed flag applies the line
// settings separately.
void SetFlags(TSerFlowControl& flow, const TFlowFlags& flags)
{
    flow.SetControlRTS(flags.ControlRTS);
    flow.SetOutCTSFlow(flags.OutCTSFlow);
    flow.SetXonXoffIn(flags.XonXoffIn);
    flow.SetXonXoffOut(flags.XonXoffOut);
    flow.SetControlDTR(flags.ControlDTR);
    flow.SetOutDSRFlow(flags.OutDSRFlow);
}

// Hardware needs the RTS handshake with CTS and no XON/XOFF; software needs XON/XOFF in both
// directions with RTS disabled and no CTS; none needs all of these off. The mixed rows give
// fcCustom: the hardware flags plus XonXoffIn, for instance, are no longer fcHardware. The first
// and sixth rows have OutDSRFlow on and still keep their plain mode.
TEST(SerSettings, FlowControlModeIsReadFromTheRtsCtsAndXonXoffFlagsOnly)
{
    const std::pair<TFlowFlags, TFlowControl> cases[] = {
        {{rtsHandshake, true, false, false, dtrHandshake, true}, fcHardware},
        {{rtsHandshake, true, true, false, dtrDisable, false}, fcCustom},
        {{rtsHandshake, false, false, false, dtrDisable, false}, fcCustom},
        {{rtsDisable, false, true, true, dtrEnable, false}, fcSoftware},
        {{rtsDisable, false, true, false, dtrDisable, false}, fcCustom},
        {{rtsDisable, false, false, false, dtrEnable, true}, fcNone},
        {{rtsEnable, false, false, false, dtrDisable, false}, fcCustom},
        {{rtsToggle, false, true, true, dtrDisable, false}, fcCustom},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TSerFlowControl flow(nullptr);
        SetFlags(flow, cases[i].first);
        EXPECT_EQ(flow.FlowControl(), cases[i].second) << "case " << i;
    }
}

TEST(SerSettings, SettingAFlowControlModeRewritesTheFlagsAndAlwaysApplies)
{
    // A mixed state that matches no plain mode, so each of the three has flags to rewrite.
    // ControlDTR and OutDSRFlow are on and must stay on whichever mode is set.
    const TFlowFlags start{rtsToggle, true, true, false, dtrEnable, true};
    const std::pair<TFlowControl, TFlowFlags> cases[] = {
        {fcHardware, {rtsHandshake, true, false, false, dtrEnable, true}},
        {fcSoftware, {rtsDisable, false, true, true, dtrEnable, true}},
        {fcNone, {rtsDisable, false, false, false, dtrEnable, true}},
        {fcCustom, start},
    };
    for (const auto& [mode, expected] : cases) {
        TCountingPort port(nullptr);
        SetFlags(*port.FlowControl(), start);
        // Setting up the start state has already counted applications; without this reset the
        // check for exactly one would fail.
        port.LineApplied = 0;
        // Choosing fcCustom leaves all six flags as they were and still applies once, so this
        // setter does not skip an unchanged result.
        port.FlowControl()->SetFlowControl(mode);
        // The expected flags go into an object without a port, which keeps them out of the counter
        // and lets both sides be read through the same getters.
        TSerFlowControl wanted(nullptr);
        SetFlags(wanted, expected);
        const TSerFlowControl& got = *port.FlowControl();
        EXPECT_EQ(got.ControlRTS(), wanted.ControlRTS()) << mode;
        EXPECT_EQ(got.OutCTSFlow(), wanted.OutCTSFlow()) << mode;
        EXPECT_EQ(got.XonXoffIn(), wanted.XonXoffIn()) << mode;
        EXPECT_EQ(got.XonXoffOut(), wanted.XonXoffOut()) << mode;
        EXPECT_EQ(got.ControlDTR(), wanted.ControlDTR()) << mode;
        EXPECT_EQ(got.OutDSRFlow(), wanted.OutDSRFlow()) << mode;
        EXPECT_EQ(port.LineApplied, 1) << mode;
    }
}

// Values are set by property name and text, and a nested object is fetched first and then treated
// as the owner of its own properties. The texts are the enumerators' names, such as "prEven", not
// display texts like "Even".
TEST(SerSettings, NestedSettingsArePublishedForFormDescriptions)
{
    TSerPort port(nullptr);
    auto* parity = static_cast<TPersistent*>(GetObjectProp(&port, "Parity"));
    SetPropValue(parity, "Bits", "prEven");
    auto* flow = static_cast<TPersistent*>(GetObjectProp(&port, "FlowControl"));
    SetPropValue(flow, "ControlDTR", "dtrEnable");
    SetPropValue(&port, "BaudRate", "br115200");
    // The bracketed text replaces the whole set: a new port has all events, and afterwards only
    // the two named ones remain.
    SetPropValue(&port, "Events", "[evRxChar,evError]");
    EXPECT_EQ(port.Parity()->Bits(), prEven);
    EXPECT_EQ(port.FlowControl()->ControlDTR(), dtrEnable);
    EXPECT_EQ(port.BaudRate(), br115200);
    EXPECT_TRUE(port.Events() == (TSerEvents{evRxChar, evError}));
}

}  // namespace
