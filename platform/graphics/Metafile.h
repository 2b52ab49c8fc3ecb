#pragma once
// Metafiles (recorded drawing commands) are not read on this platform: the class exists so that code which
// names it compiles and fails clearly. A metafile is always empty and draws nothing.

#include "platform/graphics/Graphic.h"

namespace graphicsconsts {
inline constexpr const char* SMetafileNotSupported = "Metafile pictures are not supported";
}  // namespace graphicsconsts

class TMetafile : public TGraphic {
public:
    bool Empty() const override { return true; }
    // The size the picture was given; it has no pixels.
    Integer Width() const override { return width_; }
    void SetWidth(Integer value) override;
    Integer Height() const override { return height_; }
    void SetHeight(Integer value) override;

    // From another metafile (its size); null empties.
    void Assign(TPersistent* Source) override;
    // Raises EInvalidGraphic "Metafile pictures are not supported".
    void LoadFromStream(TStream* Stream) override;
    // Writes nothing.
    void SaveToStream(TStream* Stream) override {}

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override {}

private:
    Integer width_ = 0;
    Integer height_ = 0;
};
