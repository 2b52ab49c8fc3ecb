/*
 * Does the work of TQxExControl that does not depend on its base class: it translates dialog codes
 * and key data between message bits and sets, paints the highlight frame and settles a hint's
 * colour and window class. The conversions come in pairs, so the template can hand a set to an
 * overridable operation and turn it back into bits for the message. No state is kept between
 * calls.
 */
#include "controls/extended/QxExControls.h"

namespace {

struct TDlgCodeBit {
    TDlgCode Code;
    LRESULT Bit;
};

// dcNative has no row because it has no bit. Result bits without a row are lost in conversion, so
// the template keeps the base's own result while dcNative stays in the set.
constexpr TDlgCodeBit dlgCodeBits[] = {
    {dcWantArrows, DLGC_WANTARROWS}, {dcWantTab, DLGC_WANTTAB}, {dcWantAllKeys, DLGC_WANTALLKEYS},
    {dcWantChars, DLGC_WANTCHARS},   {dcButton, DLGC_BUTTON},   {dcHasSetSel, DLGC_HASSETSEL},
};

constexpr LPARAM AltKeyData = 0x20000000;
constexpr LPARAM CtrlKeyData = 0x10000000;
constexpr LPARAM ShiftKeyData = 0x08000000;

}  // namespace

TDlgCodes DlgCodesFromResult(LRESULT Result)
{
    TDlgCodes codes;
    for (const TDlgCodeBit& entry : dlgCodeBits) {
        if (Result & entry.Bit) codes << entry.Code;
    }
    return codes;
}

LRESULT DlgCodesToResult(TDlgCodes Codes)
{
    LRESULT result = 0;
    for (const TDlgCodeBit& entry : dlgCodeBits) {
        if (Codes.Contains(entry.Code)) result |= entry.Bit;
    }
    return result;
}

TShiftState KeyDataToShift(LPARAM KeyData)
{
    TShiftState shift;
    if (KeyData & AltKeyData) shift << ssAlt;
    if (KeyData & CtrlKeyData) shift << ssCtrl;
    if (KeyData & ShiftKeyData) shift << ssShift;
    return shift;
}

LPARAM ShiftToKeyData(TShiftState Shift)
{
    return (Shift.Contains(ssAlt) ? AltKeyData : 0) | (Shift.Contains(ssCtrl) ? CtrlKeyData : 0) |
           (Shift.Contains(ssShift) ? ShiftKeyData : 0);
}

void DrawHighlightFrame(TWinControl* Control, bool Highlighted)
{
    TCanvas* canvas = Control->WindowCanvas();
    TRect r{0, 0, Control->Width(), Control->Height()};
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Highlighted ? QxFocusedFrameColor : QxUnfocusedFrameColor);
    canvas->FrameRect(r);
    // A control of 100 by 20 gets its inner ring from (1, 1) to (99, 19).
    InflateRect(r, -1, -1);
    canvas->Brush()->SetColor(Highlighted ? QxFocusedFrameColor : Control->Color());
    canvas->FrameRect(r);
}

void ApplyHintColor(TControl* Control, TColor HintColor, TClass HintWindowClass, THintInfo& Info)
{
    if (HintColor == clNone) {
        Info.HintColor = Application->HintColor();
    } else if (HintColor == clDefault) {
        if (TWinControl* parent = Control->Parent()) {
            // The parent works on a copy, so only its colour reaches Info. Without a parent the
            // colour stays as it came.
            THintInfo copy = Info;
            parent->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&copy));
            Info.HintColor = copy.HintColor;
        }
    } else {
        Info.HintColor = HintColor;
    }
    if (HintWindowClass) Info.HintWindowClass = HintWindowClass;
}
