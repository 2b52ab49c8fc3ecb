/*
 * Paints an area's background in the chosen fill style and reports changes of its settings.
 * FillCanvas is the way in: it calls PaintFill directly, or on a work bitmap when the fill is to
 * be blended. PaintFill chooses by Style, and the two picture styles go on to PaintBitmapFill,
 * which chooses by TileMode. The two tables publish the properties with the values a new object
 * starts with, so defaults and initial values have to change together.
 */
#include "controls/foundation/ZvFill.h"

#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvDrawPrimitives.h"

namespace {

const TPublished<TZvShapeFill> shapePublished =
    TPublished<TZvShapeFill>()
        .Property("Bitmap", &TZvShapeFill::Bitmap, &TZvShapeFill::SetBitmap)
        .Property("Png", &TZvShapeFill::Png, &TZvShapeFill::SetPng)
        .Property("Gradient", &TZvShapeFill::Gradient, &TZvShapeFill::SetGradient)
        .Property("Style", &TZvShapeFill::Style, &TZvShapeFill::SetStyle)
        .Default(sfBrush)
        .Property("TileMode", &TZvShapeFill::TileMode, &TZvShapeFill::SetTileMode)
        .Default(tmTile);

// Style is published again because its default differs here: the constructor turns the inherited
// sfBrush into sfNone. OffsetX and OffsetY share one getter and setter, and Index picks the
// element of offsets_.
const TPublished<TZvFillObject> fillPublished =
    TPublished<TZvFillObject>()
        .Property("Style", &TZvFillObject::Style, &TZvFillObject::SetStyle)
        .Default(sfNone)
        .Property("Alignment", &TZvFillObject::Alignment, &TZvFillObject::SetAlignment)
        .Default(agTopLeft)
        .Property("OffsetX", &TZvFillObject::Offset, &TZvFillObject::SetOffset)
        .Index(0)
        .Default(0)
        .Property("OffsetY", &TZvFillObject::Offset, &TZvFillObject::SetOffset)
        .Index(1)
        .Default(0)
        .Property("Brush", &TZvFillObject::Brush, &TZvFillObject::SetBrush)
        .Property("Options", &TZvFillObject::Options, &TZvFillObject::SetOptions)
        .Default(TZvFillOptions{foFillInner, foGrUseBitmap})
        .Property("AlphaLevel", &TZvFillObject::AlphaLevel, &TZvFillObject::SetAlphaLevel)
        .Default(Byte{255});

// A strip of the area's width and the bitmap's height (vertical) or the reverse, the bitmap stretched
// over it.
void PaintStrip(TCanvas* canvas, const TRect& rect, TBitmap* bitmap, bool vertical)
{
    // The strip matches the area on one axis, so tiling repeats it along the other. For an area of
    // 200 x 100 and a bitmap of 16 x 8, the vertical strip is 200 x 8 and the horizontal one 16 x
    // 100.
    TBitmap strip;
    strip.SetSize(vertical ? rect.Width() : bitmap->Width(), vertical ? bitmap->Height() : rect.Height());
    strip.Canvas()->StretchDraw(TRect{0, 0, strip.Width(), strip.Height()}, bitmap);
    TRect painted;
    DrawBitmapInRect(canvas, rect, &strip, painted, clNone, pbTile);
}

}  // namespace

TZvShapeFill::TZvShapeFill(TPersistent* Owner) : TZvObject(Owner)
{
    bitmap_.OnChange = TNotifyEvent(this, &TZvShapeFill::SubObjectChanged);
    gradient_.OnChange = TNotifyEvent(this, &TZvShapeFill::SubObjectChanged);
}

TZvShapeFill::~TZvShapeFill()
{
    // The members outlive this destructor's body, so the handlers are cut first; a late change
    // must not call into an object that is being destroyed.
    bitmap_.OnChange = nullptr;
    gradient_.OnChange = nullptr;
}

// Shared by both Assign methods; Style and TileMode are left to the caller.
void TZvShapeFill::AssignShape(TZvShapeFill* Source)
{
    bitmap_.Assign(&Source->bitmap_);
    listBitmap_.Assign(&Source->listBitmap_);
    gradient_.Assign(&Source->gradient_);
}

void TZvShapeFill::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvShapeFill*>(Source);
    if (!source) return TZvObject::Assign(Source);
    BeginUpdate();
    AssignShape(source);
    style_ = source->style_;
    tileMode_ = source->tileMode_;
    EndUpdate(true);
}

AnsiString TZvShapeFill::GetPropText()
{
    return "{" + GetEnumName(TypeInfo<TZvFillStyle>(), style_).substr(2) + "}";
}

bool TZvShapeFill::IsEmpty()
{
    switch (style_) {
    case sfNone:
        return true;
    case sfBitmap:
        return bitmap_.Empty();
    case sfBitmapList:
        return listBitmap_.Empty();
    default:
        return false;
    }
}

TZvFillObject::TZvFillObject(TPersistent* Owner) : TZvShapeFill(Owner)
{
    brush_.OnChange = TNotifyEvent(this, &TZvFillObject::SubObjectChanged);
    BeginUpdate();
    SetStyle(sfNone);
    EndUpdate(false);
}

TZvFillObject::~TZvFillObject()
{
    brush_.OnChange = nullptr;
}

void TZvFillObject::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvFillObject*>(Source);
    if (!source) return TZvShapeFill::Assign(Source);
    BeginUpdate();
    brush_.Assign(&source->brush_);
    options_ = source->options_;
    AssignShape(source);
    SetStyle(source->Style());
    SetTileMode(source->TileMode());
    EndUpdate(true);
}

void TZvFillObject::PlacedChange()
{
    // Alignment and offsets matter for a bitmap placed once, in the tmNone branch of
    // PaintBitmapFill. With tmTile, say, a new offset is stored without a notification.
    if ((Style() == sfBitmap || Style() == sfBitmapList) && TileMode() == tmNone) Change();
}

void TZvFillObject::SetAlignment(TZvAlignment Value)
{
    alignment_ = Value;
    PlacedChange();
}

void TZvFillObject::SetOffset(Integer Index, Integer Value)
{
    // Index must be 0 (horizontal) or 1 (vertical).
    offsets_[Index] = Value;
    PlacedChange();
}

bool TZvFillObject::FillCanvas(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    // An opaque fill needs no work bitmap, and an empty Rect has no size to give one.
    if (alphaLevel_ == 255 || IsRectEmpty(Rect)) return PaintFill(Canvas, Rect, Color);
    const Integer w = Rect.Width(), h = Rect.Height();
    TBitmap work;
    work.SetSize(w, h);
    // What the fill leaves unpainted keeps the picture below.
    work.Canvas()->BitBlt(0, 0, w, h, Canvas, Rect.Left, Rect.Top, SRCCOPY);
    // The work bitmap has its origin at 0, 0, so the fill gets a shifted rectangle: 10, 20, 110,
    // 70 becomes 0, 0, 100, 50.
    const bool painted = PaintFill(work.Canvas(), TRect{0, 0, w, h}, Color);
    // Pixels the fill did not touch are still copies of the canvas, so blending them with the
    // canvas leaves them as they were.
    AlphaBlendEmulated(Canvas, Rect, work.Canvas(), true, alphaLevel_, TRect{0, 0, w, h});
    return painted;
}

void TZvFillObject::PaintBackground(TCanvas* canvas, const TRect& rect, TColor color) const
{
    // Called where the picture may leave part of the area bare: tmNone, tmCenter and an empty
    // bitmap. Stretching and tiling cover the area and skip it. The local brush keeps the canvas's
    // own brush unchanged.
    if (!options_.Contains(foFillInner)) return;
    TBrush brush;
    brush.SetColor(color);
    canvas->FillRect(rect, brush);
}

bool TZvFillObject::PaintFill(TCanvas* canvas, const TRect& rect, TColor color)
{
    switch (Style()) {
    case sfBrushBitmap:
        // With an empty bitmap the canvas's current brush does the filling. The bitmap is taken
        // off afterwards so that the canvas does not go on using a picture that belongs to this
        // object.
        if (!Bitmap()->Empty()) canvas->Brush()->SetBitmap(Bitmap());
        canvas->FillRect(rect);
        canvas->Brush()->SetBitmap(nullptr);
        return true;
    case sfBrush:
        canvas->Brush()->Assign(&brush_);
        canvas->Pen()->SetColor(color);
        // A hatched brush leaves gaps between its lines, which GDI fills with the background
        // colour.
        if (brush_.Style() != bsSolid) canvas->SetBkColor(color);
        canvas->FillRect(rect);
        return true;
    case sfBitmap:
        return PaintBitmapFill(canvas, rect, color, Bitmap());
    case sfBitmapList:
        return PaintBitmapFill(canvas, rect, color, ListBitmap());
    case sfGradient: {
        Cardinal flags = options_.Contains(foGrUseBitmap) ? gfOffscreen : 0;
        if (Gradient()->PaletteRealize()) flags |= gfUsePalette;
        FillGradient(canvas, rect, Gradient()->Style(), 0, flags, Gradient()->GetPalette(), &Gradient()->Steps());
        return true;
    }
    case sfPng:
        if (Png()->Empty() || (TileMode() != tmNone && TileMode() != tmStretch)) return false;
        canvas->StretchDraw(rect, Png());
        return true;
    default:
        return false;
    }
}

bool TZvFillObject::PaintBitmapFill(TCanvas* canvas, const TRect& rect, TColor color, TBitmap* bitmap)
{
    if (bitmap->Empty()) {
        PaintBackground(canvas, rect, color);
        return false;
    }
    const Cardinal palette = options_.Contains(foQuickDraw) ? 0 : pbPalette;
    TRect painted;
    switch (TileMode()) {
    case tmNone: {
        PaintBackground(canvas, rect, color);
        TRect place;
        // The offsets apply after the alignment. With agTopLeft, an area of 10, 10, 110, 60, a
        // bitmap of 32 x 16 and offsets 5 and 3, the place is first 10, 10, 42, 26 and then 15,
        // 13, 47, 29.
        AlignRect(alignment_, TRect{0, 0, bitmap->Width(), bitmap->Height()}, rect, place);
        OffsetRect(place, offsets_[0], offsets_[1]);
        DrawBitmapInRect(canvas, place, bitmap, painted, clNone, palette);
        break;
    }
    case tmCenter:
        PaintBackground(canvas, rect, color);
        DrawBitmapInRect(canvas, rect, bitmap, painted, clNone, palette | pbCenter);
        break;
    case tmStretch:
        DrawBitmapInRect(canvas, rect, bitmap, painted, clNone, palette | pbStretch);
        break;
    case tmTile:
        DrawBitmapInRect(canvas, rect, bitmap, painted, clNone, palette | pbTile);
        break;
    default:
        PaintStrip(canvas, rect, bitmap, TileMode() == tmVerticalTile);
        break;
    }
    return true;
}
