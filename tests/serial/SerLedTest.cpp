/*
 * Binds a TSerLed lamp to serial ports and checks its state, the changes it reports and the pixels
 * it draws. The fixture's lamp appends each reported state to a list, so tests can check the
 * sequence of changes and not just the final state. Port signals come either from a subclass that
 * lets a test raise them by hand or from a real port opened on a pseudo terminal. Tests about
 * drawing swap the fixture's lamp for one placed on a form.
 */
#include "serial/SerLed.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/serial/SerialTestSupport.h"

namespace {

// A port whose link signals tests raise by hand.
class TSignallingPort : public TSerPort {
public:
    using TCustomSerPort::DispatchRing;
    using TCustomSerPort::NotifyLinks;
    using TCustomSerPort::SignalLinks;
    using TSerPort::TSerPort;
};

class SerLedTest : public UiTest {
protected:
    SerLedTest()
    {
        lamp->OnChange = TLedStateEvent::Bind([this](TObject*, TLedState state) { changes.push_back(state); });
    }
    // Tests that put the lamp on a form set the pointer to null before they end, and deleting null
    // does nothing.
    ~SerLedTest() override { delete lamp; }

    TSerLed* lamp = new TSerLed(nullptr);
    // Still alive while the destructor body deletes the lamp, so a change reported during that
    // deletion would find a valid list.
    std::vector<TLedState> changes;
};

TEST_F(SerLedTest, StateIsSetByHandOnlyWithoutAPort)
{
    EXPECT_EQ(lamp->Width(), 25);
    EXPECT_EQ(lamp->Height(), 25);
    EXPECT_EQ(lamp->State(), lsOff);
    lamp->SetState(lsOn);
    EXPECT_EQ(changes, std::vector<TLedState>{lsOn});

    TSerPort port(nullptr);
    lamp->SetSerPort(&port);
    EXPECT_EQ(lamp->State(), lsOn) << "a closed port leaves the lamp as it was";
    try {
        lamp->SetState(lsOff);
        FAIL() << "set";
    } catch (const ESerPort& error) {
        EXPECT_EQ(error.Message(), "Cannot change led state if SerPort is selected");
        EXPECT_EQ(error.Code, 19);
        EXPECT_EQ(error.WinCode, -1);
    }
    // The lamp is still on from the SetState made before the port was bound, so the off state
    // below comes from the unbinding.
    lamp->SetSerPort(nullptr);
    EXPECT_EQ(lamp->State(), lsOff) << "unbinding turns it off";
}

TEST_F(SerLedTest, EachSignalListensToItsOwnLinkHandlerOnly)
{
    using TRaise = std::function<void(TSignallingPort&)>;
    // The order of the rows matters: the check below compares the row index with the value of the
    // signal. Row 4 raises Ringing, for example, and may light the lamp only when signal is 4.
    const std::pair<const char*, TRaise> handlers[] = {
        {"connection", [](TSignallingPort& p) { p.SignalLinks(&TSerLink::ConnectionChanged, true); }},
        {"CTS", [](TSignallingPort& p) { p.SignalLinks(&TSerLink::CTSChanged, true); }},
        {"DSR", [](TSignallingPort& p) { p.SignalLinks(&TSerLink::DSRChanged, true); }},
        {"RLSD", [](TSignallingPort& p) { p.SignalLinks(&TSerLink::RLSDChanged, true); }},
        {"ring", [](TSignallingPort& p) { p.NotifyLinks(&TSerLink::Ringing); }},
        {"receive", [](TSignallingPort& p) { p.SignalLinks(&TSerLink::ReceiveActive, true); }},
        {"transmit", [](TSignallingPort& p) { p.SignalLinks(&TSerLink::TransmitActive, true); }},
    };
    for (int signal = lsConn; signal <= lsTx; ++signal) {
        for (int handler = 0; handler < 7; ++handler) {
            SCOPED_TRACE(GetEnumName(TypeInfo<TSerLedSignal>(), signal) + " by " + handlers[handler].first);
            // A fresh port and lamp for each pair keep a lamp lit by one handler from counting for
            // the next.
            TSignallingPort port(nullptr);
            TSerLed led(nullptr);
            led.SetLedSignal(static_cast<TSerLedSignal>(signal));
            led.SetSerPort(&port);
            handlers[handler].second(port);
            EXPECT_EQ(led.State(), handler == signal ? lsOn : lsOff);
            led.SetSerPort(nullptr);
        }
    }
}

TEST_F(SerLedTest, ConnectionLampFollowsThePortOpeningAndClosing)
{
    TPseudoTerminal pty;
    TSerPort port(nullptr);
    port.SetPort(pty.SlavePath());
    lamp->SetSerPort(&port);
    port.Open();
    EXPECT_EQ(lamp->State(), lsOn);
    port.Close();
    EXPECT_EQ(lamp->State(), lsOff);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(changes, (std::vector<TLedState>{lsOn, lsOff}));

    lamp->SetSerPort(nullptr);
    port.Open();
    // Cleared after the unbinding and the opening, so the single lsOn below can only come from
    // binding the open port.
    changes.clear();
    lamp->SetSerPort(&port);
    EXPECT_EQ(changes, std::vector<TLedState>{lsOn}) << "binding an open port shows it";
    port.Close();
    lamp->SetSerPort(nullptr);
}

TEST_F(SerLedTest, RingLightsTheLampForTheRingDuration)
{
    TSignallingPort port(nullptr);
    lamp->SetLedSignal(lsRing);
    lamp->SetSerPort(&port);
    EXPECT_EQ(lamp->RingDuration(), 1000);
    port.DispatchRing();
    EXPECT_EQ(lamp->State(), lsOn);
    // The time runs 600 ms to the second ring and 600 ms beyond it: 1200 ms after the first ring
    // but only 600 ms after the second, so the lamp is still on. Another 400 ms completes the 1000
    // ms of the second ring.
    clock_.Advance(600);
    Pump();
    port.DispatchRing();
    clock_.Advance(600);
    Pump();
    EXPECT_EQ(lamp->State(), lsOn) << "a second ring starts the time again";
    clock_.Advance(400);
    Pump();
    EXPECT_EQ(lamp->State(), lsOff);
    lamp->SetSerPort(nullptr);
}

TEST_F(SerLedTest, PortDestroyedFirstUnbindsTheLamp)
{
    auto port = std::make_unique<TSerPort>(nullptr);
    lamp->SetSerPort(port.get());
    port.reset();
    EXPECT_EQ(lamp->SerPort(), nullptr);
}

TEST_F(SerLedTest, ImageOfTheStateIsDrawnInTheMiddle)
{
    TForm* form = NewForm(100, 60);
    delete lamp;
    // The lamp is 35 by 25 and the image 15 by 15, so centring puts the image at ((35 - 15) / 2,
    // (25 - 15) / 2) = (10, 5).
    lamp = Child<TSerLed>(form, 10, 10, 35, 25);
    lamp->OnChange = nullptr;
    lamp->SetKind(lkGreenLight);
    form->Show();
    const TPoint body{10 + 7, 5 + 9};  // the image starts at (10, 5) in the lamp
    EXPECT_EQ(Pixel(lamp, body), clGreen);
    EXPECT_EQ(Pixel(lamp, {10, 4}), ColorToRGB(clBtnFace)) << "above the image";
    EXPECT_EQ(Pixel(lamp, {10, 5}), ColorToRGB(clBtnFace)) << "the image's transparent corner";
    lamp->SetState(lsOn);
    EXPECT_EQ(Pixel(lamp, body), clLime);
    lamp->SetEnabled(false);
    EXPECT_EQ(Pixel(lamp, body), clGreen) << "a disabled lamp is dark";
    lamp = nullptr;
}

TEST_F(SerLedTest, OwnImagesOnlyForACustomLamp)
{
    TForm* form = NewForm(100, 60);
    delete lamp;
    lamp = Child<TSerLed>(form, 0, 0, 15, 15);
    TBitmap glyph;
    glyph.SetSize(15, 15);
    glyph.Canvas()->Brush()->SetColor(clAqua);
    glyph.Canvas()->FillRect(Rect(0, 0, 15, 15));
    // Row 14, column 0 is the bottom-left pixel. Its black differs from the aqua body, so only
    // this pixel turns transparent when the glyph is drawn.
    glyph.Canvas()->SetPixels(0, 14, clBlack);
    lamp->SetGlyphOn(&glyph);
    lamp->SetState(lsOn);
    form->Show();
    EXPECT_EQ(Pixel(lamp, {7, 9}), clRed) << "a red lamp keeps its own images";

    lamp->SetKind(lkCustom);
    // Handed over again once the kind is lkCustom, so the aqua check does not depend on what the
    // earlier call left behind while the lamp was red.
    lamp->SetGlyphOn(&glyph);
    EXPECT_EQ(Pixel(lamp, {7, 9}), clAqua);
    EXPECT_EQ(Pixel(lamp, {0, 14}), ColorToRGB(clBtnFace)) << "the bottom-left colour shows through";
    EXPECT_TRUE(IsStoredProp(lamp, "GlyphOn"));
    lamp->SetKind(lkBlueLight);
    EXPECT_FALSE(IsStoredProp(lamp, "GlyphOn"));
    lamp = nullptr;
}

}  // namespace
