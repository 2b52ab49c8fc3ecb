/*
 * Ties each group of port settings to its port and registers the groups' properties with their
 * defaults. A setter stores its value and calls the group's Apply, which forwards to the port, or
 * does nothing when the group has no port. Flow control and parity end in the same port call,
 * while time-outs and buffer sizes each have their own. Assign stays off that path: it replaces
 * the stored values and the port is not told.
 */
#include "serial/SerSettings.h"

#include "serial/SerPort.h"

namespace {

// The defaults here repeat the initial values of values_ in the header; change both together, or a
// fresh object no longer matches its declared defaults.
const TPublished<TSerTimeouts> publishedTimeouts =
    TPublished<TSerTimeouts>()
        .Property("ReadInterval", &TSerTimeouts::ReadInterval, &TSerTimeouts::SetReadInterval)
        .Default(-1)
        .Property("ReadTotalMultiplier", &TSerTimeouts::ReadTotalMultiplier, &TSerTimeouts::SetReadTotalMultiplier)
        .Default(0)
        .Property("ReadTotalConstant", &TSerTimeouts::ReadTotalConstant, &TSerTimeouts::SetReadTotalConstant)
        .Default(0)
        .Property("WriteTotalMultiplier", &TSerTimeouts::WriteTotalMultiplier, &TSerTimeouts::SetWriteTotalMultiplier)
        .Default(100)
        .Property("WriteTotalConstant", &TSerTimeouts::WriteTotalConstant, &TSerTimeouts::SetWriteTotalConstant)
        .Default(1000);

const TPublished<TSerFlowControl> publishedFlowControl =
    TPublished<TSerFlowControl>()
        .Property("OutCTSFlow", &TSerFlowControl::OutCTSFlow, &TSerFlowControl::SetOutCTSFlow)
        .Default(false)
        .Property("OutDSRFlow", &TSerFlowControl::OutDSRFlow, &TSerFlowControl::SetOutDSRFlow)
        .Default(false)
        .Property("ControlDTR", &TSerFlowControl::ControlDTR, &TSerFlowControl::SetControlDTR)
        .Default(dtrDisable)
        .Property("ControlRTS", &TSerFlowControl::ControlRTS, &TSerFlowControl::SetControlRTS)
        .Default(rtsDisable)
        .Property("XonXoffOut", &TSerFlowControl::XonXoffOut, &TSerFlowControl::SetXonXoffOut)
        .Default(false)
        .Property("XonXoffIn", &TSerFlowControl::XonXoffIn, &TSerFlowControl::SetXonXoffIn)
        .Default(false)
        .Property("DSRSensitivity", &TSerFlowControl::DSRSensitivity, &TSerFlowControl::SetDSRSensitivity)
        .Default(false)
        .Property("TxContinueOnXoff", &TSerFlowControl::TxContinueOnXoff, &TSerFlowControl::SetTxContinueOnXoff)
        .Default(false)
        .Property("XonChar", &TSerFlowControl::XonChar, &TSerFlowControl::SetXonChar)
        .Default(char(17))
        .Property("XoffChar", &TSerFlowControl::XoffChar, &TSerFlowControl::SetXoffChar)
        .Default(char(19));

const TPublished<TSerParity> publishedParity =
    TPublished<TSerParity>()
        .Property("Bits", &TSerParity::Bits, &TSerParity::SetBits)
        .Default(prNone)
        .Property("Check", &TSerParity::Check, &TSerParity::SetCheck)
        .Default(false)
        .Property("Replace", &TSerParity::Replace, &TSerParity::SetReplace)
        .Default(false)
        .Property("ReplaceChar", &TSerParity::ReplaceChar, &TSerParity::SetReplaceChar)
        .Default(char(0));

const TPublished<TSerBuffer> publishedBuffer =
    TPublished<TSerBuffer>()
        .Property("InputSize", &TSerBuffer::InputSize, &TSerBuffer::SetInputSize)
        .Default(1024)
        .Property("OutputSize", &TSerBuffer::OutputSize, &TSerBuffer::SetOutputSize)
        .Default(1024);

}  // namespace

TPersistent* TSerSettings::GetOwner()
{
    return port_;
}

// Copies the whole value block, so a new field is covered without a change here; port_ stays the
// target's own. A null or foreign Source fails the cast and is left to the base class.
void TSerTimeouts::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TSerTimeouts*>(Source)) {
        values_ = source->values_;
    } else {
        TSerSettings::Assign(Source);
    }
}

void TSerTimeouts::Apply()
{
    if (port_) port_->ApplyTimeoutSettings();
}

void TSerFlowControl::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TSerFlowControl*>(Source)) {
        values_ = source->values_;
    } else {
        TSerSettings::Assign(Source);
    }
}

// Parity changes use this port call too, so either group has the line settings applied as a whole.
void TSerFlowControl::Apply()
{
    if (port_) port_->ApplyLineSettings();
}

// Only exact combinations count as a named mode. RTS handshake with CTS off, or XON/XOFF in one
// direction only, gives fcCustom, as does RTS set to rtsEnable or rtsToggle.
TFlowControl TSerFlowControl::FlowControl() const
{
    const auto& v = values_;
    if (v.ControlRTS == rtsHandshake && v.OutCTSFlow && !v.XonXoffIn && !v.XonXoffOut) return fcHardware;
    if (v.ControlRTS == rtsDisable && !v.OutCTSFlow && v.XonXoffIn && v.XonXoffOut) return fcSoftware;
    if (v.ControlRTS == rtsDisable && !v.OutCTSFlow && !v.XonXoffIn && !v.XonXoffOut) return fcNone;
    return fcCustom;
}

void TSerFlowControl::SetFlowControl(TFlowControl Value)
{
    // The fields are written directly instead of through their setters: each setter would apply at
    // once, and an open device would pass through half-changed modes.
    auto& v = values_;
    // Clearing first means that going from hardware to software leaves no RTS or CTS flag behind.
    // fcNone needs nothing more, and fcCustom keeps the flags as they are.
    if (Value != fcCustom) {
        v.ControlRTS = rtsDisable;
        v.OutCTSFlow = v.XonXoffIn = v.XonXoffOut = false;
    }
    if (Value == fcHardware) {
        v.ControlRTS = rtsHandshake;
        v.OutCTSFlow = true;
    } else if (Value == fcSoftware) {
        v.XonXoffIn = v.XonXoffOut = true;
    }
    // Runs even when no flag changed, unlike the single setters.
    Apply();
}

void TSerParity::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TSerParity*>(Source)) {
        values_ = source->values_;
    } else {
        TSerSettings::Assign(Source);
    }
}

void TSerParity::Apply()
{
    if (port_) port_->ApplyLineSettings();
}

void TSerBuffer::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TSerBuffer*>(Source)) {
        values_ = source->values_;
    } else {
        TSerSettings::Assign(Source);
    }
}

void TSerBuffer::Apply()
{
    if (port_) port_->ApplyBufferSizes();
}

void TSerBuffer::SetSize(Integer& Field, Integer Value)
{
    if (Field == Value) return;
    // An odd positive size loses one: 4097 is stored as 4096, and 1 becomes 0. Zero and negative
    // values are stored as given.
    Field = Value > 0 && Value % 2 != 0 ? Value - 1 : Value;
    Apply();
}
