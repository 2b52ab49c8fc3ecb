#pragma once
// Keeps a canvas's drawing state for a scope: the device-context state (clip, origins, colours, modes, pen
// position) and the pen, brush and font come back as they were, also when an exception passes.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsObjects.h"

class TCanvasState {
public:
    explicit TCanvasState(TCanvas* Canvas);
    ~TCanvasState();
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;

private:
    TCanvas* canvas_;
    int level_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
};
