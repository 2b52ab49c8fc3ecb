#pragma once
// The library's panels: a container that draws the shared background with its effect, a panel with a
// bevel, flat look and size grip, and the published simple panel.

#include "controls/foundation/ZvBevel.h"
#include "controls/framework/ZvCustomControl.h"

// Copies Source (a rectangle of Bitmap) into Dest; where Source reaches past the bitmap, Color shows.
void CopyClippedBackground(TCanvas* Canvas, const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);
// A 14 x 13 flat caption close button, transparent around the cross; Bitmap is made when null.
void CreateCloseButtonBitmap(std::unique_ptr<TBitmap>& Bitmap);

class TZvCustomPanel : public TZvCustomControl {
public:
    explicit TZvCustomPanel(TComponent* AOwner);

    TBitmap* GetBackBitmap() override;
    TPoint GetBackOffset(const TPoint& Point) override;
    // Copies the parent's background under Rect; the part past the bitmap's edge takes the face colour.
    bool DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset) override;
    void WndProc(TMessage& Message) override;

    bool Locked = false;
};

class TZvCustomBevelPanel : public TZvCustomPanel {
public:
    explicit TZvCustomBevelPanel(TComponent* AOwner);
    ~TZvCustomBevelPanel() override;

    // Made by CreateBevel on first use, so that a descendant's own kind is made.
    TZvBevel* Bevel() const;
    void SetBevel(TZvBevel* Value) { Bevel()->Assign(Value); }
    TZvBevel* GetFaceBevel() override;
    void GetSizeGripRect(TRect& Rect) override;
    void SubObjectChanged(TObject* Sender) override;
    void ThemeChanged() override;
    void WndProc(TMessage& Message) override;

    bool NoHandleUpdate = false;

protected:
    virtual std::unique_ptr<TZvBevel> CreateBevel();
    bool ShowDesignFrame() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CreateParams(TCreateParams& Params) override;
    void DoEnter() override;
    void MouseEnter() override;
    void DrawCtl3DBorder() override;
    void DrawFlatBorder() override;
    void Paint() override;
    void PaintFace();
    void PaintSizeGrip();

private:
    mutable std::unique_ptr<TZvBevel> bevel_;
};

class TZvSimplePanel : public TZvCustomBevelPanel {
public:
    explicit TZvSimplePanel(TComponent* AOwner);

    // Fits the panel around its visible children that are not aligned, whenever it aligns them.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);

protected:
    // A size grip keeps 16 pixels at the bottom free of aligned children.
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    void FitToControls(const TRect& Inner);

    bool autoSize_ = false;
};
