/*
 * Fixes what the serial port reports when something fails. A code selects a text,
 * ESerPort::FromCode adds a positive system code, and the port then either raises the exception
 * or, with OnException set, passes the details to the handler and carries on. One list of failures
 * runs through both ways, each on a fresh port. The last test maps line errors to the port's error
 * set.
 */
#include "platform/os/SerialDevice.h"
#include "platform/rtl/Exceptions.h"
#include "tests/serial/SerialTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SerErrors, TableHoldsTheTextsOfEveryCodeInTheOrderOfItsMembers)
{
    const std::pair<const char*, const char*> table[] = {
        {"CE_OpenFailed", "Unable to open com port"},
        {"CE_WriteFailed", "WriteFile function failed"},
        {"CE_ReadFailed", "ReadFile function failed"},
        {"CE_InvalidAsync", "Invalid Async parameter"},
        {"CE_PurgeFailed", "PurgeComm function failed"},
        {"CE_AsyncCheck", "Unable to get async status"},
        {"CE_SetStateFailed", "SetCommState function failed"},
        {"CE_TimeoutsFailed", "SetCommTimeouts failed"},
        {"CE_SetupComFailed", "SetupComm function failed"},
        {"CE_ClearComFailed", "ClearCommError function failed"},
        {"CE_ModemStatFailed", "GetCommModemStatus function failed"},
        {"CE_EscapeComFailed", "EscapeCommFunction function failed"},
        {"CE_TransmitFailed", "TransmitCommChar function failed"},
        {"CE_ConnChangeProp", "Cannot set property while connected"},
        {"CE_EnumPortsFailed", "EnumPorts function failed"},
        {"CE_StoreFailed", "Failed to store settings"},
        {"CE_LoadFailed", "Failed to load settings"},
        {"CE_RegFailed", "Link (un)registration failed"},
        {"CE_LedStateFailed", "Cannot change led state if SerPort is selected"},
        {"CE_ThreadCreated", "Cannot wait for event if event thread is created"},
        {"CE_WaitFailed", "WaitForEvent method failed"},
        {"CE_HasLink", "A component is linked to OnRxBuf event"},
        {"CE_RegError", "Registry error"},
        {"CEPortNotOpen", "Port Not Open"},
    };
    // Codes count from 1, enumeration members and table rows from 0: code 22 is CE_HasLink, member
    // 21. The order of the rows is therefore part of the check.
    for (Integer code = 1; code <= 24; ++code) {
        EXPECT_EQ(GetEnumName(TypeInfo<TSerExceptions>(), code - 1), table[code - 1].first);
        EXPECT_EQ(SerErrorMessage(code), table[code - 1].second);
    }
    // The codes just outside 1 to 24 give an empty text.
    EXPECT_EQ(SerErrorMessage(0), "");
    EXPECT_EQ(SerErrorMessage(25), "");
}

TEST(SerErrors, SystemCodeIsAppendedOnlyWhenPositive)
{
    // Zero and negative values both mean there is no system code: the text stays bare and WinCode
    // becomes -1, so -24 is not kept in the exception.
    struct {
        Integer Code;
        Int64 WinError;
        const char* Message;
        Int64 WinCode;
    } const cases[] = {
        {1, 2, "Unable to open com port (Error: 2)", 2},
        {2, 110, "WriteFile function failed (Error: 110)", 110},
        {5, 0, "PurgeComm function failed", -1},
        {24, -24, "Port Not Open", -1},
    };
    for (const auto& c : cases) {
        const ESerPort error = ESerPort::FromCode(c.Code, c.WinError);
        EXPECT_EQ(error.Message(), c.Message);
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(error.WinCode, c.WinCode);
    }
}

// Failures that need no device, with what the error path reports for each.
struct TFailure {
    const char* Name;
    std::function<Integer(TSerPort&)> Act;  // returns what the operation gave
    TSerExceptions Member;
    Int64 WinError;
};

// Each Act has to work in both modes. Without a handler the failing call leaves it by exception;
// with one it runs to its end, including the detaching after the failure. WinError is the raw
// value reported, such as -24 for a port that is not open or ENOENT for a missing device.
const TFailure kFailures[] = {
    {"write with no device", [](TSerPort& p) { return p.WriteStr("G0"); }, CEPortNotOpen, -24},
    {"read with no device",
     [](TSerPort& p) {
         char buffer[4];
         return p.ReadBuffer(buffer, 4);
     },
     CEPortNotOpen, -24},
    {"transfer without a record", [](TSerPort& p) { return p.WriteTextAsync("x", nullptr); }, CE_InvalidAsync, 0},
    {"open of a missing device",
     [](TSerPort& p) {
         // With a handler Open returns despite the failure, and the result tells whether the port
         // then counts as connected.
         p.SetPort("/nonexistent/zv-serial-port");
         p.Open();
         return p.Connected() ? 1 : 0;
     },
     CE_OpenFailed, ENOENT},
    {"link attached twice",
     [](TSerPort& p) {
         static TSerLink link;  // outlives the port, which keeps it when the error leaves
         p.AttachLink(&link);
         p.AttachLink(&link);
         p.DetachLink(&link);
         return 0;
     },
     CE_RegFailed, 0},
    {"unknown link detached",
     [](TSerPort& p) {
         // Can be local, unlike the static links, because it is never attached.
         TSerLink link;
         p.DetachLink(&link);
         return 0;
     },
     CE_RegFailed, 0},
    {"TriggersOnRxChar with a receive link",
     [](TSerPort& p) {
         static TSerLink link;  // outlives the port, which keeps it when the error leaves
         // The receive handler is what makes the link stand in the way of the property, so it is
         // set before attaching.
         link.ReceivedBuffer = TRxBufEvent::Bind([](TObject*, const void*, Integer) {});
         p.AttachLink(&link);
         p.SetTriggersOnRxChar(false);
         p.DetachLink(&link);
         return 0;
     },
     CE_HasLink, 0},
};

TEST(SerErrors, WithoutAHandlerEveryFailureRaisesTheTableText)
{
    for (const TFailure& failure : kFailures) {
        SCOPED_TRACE(failure.Name);
        TSerPort port(nullptr);
        try {
            failure.Act(port);
            // Reached only if Act returned without raising.
            ADD_FAILURE() << "nothing raised";
        } catch (const ESerPort& error) {
            EXPECT_EQ(error.Code, failure.Member + 1);
            // The expected text is built from the raw system code, so only the missing device gets
            // the "(Error: ...)" ending.
            EXPECT_EQ(error.Message(), ESerPort::FromCode(failure.Member + 1, failure.WinError).Message());
        }
        EXPECT_FALSE(port.Connected());
    }
}

TEST(SerErrors, WithAHandlerTheFailureIsReportedToItAndTheOperationGoesOn)
{
    for (const TFailure& failure : kFailures) {
        SCOPED_TRACE(failure.Name);
        TSerPort port(nullptr);
        std::vector<std::tuple<TObject*, TSerExceptions, AnsiString, Int64, AnsiString>> reports;
        port.OnException = TSerExceptionEvent::Bind(
            [&](TObject* sender, TSerExceptions member, const AnsiString& text, Int64 winError,
                const AnsiString& winMessage) { reports.emplace_back(sender, member, text, winError, winMessage); });
        // A failed open that is only reported leaves the port connected, so it has to be closed
        // again.
        if (failure.Member == CE_OpenFailed) {
            EXPECT_EQ(failure.Act(port), 1) << "the port goes on as if opened";
            port.Close();
        } else {
            EXPECT_NO_THROW(failure.Act(port));
        }
        ASSERT_FALSE(reports.empty());
        // Only the first report is compared, because an operation that goes on may report more.
        const auto& [sender, member, text, winError, winMessage] = reports.front();
        EXPECT_EQ(sender, &port);
        EXPECT_EQ(member, failure.Member);
        EXPECT_EQ(text, SerErrorMessage(failure.Member + 1));
        EXPECT_EQ(winError, failure.WinError);
        EXPECT_EQ(winMessage, failure.WinError > 0 ? SysErrorMessage(static_cast<int>(failure.WinError)) : "");
    }
}

// The hardware's overrun and a full input queue are told apart; parity only when the port checks it.
TEST(SerErrors, LineErrorsMapToTheirMembers)
{
    // The same parity error gives an empty set without the check and ceRxParity with it. The other
    // four errors are reported either way.
    const struct {
        TLineErrors Found;
        bool Check;
        TSerErrors Expected;
    } cases[] = {
        {{}, true, {}},
        {{.Frame = true}, false, {ceFrame}},
        {{.Parity = true}, false, {}},
        {{.Parity = true}, true, {ceRxParity}},
        {{.Overrun = true}, false, {ceOverrun}},
        {{.RxOver = true}, false, {ceRxOver}},
        {{.Break = true}, false, {ceBreak}},
        {{true, true, true, true, true}, true, {ceFrame, ceRxParity, ceOverrun, ceBreak, ceRxOver}},
    };
    for (const auto& c : cases) EXPECT_TRUE(SerErrorsOf(c.Found, c.Check) == c.Expected);
}

}  // namespace
