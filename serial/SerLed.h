#pragma once
// A small lamp that shows one signal of a port: whether it is open, a modem line, a ring, or traffic.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"
#include "serial/SerTypes.h"

#include <memory>

class TSerPort;
class TTimer;

ZV_ENUM(TSerLedSignal, lsConn, lsCTS, lsDSR, lsRLSD, lsRing, lsRx, lsTx);
ZV_ENUM(TLedKind, lkRedLight, lkGreenLight, lkBlueLight, lkYellowLight, lkPurpleLight, lkBulb, lkCustom);
ZV_ENUM(TLedState, lsOff, lsOn);

using TLedStateEvent = TDelegate<void(TObject* Sender, TLedState AState)>;

class TSerLed : public TGraphicControl {
public:
    explicit TSerLed(TComponent* AOwner);
    ~TSerLed() override;

    TSerPort* SerPort() const { return serPort_; }
    // Binding an open port shows the signal's current state; unbinding turns the lamp off.
    void SetSerPort(TSerPort* Value);
    TSerLedSignal LedSignal() const { return ledSignal_; }
    void SetLedSignal(TSerLedSignal Value);
    TLedKind Kind() const { return kind_; }
    void SetKind(TLedKind Value);
    // Index 0 is the lit image, 1 the dark one; only a lamp of kind lkCustom takes images.
    TBitmap* Glyph(Integer Index) const;
    void SetGlyph(Integer Index, TBitmap* Value);
    TBitmap* GlyphOn() const { return Glyph(0); }
    void SetGlyphOn(TBitmap* Value) { SetGlyph(0, Value); }
    TBitmap* GlyphOff() const { return Glyph(1); }
    void SetGlyphOff(TBitmap* Value) { SetGlyph(1, Value); }
    TLedState State() const { return state_; }
    // Error 19 while a port is bound: the port drives the lamp then.
    void SetState(TLedState Value);
    // How long a ring keeps the lamp lit, in milliseconds.
    Integer RingDuration() const;
    void SetRingDuration(Integer Value);

    TLedStateEvent OnChange;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetLampState(TLedState Value);

private:
    void SignalChanged(TObject* Sender, bool OnOff);
    void Ringing(TObject* Sender);
    void RingTimer(TObject* Sender);
    void LoadKindImages();
    TLedState CurrentSignalState() const;
    bool Loading() const;

    TSerPort* serPort_ = nullptr;
    TSerLedSignal ledSignal_ = lsConn;
    TLedKind kind_ = lkRedLight;
    TLedState state_ = lsOff;
    std::unique_ptr<TSerLink> link_;
    std::unique_ptr<TBitmap> glyphs_[2];
    std::unique_ptr<TTimer> ringTimer_;
};
