#include "platform/graphics/Metafile.h"

#include "platform/rtl/Exceptions.h"

void TMetafile::SetWidth(Integer value)
{
    if (value == width_) return;
    width_ = value;
    Changed(this);
}

void TMetafile::SetHeight(Integer value)
{
    if (value == height_) return;
    height_ = value;
    Changed(this);
}

void TMetafile::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* metafile = dynamic_cast<TMetafile*>(Source);
    if (Source && !metafile) return TGraphic::Assign(Source);
    width_ = metafile ? metafile->width_ : 0;
    height_ = metafile ? metafile->height_ : 0;
    Changed(this);
}

void TMetafile::LoadFromStream(TStream* Stream)
{
    throw EInvalidGraphic(graphicsconsts::SMetafileNotSupported);
}
