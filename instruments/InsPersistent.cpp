/*
 * Carries out change reports, copying and the offset arithmetic for the settings objects. Both
 * AssignTo methods follow one pattern: check the target's type, write its fields directly, then
 * call its Changed once, which raises the target's OnChange and not the source's.
 */
#include "instruments/InsPersistent.h"

#include "platform/graphics/ColorTypeInfo.h"

namespace {

const TPublished<TInsPersistent> persistent = TPublished<TInsPersistent>().Property("OnChange", &TInsPersistent::OnChange);

const TPublished<TInsOffset> offset = TPublished<TInsOffset>()
                                          .Property("Top", &TInsOffset::Top, &TInsOffset::SetTop)
                                          .Default(0)
                                          .Property("Left", &TInsOffset::Left, &TInsOffset::SetLeft)
                                          .Default(0)
                                          .Property("Right", &TInsOffset::Right, &TInsOffset::SetRight)
                                          .Default(0)
                                          .Property("Bottom", &TInsOffset::Bottom, &TInsOffset::SetBottom)
                                          .Default(0);

// These defaults repeat the field initialisers of the class and must stay equal to them.
const TPublished<TInsGradSettings> gradSettings =
    TPublished<TInsGradSettings>()
        .Property("ColorFrom", &TInsGradSettings::ColorFrom, &TInsGradSettings::SetColorFrom)
        .Type(TypeInfoTColor())
        .Default(0xE2E2E2)
        .Property("ColorTo", &TInsGradSettings::ColorTo, &TInsGradSettings::SetColorTo)
        .Type(TypeInfoTColor())
        .Default(0x8F8F8F)
        .Property("Visible", &TInsGradSettings::Visible, &TInsGradSettings::SetVisible)
        .Default(false)
        .Property("Style", &TInsGradSettings::Style, &TInsGradSettings::SetStyle)
        .Default(gsHorizontal1);

}  // namespace

void TInsPersistent::Changed()
{
    if (OnChange) OnChange(this);
}

TRect TInsOffset::ApplyOffset(const TRect& Rect) const
{
    // Positive values move each side inwards, negative ones outwards: 10, 10, 90, 50 with left 5,
    // top 2, right 5 and bottom 3 gives 15, 12, 85, 47. Nothing is clamped, so large offsets can
    // put Right before Left.
    return {Rect.Left + left_, Rect.Top + top_, Rect.Right - right_, Rect.Bottom - bottom_};
}

void TInsOffset::AssignTo(TPersistent* Dest)
{
    auto& target = Target<TInsOffset>(Dest);
    // Written without the setters, which would report after each differing field and show the
    // owner a half-copied offset.
    target.top_ = top_;
    target.left_ = left_;
    target.right_ = right_;
    target.bottom_ = bottom_;
    target.Changed();
}

void TInsGradSettings::AssignTo(TPersistent* Dest)
{
    auto& target = Target<TInsGradSettings>(Dest);
    target.colorFrom_ = colorFrom_;
    target.colorTo_ = colorTo_;
    target.visible_ = visible_;
    target.style_ = style_;
    // Reported even when all values were equal already.
    target.Changed();
}
