/*
 * Drives controls through messages, focus changes and conversions, then checks the pixels, hint
 * data or canvas state that comes out. The printing and erasing tests use helper controls that
 * disturb the canvas they are given and, when the message parameter is -1, also throw. Afterwards
 * the test reads the canvas back, so the restoring done around those helpers is checked on the
 * normal and on the exception path. One canvas serves all passes of such a test, so each pass also
 * depends on the one before having been undone.
 */
#include "controls/extended/QxExControls.h"

#include "controls/extended/QxStringGrid.h"
#include "platform/graphics/Bitmap.h"
#include "tests/controls/extended/ExtendedTest.h"

using QxExControls = ExtendedTest;

TEST_F(QxExControls, TheHighlightFrameShowsFocusOnlyWhenAskedFor)
{
    // An outer colour of clNone marks the rows where no highlight may appear; they are compared
    // with pixels read before the focus moves, as the plain border has no fixed colour here.
    const struct {
        bool highlighting;
        bool focused;
        TColor outer;
        TColor inner;
    } cases[] = {
        {true, true, QxFocusedFrameColor, QxFocusedFrameColor},
        {true, false, QxUnfocusedFrameColor, ColorToRGB(clWindow)},
        {false, true, clNone, clNone},
        {false, false, clNone, clNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highlighting << c.focused);
        TForm* form = ShownForm();
        auto* grid = Child<TQxStringGrid>(form, 10, 10, 200, 100);
        auto* other = Child<TProbeControl>(form, 10, 150, 40, 20);
        other->SetTabStop(true);
        grid->SetDotNetHighlighting(c.highlighting);
        grid->SetColor(clWindow);
        const TRect insets = grid->NonClientInsets();
        // Pixels count from the client origin, so the border lies at negative positions. With
        // insets of 2 the samples are x = -2 for the outer line and x = -1 for the inner one, both
        // at y = 48.
        const TPoint outerAt{-insets.Left, -insets.Top + 50};
        const TPoint innerAt{-insets.Left + 1, -insets.Top + 50};
        const TColor plainOuter = Pixel(grid, outerAt);
        const TColor plainInner = Pixel(grid, innerAt);
        grid->SetFocus();
        // The grid has the focus first and then loses it, so this row also shows that the focused
        // frame is painted over again.
        if (!c.focused) other->SetFocus();
        const TColor outer = Pixel(grid, outerAt);
        const TColor inner = Pixel(grid, innerAt);
        if (c.outer == clNone) {  // the grid's own border, as before the focus came
            EXPECT_EQ(outer, plainOuter);
            EXPECT_EQ(inner, plainInner);
        } else {
            EXPECT_EQ(outer, c.outer);
            EXPECT_EQ(inner, c.inner);
        }
    }
}

TEST_F(QxExControls, HintColorsComeFromTheControlTheParentOrTheApplication)
{
    // A class distinct from THintWindow, so that the class check below cannot be met by the
    // ordinary hint window.
    class THintWindowForTest : public THintWindow {
    public:
        using THintWindow::THintWindow;
    };
    // clDefault falls back to the parent's green, clNone to the application's colour, and a real
    // colour stands for itself.
    const struct {
        TColor own;
        TColor shown;
    } cases[] = {
        {clDefault, static_cast<TColor>(0x00FF00)},
        {clNone, Application->HintColor()},
        {clRed, clRed},
    };
    TForm* form = ShownForm();
    auto* parent = Child<TQxExCustomControl>(form, 0, 0, 200, 100);
    parent->SetHintColor(static_cast<TColor>(0x00FF00));
    for (const auto& c : cases) {
        auto* child = Child<TQxExCustomControl>(parent, 0, 0, 50, 20);
        child->SetHintColor(c.own);
        child->SetHintWindowClass(ClassOf<THintWindowForTest>());
        THintInfo info;
        // Yellow differs from the parent's green and the control's own red, so a handler that left
        // the field alone would fail those rows.
        info.HintColor = clYellow;
        child->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.HintColor, c.shown);
        EXPECT_EQ(info.HintWindowClass, ClassOf<THintWindowForTest>());
        delete child;
    }
}

TEST_F(QxExControls, DialogCodesAndKeyDataConvertBothWays)
{
    for (LRESULT bits : {LRESULT{0}, DLGC_WANTARROWS | DLGC_WANTCHARS, DLGC_WANTTAB | DLGC_BUTTON | DLGC_HASSETSEL})
        EXPECT_EQ(DlgCodesToResult(DlgCodesFromResult(bits)), bits);
    const TShiftState shifts[] = {{}, {ssAlt}, {ssCtrl, ssShift}, {ssAlt, ssCtrl, ssShift}};
    for (const TShiftState& shift : shifts) EXPECT_EQ(KeyDataToShift(ShiftToKeyData(shift)), shift);
    // 0x20000000 is bit 29, which Windows sets in the key data of a message while Alt is held
    // down.
    EXPECT_EQ(ShiftToKeyData({ssAlt}), 0x20000000);
}

namespace {

// A base whose printing moves the origin and changes the colours of the device context it is given.
class TCarelessPrinter : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& Message) override
    {
        // Both messages are caught before the inherited handler. The canvas is changed ahead of
        // the throw, so a failed print leaves as much to undo as a successful one.
        if (Message.Msg == WM_PRINT || Message.Msg == WM_PRINTCLIENT) {
            auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
            canvas->SetWindowOrgEx(5, 5);
            canvas->SetTextColor(clRed);
            if (Message.LParam == -1) throw EInvalidOperation("printing failed");
            return;
        }
        TCustomControl::WndProc(Message);
    }
};

}  // namespace

TEST_F(QxExControls, PrintingKeepsTheDeviceContextAndTheInterfaceQueryIsAnswered)
{
    TForm* form = ShownForm();
    // The template wraps the careless class, so its own handling surrounds the WndProc above.
    auto* control = Child<TQxExControl<TCarelessPrinter>>(form, 10, 10, 50, 50);
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->SetTextColor(clBlue);
    for (const UINT message : {WM_PRINT, WM_PRINTCLIENT}) {
        for (const LPARAM flags : {LPARAM{0}, LPARAM{-1}}) {
            try {
                control->Perform(message, reinterpret_cast<WPARAM>(canvas), flags);
            } catch (const EInvalidOperation&) {
                // Only the pass with -1 may throw; an exception with 0 fails here.
                EXPECT_EQ(flags, -1);
            }
            TPoint origin{-1, -1};
            // The call hands back the previous origin while setting (0, 0). A leaked change would
            // read (5, 5), and the start value of (-1, -1) shows whether anything was written.
            canvas->SetWindowOrgEx(0, 0, &origin);
            EXPECT_EQ(origin, (TPoint{0, 0})) << message;
            EXPECT_EQ(canvas->TextColor(), clBlue) << message;
        }
    }
    EXPECT_EQ(control->Perform(CM_QXINTERFACEQUERY, 0, 0), 1);
    // The same base without the wrapper answers 0, so the 1 above comes from TQxExControl.
    EXPECT_EQ(Child<TCarelessPrinter>(form, 70, 10, 20, 20)->Perform(CM_QXINTERFACEQUERY, 0, 0), 0);
}

namespace {

// Erases with a pen, brush, font, clip and origin of its own, and fails when the parameter is -1.
class TCarelessEraser : public TQxExCustomControl {
public:
    using TQxExCustomControl::TQxExCustomControl;

protected:
    bool DoEraseBackground(TCanvas* Canvas, Integer Param) override
    {
        Canvas->Pen()->SetColor(clRed);
        Canvas->Pen()->SetWidth(3);
        Canvas->Brush()->SetColor(clLime);
        Canvas->Brush()->SetStyle(bsDiagCross);
        Canvas->Font()->SetName("Erased");
        Canvas->Font()->SetSize(30);
        Canvas->IntersectClipRect(2, 2, 4, 4);
        Canvas->SetViewportOrgEx(7, 7);
        Canvas->SetTextColor(clRed);
        Canvas->MoveTo(9, 9);
        // Thrown last, when every setting above has already been changed.
        if (Param == -1) throw EInvalidOperation("erasing failed");
        return true;
    }
};

}  // namespace

TEST_F(QxExControls, ErasingKeepsTheDrawingStateAlsoWhenItFails)
{
    TForm* form = ShownForm();
    auto* control = Child<TCarelessEraser>(form, 10, 10, 50, 50);
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    TCanvas* canvas = bitmap.Canvas();
    // These values differ from those the eraser sets. Pen width and brush style are left at their
    // defaults, which the checks expect as 1 and bsSolid.
    canvas->Pen()->SetColor(clBlue);
    canvas->Brush()->SetColor(clYellow);
    canvas->Font()->SetName(BuiltinFontName);
    canvas->Font()->SetSize(8);
    canvas->SetTextColor(clBlue);
    canvas->MoveTo(1, 1);
    for (const LPARAM param : {LPARAM{0}, LPARAM{-1}}) {
        SCOPED_TRACE(param);
        // Stays -1 when Perform throws, because the assignment is then skipped. The check below
        // thus tells a handled erase (1) from a failed one (-1).
        LRESULT result = -1;
        try {
            result = control->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas), param);
        } catch (const EInvalidOperation&) {
            EXPECT_EQ(param, -1);
        }
        EXPECT_EQ(result, param == 0 ? 1 : -1);
        EXPECT_EQ(canvas->Pen()->Color(), clBlue);
        EXPECT_EQ(canvas->Pen()->Width(), 1);
        EXPECT_EQ(canvas->Brush()->Color(), clYellow);
        EXPECT_EQ(canvas->Brush()->Style(), bsSolid);
        EXPECT_EQ(canvas->Font()->Name(), BuiltinFontName);
        EXPECT_EQ(canvas->Font()->Size(), 8);
        EXPECT_EQ(canvas->TextColor(), clBlue);
        EXPECT_EQ(canvas->ViewportOrg(), (TPoint{0, 0}));
        EXPECT_EQ(canvas->PenPos(), (TPoint{1, 1}));
        TRect clip;
        // The clip box must cover the whole 20 x 20 bitmap again; a leaked clip would have
        // narrowed it.
        canvas->GetClipBox(clip);
        EXPECT_EQ(clip, (TRect{0, 0, 20, 20}));
    }
}
