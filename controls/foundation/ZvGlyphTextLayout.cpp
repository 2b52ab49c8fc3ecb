/*
 * Stores the settings that arrange a glyph beside its text, plus the arrow settings a button adds,
 * and registers them as published properties. The single-value setters pass their field and the
 * new value to ChangeField. The Assign methods write the fields directly and then call Change
 * once, so a listener finds the whole set in place.
 */
#include "controls/foundation/ZvGlyphTextLayout.h"

#include "platform/graphics/ColorTypeInfo.h"

namespace {

// OffsetX and OffsetY share one getter and setter and differ only in the index, 0 or 1. The
// defaults repeat the field initialisers in the class, so change both together.
const TPublished<TZvGlyphTextLayout> glyphTextLayout =
    TPublished<TZvGlyphTextLayout>()
        .Property("AlignText2Glyph", &TZvGlyphTextLayout::AlignText2Glyph, &TZvGlyphTextLayout::SetAlignText2Glyph)
        .Default(taRight)
        .Property("OffsetX", &TZvGlyphTextLayout::Offset, &TZvGlyphTextLayout::SetOffset)
        .Index(0)
        .Default(0)
        .Property("OffsetY", &TZvGlyphTextLayout::Offset, &TZvGlyphTextLayout::SetOffset)
        .Index(1)
        .Default(0)
        .Property("Spacing", &TZvGlyphTextLayout::Spacing, &TZvGlyphTextLayout::SetSpacing)
        .Default(2)
        .Property("Alignment", &TZvGlyphTextLayout::Alignment, &TZvGlyphTextLayout::SetAlignment);

// Alignment is published again because a button starts at agCenter, which the constructor sets.
const TPublished<TZvButtonLayout> buttonLayout =
    TPublished<TZvButtonLayout>()
        .Property("Alignment", &TZvButtonLayout::Alignment, &TZvButtonLayout::SetAlignment)
        .Default(agCenter)
        .Property("Arrow", &TZvButtonLayout::Arrow, &TZvButtonLayout::SetArrow)
        .Default(false)
        .Property("ArrowColor", &TZvButtonLayout::ArrowColor, &TZvButtonLayout::SetArrowColor)
        .Type(TypeInfoTColor())
        .Default(clBlack)
        .Property("ArrowIndent", &TZvButtonLayout::ArrowIndent, &TZvButtonLayout::SetArrowIndent)
        .Default(3)
        .Property("ArrowPosition", &TZvButtonLayout::ArrowPosition, &TZvButtonLayout::SetArrowPosition)
        .Default(apRightText)
        .Property("ArrowSize", &TZvButtonLayout::ArrowSize, &TZvButtonLayout::SetArrowSize)
        .Default(TZvDDArrowSize{3});

}  // namespace

void TZvGlyphTextLayout::SetLayout(const TZvGlyphTextLayout& Source)
{
    alignText2Glyph_ = Source.alignText2Glyph_;
    offsets_[0] = Source.offsets_[0];
    offsets_[1] = Source.offsets_[1];
    spacing_ = Source.spacing_;
    alignment_ = Source.alignment_;
}

void TZvGlyphTextLayout::Assign(TPersistent* Source)
{
    // A null source or one of another class gives null here and is left to the base class.
    auto* layout = dynamic_cast<TZvGlyphTextLayout*>(Source);
    if (!layout) return TZvObject::Assign(Source);
    SetLayout(*layout);
    Change();
}

void TZvGlyphTextLayout::SetAlignText2Glyph(TZvTextArrange Value)
{
    ChangeField(alignText2Glyph_, Value);
}

void TZvGlyphTextLayout::SetOffset(Integer Index, Integer Value)
{
    // The mask keeps the index inside the two-element array: 2 selects element 0 and 3 selects
    // element 1.
    ChangeField(offsets_[Index & 1], Value);
}

void TZvGlyphTextLayout::SetSpacing(Integer Value)
{
    ChangeField(spacing_, Value);
}

void TZvGlyphTextLayout::SetAlignment(TZvAlignment Value)
{
    ChangeField(alignment_, Value);
}

TZvButtonLayout::TZvButtonLayout(TPersistent* Owner) : TZvGlyphTextLayout(Owner)
{
    // The inherited field starts as agTopLeft, so the button's own default has to be set here.
    SetAlignment(agCenter);
}

void TZvButtonLayout::Assign(TPersistent* Source)
{
    auto* layout = dynamic_cast<TZvButtonLayout*>(Source);
    // A plain glyph layout still supplies the five shared settings; the arrow settings then keep
    // their values.
    if (!layout) return TZvGlyphTextLayout::Assign(Source);
    // SetLayout does not notify. The inherited Assign would call Change before the arrow fields
    // were copied, and a second time below.
    SetLayout(*layout);
    arrow_ = layout->arrow_;
    arrowColor_ = layout->arrowColor_;
    arrowIndent_ = layout->arrowIndent_;
    arrowPosition_ = layout->arrowPosition_;
    arrowSize_ = layout->arrowSize_;
    Change();
}

void TZvButtonLayout::SetArrow(bool Value)
{
    ChangeField(arrow_, Value);
}

void TZvButtonLayout::SetArrowColor(TColor Value)
{
    ChangeField(arrowColor_, Value);
}

void TZvButtonLayout::SetArrowIndent(Integer Value)
{
    ChangeField(arrowIndent_, Value);
}

void TZvButtonLayout::SetArrowPosition(TZvArrowPosition Value)
{
    ChangeField(arrowPosition_, Value);
}

void TZvButtonLayout::SetArrowSize(TZvDDArrowSize Value)
{
    ChangeField(arrowSize_, Value);
}
