#pragma once
// The extended controls' common plumbing, laid over a class library base: the base's messages become
// overridable operations, plus a mouse-over flag, a hint colour of the control's own (clDefault asks the
// parent), a hint window class, OnParentColorChange, and a frame drawn around a windowed control while it
// has the focus or the mouse (DotNetHighlighting).

#include "platform/classes/Sets.h"
#include "platform/graphics/CanvasState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <type_traits>
#include <utility>

// The dialog codes of WM_GETDLGCODE as a set; dcNative stands for the answer as the base gave it.
ZV_ENUM(TDlgCode, dcWantArrows, dcWantTab, dcWantAllKeys, dcWantChars, dcButton, dcHasSetSel, dcNative);
using TDlgCodes = Set<TDlgCode, dcWantArrows, dcNative>;

TDlgCodes DlgCodesFromResult(LRESULT Result);
LRESULT DlgCodesToResult(TDlgCodes Codes);

// The key data of CM_DIALOGCHAR: Alt 0x20000000, Ctrl 0x10000000, Shift 0x08000000.
TShiftState KeyDataToShift(LPARAM KeyData);
LPARAM ShiftToKeyData(TShiftState Shift);

// Asks a control whether it implements the extended controls' component interface; they answer 1.
inline constexpr UINT CM_QXINTERFACEQUERY = 0xB7D0;

// The frame colours of DotNetHighlighting.
inline constexpr TColor QxFocusedFrameColor = static_cast<TColor>(0x733800);
inline constexpr TColor QxUnfocusedFrameColor = static_cast<TColor>(0x808080);

// The frame on the whole window rectangle: outer ring in the focused colour when highlighted, else in the
// unfocused one; inner ring in the focused colour when highlighted, else in the control's Color.
void DrawHighlightFrame(TWinControl* Control, bool Highlighted);

// Fills Info's hint colour from HintColor: clNone gives the application's, clDefault the parent's (asked
// with CM_HINTSHOW on a copy), any other value itself. A hint window class, when given, goes in too.
void ApplyHintColor(TControl* Control, TColor HintColor, TClass HintWindowClass, THintInfo& Info);

// A design-time row of the extended controls; holds nothing.
using TQxAboutInfo = AnsiString;

template <class Base>
class TQxExControl : public Base {
public:
    static constexpr bool Windowed = std::is_base_of_v<TWinControl, Base>;

    template <class... A>
    explicit TQxExControl(A&&... Args) : Base(std::forward<A>(Args)...)
    {
    }

    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor Value) { hintColor_ = Value; }
    // True between the mouse-enter and the mouse-leave notification.
    bool MouseOver() const { return mouseOver_; }
    TClass HintWindowClass() const { return hintWindowClass_; }
    void SetHintWindowClass(TClass Value) { hintWindowClass_ = Value; }
    bool DotNetHighlighting() const { return dotNetHighlighting_; }
    void SetDotNetHighlighting(bool Value) { dotNetHighlighting_ = Value; }

    TQxAboutInfo AboutQx;
    TNotifyEvent OnParentColorChange;

    void WndProc(TMessage& Message) override
    {
        Dispatch(Message);
        if constexpr (Windowed) {
            switch (Message.Msg) {
                case WM_SETFOCUS:
                case WM_KILLFOCUS:
                case WM_NCPAINT:
                case CM_MOUSEENTER:
                case CM_MOUSELEAVE:
                    Highlight(Message.Msg == CM_MOUSELEAVE);
                    break;
                default:
                    break;
            }
        }
    }

protected:
    // Each default passes its notification on to the base.
    virtual void TextChanged() { Pass(CM_TEXTCHANGED, 0, 0); }
    virtual bool DialogChar(Word Key, TShiftState Shift) { return Pass(CM_DIALOGCHAR, Key, ShiftToKeyData(Shift)) != 0; }
    virtual bool HitTest(Integer X, Integer Y) { return Pass(CM_HITTEST, 0, MakeLParam(X, Y)) != 0; }
    // Windowed bases only: after a move or size; the dialog codes; the focus; erasing the background.
    virtual void BoundsChanged() {}
    using Base::BoundsChanged;
    virtual void GetDlgCode(TDlgCodes& Codes) {}
    virtual void FocusSet(HWND PreviousWnd) { Pass(WM_SETFOCUS, PreviousWnd, 0); }
    virtual void FocusKilled(HWND NextWnd) { Pass(WM_KILLFOCUS, NextWnd, 0); }
    virtual bool DoEraseBackground(TCanvas* Canvas, Integer Param)
    {
        return Pass(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(Canvas)), Param) != 0;
    }

    // The component notifications; each default passes the message on to the base.
    virtual void CMVisibleChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMEnabledChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMColorChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMFontChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMParentFontChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMParentColorChanged(TMessage& Message)
    {
        Base::WndProc(Message);
        if (OnParentColorChange) OnParentColorChange(this);
    }
    virtual void CMParentShowHintChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMFocusChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMCursorChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMShowingChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMShowHintChanged(TMessage& Message) { Base::WndProc(Message); }
    virtual void CMMouseEnter(TMessage& Message)
    {
        if (Message.LParam == 0) mouseOver_ = true;
        Base::WndProc(Message);
    }
    virtual void CMMouseLeave(TMessage& Message)
    {
        if (Message.LParam == 0) mouseOver_ = false;
        Base::WndProc(Message);
    }
    virtual void CMHintShow(TMessage& Message)
    {
        ApplyHintColor(this, hintColor_, hintWindowClass_, *reinterpret_cast<THintInfo*>(Message.LParam));
        Base::WndProc(Message);
    }
    // Before a child is inserted or removed, and after (WParam the child, LParam true when inserting).
    virtual void ControlListChanging(TMessage& Message) { Base::WndProc(Message); }
    virtual void ControlListChanged(TMessage& Message) { Base::WndProc(Message); }

    // Runs the base's window procedure on a new message and gives its result.
    LRESULT Pass(UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        TMessage message{Msg, WParam, LParam, 0};
        Base::WndProc(message);
        return message.Result;
    }

private:
    void Dispatch(TMessage& Message)
    {
        if constexpr (Windowed) {
            if (DispatchWindowed(Message)) return;
        }
        switch (Message.Msg) {
            case CM_DIALOGCHAR:
                Message.Result = DialogChar(static_cast<Word>(Message.WParam), KeyDataToShift(Message.LParam));
                return;
            case CM_HITTEST:
                Message.Result = HitTest(LParamX(Message.LParam), LParamY(Message.LParam));
                return;
            case CM_TEXTCHANGED:
                return TextChanged();
            case CM_VISIBLECHANGED:
                return CMVisibleChanged(Message);
            case CM_ENABLEDCHANGED:
                return CMEnabledChanged(Message);
            case CM_COLORCHANGED:
                return CMColorChanged(Message);
            case CM_FONTCHANGED:
                return CMFontChanged(Message);
            case CM_PARENTFONTCHANGED:
                return CMParentFontChanged(Message);
            case CM_PARENTCOLORCHANGED:
                return CMParentColorChanged(Message);
            case CM_PARENTSHOWHINTCHANGED:
                return CMParentShowHintChanged(Message);
            case CM_FOCUSCHANGED:
                return CMFocusChanged(Message);
            case CM_CURSORCHANGED:
                return CMCursorChanged(Message);
            case CM_SHOWINGCHANGED:
                return CMShowingChanged(Message);
            case CM_SHOWHINTCHANGED:
                return CMShowHintChanged(Message);
            case CM_MOUSEENTER:
                return CMMouseEnter(Message);
            case CM_MOUSELEAVE:
                return CMMouseLeave(Message);
            case CM_HINTSHOW:
                return CMHintShow(Message);
            case CM_CONTROLLISTCHANGE:
                return Message.LParam ? ControlListChanging(Message) : ControlListChanged(Message);
            case CM_CONTROLCHANGE:
                return Message.LParam ? ControlListChanged(Message) : ControlListChanging(Message);
            case CM_QXINTERFACEQUERY:
                Message.Result = 1;
                return;
            default:
                Base::WndProc(Message);
        }
    }

    bool DispatchWindowed(TMessage& Message)
    {
        switch (Message.Msg) {
            case WM_MOVE:
            case WM_SIZE:
                Base::WndProc(Message);
                BoundsChanged();
                return true;
            case WM_SETFOCUS:
                FocusSet(static_cast<HWND>(Message.WParam));
                return true;
            case WM_KILLFOCUS:
                FocusKilled(static_cast<HWND>(Message.WParam));
                return true;
            case WM_ERASEBKGND: {
                if (Message.WParam == 0) return false;
                auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
                const TCanvasState kept(canvas);
                Message.Result = DoEraseBackground(canvas, static_cast<Integer>(Message.LParam));
                return true;
            }
            case WM_PRINT:
            case WM_PRINTCLIENT: {
                if (Message.WParam == 0) return false;
                const TCanvasState kept(reinterpret_cast<TCanvas*>(Message.WParam));
                Base::WndProc(Message);
                return true;
            }
            case WM_GETDLGCODE: {
                Base::WndProc(Message);
                TDlgCodes codes = DlgCodesFromResult(Message.Result) + TDlgCodes{dcNative};
                GetDlgCode(codes);
                if (!codes.Contains(dcNative)) Message.Result = DlgCodesToResult(codes);
                return true;
            }
            default:
                return false;
        }
    }

    void Highlight(bool AfterLeave)
    {
        if (!dotNetHighlighting_ || this->ComponentState().Contains(csDesigning)) return;
        DrawHighlightFrame(this, this->Focused() || mouseOver_);
        if (AfterLeave) this->Invalidate();
    }

    TColor hintColor_ = clDefault;
    bool mouseOver_ = false;
    TClass hintWindowClass_ = nullptr;
    bool dotNetHighlighting_ = false;
};

// The base of the XP-look controls.
using TQxExCustomControl = TQxExControl<TCustomControl>;
