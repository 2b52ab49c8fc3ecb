/*
 * Turns colour values into RGB, blends and text. A negative value stands for a system colour: its
 * low byte picks an entry of a fixed table, so results do not depend on the machine's own
 * settings. Blending resolves both ends that way first, then works on each channel in integers.
 * The text functions compare the unresolved value with one name table and fall back to a number
 * where no name fits.
 */
#include "platform/graphics/Color.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <array>

namespace {

struct TColorName {
    TColor Value;
    const char* Name;
};

constexpr std::array<TColorName, 52> ColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// The classic look's system colours, by COLOR_ index.
constexpr std::array<TColorRef, 31> SysColors{{
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (index 25 is unused)
    RGB(0, 0, 128),      // hot-tracked item
    RGB(166, 202, 240),  // active caption gradient
    RGB(192, 192, 192),  // inactive caption gradient
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
}};

}  // namespace

// The table covers 0 to 30, so the low byte passed by ColorToRGB, up to 255, can lie past its end.
TColorRef GetSysColor(int index)
{
    return index >= 0 && index < static_cast<int>(SysColors.size()) ? SysColors[index] : 0;
}

// The sign bit marks a system colour: clBtnFace is 0xFF00000F, so index 15 gives RGB(212, 208,
// 200), or 0xC8D0D4. clNone and clDefault are positive and come back unchanged.
TColor ColorToRGB(TColor color)
{
    return color < 0 ? static_cast<TColor>(GetSysColor(color & 0xFF)) : color;
}

namespace {

// a x b / c, c > 0.
Integer MulDivRounded(Integer a, Integer b, Integer c, TColorRounding rounding)
{
    // The product is formed in 64 bits because two 32-bit factors can overflow 32.
    const Int64 product = static_cast<Int64>(a) * b;
    Int64 quotient = product / c;
    // Division cuts towards zero and the rest takes the product's sign; doubling it allows a
    // comparison with c without fractions.
    const Int64 twiceRest = 2 * (product % c);
    if (rounding == TColorRounding::Truncate || twiceRest == 0) return static_cast<Integer>(quotient);
    const Int64 away = product < 0 ? -1 : 1;
    const Int64 twiceRestSize = twiceRest < 0 ? -twiceRest : twiceRest;
    const bool half = twiceRestSize == c;
    // 5 x 1 / 2 leaves quotient 2 and a doubled rest of 2, equal to c: HalfEven keeps the even 2,
    // HalfAway gives 3. With -5 the results are -2 and -3.
    if (twiceRestSize > c || (half && (rounding == TColorRounding::HalfAway || quotient % 2 != 0))) quotient += away;
    return static_cast<Integer>(quotient);
}

}  // namespace

TColor InterpolateColor(TColor from, TColor to, Integer step, Integer steps, TColorRounding rounding)
{
    const TColorRef a = ColorToRGB(from), b = ColorToRGB(to);
    // Step 0 of 1 makes each channel keep its starting value and avoids dividing by zero.
    if (steps <= 0) {
        step = 0;
        steps = 1;
    }
    TColorRef result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const Integer x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        const Integer channel = x + MulDivRounded(y - x, step, steps, rounding);
        // A step below 0 or above steps runs past the end colours; without the clamp the excess
        // would spill into neighbouring channels.
        result |= static_cast<TColorRef>(std::clamp(channel, 0, 255)) << shift;
    }
    return static_cast<TColor>(result);
}

// The raw value is compared, so clBtnFace gets its name while its resolved RGB value does not;
// ident is left alone on failure.
bool ColorToIdent(Integer color, AnsiString& ident)
{
    for (const auto& entry : ColorNames) {
        if (entry.Value == color) {
            ident = entry.Name;
            return true;
        }
    }
    return false;
}

bool IdentToColor(const AnsiString& ident, Integer& color)
{
    for (const auto& entry : ColorNames) {
        if (SameText(ident, entry.Name)) {
            color = entry.Value;
            return true;
        }
    }
    return false;
}

AnsiString ColorToString(TColor color)
{
    AnsiString name;
    if (ColorToIdent(color, name)) return name;
    // An unnamed 0x123456 becomes $00123456, which StringToColor reads back through StrToInt.
    return "$" + IntToHex(color, 8);
}

TColor StringToColor(const AnsiString& text)
{
    Integer color = 0;
    // IdentToColor fills color before the chosen branch reads it; the number parser sees only text
    // that is no known name.
    return IdentToColor(text, color) ? color : StrToInt(text);
}
