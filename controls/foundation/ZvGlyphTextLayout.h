#pragma once
// How a glyph and a caption, and a button's drop-down arrow, are arranged.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvObject.h"
#include "platform/graphics/Color.h"

class TZvGlyphTextLayout : public TZvObject {
public:
    explicit TZvGlyphTextLayout(TPersistent* Owner) : TZvObject(Owner) {}

    // Copies the five layout settings, then one Change.
    void Assign(TPersistent* Source) override;

    TZvTextArrange AlignText2Glyph() const { return alignText2Glyph_; }
    void SetAlignText2Glyph(TZvTextArrange Value);
    // Index 0 is OffsetX, 1 OffsetY.
    Integer Offset(Integer Index) const { return offsets_[Index & 1]; }
    void SetOffset(Integer Index, Integer Value);
    Integer OffsetX() const { return offsets_[0]; }
    Integer OffsetY() const { return offsets_[1]; }
    // Pixels between glyph and text.
    Integer Spacing() const { return spacing_; }
    void SetSpacing(Integer Value);
    TZvAlignment Alignment() const { return alignment_; }
    void SetAlignment(TZvAlignment Value);

protected:
    // Copies the five layout settings without notifying.
    void SetLayout(const TZvGlyphTextLayout& Source);

private:
    TZvTextArrange alignText2Glyph_ = taRight;
    Integer offsets_[2] = {0, 0};
    Integer spacing_ = 2;
    TZvAlignment alignment_ = agTopLeft;
};

class TZvButtonLayout : public TZvGlyphTextLayout {
public:
    explicit TZvButtonLayout(TPersistent* Owner);

    // From another button layout: all ten settings and exactly one Change.
    void Assign(TPersistent* Source) override;

    bool Arrow() const { return arrow_; }
    void SetArrow(bool Value);
    TColor ArrowColor() const { return arrowColor_; }
    void SetArrowColor(TColor Value);
    // Gap between the arrow and its neighbour.
    Integer ArrowIndent() const { return arrowIndent_; }
    void SetArrowIndent(Integer Value);
    TZvArrowPosition ArrowPosition() const { return arrowPosition_; }
    void SetArrowPosition(TZvArrowPosition Value);
    TZvDDArrowSize ArrowSize() const { return arrowSize_; }
    void SetArrowSize(TZvDDArrowSize Value);

private:
    bool arrow_ = false;
    TColor arrowColor_ = clBlack;
    Integer arrowIndent_ = 3;
    TZvArrowPosition arrowPosition_ = apRightText;
    TZvDDArrowSize arrowSize_ = 3;
};
