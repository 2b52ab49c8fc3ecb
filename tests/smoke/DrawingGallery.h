#pragma once
// A window of the foundation's drawing: border styles, bevel rings, colour edges and shadow frames; bevels
// in their four modes; gradient and blended fills; button faces in several styles and states; small and
// line arrows; a disabled glyph; effect captions, one turned by 90 degrees. Probes name the pixels that show
// them.

#include "tests/smoke/Gallery.h"

#include <functional>

// A graphic control that paints with a given routine over its client rectangle.
class TDrawingSample : public TGraphicControl {
public:
    using TPainter = std::function<void(TCanvas* Canvas, const TRect& Rect)>;
    TDrawingSample(TComponent* AOwner, TPainter Painter) : TGraphicControl(AOwner), painter_(std::move(Painter)) {}

protected:
    void Paint() override { painter_(Canvas(), ClientRect()); }

private:
    TPainter painter_;
};

class TDrawingGalleryForm : public TForm {
public:
    explicit TDrawingGalleryForm(TComponent* AOwner);
    std::vector<TGalleryProbe> Probes() const;

    TDrawingSample* RaisedFrame;
    TDrawingSample* LoweredFrame;
    TDrawingSample* ColorEdge;
    TDrawingSample* ShadowFrame;
    TDrawingSample* CustomBevel;
    TDrawingSample* EdgeBevel;
    TDrawingSample* HorizontalGradient;
    TDrawingSample* EllipticGradient;
    TDrawingSample* BlendedFill;
    TDrawingSample* PressedButton;
    TDrawingSample* LatchedButton;
    TDrawingSample* OfficeButton;
    TDrawingSample* Arrows;
    TDrawingSample* DisabledArrows;
    TDrawingSample* DisabledGlyph;
    TDrawingSample* RaisedCaption;
    TDrawingSample* ShadowCaption;
    TDrawingSample* TurnedCaption;

private:
    TDrawingSample* Add(Integer Column, Integer Row, TDrawingSample::TPainter Painter);
};
