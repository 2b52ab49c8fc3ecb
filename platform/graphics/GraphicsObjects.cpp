/*
 * Pens and brushes hold plain drawing settings and tell their owner about changes through Changed,
 * which calls OnChange. Most setters go through Store, which writes the field and notifies. Where
 * several fields change together they are written directly and Changed is called once, so a
 * handler never sees a half-updated object.
 */
#include "platform/graphics/GraphicsObjects.h"

#include "platform/graphics/ColorTypeInfo.h"

namespace {

// The defaults given here agree with the initial values of the fields in the class; change both
// together.
const TPublished<TPen> publishedPen = TPublished<TPen>()
                                          .Property("Color", &TPen::Color, &TPen::SetColor)
                                          .Type(TypeInfoTColor())
                                          .Default(clBlack)
                                          .Property("Mode", &TPen::Mode, &TPen::SetMode)
                                          .Default(pmCopy)
                                          .Property("Style", &TPen::Style, &TPen::SetStyle)
                                          .Default(psSolid)
                                          .Property("Width", &TPen::Width, &TPen::SetWidth)
                                          .Default(1);

const TPublished<TBrush> publishedBrush = TPublished<TBrush>()
                                              .Property("Color", &TBrush::Color, &TBrush::SetColor)
                                              .Type(TypeInfoTColor())
                                              .Default(clWhite)
                                              .Property("Style", &TBrush::Style, &TBrush::SetStyle)
                                              .Default(bsSolid);

}  // namespace

void TGraphicsObject::Changed()
{
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor value)
{
    Store(color_, value);
}

void TPen::SetWidth(Integer value)
{
    // A negative width leaves the pen as it was and sends no notification.
    if (value < 0) return;
    Store(width_, value);
}

void TPen::SetStyle(TPenStyle value)
{
    Store(style_, value);
}

void TPen::SetMode(TPenMode value)
{
    Store(mode_, value);
}

void TPen::Assign(TPersistent* Source)
{
    auto* pen = dynamic_cast<TPen*>(Source);
    // Null or an object that is not a pen ends here, in the base class, before any field is
    // touched. OnChange is not copied below, so the pen keeps its own handler.
    if (!pen) return TGraphicsObject::Assign(Source);
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
    mode_ = pen->mode_;
    Changed();
}

void TBrush::SetColor(TColor value)
{
    // Not through Store, because the style may change too. Setting the colour a clear brush
    // already has still makes it solid.
    color_ = value;
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    Store(style_, value);
}

void TBrush::SetBitmap(TBitmap* value)
{
    bitmap_ = value;
    Changed();
}

void TBrush::Assign(TPersistent* Source)
{
    auto* brush = dynamic_cast<TBrush*>(Source);
    if (!brush) return TGraphicsObject::Assign(Source);
    color_ = brush->color_;
    style_ = brush->style_;
    // Only the pointer is copied: both brushes then refer to one bitmap that neither owns.
    bitmap_ = brush->bitmap_;
    Changed();
}
