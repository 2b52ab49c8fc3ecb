#pragma once
// Types of the serial port component: the line settings, events, errors and the handler record through
// which linked components hear of the port.

#include "platform/classes/Sets.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Delegate.h"
#include "platform/rtl/Types.h"

ZV_ENUM(TBaudRate, brCustom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000,
        br57600, br115200, br128000, br256000);
ZV_ENUM(TStopBits, sbOneStopBit, sbOne5StopBits, sbTwoStopBits);
ZV_ENUM(TDataBits, dbFive, dbSix, dbSeven, dbEight);
ZV_ENUM(TParityBits, prNone, prOdd, prEven, prMark, prSpace);
ZV_ENUM(TDTRFlowControl, dtrDisable, dtrEnable, dtrHandshake);
ZV_ENUM(TRTSFlowControl, rtsDisable, rtsEnable, rtsHandshake, rtsToggle);
ZV_ENUM(TFlowControl, fcHardware, fcSoftware, fcNone, fcCustom);

ZV_ENUM(TSerEvent, evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full);
using TSerEvents = Set<TSerEvent, evRxChar, evRx80Full>;
inline const TSerEvents AllSerEvents{evRxChar, evTxEmpty, evRxFlag, evRing, evBreak,
                                     evCTS,    evDSR,     evError,  evRLSD, evRx80Full};

ZV_ENUM(TSerError, ceFrame, ceRxParity, ceOverrun, ceBreak, ceIO, ceMode, ceRxOver, ceTxFull);
using TSerErrors = Set<TSerError, ceFrame, ceTxFull>;

ZV_ENUM(TSyncMethod, smThreadSync, smWindowSync, smNone);

ZV_ENUM(TStoredProp, spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers);
using TStoredProps = Set<TStoredProp, spBasic, spOthers>;

// The failures of the error table, in its order: the member of code n has the ordinal n - 1.
ZV_ENUM(TSerExceptions, CE_OpenFailed, CE_WriteFailed, CE_ReadFailed, CE_InvalidAsync, CE_PurgeFailed, CE_AsyncCheck,
        CE_SetStateFailed, CE_TimeoutsFailed, CE_SetupComFailed, CE_ClearComFailed, CE_ModemStatFailed,
        CE_EscapeComFailed, CE_TransmitFailed, CE_ConnChangeProp, CE_EnumPortsFailed, CE_StoreFailed, CE_LoadFailed,
        CE_RegFailed, CE_LedStateFailed, CE_ThreadCreated, CE_WaitFailed, CE_HasLink, CE_RegError, CEPortNotOpen);

// Modem input lines, in the bit order of the modem status.
enum TSerModemSignal { msCTS, msDSR, msRing, msRLSD };
using TSerModemSignals = Set<TSerModemSignal, msCTS, msRLSD>;

using TRxCharEvent = TDelegate<void(TObject* Sender, Integer Count)>;
using TRxBufEvent = TDelegate<void(TObject* Sender, const void* Buffer, Integer Count)>;
using TSerSignalEvent = TDelegate<void(TObject* Sender, bool OnOff)>;
using TSerErrorEvent = TDelegate<void(TObject* Sender, TSerErrors Errors)>;
using TSerExceptionEvent =
    TDelegate<void(TObject* Sender, TSerExceptions TSerException, const AnsiString& ComportMessage, Int64 WinError,
                   const AnsiString& WinMessage)>;

class TCustomSerPort;

// The handlers of one linked component; Sender is always the port. Owned by the linked component.
class TSerLink : public TObject {
public:
    // The port the link is attached to; null when none, also after that port was destroyed.
    TCustomSerPort* Port() const { return port_; }

    TSerSignalEvent ConnectionChanged;  // opened (true) or closed (false)
    TRxBufEvent ReceivedBuffer;         // received bytes were read
    TRxBufEvent SentBuffer;             // a write completed with these bytes
    TNotifyEvent TransmitEmpty;
    TNotifyEvent ReceivedFlag;
    TSerSignalEvent CTSChanged;
    TSerSignalEvent DSRChanged;
    TSerSignalEvent RLSDChanged;
    TNotifyEvent Ringing;
    TSerSignalEvent TransmitActive;  // true when a write starts, false when the output queue ran empty
    TSerSignalEvent ReceiveActive;   // true when bytes wait, false when a read left the input queue empty

private:
    friend class TCustomSerPort;
    TCustomSerPort* port_ = nullptr;
};
