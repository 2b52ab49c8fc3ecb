/*
 * Draws a lamp that follows one signal of a bound serial port. SetLedSignal hangs one handler on
 * link_, and MoveSerLink registers that link with the port. The port then calls SignalChanged or
 * Ringing, and both end in SetLampState, which raises OnChange and asks for a repaint. A ring has
 * no off signal of its own, so ringTimer_ supplies it. Paint picks one of two glyphs, which for
 * the built-in kinds are fetched by name.
 */
#include "serial/SerLed.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"
#include "serial/SerLedImages.h"
#include "serial/SerPort.h"

#include <algorithm>
#include <utility>

namespace {

// The images of each kind but lkCustom: lit, then dark.
constexpr const char* kImageNames[][2] = {
    {"LEDREDON", "LEDREDOFF"},       {"LEDGREENON", "LEDGREENOFF"},   {"LEDBLUEON", "LEDBLUEOFF"},
    {"LEDYELLOWON", "LEDYELLOWOFF"}, {"LEDPURPLEON", "LEDPURPLEOFF"}, {"LEDBULBON", "LEDBULBOFF"},
};

// The glyphs are stored just for lkCustom, since those of the other kinds can be loaded again by
// name. Index hands 0 or 1 to the accessors that both glyph properties share.
const TPublished<TSerLed> published = TPublished<TSerLed>()
                                          .Property("SerPort", &TSerLed::SerPort, &TSerLed::SetSerPort)
                                          .Property("LedSignal", &TSerLed::LedSignal, &TSerLed::SetLedSignal)
                                          .Default(lsConn)
                                          .Property("Kind", &TSerLed::Kind, &TSerLed::SetKind)
                                          .Default(lkRedLight)
                                          .Property("GlyphOn", &TSerLed::Glyph, &TSerLed::SetGlyph)
                                          .Index(0)
                                          .Stored([](TSerLed& lamp) { return lamp.Kind() == lkCustom; })
                                          .Property("GlyphOff", &TSerLed::Glyph, &TSerLed::SetGlyph)
                                          .Index(1)
                                          .Stored([](TSerLed& lamp) { return lamp.Kind() == lkCustom; })
                                          .Property("State", &TSerLed::State, &TSerLed::SetState)
                                          .Default(lsOff)
                                          .Property("RingDuration", &TSerLed::RingDuration, &TSerLed::SetRingDuration)
                                          .Default(1000)
                                          .Property("OnChange", &TSerLed::OnChange);

TLedState StateOf(bool on)
{
    return on ? lsOn : lsOff;
}

}  // namespace

TSerLed::TSerLed(TComponent* AOwner)
    : TGraphicControl(AOwner), link_(std::make_unique<TSerLink>()), ringTimer_(std::make_unique<TTimer>(nullptr))
{
    // The bitmaps start empty; Paint fills them at the first drawing.
    for (auto& glyph : glyphs_) glyph = std::make_unique<TBitmap>();
    SetBounds(Left(), Top(), 25, 25);
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    ringTimer_->SetEnabled(false);
    ringTimer_->SetOnTimer(TNotifyEvent(this, &TSerLed::RingTimer));
    // SetLedSignal returns early for the value already set, so the handler for the initial lsConn
    // has to be hung here.
    link_->ConnectionChanged = TSerSignalEvent(this, &TSerLed::SignalChanged);
}

TSerLed::~TSerLed()
{
    // The timer goes first so that no tick can reach a lamp that is half destroyed. The link must
    // then leave the port's list before link_ is freed, or the port would call through a dangling
    // pointer.
    ringTimer_.reset();
    MoveSerLink(this, link_.get(), serPort_, nullptr);
}

bool TSerLed::Loading() const
{
    return ComponentState().Contains(csLoading);
}

void TSerLed::SetSerPort(TSerPort* Value)
{
    if (serPort_ == Value) return;
    // serPort_ already holds the new port while the link moves, so a handler called meanwhile sees
    // the new binding.
    TSerPort* previous = std::exchange(serPort_, Value);
    MoveSerLink(this, link_.get(), previous, Value);
    if (!serPort_) {
        // During loading, at design time or with a closed port, a new binding leaves the lamp as
        // it is until a signal arrives.
        SetLampState(lsOff);
    } else if (serPort_->Connected() && !Loading() && !ComponentState().Contains(csDesigning)) {
        SetLampState(CurrentSignalState());
    }
}

void TSerLed::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // The port is being destroyed, so the pointer is dropped and the lamp goes dark.
    if (Operation == opRemove && AComponent == serPort_) SetSerPort(nullptr);
}

// Needs a bound port. Ring, Rx and Tx are passing events without a level that could be asked for,
// so they start dark.
TLedState TSerLed::CurrentSignalState() const
{
    switch (ledSignal_) {
        case lsConn:
            return StateOf(serPort_->Connected());
        case lsCTS:
            return StateOf(serPort_->ModemSignals().Contains(msCTS));
        case lsDSR:
            return StateOf(serPort_->ModemSignals().Contains(msDSR));
        case lsRLSD:
            return StateOf(serPort_->ModemSignals().Contains(msRLSD));
        default:
            return lsOff;
    }
}

void TSerLed::SetLedSignal(TSerLedSignal Value)
{
    if (ledSignal_ == Value) return;
    ledSignal_ = Value;
    TSerLink& link = *link_;
    // All handlers are cleared first, so that the link never listens to the old and the new signal
    // at once.
    link.ConnectionChanged = link.CTSChanged = link.DSRChanged = link.RLSDChanged = nullptr;
    link.TransmitActive = link.ReceiveActive = nullptr;
    link.Ringing = nullptr;
    const TSerSignalEvent signal(this, &TSerLed::SignalChanged);
    switch (Value) {
        case lsConn:
            link.ConnectionChanged = signal;
            break;
        case lsCTS:
            link.CTSChanged = signal;
            break;
        case lsDSR:
            link.DSRChanged = signal;
            break;
        case lsRLSD:
            link.RLSDChanged = signal;
            break;
        case lsRx:
            link.ReceiveActive = signal;
            break;
        case lsTx:
            link.TransmitActive = signal;
            break;
        case lsRing:
            link.Ringing = TNotifyEvent(this, &TSerLed::Ringing);
            break;
    }
}

void TSerLed::SetKind(TLedKind Value)
{
    if (kind_ == Value) return;
    kind_ = Value;
    LoadKindImages();
    Invalidate();
}

void TSerLed::LoadKindImages()
{
    // lkCustom has no row in kImageNames and must not index it; the lamp keeps the images it has.
    // For lkBlueLight, which is 2, the rows give LEDBLUEON and LEDBLUEOFF.
    if (kind_ == lkCustom) return;
    for (int i = 0; i < 2; ++i) LoadLedImage(glyphs_[i].get(), kImageNames[kind_][i]);
}

TBitmap* TSerLed::Glyph(Integer Index) const
{
    return Index == 0 || Index == 1 ? glyphs_[Index].get() : nullptr;
}

void TSerLed::SetGlyph(Integer Index, TBitmap* Value)
{
    // Images for a built-in kind are ignored without an error, so Kind has to be lkCustom before
    // the glyphs are set.
    if (kind_ != lkCustom || (Index != 0 && Index != 1)) return;
    glyphs_[Index]->Assign(Value);
    glyphs_[Index]->SetTransparentMode(tmAuto);
    glyphs_[Index]->SetTransparent(true);
    Invalidate();
}

void TSerLed::SetState(TLedState Value)
{
    if (serPort_) throw ESerPort::FromCode(sercodes::LedStateFailed);
    SetLampState(Value);
}

Integer TSerLed::RingDuration() const
{
    return static_cast<Integer>(ringTimer_->Interval());
}

void TSerLed::SetRingDuration(Integer Value)
{
    ringTimer_->SetInterval(static_cast<Cardinal>(Value));
}

// Raises OnChange even when the value is the same as before. The handler already reads the new
// value from State, and hears nothing while the lamp is loading.
void TSerLed::SetLampState(TLedState Value)
{
    state_ = Value;
    if (!Loading() && OnChange) OnChange(this, Value);
    Invalidate();
}

void TSerLed::SignalChanged(TObject* Sender, bool OnOff)
{
    SetLampState(StateOf(OnOff));
    // Lets the repaint happen now, even if the caller goes on working. Other waiting messages are
    // handled too, so other handlers can run before this returns.
    if (Application) Application->ProcessMessages();
}

void TSerLed::Ringing(TObject* Sender)
{
    // Restarted by every ring, so the lamp goes dark RingDuration after the last one.
    ringTimer_->SetEnabled(false);
    ringTimer_->SetEnabled(true);
    SetLampState(lsOn);
}

void TSerLed::RingTimer(TObject* Sender)
{
    // The timer would tick again and again; switching it off makes one ring end once.
    ringTimer_->SetEnabled(false);
    SetLampState(lsOff);
}

void TSerLed::Paint()
{
    if (glyphs_[0]->Empty() || glyphs_[1]->Empty()) LoadKindImages();
    // A disabled lamp is drawn dark whatever its state, which stays as it was.
    TBitmap* image = glyphs_[state_ == lsOn && Enabled() ? 0 : 1].get();
    const TRect client = ClientRect();
    // Centres the image: 25 pixels of width and a 15 pixel image give an offset of 5. An image
    // larger than the lamp starts at the left and top edge instead of at a negative offset.
    const Integer x = client.Left + std::max(0, (client.Width() - image->Width()) / 2);
    const Integer y = client.Top + std::max(0, (client.Height() - image->Height()) / 2);
    Canvas()->Draw(x, y, image);
}
