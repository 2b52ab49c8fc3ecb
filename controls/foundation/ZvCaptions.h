#pragma once
// How a caption is drawn: 3-D effect, depths, colours, disabled look and letter spacing; the Fx caption
// adds a rotation and the position of the rotated text, written by the measuring routine.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvObject.h"
#include "platform/graphics/Color.h"

class TZv3DCaption : public TZvObject {
public:
    explicit TZv3DCaption(TPersistent* Owner);

    // Copies everything but Orientation from another caption, then one Change.
    void Assign(TPersistent* Source) override;
    // "{Sunken}": the style's name without its prefix.
    AnsiString GetPropText() override;

    TZvDisabledStyle DisabledStyle() const { return disabledStyle_; }
    void SetDisabledStyle(TZvDisabledStyle Value);
    // Index 0 is the light side, 1 the shadow side.
    Byte Depth(Integer Index) const { return depths_[Index & 1]; }
    void SetDepth(Integer Index, Byte Value);
    Byte LightDepth() const { return depths_[0]; }
    Byte ShadowDepth() const { return depths_[1]; }
    TColor EffectColor(Integer Index) const { return colors_[Index & 1]; }
    void SetEffectColor(Integer Index, TColor Value);
    TColor LightColor() const { return colors_[0]; }
    TColor ShadowColor() const { return colors_[1]; }
    TZvThreeDStyle Style() const { return style_; }
    void SetStyle(TZvThreeDStyle Value);
    TZvThreeDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TZvThreeDOrientation Value);
    // Extra pixels between characters.
    Integer Tracing() const { return tracing_; }
    void SetTracing(Integer Value);

protected:
    // Copies the seven shared settings without notifying.
    void CopyCaption(const TZv3DCaption& Source);

private:
    TZvDisabledStyle disabledStyle_ = dsAuto;
    Byte depths_[2] = {1, 1};
    TColor colors_[2] = {clBtnHighlight, clBtnShadow};
    TZvThreeDStyle style_ = tdNone;
    TZvThreeDOrientation orientation_ = toTopLeft;
    Integer tracing_ = 0;
};

class TZvFxCaption : public TZv3DCaption {
public:
    explicit TZvFxCaption(TPersistent* Owner) : TZv3DCaption(Owner) {}

    void Assign(TPersistent* Source) override;
    // Adds ", rot: 45°" before the closing brace when turned.
    AnsiString GetPropText() override;

    // Degrees; 360 is kept as 0.
    TZvAngle Angle() const { return angle_; }
    void SetAngle(TZvAngle Value);
    // Index 0 is PosX, 1 PosY.
    SmallInt Pos(Integer Index) const { return pos_[Index & 1]; }
    void SetPos(Integer Index, SmallInt Value);
    SmallInt PosX() const { return pos_[0]; }
    SmallInt PosY() const { return pos_[1]; }
    // Sets both without a change notification.
    void SetPosition(SmallInt X, SmallInt Y);

private:
    TZvAngle angle_ = 0;
    SmallInt pos_[2] = {0, 0};
};
