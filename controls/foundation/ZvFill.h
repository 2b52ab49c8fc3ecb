#pragma once
// What a control paints behind its content: a brush, a pattern, a placed, stretched or tiled bitmap, a
// gradient or a PNG image, optionally blended at a constant alpha.

#include "controls/foundation/ZvGradient.h"
#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvObject.h"
#include "controls/foundation/ZvPNG.h"
#include "platform/graphics/Bitmap.h"

ZV_ENUM(TZvFillOption, foFillInner, foQuickDraw, foGrUseBitmap);
using TZvFillOptions = Set<TZvFillOption, foFillInner, foGrUseBitmap>;

class TZvShapeFill : public TZvObject {
public:
    explicit TZvShapeFill(TPersistent* Owner);
    ~TZvShapeFill() override;

    void Assign(TPersistent* Source) override;
    // "{Brush}": the style's name.
    AnsiString GetPropText() override;
    // True when the fill paints nothing: sfNone, or a bitmap style without its bitmap.
    bool IsEmpty();
    // No palettes exist on a 32-bit screen.
    Cardinal GetPalette() const { return 0; }

    TBitmap* Bitmap() { return &bitmap_; }
    void SetBitmap(TBitmap* Value) { bitmap_.Assign(Value); }
    TZvPNGObject* Png() { return &png_; }
    void SetPng(TZvPNGObject* Value) { png_.Assign(Value); }
    TZvGradient* Gradient() { return &gradient_; }
    void SetGradient(TZvGradient* Value) { gradient_.Assign(Value); }
    // The picture a control copies from a bitmap list for sfBitmapList.
    TBitmap* ListBitmap() { return &listBitmap_; }
    void SetListBitmap(TBitmap* Value) { listBitmap_.Assign(Value); }
    TZvFillStyle Style() const { return style_; }
    void SetStyle(TZvFillStyle Value) { ChangeField(style_, Value); }
    TZvTileMode TileMode() const { return tileMode_; }
    void SetTileMode(TZvTileMode Value) { ChangeField(tileMode_, Value); }

protected:
    void AssignShape(TZvShapeFill* Source);

private:
    TBitmap bitmap_;
    TZvPNGObject png_;
    TZvGradient gradient_{this};
    TZvFillStyle style_ = sfBrush;
    TZvTileMode tileMode_ = tmTile;
    TBitmap listBitmap_;
};

class TZvFillObject : public TZvShapeFill {
public:
    explicit TZvFillObject(TPersistent* Owner);
    ~TZvFillObject() override;

    void Assign(TPersistent* Source) override;
    // Paints the fill over Rect; Color is the control's background. True when something was painted.
    bool FillCanvas(TCanvas* Canvas, const TRect& Rect, TColor Color);

    // These notify only while a placed bitmap shows (sfBitmap or sfBitmapList with tmNone).
    TZvAlignment Alignment() const { return alignment_; }
    void SetAlignment(TZvAlignment Value);
    Integer Offset(Integer Index) const { return offsets_[Index]; }
    void SetOffset(Integer Index, Integer Value);
    TBrush* Brush() { return &brush_; }
    void SetBrush(TBrush* Value) { brush_.Assign(Value); }
    TZvFillOptions Options() const { return options_; }
    void SetOptions(TZvFillOptions Value) { ChangeField(options_, Value); }
    // 255 is opaque; a change does not notify.
    Byte AlphaLevel() const { return alphaLevel_; }
    void SetAlphaLevel(Byte Value) { alphaLevel_ = Value; }

private:
    bool PaintFill(TCanvas* canvas, const TRect& rect, TColor color);
    bool PaintBitmapFill(TCanvas* canvas, const TRect& rect, TColor color, TBitmap* bitmap);
    void PaintBackground(TCanvas* canvas, const TRect& rect, TColor color) const;
    void PlacedChange();

    TZvAlignment alignment_ = agTopLeft;
    Integer offsets_[2] = {0, 0};
    TBrush brush_;
    TZvFillOptions options_ = {foFillInner, foGrUseBitmap};
    Byte alphaLevel_ = 255;
};
