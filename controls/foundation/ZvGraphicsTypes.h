#pragma once
// The drawing vocabulary shared by the painting routines, look settings objects and controls:
// enumerations (stored by name), integer ranges, the alignment-to-text-flags table and button-style
// helpers.
//
// The bevel styles share value names with the platform's panel bevels (bvNone), so they live in ZvGraphics
// and are written qualified: ZvGraphics::bvNone.

#include "platform/classes/FormParser.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Types.h"

namespace ZvGraphics {
ZV_ENUM(TZvBevelStyle, bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow, bvSpace,
        bvFlat);
}  // namespace ZvGraphics
using ZvGraphics::TZvBevelStyle;

ZV_ENUM(TZvBevelMode, bmCustom, bmStandard, bmEdge, bmWindows);
ZV_ENUM(TZvBorderStyle, lsNone, lsSingle, lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt,
        lsLoweredExt, lsFrameInset, lsFrameOffset, lsWindowBorder, lsSingleRaised, lsSingleLowered,
        lsDoubleRaised, lsDoubleLowered);
ZV_ENUM(TZvEdgeStyle, etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised,
        etSunken);
ZV_ENUM(TZvFrameSide, fsBottom, fsLeft, fsRight, fsTop);
ZV_ENUM(TZvTextArrange, taLeft, taLeftTop, taRight, taRightTop, taTop, taTopLeft, taBottom, taBottomLeft);
ZV_ENUM(TZvAlignment, agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft,
        agBottomCenter, agBottomRight);
ZV_ENUM(TZvFillStyle, sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient, sfPng);
ZV_ENUM(TZvTileMode, tmNone, tmCenter, tmStretch, tmTile, tmVerticalTile, tmHorizontalTile);
ZV_ENUM(TZvGradientStyle, gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight,
        gstBottomLeft, gstBottomRight, gstTopLeftDiagonal, gstTopRightDiagonal);
ZV_ENUM(TZvThreeDStyle, tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken,
        tdPColorRaised, tdShadow, tdOutline, tdExtrude, tdExtrudeEnh);
ZV_ENUM(TZvThreeDOrientation, toBottomLeft, toBottomRight, toTopLeft, toTopRight);
ZV_ENUM(TZvDisabledStyle, dsAuto, dsStandard, ds3d, dsNone);
ZV_ENUM(TZvSavePixelFormat, spfDefault, spfMono, spf4bit, spf8bit, spf16bit);
ZV_ENUM(TZvUserButtonStyle, ubsWin31, ubsWin40, ubsDelphi, ubsDelphiFlat, ubsFlat, ubsFlatUnColored,
        ubsNavigator, ubsExplorer, ubsExplorerColored, ubsIntegrated, ubsCombo, ubsOffice, ubsOfficeTransp,
        ubsWin40Ext);
ZV_ENUM(TZvArrowPosition, apRightText, apLeftText, apRightGlyph, apLeftGlyph);

using TZvFrameSides = Set<TZvFrameSide, fsBottom, fsTop>;

using TZvAngle = Word;          // 0..360
using TZvDDArrowSize = Byte;    // 2..10
using TZvBevelWidth = Byte;     // 0..50
using TZvBorderWidth = Byte;    // 0..255
using TZvColorCount = Word;     // 2..65535
using TZvBrightness = SmallInt; // -255..255

// Text-drawing flags placing a block as the alignment says, indexed by TZvAlignment.
inline constexpr Word AlignmentToDrawTextFlags[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};

// Reads a button style written by name. The obsolete "ubsWinXP", "ubsWinXPCombo" and "ubsWinXPTool"
// give ubsWin40, ubsCombo and ubsExplorer and set Themed; other names leave Themed as it is. An unknown
// name raises EReadError "Invalid property value".
void ReadButtonStyle(const TFormValue& Value, TZvUserButtonStyle& Style, bool& Themed);
// True for the styles whose face moves down when pressed.
bool ButtonStyleDrawsDown(TZvUserButtonStyle Style);
// The frame width a button insets its content by; only the low 7 bits of Style count.
Integer ButtonStyleFrameWidth(Byte Style);

// Bits per pixel of the display: the screen is always 32-bit here.
inline constexpr Integer ScreenColorDepth()
{
    return 32;
}
