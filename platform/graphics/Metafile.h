#pragma once
// Metafiles: recorded drawing commands, placeable 16-bit or enhanced. Loading keeps the file's bytes, so
// saving writes them back unchanged; drawing plays the records stretched onto the rectangle.

#include "platform/graphics/Graphic.h"
#include "platform/graphics/MetafileFormat.h"

#include <vector>

class TMetafile : public TGraphic {
public:
    bool Empty() const override { return bytes_.empty(); }
    // The picture's size in pixels from the file's header, or the size given since.
    Integer Width() const override { return width_; }
    void SetWidth(Integer value) override;
    Integer Height() const override { return height_; }
    void SetHeight(Integer value) override;
    // Whether the loaded metafile is an enhanced one.
    bool Enhanced() const { return layout_.Format == metafile::TFormat::Enhanced; }

    // From another metafile (its bytes and size); null empties.
    void Assign(TPersistent* Source) override;
    // Reads one metafile from the stream's position and leaves the position after it; malformed content
    // raises EInvalidGraphic and keeps what was loaded before.
    void LoadFromStream(TStream* Stream) override;
    // Writes the loaded bytes.
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    std::vector<Byte> bytes_;
    metafile::TLayout layout_;
    Integer width_ = 0;
    Integer height_ = 0;
};
