#pragma once
// The tab control and the page control on TTabModel: a row (or several) of tabs along one side, drawn in
// the classic look, and the pages of a page control shown one at a time under the tabs.

#include "platform/graphics/ImageList.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/models/TabModel.h"

#include <memory>

ZV_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight);

// The side across the control from Position.
TTabPosition OppositeOf(TTabPosition Position);

class TCustomTabControl;
using TDrawTabEvent = TDelegate<void(TCustomTabControl* Control, Integer TabIndex, const TRect& Rect, bool Active)>;

class TCustomTabControl : public TCustomControl {
public:
    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;

    // The captions of the tabs; a page control fills them from its visible sheets.
    TStrings* Tabs() const;
    void SetTabs(TStrings* Value);
    // The active tab, -1 for none; setting it fires no event.
    Integer TabIndex() const { return model_.TabIndex(); }
    void SetTabIndex(Integer Value);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition Value);
    bool MultiLine() const { return multiLine_; }
    // Turning it off turns ScrollOpposite off.
    void SetMultiLine(bool Value);
    // Several rows are stretched to the control's length unless RaggedRight.
    bool RaggedRight() const { return raggedRight_; }
    void SetRaggedRight(bool Value);
    // The rows before the active tab's row move to the opposite side of the control; turns MultiLine on.
    bool ScrollOpposite() const { return scrollOpposite_; }
    void SetScrollOpposite(bool Value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool Value) { hotTrack_ = Value; }
    // 0: from the font (and the images).
    SmallInt TabHeight() const { return tabHeight_; }
    void SetTabHeight(SmallInt Value);
    SmallInt TabWidth() const { return tabWidth_; }
    void SetTabWidth(SmallInt Value);
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value);

    // The tab's rectangle in client coordinates; empty for an index outside the tabs.
    TRect TabRect(Integer Index) const;
    // The tab under a client point, -1 for none.
    Integer IndexOfTabAt(Integer X, Integer Y) const;
    // The client area less the tabs and the frame: where the page goes.
    TRect DisplayRect() const;
    // The tab under the mouse while HotTrack is on, -1 for none.
    Integer HotTab() const { return hotTab_; }

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TDrawTabEvent OnDrawTab;
    // The image of a tab: ImageIndex starts as the tab's index.
    TDelegate<void(TObject* Sender, Integer TabIndex, Integer& ImageIndex)> OnGetImageIndex;

    void WndProc(TMessage& Message) override;

protected:
    TTabModel& Model() { return model_; }
    const TTabModel& Model() const { return model_; }
    virtual bool CanChange();
    virtual void Change();
    virtual void DrawTab(Integer TabIndex, const TRect& Rect, bool Active);
    virtual Integer GetImageIndex(Integer TabIndex);
    // Whether an accelerator may choose the tab.
    virtual bool CanShowTab(Integer) const { return true; }
    // Called when the tabs' layout changed (count, sizes, position).
    virtual void TabsChanged();
    // The side the tab stands on: TabPosition, or its opposite for a row that ScrollOpposite moved there;
    // TabPosition for an index outside the tabs.
    TTabPosition TabSide(Integer TabIndex) const;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void AdjustClientRect(TRect& Rect) override;

private:
    class TTabStrings;
    void Layout() const;
    void PaintTab(Integer TabIndex, bool Active);
    TRect PaintTabImage(Integer TabIndex, const TRect& Inner);
    void PaintTabCaption(const AnsiString& Caption, TRect Rect);
    Integer NaturalTabLength(Integer TabIndex) const;
    Integer BandThickness() const;
    bool Vertical() const { return tabPosition_ == tpLeft || tabPosition_ == tpRight; }
    void SetHotTab(Integer Value);

    TTabModel model_;
    std::unique_ptr<TTabStrings> tabs_;
    TTabPosition tabPosition_ = tpTop;
    bool multiLine_ = false;
    bool raggedRight_ = false;
    bool scrollOpposite_ = false;
    bool hotTrack_ = false;
    SmallInt tabHeight_ = 0;
    SmallInt tabWidth_ = 0;
    TCustomImageList* images_ = nullptr;
    bool ownerDraw_ = false;
    Integer hotTab_ = -1;
    mutable std::vector<TRect> rects_;  // of the visible tabs, from Layout
    mutable std::vector<TTabPosition> sides_;  // the side each tab stands on
    mutable Integer rows_ = 1;
    mutable Integer front_ = 0;         // the row next to the page on the tabs' side
    mutable Integer layoutActive_ = -1;  // the active tab the layout was made for
    mutable bool layoutValid_ = false;
};

class TTabControl : public TCustomTabControl {
public:
    using TCustomTabControl::TCustomTabControl;
};

class TPageControl;

// A sheet belongs to the page control it is parented to: parented elsewhere it leaves Current (RemovePage),
// parented to a page control of its kind it joins it (InsertPage). SetBaseParent is the sheet's inherited
// SetParent; each sheet also leaves its control when freed.
template <class TSheetControl, class TSheet, class TSetBaseParent>
void SetSheetParent(TSheet* Sheet, TSheetControl* Current, TWinControl* AParent, TSetBaseParent SetBaseParent)
{
    if (Current && Current != AParent) Current->RemovePage(Sheet);
    SetBaseParent(AParent);
    auto* control = dynamic_cast<TSheetControl*>(AParent);
    if (control && control != Current) control->InsertPage(Sheet);
}

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* Value);
    // The position among the page control's pages (all of them, hidden tabs included); -1 without one.
    Integer PageIndex() const;
    void SetPageIndex(Integer Value);
    // The position among the visible tabs, -1 when the tab is hidden.
    Integer TabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value);
    Integer ImageIndex() const { return imageIndex_; }
    void SetImageIndex(Integer Value);
    void SetText(const AnsiString& Value) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void SetParent(TWinControl* AParent) override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    Integer imageIndex_ = -1;
};

class TPageControl : public TCustomTabControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    Integer PageCount() const { return Model().PageCount(); }
    // Raises EListError "List index out of bounds (%d)" outside the pages.
    TTabSheet* Pages(Integer Index) const;
    TTabSheet* ActivePage() const;
    // A sheet of another control (or null) selects none.
    void SetActivePage(TTabSheet* Page);
    Integer ActivePageIndex() const { return Model().ActivePageIndex(); }
    // -1 and indexes outside the pages select none.
    void SetActivePageIndex(Integer Value);
    // The sheet after (or before) CurrentPage, going round; with CheckTabVisible only visible tabs.
    TTabSheet* FindNextPage(TTabSheet* CurrentPage, bool GoForward, bool CheckTabVisible) const;
    // As Ctrl+Tab: asks OnChanging, then fires OnChange.
    void SelectNextPage(bool GoForward);

protected:
    void Change() override;
    Integer GetImageIndex(Integer TabIndex) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void TabsChanged() override;

private:
    friend class TTabSheet;
    template <class TSheetControl, class TSheet, class TSetBaseParent>
    friend void SetSheetParent(TSheet*, TSheetControl*, TWinControl*, TSetBaseParent);
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void ShowActive();
};
