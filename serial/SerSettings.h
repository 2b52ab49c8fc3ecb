#pragma once
// The port's groups of settings. A setter that really changes a value stores it and has the port apply the
// group to an open device; Assign from an object of the same class copies every value without applying.

#include "platform/rtl/FieldUpdate.h"
#include "platform/rtl/Persistent.h"
#include "serial/SerTypes.h"

class TCustomSerPort;

class TSerSettings : public TPersistent {
public:
    // Port may be null: the object then only holds values.
    explicit TSerSettings(TCustomSerPort* Port) : port_(Port) {}
    TCustomSerPort* SerPort() const { return port_; }
    TPersistent* GetOwner() override;

protected:
    template <class T>
    void Change(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] { Apply(); });
    }
    // Has the port apply this group.
    virtual void Apply() = 0;

    TCustomSerPort* port_;
};

// Time-outs in milliseconds; -1 stands for all bits set.
class TSerTimeouts : public TSerSettings {
public:
    using TSerSettings::TSerSettings;
    void Assign(TPersistent* Source) override;

    Integer ReadInterval() const { return values_.ReadInterval; }
    void SetReadInterval(Integer Value) { Change(values_.ReadInterval, Value); }
    Integer ReadTotalMultiplier() const { return values_.ReadTotalMultiplier; }
    void SetReadTotalMultiplier(Integer Value) { Change(values_.ReadTotalMultiplier, Value); }
    Integer ReadTotalConstant() const { return values_.ReadTotalConstant; }
    void SetReadTotalConstant(Integer Value) { Change(values_.ReadTotalConstant, Value); }
    Integer WriteTotalMultiplier() const { return values_.WriteTotalMultiplier; }
    void SetWriteTotalMultiplier(Integer Value) { Change(values_.WriteTotalMultiplier, Value); }
    Integer WriteTotalConstant() const { return values_.WriteTotalConstant; }
    void SetWriteTotalConstant(Integer Value) { Change(values_.WriteTotalConstant, Value); }

protected:
    void Apply() override;

private:
    struct {
        Integer ReadInterval = -1;
        Integer ReadTotalMultiplier = 0;
        Integer ReadTotalConstant = 0;
        Integer WriteTotalMultiplier = 100;
        Integer WriteTotalConstant = 1000;
    } values_;
};

class TSerFlowControl : public TSerSettings {
public:
    using TSerSettings::TSerSettings;
    void Assign(TPersistent* Source) override;

    bool OutCTSFlow() const { return values_.OutCTSFlow; }
    void SetOutCTSFlow(bool Value) { Change(values_.OutCTSFlow, Value); }
    bool OutDSRFlow() const { return values_.OutDSRFlow; }
    void SetOutDSRFlow(bool Value) { Change(values_.OutDSRFlow, Value); }
    TDTRFlowControl ControlDTR() const { return values_.ControlDTR; }
    void SetControlDTR(TDTRFlowControl Value) { Change(values_.ControlDTR, Value); }
    TRTSFlowControl ControlRTS() const { return values_.ControlRTS; }
    void SetControlRTS(TRTSFlowControl Value) { Change(values_.ControlRTS, Value); }
    bool XonXoffOut() const { return values_.XonXoffOut; }
    void SetXonXoffOut(bool Value) { Change(values_.XonXoffOut, Value); }
    bool XonXoffIn() const { return values_.XonXoffIn; }
    void SetXonXoffIn(bool Value) { Change(values_.XonXoffIn, Value); }
    bool DSRSensitivity() const { return values_.DSRSensitivity; }
    void SetDSRSensitivity(bool Value) { Change(values_.DSRSensitivity, Value); }
    bool TxContinueOnXoff() const { return values_.TxContinueOnXoff; }
    void SetTxContinueOnXoff(bool Value) { Change(values_.TxContinueOnXoff, Value); }
    char XonChar() const { return values_.XonChar; }
    void SetXonChar(char Value) { Change(values_.XonChar, Value); }
    char XoffChar() const { return values_.XoffChar; }
    void SetXoffChar(char Value) { Change(values_.XoffChar, Value); }

    // The handshake mode the flags amount to (DTR and DSR take no part); setting a mode other than fcCustom
    // rewrites the RTS, CTS and XON/XOFF flags. Either way the line settings are applied.
    TFlowControl FlowControl() const;
    void SetFlowControl(TFlowControl Value);

protected:
    void Apply() override;

private:
    struct {
        bool OutCTSFlow = false;
        bool OutDSRFlow = false;
        TDTRFlowControl ControlDTR = dtrDisable;
        TRTSFlowControl ControlRTS = rtsDisable;
        bool XonXoffOut = false;
        bool XonXoffIn = false;
        bool DSRSensitivity = false;
        bool TxContinueOnXoff = false;
        char XonChar = 17;
        char XoffChar = 19;
    } values_;
};

class TSerParity : public TSerSettings {
public:
    using TSerSettings::TSerSettings;
    void Assign(TPersistent* Source) override;

    TParityBits Bits() const { return values_.Bits; }
    void SetBits(TParityBits Value) { Change(values_.Bits, Value); }
    bool Check() const { return values_.Check; }
    void SetCheck(bool Value) { Change(values_.Check, Value); }
    bool Replace() const { return values_.Replace; }
    void SetReplace(bool Value) { Change(values_.Replace, Value); }
    char ReplaceChar() const { return values_.ReplaceChar; }
    void SetReplaceChar(char Value) { Change(values_.ReplaceChar, Value); }

protected:
    void Apply() override;

private:
    struct {
        TParityBits Bits = prNone;
        bool Check = false;
        bool Replace = false;
        char ReplaceChar = 0;
    } values_;
};

// Driver queue sizes in bytes; an odd positive size is taken one lower.
class TSerBuffer : public TSerSettings {
public:
    using TSerSettings::TSerSettings;
    void Assign(TPersistent* Source) override;

    Integer InputSize() const { return values_.InputSize; }
    void SetInputSize(Integer Value) { SetSize(values_.InputSize, Value); }
    Integer OutputSize() const { return values_.OutputSize; }
    void SetOutputSize(Integer Value) { SetSize(values_.OutputSize, Value); }

protected:
    void Apply() override;

private:
    void SetSize(Integer& Field, Integer Value);

    struct {
        Integer InputSize = 1024;
        Integer OutputSize = 1024;
    } values_;
};
