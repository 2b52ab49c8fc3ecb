#pragma once
// Pens and brushes: drawing settings that report every change through OnChange.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/Delegate.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/rtl/Persistent.h"

class TBitmap;

class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    // Stores a new value of a field and reports the change.
    template <class T>
    void Store(T& Field, T Value)
    {
        AssignAndNotify(Field, Value, [this] { Changed(); });
    }
};

// The enumerations carry type information, so that properties of these types can be published.
ZV_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame);

// The sixteen binary raster operations between pen (or brush) and destination.
ZV_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
        pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor);

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // 0 and 1 both draw one pixel wide; negative values are ignored.
    Integer Width() const { return width_; }
    void SetWidth(Integer value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode value);

    void Assign(TPersistent* Source) override;

private:
    TColor color_ = clBlack;
    Integer width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

ZV_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross);

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    // Choosing a colour turns a clear brush solid.
    void SetColor(TColor value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle value);
    // A pattern that replaces the style; the brush does not own it and the bitmap must outlive its use.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* value);

    void Assign(TPersistent* Source) override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
};
