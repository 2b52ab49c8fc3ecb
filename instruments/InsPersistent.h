/*
 * Gives settings objects a common way to store a value, report it and copy themselves. A setter
 * calls Update, which runs the virtual Changed on a real change, and that raises OnChange for the
 * owner. Derived classes can extend Changed to refresh cached values first. Copying goes through
 * AssignTo, which uses Target to get the destination in its own type.
 */
#pragma once
// Settings objects that an instrument control owns; every change is reported to the owner.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"

ZV_ENUM(TGradientStyle, gsHorizontal1, gsHorizontal2, gsHorizontal3, gsVertical1, gsVertical2, gsVertical3,
        gsElliptic1, gsElliptic2, gsElliptic3, gsRectangle, gsDiamond1, gsDiamond2, gsTopLeft, gsTopRight);

class TInsPersistent : public TPersistent {
public:
    // One handler at a time; an empty one is allowed and simply means nobody is told.
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    // Stores a new value and reports the change; an equal value does nothing.
    template <class T>
    void Update(T& Field, const T& Value)
    {
        // The new value has to be in the field before Changed runs, since handlers read it back
        // through the getters.
        AssignIfChanged(Field, Value, [this] { Changed(); });
    }
    // Raises the class library's mismatch error unless Dest is a D.
    template <class D>
    D& Target(TPersistent* Dest)
    {
        auto* target = dynamic_cast<D*>(Dest);
        // The dereference below depends on this call raising: for a destination of another type
        // target is null.
        if (!target) TPersistent::AssignTo(Dest);
        return *target;
    }
};

class TInsOffset : public TInsPersistent {
public:
    Integer Top() const { return top_; }
    void SetTop(Integer Value) { Update(top_, Value); }
    Integer Left() const { return left_; }
    void SetLeft(Integer Value) { Update(left_, Value); }
    Integer Right() const { return right_; }
    void SetRight(Integer Value) { Update(right_, Value); }
    Integer Bottom() const { return bottom_; }
    void SetBottom(Integer Value) { Update(bottom_, Value); }

    TRect ApplyOffset(const TRect& Rect) const;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    // Distances per side rather than coordinates; all zero leaves a rectangle as it is.
    Integer top_ = 0, left_ = 0, right_ = 0, bottom_ = 0;
};

// Only stores the gradient's settings; the painting is left to the owner, which checks Visible
// itself.
class TInsGradSettings : public TInsPersistent {
public:
    TColor ColorFrom() const { return colorFrom_; }
    void SetColorFrom(TColor Value) { Update(colorFrom_, Value); }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor Value) { Update(colorTo_, Value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { Update(visible_, Value); }
    TGradientStyle Style() const { return style_; }
    void SetStyle(TGradientStyle Value) { Update(style_, Value); }

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    TColor colorFrom_ = 0xE2E2E2;
    TColor colorTo_ = 0x8F8F8F;
    bool visible_ = false;
    TGradientStyle style_ = gsHorizontal1;
};
