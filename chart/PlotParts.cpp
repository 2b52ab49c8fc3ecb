/*
 * Implements the parts of the chart's settings objects that do more than store a value: range
 * checks, text cleaning, copying between objects and the property tables. Setters pass their value
 * through Set, which ends in the object's OnChange, so an owner that listens there learns of
 * edits. The Assign methods write fields directly and leave only the last one to Set, so its
 * notification comes once the whole copy is in place. The tables in the unnamed namespace are
 * static objects that bind property names to getters and setters.
 */
#include "chart/PlotParts.h"

#include "platform/rtl/Files.h"

// Out-of-range layers are pulled to the nearest end of 1 to 16: 0 becomes 1 and 20 becomes 16.
// TCustomTextLabel::SetLayer treats such values differently.
void TCrossHair::SetLayer(Integer Value) { Set(layer_, Value < 1 ? 1 : Value > 16 ? 16 : Value); }

void TCrossHair::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TCrossHair*>(Source);
    // A null source or one of another type fails the cast and is left to the base class. OnChange
    // is not among the copied members, so the destination keeps its own handler.
    if (!other) return TPersistent::Assign(Source);
    posX_ = other->posX_;
    posY_ = other->posY_;
    color_ = other->color_;
    layer_ = other->layer_;
    mode_ = other->mode_;
    lineType_ = other->lineType_;
    // This must stay the last assignment: a handler called from Set may read the other fields and
    // should find the new values there.
    Set(lineWid_, other->lineWid_);
}

TCustomTextLabel::TCustomTextLabel() : font_(std::make_unique<TFont>())
{
    // Callers can edit the font through the pointer that Font() returns, without using a setter of
    // the label. This binding turns such edits into a label change. It captures this, which is
    // valid because the label owns the font.
    font_->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(); });
}

TCustomTextLabel::~TCustomTextLabel() = default;

void TCustomTextLabel::Changed()
{
    if (OnChange) OnChange(this);
}

void TCustomTextLabel::SetLayer(Integer Value)
{
    // A layer outside 1 to 16 is ignored, so asking for 20 on layer 3 leaves 3 and raises no
    // notification.
    if (Value >= 1 && Value <= 16) Set(layer_, Value);
}

// Copies the settings into the label's own font, so the caller keeps ownership of Value and the
// OnChange binding from the constructor stays in use.
void TCustomTextLabel::SetFont(TFont* Value) { font_->Assign(Value); }

void TCustomTextLabel::SetCaption(const AnsiString& Value)
{
    AnsiString text = Value;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 && c != '\n') c = ' ';
    Set(caption_, text);
}

void TCustomTextLabel::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TCustomTextLabel*>(Source);
    if (!other) return TPersistent::Assign(Source);
    posX_ = other->posX_;
    posY_ = other->posY_;
    layer_ = other->layer_;
    shadowDx_ = other->shadowDx_;
    shadowDy_ = other->shadowDy_;
    colorShadow_ = other->colorShadow_;
    alignment_ = other->alignment_;
    verticalAlignment_ = other->verticalAlignment_;
    attachToData_ = other->attachToData_;
    colorBkg_ = other->colorBkg_;
    colorBorder_ = other->colorBorder_;
    transparent_ = other->transparent_;
    // Copies the font's content, not the pointer, so each label goes on owning a separate font.
    font_->Assign(other->font_.get());
    caption_ = other->caption_;
    mode_ = other->mode_;
    Set(visible_, other->visible_);
}

void TBakGndImg::SetName(const AnsiString& Value) { Set(name_, includePath_ ? Value : ExtractFileName(Value)); }

void TBakGndImg::SetIncludePath(bool Value)
{
    includePath_ = Value;
    // Switching the flag off cuts a stored path down to its file name; switching it on again
    // cannot bring the path back. The field is written directly, so the call raises just the one
    // notification below.
    if (!Value) name_ = ExtractFileName(name_);
    if (OnChange) OnChange(this);
}

void TBakGndImg::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TBakGndImg*>(Source);
    if (!other) return TPersistent::Assign(Source);
    // Name and flag are copied as a pair without SetName, so a name with its path arrives
    // unshortened when the source keeps paths.
    name_ = other->name_;
    includePath_ = other->includePath_;
    fillMode_ = other->fillMode_;
    areaMode_ = other->areaMode_;
    areaColor_ = other->areaColor_;
    areaLeft_ = other->areaLeft_;
    areaRight_ = other->areaRight_;
    areaTop_ = other->areaTop_;
    Set(areaBottom_, other->areaBottom_);
}

namespace {

// Type follows the property it describes, so a new entry must not be put between the two.
const TPublished<TCrossHair> crossHair =
    TPublished<TCrossHair>()
        .Property("PosX", &TCrossHair::PosX, &TCrossHair::SetPosX)
        .Property("PosY", &TCrossHair::PosY, &TCrossHair::SetPosY)
        .Property("Color", &TCrossHair::Color, &TCrossHair::SetColor)
        .Type(TypeInfoTColor())
        .Property("Layer", &TCrossHair::Layer, &TCrossHair::SetLayer)
        .Property("Mode", &TCrossHair::Mode, &TCrossHair::SetMode)
        .Property("LineType", &TCrossHair::LineType, &TCrossHair::SetLineType)
        .Property("LineWid", &TCrossHair::LineWid, &TCrossHair::SetLineWid)
        .Property("OnChange", &TCrossHair::OnChange);

// The base label is entered without properties; the full list is given for TTextLabel, using the
// accessors it inherits.
const TPublished<TCustomTextLabel> customTextLabel;
const TPublished<TTextLabel> textLabel =
    TPublished<TTextLabel>()
        .Property("PosX", &TTextLabel::PosX, &TTextLabel::SetPosX)
        .Property("PosY", &TTextLabel::PosY, &TTextLabel::SetPosY)
        .Property("Layer", &TTextLabel::Layer, &TTextLabel::SetLayer)
        .Property("ShadowDx", &TTextLabel::ShadowDx, &TTextLabel::SetShadowDx)
        .Property("ShadowDy", &TTextLabel::ShadowDy, &TTextLabel::SetShadowDy)
        .Property("ColorShadow", &TTextLabel::ColorShadow, &TTextLabel::SetColorShadow)
        .Type(TypeInfoTColor())
        .Property("Alignment", &TTextLabel::Alignment, &TTextLabel::SetAlignment)
        .Property("VerticalAlignment", &TTextLabel::VerticalAlignment, &TTextLabel::SetVerticalAlignment)
        .Property("AttachToData", &TTextLabel::AttachToData, &TTextLabel::SetAttachToData)
        .Property("ColorBkg", &TTextLabel::ColorBkg, &TTextLabel::SetColorBkg)
        .Type(TypeInfoTColor())
        .Property("ColorBorder", &TTextLabel::ColorBorder, &TTextLabel::SetColorBorder)
        .Type(TypeInfoTColor())
        .Property("Transparent", &TTextLabel::Transparent, &TTextLabel::SetTransparent)
        .Property("Font", &TTextLabel::Font, &TTextLabel::SetFont)
        .Property("Caption", &TTextLabel::Caption, &TTextLabel::SetCaption)
        .Property("Mode", &TTextLabel::Mode, &TTextLabel::SetMode)
        .Property("OnChange", &TTextLabel::OnChange)
        .Property("Visible", &TTextLabel::Visible, &TTextLabel::SetVisible);

// The Default values repeat the initialisers of fillMode_ and areaMode_ in the class, so change
// both places together.
const TPublished<TBakGndImg> bakGndImg =
    TPublished<TBakGndImg>()
        .Property("Name", &TBakGndImg::Name, &TBakGndImg::SetName)
        .Property("IncludePath", &TBakGndImg::IncludePath, &TBakGndImg::SetIncludePath)
        .Property("FillMode", &TBakGndImg::FillMode, &TBakGndImg::SetFillMode)
        .Default(bfStretch)
        .Property("AreaMode", &TBakGndImg::AreaMode, &TBakGndImg::SetAreaMode)
        .Default(bamNone)
        .Property("AreaColor", &TBakGndImg::AreaColor, &TBakGndImg::SetAreaColor)
        .Type(TypeInfoTColor())
        .Property("AreaLeft", &TBakGndImg::AreaLeft, &TBakGndImg::SetAreaLeft)
        .Property("AreaRight", &TBakGndImg::AreaRight, &TBakGndImg::SetAreaRight)
        .Property("AreaTop", &TBakGndImg::AreaTop, &TBakGndImg::SetAreaTop)
        .Property("AreaBottom", &TBakGndImg::AreaBottom, &TBakGndImg::SetAreaBottom);

}  // namespace
