#pragma once
// The frame of a panel-like control: how it is painted (custom rings, a standard border style, platform
// edges or the window border) and how much of the control's rectangle it takes.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/foundation/ZvObject.h"
#include "platform/graphics/Canvas.h"

class TZvBevel : public TZvObject {
public:
    // Owner is the panel that shows the bevel, or null.
    explicit TZvBevel(TPersistent* Owner);

    // Recomputes the extents, then notifies.
    void Change() override;
    void Assign(TPersistent* Source) override;
    // "{Custom}": the mode's name.
    AnsiString GetPropText() override;

    // Frame width on the left and top; ClientInset is the width on the right and bottom.
    Integer Extent() const { return extent_; }
    Integer ClientInset() const { return clientInset_; }
    Integer GetExtent() const;
    void GetClientRect(const TRect& Rect, TRect& Client) const;
    // Paints the frame over Rect; Inner is what lies inside it. An opaque bevel fills what it skips.
    void PaintBevel(TCanvas* Canvas, const TRect& Rect, TRect& Inner, bool Transparent);

    TZvBevelStyle StyleInner() const { return styleInner_; }
    void SetStyleInner(TZvBevelStyle Value);
    TZvBevelStyle StyleOuter() const { return styleOuter_; }
    void SetStyleOuter(TZvBevelStyle Value);
    TZvBevelWidth WidthInner() const { return widthInner_; }
    void SetWidthInner(TZvBevelWidth Value) { ChangeField(widthInner_, Value); }
    TZvBevelWidth WidthOuter() const { return widthOuter_; }
    void SetWidthOuter(TZvBevelWidth Value) { ChangeField(widthOuter_, Value); }
    // Index 0 BorderColor, 1 LightColor, 2 ShadowColor.
    TColor Color(Integer Index) const { return colors_[Index]; }
    void SetColor(Integer Index, TColor Value) { ChangeField(colors_[Index], Value); }
    TColor BorderColor() const { return colors_[0]; }
    TColor LightColor() const { return colors_[1]; }
    TColor ShadowColor() const { return colors_[2]; }
    TZvBorderWidth BorderInnerWidth() const { return borderInnerWidth_; }
    void SetBorderInnerWidth(TZvBorderWidth Value) { ChangeField(borderInnerWidth_, Value); }
    TZvBorderWidth BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(TZvBorderWidth Value) { ChangeField(borderWidth_, Value); }
    TZvFrameSides BorderSides() const { return borderSides_; }
    void SetBorderSides(TZvFrameSides Value) { ChangeField(borderSides_, Value); }
    TZvEdgeStyle EdgeStyle() const { return edgeStyle_; }
    void SetEdgeStyle(TZvEdgeStyle Value) { ChangeField(edgeStyle_, Value); }
    TZvBevelMode Mode() const { return mode_; }
    // Always notifies, with TouchesWindowFrame true during the notification.
    void SetMode(TZvBevelMode Value);
    TZvBorderStyle StandardStyle() const { return standardStyle_; }
    // Notifies only in bmStandard.
    void SetStandardStyle(TZvBorderStyle Value);

    // In bmWindows the owning control draws the platform border itself; the frame then takes nothing.
    bool OwnerDrawn() const { return ownerDrawn_; }
    void SetOwnerDrawn(bool Value) { ChangeField(ownerDrawn_, Value); }
    // Set by a panel whose window is made again when the bevel changes.
    bool PanelBevel() const { return panelBevel_; }
    void SetPanelBevel(bool Value) { panelBevel_ = Value; }
    // True while the notification of a Mode change runs: only that change touches the window frame.
    bool TouchesWindowFrame() const { return modeChanging_; }

private:
    void PaintCustom(TCanvas* canvas, TRect& r, bool transparent) const;
    void PaintEdge(TCanvas* canvas, TRect& r, bool transparent) const;

    TZvBevelStyle styleInner_ = ZvGraphics::bvNone;
    TZvBevelStyle styleOuter_ = ZvGraphics::bvNone;
    TZvBevelWidth widthInner_ = 1;
    TZvBevelWidth widthOuter_ = 1;
    TColor colors_[3] = {clBtnFace, clBtnHighlight, clBtnShadow};
    TZvBorderWidth borderInnerWidth_ = 0;
    TZvBorderWidth borderWidth_ = 0;
    TZvFrameSides borderSides_ = {fsBottom, fsLeft, fsRight, fsTop};
    TZvEdgeStyle edgeStyle_ = etEtched;
    Integer extent_ = 0;
    Integer clientInset_ = 0;
    TZvBevelMode mode_ = bmCustom;
    bool modeChanging_ = false;
    TZvBorderStyle standardStyle_ = lsSingleLowered;
    bool ownerDrawn_ = false;
    bool panelBevel_ = false;
};
