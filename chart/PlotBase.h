#pragma once
// What the chart units share: their enumerations, exceptions, mark symbols, bevelled frames and small
// numeric helpers.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Canvas.h"

ZV_ENUM(TBkgFill, bfSimple, bfStretch, bfTile);
ZV_ENUM(TColorScheme, csBWG, csSystem);
ZV_ENUM(TFigType, ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText);
ZV_ENUM(TScaleType, sctXB, sctXT, sctYL, sctYR);
ZV_ENUM(TVerticalAlignment, vaTop, vaCenter, vaBottom);
ZV_ENUM(TYearLength, ylNone, ylYY, ylYYYY);
ZV_ENUM(TDateOrder, doMMDDYY, doDDMMYY, doYYMMDD);
ZV_ENUM(TDateForTime, dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks);
ZV_ENUM(TShadowStyle, ssFlying, ssBox);
ZV_ENUM(TFrameStyle, fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved);
ZV_ENUM(TTimeFormat, tfHHMMSS, tfHHhMM, tfAMPM);
ZV_ENUM(TCrossHMode, chOff, chHoriz, chVert, chBoth, chBox);
ZV_ENUM(TTxtLblAttachMode, tlamNone, tlamXOnly, tlamYOnly, tlamBoth);
ZV_ENUM(TTxtLblMode, tlOff, tlsimple, tlBox, tlUnderline, tlShadow);
ZV_ENUM(TMouseActMode, maNone, maPan, maPanHoriz, maPanVert, maRubberBand, maZoom, maZoomWind, maZoomWindPos,
        maZoomDrag, maDragCrossH, maDragLabel, maRotate, maRotAndZoom, maRotXOnly, maRotZOnly);
ZV_ENUM(TScaleUnitAnchor, uaSclTopLft, uaSclCenter, uaSclBotRgt);
ZV_ENUM(TCaptionAnchorHoriz, cahControlLeft, cahChartLeft, cahChartCenter, cahChartRight, cahControlRight);
ZV_ENUM(TCaptionAnchorVert, cavControlTop, cavChartTop, cavChartCenter, cavChartBottom, cavControlBottom);
ZV_ENUM(TBGAreaMode, bamNone, bamLeft, bamRight, bamTop, bamBottom, bamVStripe, bamHStripe, bamRect);
ZV_ENUM(TScaleLocationHoriz, slTop, slBottom);
ZV_ENUM(TScaleLocationVert, slLeft, slRight);
ZV_ENUM(GridStyleType, gsNone, gsPoints, gsVertLines, gsHorizLines, gsLines, gsHorizDotLines, gsVertDotLines,
        gsDotLines);
ZV_ENUM(TrcLayout, rcl_X1Bottom_Y1Left, rcl_X1Bottom_Y2Left, rcl_X1Bottom_Y3Left, rcl_X1Bottom_Y4Left,
        rcl_X1Bottom_Y2Both, rcl_X2Bottom_Y2Left, rcl_X2Both_Y2Both);
ZV_ENUM(TTextBkg, tbClear, tbSolid);

ZV_EXCEPTION_CLASS(EPlotError, Exception);
ZV_EXCEPTION_CLASS(EPlotChartError, EPlotError);

// The device coordinates the chart draws with stay within this band.
inline constexpr Integer GdiRangeLimit = 30000;

// Draws mark symbol MarkType centred on (X, Y) with the canvas's pen and brush.
void DrawMark(TCanvas* Canvas, Byte MarkType, Integer X, Integer Y);
// Draws a frame around Rect by Style; Color1..Color4 are the outer and inner edge colours.
void DrawFrame(TCanvas* Canvas, TFrameStyle Style, TColor Color1, TColor Color2, TColor Color3, TColor Color4,
               const TRect& Rect);

// The smallest integer not below X, and the largest not above it.
Integer CeilInt(double X);
Integer FloorInt(double X);
inline double MaxDouble(double A, double B) { return A > B ? A : B; }
inline double MinDouble(double A, double B) { return A < B ? A : B; }
template <class T>
void Exchange(T& A, T& B)
{
    T t = A;
    A = B;
    B = t;
}
inline void ExchangeInt(Integer& A, Integer& B) { Exchange(A, B); }
inline void ExchangeDouble(double& A, double& B) { Exchange(A, B); }
inline void ExchangeExtended(Extended& A, Extended& B) { Exchange(A, B); }
// Clamps both coordinates to the device band; true when one of them changed.
bool ClipToGdiRange(Integer& PixX, Integer& PixY);
// Rounds to the nearest integer (halves to even), clamping to the Integer range first; NaN gives 0.
Integer RoundClamped(long double Value);
