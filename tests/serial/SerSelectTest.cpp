/*
 * Tests the selection list that fills a string list with port names or one setting's values and
 * tells which item is selected. The port tests build a temporary directory tree in which each
 * announced name leads to a pseudo-terminal, while the others go through tables of settings.
 * Binding a port and choosing a property decide the result together: the items appear when the
 * property is set, and the bound port's value picks one of them. An index of -1 means that nothing
 * is selected, and an empty optional that the selection did not change.
 */
#include "serial/SerSelect.h"

#include "platform/rtl/StringList.h"
#include "serial/SerPortList.h"
#include "tests/serial/SerialTestSupport.h"
#include "tools/simulated-controller/PseudoTerminal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies the list into a vector so that one EXPECT_EQ compares count, order and exact spelling
// together.
std::vector<AnsiString> Lines(const TStrings& list)
{
    std::vector<AnsiString> lines;
    for (Integer i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

// A machine whose only serial ports are the announced ones, each pointing at a terminal of its own.
class FakePorts : public testing::Test {
protected:
    void SetUp() override
    {
        AnsiString pattern = fs::temp_directory_path().string() + "/zv-serial-XXXXXX";
        // mkdtemp writes the unique name over the six X's in place, so it gets the string's own
        // buffer, and root_ may be taken from the pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        roots_ = {(root_ / "dev").string(), (root_ / "sys").string(), (root_ / "announced").string()};
        fs::create_directories(root_ / "dev");
        fs::create_directories(root_ / "announced");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Only a terminal is listed: each announced port is a pseudo-terminal of its own.
    void Announce(const AnsiString& name)
    {
        // The terminal stays in terminals_ until the fixture is destroyed, so the path written
        // next still names it while the ports are listed. The temporary stream closes at the end
        // of its statement, which puts the text into the file before anything reads it.
        terminals_.push_back(std::make_unique<TPseudoTerminal>());
        std::ofstream(root_ / "announced" / name) << terminals_.back()->SlavePath() << "\n";
    }

    fs::path root_;
    TPortListRoots roots_;
    std::vector<std::unique_ptr<TPseudoTerminal>> terminals_;
};

TEST_F(FakePorts, PortNamesAreSortedAsAStringListSorts)
{
    // The order ignores case but compares character by character: "com1" is a prefix of "COM10"
    // and comes first, and "COM10" precedes "COM2" because '1' is below '2'.
    for (const char* name : {"COM3", "COM10", "COM2", "com1"}) Announce(name);
    TStringList ports;
    // The old entry must be gone afterwards, which shows that listing replaces the items and does
    // not append to them.
    ports.Add("stale");
    ListSerialPorts(&ports, roots_);
    EXPECT_EQ(Lines(ports), (std::vector<AnsiString>{"com1", "COM10", "COM2", "COM3"}));
}

TEST_F(FakePorts, NoPortsGiveAnEmptyList)
{
    TStringList ports;
    ports.Add("stale");
    ListSerialPorts(&ports, roots_);
    EXPECT_EQ(ports.Count(), 0);
}

TEST_F(FakePorts, PortBoxListsThePortsAndSelectsThePortsName)
{
    for (const char* name : {"COM3", "COM10"}) Announce(name);
    TStringList items;
    TSerSelect select(&items);
    // The roots have to be set before cpPort is chosen, since that call fills the list.
    select.PortListRoots = roots_;
    TSerPort port(nullptr);
    port.SetPort("com3");
    EXPECT_EQ(select.SetSerPort(&port), -1) << "no items yet";
    EXPECT_EQ(select.SetSerProperty(cpPort), 1);
    EXPECT_EQ(Lines(items), (std::vector<AnsiString>{"COM10", "COM3"}));
    EXPECT_EQ(select.Chosen().Port, "COM3") << "the item's own text is kept";

    // Changing the port's name does not move the selection by itself; SelectCurrent looks the name
    // up again. "COM1" must not match "COM10", so the whole name counts.
    port.SetPort("COM1");
    EXPECT_EQ(select.SelectCurrent(), -1) << "a port that is not listed selects nothing";
}

TEST(SerSelect, EverySettingListsItsValuesAndSelectsThePortsValue)
{
    struct {
        TSerProperty Property;
        std::vector<AnsiString> Items;
        // Puts a value into the port that is neither its default nor the first item, so the
        // expected index can only come from the port. For example, br115200 is item 13, while a
        // new port has 9600 at item 7.
        std::function<void(TSerPort&)> Configure;
        Integer Selected;
    } const cases[] = {
        {cpNone, {}, [](TSerPort&) {}, -1},
        {cpBaudRate,
         {"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
          "115200", "128000", "256000"},
         [](TSerPort& p) { p.SetBaudRate(br115200); },
         13},
        {cpDataBits, {"5", "6", "7", "8"}, [](TSerPort& p) { p.SetDataBits(dbSix); }, 1},
        {cpStopBits, {"1", "1.5", "2"}, [](TSerPort& p) { p.SetStopBits(sbTwoStopBits); }, 2},
        {cpParity, {"None", "Odd", "Even", "Mark", "Space"}, [](TSerPort& p) { p.Parity()->SetBits(prSpace); }, 4},
        {cpFlowControl,
         {"Hardware", "Software", "None", "Custom"},
         [](TSerPort& p) { p.FlowControl()->SetControlRTS(rtsEnable); },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(TypeInfo<TSerProperty>(), c.Property));
        TStringList items;
        TSerSelect unbound(&items);
        EXPECT_EQ(unbound.SetSerProperty(c.Property), c.Items.empty() ? -1 : 0) << "first item without a port";
        EXPECT_EQ(Lines(items), c.Items);

        // Works on the list that the unbound selection has just filled, so the items are built a
        // second time over existing ones.
        TSerSelect select(&items);
        TSerPort port(nullptr);
        c.Configure(port);
        select.SetSerPort(&port);
        EXPECT_EQ(select.SetSerProperty(c.Property), c.Selected);
        EXPECT_EQ(select.SetSerPort(&port), std::nullopt) << "the same port changes nothing";
        // Without its port the selection falls back to the first item, as in the unbound case;
        // cpNone has no items and therefore reports no change.
        EXPECT_EQ(select.PortRemoved(), c.Items.empty() ? std::nullopt : std::optional<Integer>(0));
    }
}

// Each text differs from what a new port holds, so the first check would notice a value written
// too early. The same text is selected twice, before and after automatic applying is switched on,
// and only the second time must reach the port.
TEST(SerSelect, ChoiceIsKeptAndWrittenIntoThePortOnlyWithAutoApply)
{
    struct {
        TSerProperty Property;
        AnsiString Text;
        std::function<bool(const TSerPort&)> Applied;
    } const cases[] = {
        {cpPort, "ttyUSB1", [](const TSerPort& p) { return p.Port() == "ttyUSB1"; }},
        {cpBaudRate, "57600", [](const TSerPort& p) { return p.BaudRate() == br57600; }},
        {cpDataBits, "7", [](const TSerPort& p) { return p.DataBits() == dbSeven; }},
        {cpStopBits, "1.5", [](const TSerPort& p) { return p.StopBits() == sbOne5StopBits; }},
        {cpParity, "odd", [](const TSerPort& p) { return p.Parity()->Bits() == prOdd; }},
        {cpFlowControl, "Hardware", [](const TSerPort& p) { return p.FlowControl()->FlowControl() == fcHardware; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TStringList items;
        TSerSelect select(&items);
        TSerPort port(nullptr);
        select.SetSerPort(&port);
        select.SetSerProperty(c.Property);
        select.SelectValue(c.Text);
        EXPECT_FALSE(c.Applied(port));
        select.SetAutoApply(true);
        select.SelectValue(c.Text);
        EXPECT_TRUE(c.Applied(port));
    }
}

// No port is bound here, so the result is read from Chosen alone. The fallback belongs to the
// setting and is not simply the first item: "fast" gives br9600, although the rates begin with
// "Custom".
TEST(SerSelect, UnknownTextsAreKeptAsTheSettingsFallback)
{
    TStringList items;
    TSerSelect select(&items);
    select.SetSerProperty(cpBaudRate);
    select.SelectValue("fast");
    EXPECT_EQ(select.Chosen().BaudRate, br9600);
    select.SetSerProperty(cpFlowControl);
    select.SelectValue("");
    EXPECT_EQ(select.Chosen().FlowControl, fcCustom);
}

}  // namespace
