/*
 * Keeps the look of a bevel together with the total inset it causes. Plain setters go through
 * Update and the two owned parts through PartChanged; both ways lead to Changed, which recomputes
 * the total and notifies the owner. Paint reads this state and turns the outer rectangle into the
 * content rectangle.
 */
#pragma once
// The bevel of the instrument controls: a filled area framed by shaded lines, an optional outline and a
// gradient surface.

#include "instruments/InsPersistent.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/stdctrls/Panels.h"

#include <memory>

ZV_ENUM(TBevelLine, blNone, blOuter, blInner, blBoth);

class TInsSBevel : public TInsPersistent {
public:
    TInsSBevel();
    ~TInsSBevel() override;

    TInsOffset* Offset() const { return offset_.get(); }
    // Copies the values into the existing part. The object itself is never replaced, so its link
    // to PartChanged stays and the caller keeps its own object.
    void SetOffset(TInsOffset* Value) { offset_->Assign(Value); }
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle Value) { Update(style_, Value); }
    Integer Spacing() const { return spacing_; }
    void SetSpacing(Integer Value) { Update(spacing_, Value); }
    TBevelLine BevelLine() const { return bevelLine_; }
    void SetBevelLine(TBevelLine Value) { Update(bevelLine_, Value); }
    Integer Width() const { return width_; }
    // Negative widths are refused.
    void SetWidth(Integer Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { Update(color_, Value); }
    TColor ColorShadowFrom() const { return shadowFrom_; }
    void SetColorShadowFrom(TColor Value) { Update(shadowFrom_, Value); }
    TColor ColorShadowTo() const { return shadowTo_; }
    void SetColorShadowTo(TColor Value) { Update(shadowTo_, Value); }
    TColor ColorHighLightFrom() const { return highlightFrom_; }
    void SetColorHighLightFrom(TColor Value) { Update(highlightFrom_, Value); }
    TColor ColorHighLightTo() const { return highlightTo_; }
    void SetColorHighLightTo(TColor Value) { Update(highlightTo_, Value); }
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor Value) { Update(penColor_, Value); }
    TInsGradSettings* SurfaceGrad() const { return surfaceGrad_.get(); }
    // Copied into the owned gradient in the same way as SetOffset.
    void SetSurfaceGrad(TInsGradSettings* Value) { surfaceGrad_->Assign(Value); }

    // Spacing + Width, + 1 for one outline, + 2 for both.
    Integer Total() const { return total_; }

    // Draws into Rect and returns in Rect the inside left for the content.
    void Paint(TCanvas* Canvas, TRect& Rect);

protected:
    // Any new field that takes up room must be added to the sum here, and its setter must go
    // through Update.
    void Changed() override;
    void AssignTo(TPersistent* Dest) override;

private:
    void PartChanged(TObject* Sender) { Changed(); }
    // Work goes in as the area for the frames and comes back as the area inside them.
    void PaintFrames(TCanvas* Canvas, TRect& Work) const;

    // Owned for the life of the bevel; the pointer that Offset returns is valid no longer than
    // that.
    std::unique_ptr<TInsOffset> offset_;
    TBevelStyle style_ = bsRaised;
    Integer spacing_ = 5;
    TBevelLine bevelLine_ = blNone;
    Integer width_ = 2;
    TColor color_ = clBtnFace;
    TColor shadowFrom_ = clBtnShadow;
    TColor shadowTo_ = clBtnShadow;
    TColor highlightFrom_ = clBtnHighlight;
    TColor highlightTo_ = clBtnHighlight;
    TColor penColor_ = clBlack;
    std::unique_ptr<TInsGradSettings> surfaceGrad_;
    // Cached sum that the constructor sets and Changed renews. Code that writes spacing_,
    // bevelLine_ or width_ directly has to call Changed afterwards, as AssignTo does.
    Integer total_ = 0;
};
