/*
 * Holds the settings of captions with a 3D effect and, in the derived class, a position and a
 * rotation angle as well. Both classes publish their properties through static tables, and the
 * setters pass their field to ChangeField. The Assign methods write the fields directly instead
 * and call Change once at the end. GetPropText gives a short text in braces, which the derived
 * class extends.
 */
#include "controls/foundation/ZvCaptions.h"

#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Numbers.h"

namespace {

// The light and shadow properties share their accessors; Index 0 is the light element of depths_
// and colors_, Index 1 the shadow element.
const TPublished<TZv3DCaption> caption3D =
    TPublished<TZv3DCaption>()
        .Property("DisabledStyle", &TZv3DCaption::DisabledStyle, &TZv3DCaption::SetDisabledStyle)
        .Default(dsAuto)
        .Property("LightDepth", &TZv3DCaption::Depth, &TZv3DCaption::SetDepth)
        .Index(0)
        .Default(Byte{1})
        .Property("ShadowDepth", &TZv3DCaption::Depth, &TZv3DCaption::SetDepth)
        .Index(1)
        .Default(Byte{1})
        .Property("LightColor", &TZv3DCaption::EffectColor, &TZv3DCaption::SetEffectColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(clBtnHighlight)
        .Property("ShadowColor", &TZv3DCaption::EffectColor, &TZv3DCaption::SetEffectColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clBtnShadow)
        .Property("Style", &TZv3DCaption::Style, &TZv3DCaption::SetStyle)
        .Default(tdNone)
        .Property("Orientation", &TZv3DCaption::Orientation, &TZv3DCaption::SetOrientation)
        .Default(toTopLeft)
        .Property("Tracing", &TZv3DCaption::Tracing, &TZv3DCaption::SetTracing)
        .Default(0);

const TPublished<TZvFxCaption> captionFx =
    TPublished<TZvFxCaption>()
        .Property("Angle", &TZvFxCaption::Angle, &TZvFxCaption::SetAngle)
        .Default(TZvAngle{0})
        .Property("PosX", &TZvFxCaption::Pos, &TZvFxCaption::SetPos)
        .Index(0)
        .Default(SmallInt{0})
        .Property("PosY", &TZvFxCaption::Pos, &TZvFxCaption::SetPos)
        .Index(1)
        .Default(SmallInt{0});

}  // namespace

TZv3DCaption::TZv3DCaption(TPersistent* Owner) : TZvObject(Owner) {}

// Does not call Change itself: both Assign methods do so when they have finished copying, so the
// derived class can add its own fields first.
void TZv3DCaption::CopyCaption(const TZv3DCaption& Source)
{
    disabledStyle_ = Source.disabledStyle_;
    depths_[0] = Source.depths_[0];
    depths_[1] = Source.depths_[1];
    colors_[0] = Source.colors_[0];
    colors_[1] = Source.colors_[1];
    style_ = Source.style_;
    tracing_ = Source.tracing_;
}

void TZv3DCaption::Assign(TPersistent* Source)
{
    auto* caption = dynamic_cast<TZv3DCaption*>(Source);
    // Null or another class lands here and is left to the base class.
    if (!caption) return TZvObject::Assign(Source);
    CopyCaption(*caption);
    Change();
}

AnsiString TZv3DCaption::GetPropText()
{
    // substr(2) cuts the two-letter prefix of the enum name, so tdNone becomes "{None}".
    return "{" + GetEnumName(TypeInfo<TZvThreeDStyle>(), style_).substr(2) + "}";
}

void TZv3DCaption::SetDisabledStyle(TZvDisabledStyle Value)
{
    ChangeField(disabledStyle_, Value);
}

void TZv3DCaption::SetDepth(Integer Index, Byte Value)
{
    // The mask keeps the access inside the two elements whatever Index is: 2 goes to element 0, 3
    // to element 1.
    ChangeField(depths_[Index & 1], Value);
}

void TZv3DCaption::SetEffectColor(Integer Index, TColor Value)
{
    ChangeField(colors_[Index & 1], Value);
}

void TZv3DCaption::SetStyle(TZvThreeDStyle Value)
{
    ChangeField(style_, Value);
}

void TZv3DCaption::SetOrientation(TZvThreeDOrientation Value)
{
    ChangeField(orientation_, Value);
}

void TZv3DCaption::SetTracing(Integer Value)
{
    ChangeField(tracing_, Value);
}

void TZvFxCaption::Assign(TPersistent* Source)
{
    auto* caption = dynamic_cast<TZvFxCaption*>(Source);
    // A plain TZv3DCaption is also taken this way: the base copies the common settings, and
    // position and angle stay as they are.
    if (!caption) return TZv3DCaption::Assign(Source);
    // CopyCaption rather than the base Assign, which would call Change before position and angle
    // are set.
    CopyCaption(*caption);
    pos_[0] = caption->pos_[0];
    pos_[1] = caption->pos_[1];
    angle_ = caption->angle_;
    Change();
}

AnsiString TZvFxCaption::GetPropText()
{
    AnsiString text = TZv3DCaption::GetPropText();
    if (angle_ == 0) return text;
    // The closing brace gives way to a comma and is added again at the end: "{None}" at angle 45
    // becomes "{None, rot: 45°}".
    text.back() = ',';
    return text + " rot: " + IntToStr(angle_) + "\u00B0}";
}

void TZvFxCaption::SetAngle(TZvAngle Value)
{
    // A full turn is stored as 0, so it equals no turn and GetPropText leaves the angle out.
    ChangeField(angle_, TZvAngle(Value == 360 ? 0 : Value));
}

void TZvFxCaption::SetPos(Integer Index, SmallInt Value)
{
    ChangeField(pos_[Index & 1], Value);
}

void TZvFxCaption::SetPosition(SmallInt X, SmallInt Y)
{
    // Puts both coordinates into one update; BeginUpdate and EndUpdate must stay paired.
    BeginUpdate();
    SetPos(0, X);
    SetPos(1, Y);
    EndUpdate(false);
}
