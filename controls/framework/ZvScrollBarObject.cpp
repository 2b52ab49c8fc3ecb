/*
 * Keeps a set of scroll bar settings that can be edited apart from any bar and then pushed onto
 * one. The constructor makes the back fill and the bevel and listens to both, so an edit inside
 * either part counts as a change of the whole object. Assign copies one set into another, while
 * ApplyTo sends the stored values to a bar once; later edits reach that bar only through another
 * ApplyTo.
 */
#include "controls/framework/ZvScrollBarObject.h"

namespace {

// The defaults repeat the member initialisers in the header, such as 16 for BarWidth and 10 for
// LargeChange. The constructor reads nothing from this table, so the two places have to be changed
// together.
const TPublished<TZvScrollBarObject> published =
    TPublished<TZvScrollBarObject>()
        .Property("Back", &TZvScrollBarObject::Back, &TZvScrollBarObject::SetBack)
        .Property("Bevel", &TZvScrollBarObject::Bevel, &TZvScrollBarObject::SetBevel)
        .Property("Transparent", &TZvScrollBarObject::Transparent, &TZvScrollBarObject::SetTransparent)
        .Default(false)
        .Property("Ctl3D", &TZvScrollBarObject::Ctl3D, &TZvScrollBarObject::SetCtl3D).Default(true)
        .Property("ParentCtl3D", &TZvScrollBarObject::ParentCtl3D, &TZvScrollBarObject::SetParentCtl3D)
        .Default(true)
        .Property("AllowMousePos", &TZvScrollBarObject::AllowMousePos, &TZvScrollBarObject::SetAllowMousePos)
        .Default(true)
        .Property("ButtonWidth", &TZvScrollBarObject::ButtonWidth, &TZvScrollBarObject::SetButtonWidth).Default(16)
        .Property("SmallChange", &TZvScrollBarObject::SmallChange, &TZvScrollBarObject::SetSmallChange).Default(1)
        .Property("LargeChange", &TZvScrollBarObject::LargeChange, &TZvScrollBarObject::SetLargeChange).Default(10)
        .Property("Cursor", &TZvScrollBarObject::Cursor, &TZvScrollBarObject::SetCursor)
        .Type(TypeInfoTCursor())
        .Default(crDefault)
        .Property("Color", &TZvScrollBarObject::Color, &TZvScrollBarObject::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("ThumbColor", &TZvScrollBarObject::ThumbColor, &TZvScrollBarObject::SetThumbColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("BackStyle", &TZvScrollBarObject::BackStyle, &TZvScrollBarObject::SetBackStyle).Default(bsDefault)
        .Property("BarWidth", &TZvScrollBarObject::BarWidth, &TZvScrollBarObject::SetBarWidth).Default(16)
        .Property("OnChange", &TZvScrollBarObject::OnChange);

}  // namespace

TZvScrollBarObject::TZvScrollBarObject(TPersistent* Owner)
    : TZvObject(Owner), back_(std::make_unique<TZvFillObject>(nullptr)), bevel_(std::make_unique<TZvBevel>(nullptr))
{
    // The parts get their starting look before the handlers are attached, so this setup raises no
    // PartChanged on an object still under construction.
    back_->SetStyle(sfBrush);
    back_->Brush()->SetColor(TColor(0xFF0000));
    bevel_->SetMode(bmStandard);
    bevel_->SetStandardStyle(lsSingleLowered);
    back_->OnChange = TNotifyEvent(this, &TZvScrollBarObject::PartChanged);
    bevel_->OnChange = TNotifyEvent(this, &TZvScrollBarObject::PartChanged);
}

TZvScrollBarObject::~TZvScrollBarObject()
{
    // The members are destroyed after this body. With the handlers cleared first, no part can call
    // back into a half-destroyed owner.
    back_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

void TZvScrollBarObject::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvScrollBarObject*>(Source);
    // A null Source ends here as well as one of another class, since dynamic_cast gives null for
    // both.
    if (!source) return TZvObject::Assign(Source);
    back_->Assign(source->back_.get());
    bevel_->Assign(source->bevel_.get());
    // Written to the fields directly, not through the setters, so the plain values share the one
    // Change at the end.
    transparent_ = source->transparent_;
    ctl3D_ = source->ctl3D_;
    parentCtl3D_ = source->parentCtl3D_;
    allowMousePos_ = source->allowMousePos_;
    buttonWidth_ = source->buttonWidth_;
    smallChange_ = source->smallChange_;
    largeChange_ = source->largeChange_;
    cursor_ = source->cursor_;
    color_ = source->color_;
    thumbColor_ = source->thumbColor_;
    backStyle_ = source->backStyle_;
    barWidth_ = source->barWidth_;
    Change();
}

void TZvScrollBarObject::ApplyTo(TZvScrollBar* Bar)
{
    Bar->SetBack(back_.get());
    Bar->SetBevel(bevel_.get());
    Bar->SetTransparent(transparent_);
    Bar->SetCtl3D(ctl3D_);
    // Sent after Ctl3D, so the stored parent flag has the last word whatever the bar does on
    // setting Ctl3D.
    Bar->SetParentCtl3D(parentCtl3D_);
    Bar->SetButtonWidth(buttonWidth_);
    Bar->SetSmallChange(smallChange_);
    Bar->SetLargeChange(largeChange_);
    Bar->AllowMousePos = allowMousePos_;
    Bar->SetBackStyle(backStyle_);
    Bar->SetColor(color_);
    Bar->SetThumbColor(thumbColor_);
    Bar->SetBarWidth(barWidth_);
}
