/*
 * Copies pen, brush and font after SaveDC; the destructor assigns the copies back to the canvas
 * before calling RestoreDC.
 */
#include "platform/graphics/CanvasState.h"

TCanvasState::TCanvasState(TCanvas* Canvas) : canvas_(Canvas), level_(Canvas->SaveDC())
{
    pen_.Assign(Canvas->Pen());
    brush_.Assign(Canvas->Brush());
    font_.Assign(Canvas->Font());
}

TCanvasState::~TCanvasState()
{
    canvas_->Pen()->Assign(&pen_);
    canvas_->Brush()->Assign(&brush_);
    canvas_->Font()->Assign(&font_);
    canvas_->RestoreDC(level_);
}
