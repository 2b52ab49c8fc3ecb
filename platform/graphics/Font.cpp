/*
 * Registers the font's published properties and implements their setters. Height is the one stored
 * measure of size; Size is computed from it and set through it. Most setters hand their field and
 * the new value to Store, while SetName and Assign write fields themselves and then call Changed.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/ColorTypeInfo.h"

#include "platform/rtl/Numbers.h"

namespace {

// Size is marked as not stored because it is derived from Height. The defaults given here equal
// the initial field values in TFont.
const TPublished<TFont> published = TPublished<TFont>()
                                        .Property("Charset", &TFont::Charset, &TFont::SetCharset)
                                        .Default(DEFAULT_CHARSET)
                                        .Property("Color", &TFont::Color, &TFont::SetColor)
                                        .Type(TypeInfoTColor())
                                        .Property("Height", &TFont::Height, &TFont::SetHeight)
                                        .Property("Name", &TFont::Name, &TFont::SetName)
                                        .Property("Orientation", &TFont::Orientation, &TFont::SetOrientation)
                                        .Default(0)
                                        .Property("Pitch", &TFont::Pitch, &TFont::SetPitch)
                                        .Default(fpDefault)
                                        .Property("Size", &TFont::Size, &TFont::SetSize)
                                        .Stored(false)
                                        .Property("Style", &TFont::Style, &TFont::SetStyle)
                                        .Property("Quality", &TFont::Quality, &TFont::SetQuality)
                                        .Default(fqDefault);

}  // namespace

TFont::TFont() = default;

void TFont::SetName(const TFontName& value)
{
    if (value.empty()) return;
    name_ = value;
    Changed();
}

Integer TFont::Size() const
{
    // A height of -12 gives 12 x 72 / 96 = 9 points.
    return -MulDiv(height_, 72, FontPixelsPerInch);
}

void TFont::SetSize(Integer value)
{
    // The minus sign makes a positive size a character height: 9 points store -12.
    SetHeight(-MulDiv(value, FontPixelsPerInch, 72));
}

void TFont::SetHeight(Integer value)
{
    Store(height_, value);
}

void TFont::SetStyle(TFontStyles value)
{
    Store(style_, value);
}

void TFont::SetColor(TColor value)
{
    if (value == color_) return;
    Store(color_, value);
}

void TFont::SetPitch(TFontPitch value)
{
    Store(pitch_, value);
}

void TFont::SetOrientation(Integer value)
{
    Store(orientation_, value);
}

void TFont::SetQuality(TFontQuality value)
{
    Store(quality_, value);
}

void TFont::SetCharset(TFontCharset value)
{
    Store(charset_, value);
}

// Fields are copied directly so that Changed runs once, after the font is complete. A null or
// non-font Source goes to the base class.
void TFont::Assign(TPersistent* Source)
{
    auto* font = dynamic_cast<TFont*>(Source);
    if (!font) return TGraphicsObject::Assign(Source);
    name_ = font->name_;
    height_ = font->height_;
    style_ = font->style_;
    color_ = font->color_;
    pitch_ = font->pitch_;
    orientation_ = font->orientation_;
    quality_ = font->quality_;
    charset_ = font->charset_;
    Changed();
}
