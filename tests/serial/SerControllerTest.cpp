/*
 * Runs the serial port and the packet component end to end against a simulated controller. Bytes
 * from the controller pass through the port to the packet component, which cuts them at LF and
 * hands each line to the fixture's list; the tests wait for them by pumping the event loop.
 * Commands go the other way through WriteStr. The cases cover ordinary replies, a hang-up in
 * mid-line and a board that restarts on opening.
 */
#include "serial/SerDataPacket.h"
#include "tests/serial/SerialTestSupport.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <gtest/gtest.h>

namespace {

// The program's own arrangement: a port at 115200 baud on the controller, and a packet component cutting
// the replies at LF.
class ControllerLink : public testing::Test {
protected:
    explicit ControllerLink(const TSimulatedControllerOptions& options = {}) : controller(options) {}

    void SetUp() override
    {
        // Started before SlavePath is asked for the device the port will open.
        controller.Start();
        port.SetPort(controller.SlavePath());
        port.SetBaudRate(br115200);
        port.SetTriggersOnRxChar(false);
        packets.SetSerPort(&port);
        packets.SetStopString("\n");
        packets.OnPacket = TSerStrEvent::Bind([this](TObject*, const AnsiString& line) {
            lines.push_back(line);
            if (GetCurrentThreadId() != MainThreadID) ++offThread;
        });
        EventLoop().OnException = TLoopExceptionEvent::Bind([this](std::exception_ptr e) { loopErrors.push_back(e); });
    }
    // The handler captures the fixture, so it must leave the loop before the fixture is destroyed.
    void TearDown() override { EventLoop().OnException = nullptr; }

    // Counts from the last time the list was cleared, not from the call.
    bool LinesArrive(size_t count)
    {
        return PumpUntil([&] { return lines.size() >= count; });
    }

    TSimulatedController controller;
    TSerPort port{nullptr};
    TSerDataPacket packets{nullptr};
    std::vector<AnsiString> lines;
    int offThread = 0;
    std::vector<std::exception_ptr> loopErrors;
};

TEST_F(ControllerLink, RepliesArriveOnTheUserInterfaceThreadOneLineEach)
{
    port.Open();
    ASSERT_TRUE(LinesArrive(2));
    // The CR stays because only LF ends a packet, so an empty line arrives as "\r".
    EXPECT_EQ(lines, (std::vector<AnsiString>{"\r", "Grbl 0.9j ['$' for help]\r"}));
    lines.clear();

    port.WriteStr("G0 X1\r");
    port.WriteStr("G1 X2 F100\r");
    ASSERT_TRUE(LinesArrive(2));
    EXPECT_EQ(lines, (std::vector<AnsiString>{"ok\r", "ok\r"}));
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(controller.ReceivedLines(), (std::vector<AnsiString>{"G0 X1", "G1 X2 F100"}));
}

TEST_F(ControllerLink, HangUpMidStreamGivesOneErrorClosesAndHangsNothing)
{
    int errors = 0;
    port.OnError = TSerErrorEvent::Bind([&](TObject*, TSerErrors found) {
        ++errors;
        EXPECT_TRUE(found.Contains(ceIO));
        try {
            port.Close();
        } catch (const ESerPort&) {
            // the purge of a vanished device fails after the close has completed
        }
    });
    port.Open();
    ASSERT_TRUE(LinesArrive(2));
    controller.SendRaw("<Idle|MPos:0.000,0.0");
    controller.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !port.Connected(); }));
    // Pumps on after the close so that a second error or a late exception would still be counted.
    PumpFor(100);
    EXPECT_EQ(errors, 1);
    // A receive step that the hang-up overtook reports nothing more.
    EXPECT_TRUE(loopErrors.empty());
    EXPECT_THROW(port.WriteStr("?"), ESerPort);
}

// A board that restarts whenever DTR rises, booting for a while before it greets.
class RestartingControllerLink : public ControllerLink {
protected:
    RestartingControllerLink() : ControllerLink({.RestartOnOpen = true, .BootDelayMs = 100}) {}
};

TEST_F(RestartingControllerLink, OpeningRestartsTheBoardOnlyTheFirstTime)
{
    port.Open();
    ASSERT_TRUE(LinesArrive(2));
    EXPECT_EQ(lines, (std::vector<AnsiString>{"\r", "Grbl 0.9j ['$' for help]\r"}));
    EXPECT_EQ(controller.Restarts(), 1);

    port.Close();
    port.Open();
    port.WriteStr("$I\r");
    ASSERT_TRUE(LinesArrive(4));
    EXPECT_EQ(lines[2], "[0.9j.20160726:]\r");
    EXPECT_EQ(controller.Restarts(), 1);
}

}  // namespace
