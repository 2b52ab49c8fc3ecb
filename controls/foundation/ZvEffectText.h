#pragma once
// Captions with their 3-D effects, letter spacing and rotation: drawing, measuring and placing.

#include "controls/foundation/ZvCaptions.h"
#include "platform/graphics/Canvas.h"

// Flags of DrawEffectText beside its DrawText format.
inline constexpr Integer ETF_ENABLED = 0x2;
// A disabled caption in dsAuto takes the sunken look.
inline constexpr Integer ETF_SUNKEN_DISABLED = 0x4;
// Clip to the clip rectangle, or to the text rectangle when none is given.
inline constexpr Integer ETF_CLIP = 0x8;

// Draws Text in Rect with the caption's effects; without a caption plain DrawText with Format.
void DrawEffectText(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, const TRect* ClipRect,
                    Integer Flags, Cardinal Format, const TRect& Rect);

// The pixels an effect adds to the text's size: LightDepth (sunken, raised), LightDepth + ShadowDepth
// (the shadowed and brush-coloured styles), ShadowDepth (shadow and extrusions), else 0.
Integer CalcEffectDepth(const TZv3DCaption* Caption);

// Measures Text as drawn with Caption (Font when given, else the canvas's) from Rect's top-left, within
// Rect's width when wrapping; Right and Bottom then grow by 2 (Margin + 1). A turned Fx caption is
// measured as its turned bounding box, and the text's place in that box is written to its PosX/PosY.
void CalcEffectText(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Margin,
                    bool ShowAccel, bool WordWrap, TFont* Font, TRect& Rect);
// The same on a canvas of its own in the screen's format.
void CalcEffectTextRect(const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Margin, bool ShowAccel,
                        bool WordWrap, TFont* Font, TRect& Rect);

// Where the measured caption goes inside Bounds as Alignment says (measured in Bounds less its right pixel).
void AlignCaption(TZvAlignment Alignment, const WideString& Text, TZv3DCaption* Caption, TRect& Result, Cardinal Format,
                  bool ShowAccel, bool WordWrap, TFont* Font, const TRect& Bounds);
// A turned caption needs an outline (TrueType) font. Canvas takes Font; when Caption is turned and the font
// is not one, the caption turns back to 0 (FromFont: the font was just chosen) or Font becomes "Arial".
// Turning is set while Font changes here, and nothing is done while it is set.
void KeepCaptionTurnable(TCanvas* Canvas, TFont* Font, TZvFxCaption* Caption, bool FromFont, bool& Turning);
// The height of "W" in Font plus the depth the caption's style adds below the text.
Integer GetCaptionHeight(const TZv3DCaption* Caption, TFont* Font);
// The height of "Wq" in Font.
Integer GetFontHeight(TFont* Font);
