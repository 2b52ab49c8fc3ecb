#include "controls/framework/ZvBackPanel.h"

namespace {

const TPublished<TZvBackPanel> published =
    TPublished<TZvBackPanel>()
        .Property("Bevel", &TZvBackPanel::Bevel, &TZvBackPanel::SetBevel)
        .Property("Color", &TZvBackPanel::Color, &TZvBackPanel::SetColor)
        .Default(clBtnFace)
        .Property("ImageList", &TZvBackPanel::ImageList, &TZvBackPanel::SetImageList)
        .Property("Transparent", &TZvBackPanel::Transparent, &TZvBackPanel::SetTransparent)
        .Default(false)
        .Property("ParentBackground", &TZvBackPanel::ParentBackground, &TZvBackPanel::SetParentBackground);

}  // namespace

TZvBackPanel::TZvBackPanel(TComponent* AOwner) : TZvCustomParentPanel(AOwner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csParentBackground} + TControlStyle{csOpaque});
}
