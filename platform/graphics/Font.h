#pragma once
// Fonts: the description of the typeface a canvas writes with, and the metrics of a selected font.
// Heights follow 96 pixels per inch; a negative Height is the character height (the em), a positive one
// the cell height. Names map to installed families; "Zentavor Fixed" is a built-in 8 x 13 bitmap font
// with the same metrics on every machine.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/GraphicsObjects.h"

#include <vector>

ZV_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
using TFontStyles = Set<TFontStyle, fsBold, fsStrikeOut>;
ZV_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed);
ZV_ENUM(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural);
using TFontCharset = Byte;
using TFontName = AnsiString;

inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;

inline constexpr Integer FontPixelsPerInch = 96;
inline constexpr const char* BuiltinFontName = "Zentavor Fixed";

class TFont : public TGraphicsObject {
public:
    TFont();

    // An empty name is ignored.
    const TFontName& Name() const { return name_; }
    void SetName(const TFontName& value);
    // Points: Size = -Height * 72 / 96, so a positive Height gives a negative Size.
    Integer Size() const;
    void SetSize(Integer value);
    Integer Height() const { return height_; }
    void SetHeight(Integer value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    // Angle of the baseline in tenths of a degree, counter-clockwise.
    Integer Orientation() const { return orientation_; }
    void SetOrientation(Integer value);
    TFontQuality Quality() const { return quality_; }
    void SetQuality(TFontQuality value);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset value);

    void Assign(TPersistent* Source) override;

private:
    TFontName name_ = "MS Sans Serif";
    Integer height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontPitch pitch_ = fpDefault;
    Integer orientation_ = 0;
    TFontQuality quality_ = fqDefault;
    TFontCharset charset_ = DEFAULT_CHARSET;
};

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font.
inline constexpr Byte TMPF_FIXED_PITCH = 0x01;
inline constexpr Byte TMPF_VECTOR = 0x02;
inline constexpr Byte TMPF_TRUETYPE = 0x04;

struct TTextMetric {
    Integer tmHeight = 0;
    Integer tmAscent = 0;
    Integer tmDescent = 0;
    Integer tmInternalLeading = 0;
    Integer tmExternalLeading = 0;
    Integer tmAveCharWidth = 0;
    Integer tmMaxCharWidth = 0;
    Integer tmWeight = 0;
    Integer tmOverhang = 0;
    Byte tmItalic = 0;
    Byte tmUnderlined = 0;
    Byte tmStruckOut = 0;
    Byte tmPitchAndFamily = 0;
    Byte tmCharSet = 0;
};

// The families of the installed fonts, each once, in no particular order.
std::vector<AnsiString> InstalledFontFamilies();

// For tests: every font name selects the built-in font, so text metrics are the same on any machine.
void UseBuiltinFontOnly(bool Value);
bool BuiltinFontOnly();
