#pragma once
// A scrolling container with two self-drawn scroll bars inside its client area: their ranges come from
// the extent of the children, and scrolling moves the children.

#include "controls/framework/ZvBackPanel.h"
#include "controls/framework/ZvScrollBarObject.h"

#include <memory>
#include <span>

class TZvScrollBar;

// Sender, the child about to move, whether it may, and the distances.
using TZvCanScrollEvent = TDelegate<void(TObject* Sender, TControl* Control, bool& CanScroll, Integer DX, Integer DY)>;

// The extent of children at their places: the right-most and bottom-most edge plus half the child's size,
// at least 10 pixels; 0 by 0 without children.
TPoint ScrollContentExtent(std::span<const TRect> Children);
// The range of a bar whose track shows TrackLength pixels of Content; 0 without content or track.
Integer ScrollBoxBarMax(Integer Content, Integer TrackLength);

class TZvCustomScrollBoxExt : public TZvBackPanel {
public:
    explicit TZvCustomScrollBoxExt(TComponent* AOwner);
    ~TZvCustomScrollBoxExt() override;

    TZvScrollBarObject* HorzScrollBar() const { return horzObject_.get(); }
    void SetHorzScrollBar(TZvScrollBarObject* Value);
    TZvScrollBarObject* VertScrollBar() const { return vertObject_.get(); }
    void SetVertScrollBar(TZvScrollBarObject* Value);
    TZvScrollBar* HorzBar() const { return horzBar_; }
    TZvScrollBar* VertBar() const { return vertBar_; }
    TZvBackPanel* Corner() const { return corner_; }
    TPoint ContentExtent() const { return content_; }
    // How far the children moved from their places.
    TPoint ScrollOffset() const { return offset_; }
    TRect ChildrenRect() const { return childrenRect_; }

    void SubObjectChanged(TObject* Sender) override;
    void WndProc(TMessage& Message) override;
    void ThemeChanged() override;

    bool FullRepaint = false;
    // With a shared background the box repaints at every RepaintStep-th scroll event while RepaintOnScroll.
    bool RepaintOnScroll = true;
    Integer RepaintStep = 1;
    // Windowed children inside the client area get window handles; hidden ones outside give theirs up.
    bool ManageChildHandles = false;
    TNotifyEvent OnScroll;
    TZvCanScrollEvent OnCanScroll;
    // Fired at the end of Paint.
    TNotifyEvent OnPaint;

protected:
    virtual void CalcContentExtent();
    // For a descendant that measures its content itself.
    void SetContentExtent(TPoint Value) { content_ = Value; }
    virtual void ScrollControls(Integer DX, Integer DY);
    virtual void CanScrollControl(TControl* Control, Integer DX, bool& CanScroll, Integer DY);
    virtual void HorzScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
    virtual void VertScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
    virtual void CreateScrollBars();
    virtual void SetVertBarBounds(const TRect& Rect);
    virtual void SetHorzBarBounds(const TRect& Rect);
    virtual void UpdateScrollBars(bool MoveOnly);
    virtual bool NeedsHorzBar();
    virtual bool NeedsVertBar();
    // A TZvScrollBoxBevel.
    std::unique_ptr<TZvBevel> CreateBevel() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CreateParams(TCreateParams& Params) override;
    void Loaded() override;
    void Paint() override;

private:
    TZvScrollBar* NewBar(TZvScrollBarKind Kind, TZvScrollBarObject* Look, const TScrollEvent& Handler);
    bool IsOwnPart(const TControl* Control) const;
    void SetBarRange(TZvScrollBar* Bar, const TRect& Rect, Integer Content);
    void Scrolled(TZvScrollBar* Bar, TScrollCode Code, bool Horizontal);
    void UpdateCorner(bool Needed);
    void ManageHandles();
    // The frame lies in the window's border: the bevel's extent comes off the client rectangle.
    void ShrinkByFrame(NCCALCSIZE_PARAMS& Params);
    void PaintFrame();
    void FirstPaint();
    void ColorChanged();
    // Each bar takes the box's theme anew; a themed bar draws no frame of its own.
    void ReThemeBars();

    // Draws the frame into the window's border.
    std::unique_ptr<TControlCanvas> frameCanvas_;
    TZvBackPanel* corner_ = nullptr;
    TZvScrollBar* vertBar_ = nullptr;
    TZvScrollBar* horzBar_ = nullptr;
    std::unique_ptr<TZvScrollBarObject> horzObject_;
    std::unique_ptr<TZvScrollBarObject> vertObject_;
    TPoint offset_{0, 0};
    TPoint content_{0, 0};
    TRect childrenRect_;
    Integer scrollCount_ = 0;
    bool updating_ = false;
    bool painted_ = false;
};
