#pragma once
// The fixture of the user-interface tests: the headless backend, a clock that stands still, and helpers
// that put input where a control is.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// A custom control that fills itself with one colour and counts what happens to it.
class TProbeControl : public TCustomControl {
public:
    explicit TProbeControl(TComponent* AOwner, TColor Fill = clGray) : TCustomControl(AOwner), Fill(Fill)
    {
        SetBounds(0, 0, 40, 20);
    }
    TColor Fill;
    Integer Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect(ClientRect());
    }
};

// A graphic control that fills itself with one colour.
class TProbeGraphic : public TGraphicControl {
public:
    explicit TProbeGraphic(TComponent* AOwner, TColor Fill = clGray) : TGraphicControl(AOwner), Fill(Fill)
    {
        SetBounds(0, 0, 40, 20);
    }
    TColor Fill;
    // Drawn in client coordinates after the fill; may reach outside the control.
    std::function<void(TCanvas*)> Extra;

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect(ClientRect());
        if (Extra) Extra(Canvas());
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : clockOverride_(clock_)
    {
        if (!BackendAssigned() || !HeadlessBackend()) SetBackend(std::make_unique<THeadlessBackend>());
        Application->Initialize();
    }
    ~UiTest() override { Application->ProcessMessages(); }

    THeadlessBackend& Headless() { return *HeadlessBackend(); }
    static void Pump() { Application->ProcessMessages(); }

    // A shown form of the given client size, deleted with the fixture.
    TForm* NewForm(Integer ClientWidth = 300, Integer ClientHeight = 200)
    {
        auto* form = new TForm(Application);
        form->SetClientWidth(ClientWidth);
        form->SetClientHeight(ClientHeight);
        forms_.emplace_back(form);
        return form;
    }
    template <class T, class... A>
    static T* Child(TWinControl* Parent, Integer Left, Integer Top, Integer Width, Integer Height, A... Args)
    {
        auto* control = new T(Parent, Args...);
        control->SetBounds(Left, Top, Width, Height);
        control->SetParent(Parent);
        return control;
    }

    // A point of the control's client area in its window's coordinates.
    TPoint InWindow(const TControl* Control, TPoint P)
    {
        const TPoint screen = Control->ClientToScreen(P);
        const TBackendRect bounds = Headless().WindowBounds(Window(Control));
        return {screen.X - bounds.Left, screen.Y - bounds.Top};
    }
    static TBackendWindow Window(const TControl* Control) { return Control->TopLevel()->BackendWindow(); }

    void MoveTo(const TControl* Control, TPoint P)
    {
        const TPoint w = InWindow(Control, P);
        Headless().InjectMouseMove(Window(Control), w.X, w.Y);
        Pump();
    }
    void Press(const TControl* Control, TPoint P, TBackendMouseButton Button = TBackendMouseButton::Left)
    {
        const TPoint w = InWindow(Control, P);
        Headless().InjectMouseDown(Window(Control), Button, w.X, w.Y);
        Pump();
    }
    void Release(const TControl* Control, TPoint P, TBackendMouseButton Button = TBackendMouseButton::Left)
    {
        const TPoint w = InWindow(Control, P);
        Headless().InjectMouseUp(Window(Control), Button, w.X, w.Y);
        Pump();
    }
    void Click(const TControl* Control, TPoint P = {2, 2})
    {
        const TPoint w = InWindow(Control, P);
        Headless().InjectClick(Window(Control), w.X, w.Y);
        Pump();
    }
    void Key(Word VirtualKey, Cardinal Modifiers = 0)
    {
        Headless().InjectKey(VirtualKey, Modifiers);
        Pump();
    }
    // Lets the clock run in steps of 10 ms, handling what falls due, while the mouse stays where it is.
    void Elapse(UInt64 Milliseconds)
    {
        for (UInt64 t = 0; t < Milliseconds; t += 10) {
            clock_.Advance(10);
            Pump();
        }
    }
    // The pixel at a client point of the control, after painting what is pending.
    TColor Pixel(const TControl* Control, TPoint P)
    {
        Pump();
        // a pump inside another (a modal loop) leaves painting to the interval
        Desktop().FlushDeferred();
        const TPoint w = InWindow(Control, P);
        return Headless().Pixel(Window(Control), w.X, w.Y);
    }

    // The smallest rectangle holding every pixel of the colour in Area; empty when there is none.
    TRect InkBounds(const TControl* Control, const TRect& Area, TColor Color)
    {
        Pixel(Control, {0, 0});
        const TColor wanted = TColor(ColorToRGB(Color));
        TRect ink{Area.Right, Area.Bottom, Area.Left, Area.Top};
        for (Integer y = Area.Top; y < Area.Bottom; ++y)
            for (Integer x = Area.Left; x < Area.Right; ++x)
                if (const TPoint w = InWindow(Control, {x, y}); Headless().Pixel(Window(Control), w.X, w.Y) == wanted)
                    ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                           std::max(ink.Bottom, y + 1)};
        return IsRectEmpty(ink) ? TRect{} : ink;
    }

    // Every pixel of the control's client area (or of Area in it), row by row, after painting what is pending.
    std::vector<TColor> Picture(const TControl* Control)
    {
        return Picture(Control, Rect(0, 0, Control->ClientWidth(), Control->ClientHeight()));
    }
    std::vector<TColor> Picture(const TControl* Control, const TRect& Area)
    {
        Pixel(Control, {0, 0});
        std::vector<TColor> picture;
        for (Integer y = Area.Top; y < Area.Bottom; ++y) {
            for (Integer x = Area.Left; x < Area.Right; ++x) {
                const TPoint w = InWindow(Control, {x, y});
                picture.push_back(Headless().Pixel(Window(Control), w.X, w.Y));
            }
        }
        return picture;
    }
    // The picture as painted step by step, and after the whole control was painted anew.
    std::pair<std::vector<TColor>, std::vector<TColor>> PictureAndRepaint(TControl* Control)
    {
        std::vector<TColor> stepped = Picture(Control);
        Control->Invalidate();
        return {std::move(stepped), Picture(Control)};
    }

    TManualClock clock_{1000000};

private:
    struct TFormDeleter {
        void operator()(TForm* Form) const { Form->Free(); }
    };
    TClockOverride clockOverride_;
    std::vector<std::unique_ptr<TForm, TFormDeleter>> forms_;
};
