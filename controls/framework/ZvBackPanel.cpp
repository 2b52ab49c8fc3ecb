/*
 * Publishes the panel's properties, most with the default that a stored description may omit, and
 * sets the control style that makes the panel opaque.
 */
#include "controls/framework/ZvBackPanel.h"

#include "controls/foundation/ZvContainers.h"

namespace {

const TPublished<TZvBackPanel> published =
    TPublished<TZvBackPanel>()
        .Property("Bevel", &TZvBackPanel::Bevel, &TZvBackPanel::SetBevel)
        .Property("Color", &TZvBackPanel::Color, &TZvBackPanel::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("ImageList", &TZvBackPanel::ImageList, &TZvBackPanel::SetImageList)
        .Stored([](TZvBackPanel& c) { return !IsGlobalImageList(c.ImageList()); })
        .Property("Locked", &TZvBackPanel::Locked)
        .Default(false)
        .Property("NoHandleUpdate", &TZvBackPanel::NoHandleUpdate)
        .Default(false)
        .Property("QuickDraw", &TZvBackPanel::QuickDraw)
        .Default(false)
        .Property("Transparent", &TZvBackPanel::Transparent, &TZvBackPanel::SetTransparent)
        .Default(false)
        .Property("ParentBackground", &TZvBackPanel::ParentBackground, &TZvBackPanel::SetParentBackground);

}  // namespace

TZvBackPanel::TZvBackPanel(TComponent* AOwner) : TZvCustomParentPanel(AOwner)
{
    // Runs after the base constructor and edits the style set it left, so the other flags survive.
    // csOpaque promises that the panel paints its whole area.
    SetControlStyle(ControlStyle() - TControlStyle{csParentBackground} + TControlStyle{csOpaque});
}
