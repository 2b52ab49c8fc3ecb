#pragma once
// A bevel panel that keeps its own background bitmap, drawn from its image list, and offers it to its
// children; a transparent one may pass on the background of its grandparent.

#include "controls/framework/ZvPanels.h"

class TZvCustomParentPanel : public TZvCustomBevelPanel {
public:
    explicit TZvCustomParentPanel(TComponent* AOwner);
    ~TZvCustomParentPanel() override;

    bool HasBackBitmap() override;
    TBitmap* GetBackBitmap() override;
    TPoint GetBackOffset(const TPoint& Point) override;
    bool DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset) override;
    bool UsesSharedBackground() override;
    void SubObjectChanged(TObject* Sender) override;
    void WndProc(TMessage& Message) override;

    bool FDSupport() const { return fdSupport_; }
    void SetFDSupport(bool Value);
    bool QuickDraw = false;
    // The container class whose children take their grandparent's background; none is registered here.
    static TClass GrandparentBackgroundClass;

protected:
    // Builds the bitmap from the image list; without Force only when the client area outgrew it.
    virtual void UpdateBackBitmap(bool Force);
    bool TakesGrandparentBackground();
    void PaintBackground() override;
    bool ShowDesignFrame() override;
    void ImageListChange(TObject* Sender) override;
    void BackFXChanged() override;
    void Paint() override;
    void Loaded() override;
    TBitmap* OwnBitmap() const { return backBitmap_.get(); }

private:
    std::unique_ptr<TBitmap> backBitmap_;
    bool fdSupport_ = false;
};
