#pragma once
// The styled page control: its own list of sheets on the tab control, which sheet shows, and tabs painted
// over the classic ones with per-sheet colours and gradients, a close box and an active-tab font.

#include "controls/styled/StyGradient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/stdctrls/TabControl.h"

#include <memory>
#include <vector>

ZV_ENUM(TTabStyle, tsClassic, tsDotNet, tsDelphi);

class TStyPageControl;

// Coordinates as if the tabs stood at the top (x along the tab row, y inward from the control's edge
// behind the tabs), turned to the tabs' side when drawn. Left tabs run x from the bottom up.
class TTabFrame {
public:
    TTabFrame(TTabPosition Position, Integer Width, Integer Height);
    Integer Length() const { return Vertical() ? height_ : width_; }
    Integer Depth() const { return Vertical() ? width_ : height_; }
    TTabPosition Position() const { return position_; }
    TPoint Map(Integer X, Integer Y) const;
    TRect Map(const TRect& R) const;
    TRect Unmap(const TRect& R) const;
    void Line(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) const;
    void Polyline(TCanvas& Canvas, std::initializer_list<TPoint> Points) const;

private:
    bool Vertical() const { return position_ == tpLeft || position_ == tpRight; }
    TTabPosition position_;
    Integer width_;
    Integer height_;
};

using TCanCloseEvent = TDelegate<void(TObject* Sender, bool& CanClose)>;
using TCanChangeEvent = TDelegate<void(TObject* Sender, Integer FromPage, Integer ToPage, bool& AllowChange)>;

class TTabMargin : public TPersistent {
public:
    Integer LeftMargin() const { return margins_[0]; }
    void SetLeftMargin(Integer Value) { Set(0, Value); }
    Integer TopMargin() const { return margins_[1]; }
    void SetTopMargin(Integer Value) { Set(1, Value); }
    Integer RightMargin() const { return margins_[2]; }
    void SetRightMargin(Integer Value) { Set(2, Value); }
    void Assign(TPersistent* Source) override;
    // New value, old value, which margin (0 left, 1 top, 2 right).
    TDelegate<void(Integer NewValue, Integer OldValue, Integer Index)> OnChange;

private:
    void Set(Integer Index, Integer Value);
    Integer margins_[3] = {0, 0, 0};
};

class TStyTabSheet : public TCustomControl {
public:
    explicit TStyTabSheet(TComponent* AOwner);
    ~TStyTabSheet() override;

    TStyPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TStyPageControl* Value);
    Integer PageIndex() const;
    // Raises EListError for an index outside the pages.
    void SetPageIndex(Integer Value);
    // -1 without a tab; else the number of sheets before it that have one.
    Integer TabIndex() const;
    void SetText(const AnsiString& Value) override;
    // The text the tab is measured by.
    const AnsiString& TabText() const { return tabText_; }

    // The colour the description gives the sheet. clNone leaves the sheet in its page control's colour,
    // which is then its Color, the colour it paints and its controls take as their parent's.
    TColor SheetColor() const { return noColor_ && ParentColor() ? clNone : Color(); }
    void SetSheetColor(TColor Value);
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor Value);
    TColor TabColor() const { return tabColor_; }
    void SetTabColor(TColor Value);
    TColor TabColorTo() const { return tabColorTo_; }
    void SetTabColorTo(TColor Value);
    TGradientDirection TabGradientDirection() const { return tabGradient_; }
    void SetTabGradientDirection(TGradientDirection Value);
    TGradientDirection HoverGradientDirection() const { return hoverGradient_; }
    void SetHoverGradientDirection(TGradientDirection Value);
    TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor Value);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value);
    bool TabEnable() const { return tabEnable_; }
    // Raises Exception "Can not disable active tab." when disabling the active sheet.
    void SetTabEnable(bool Value);
    bool ShowClose() const { return showClose_; }
    void SetShowClose(bool Value);
    Integer ImageIndex() const { return imageIndex_; }
    void SetImageIndex(Integer Value);
    // Kept for the description; the tab control has no highlighted tabs.
    bool Highlighted() const { return highlighted_; }
    // Tells the tab control (not while a form is read; the page control sends every sheet's when loaded).
    void SetHighlighted(bool Value);
    void SetEnabled(bool Value) override;

    TCanCloseEvent OnCanClose;
    TNotifyEvent OnClose;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void SetParent(TWinControl* AParent) override;
    void VisibleChanged() override;
    void Paint() override;

private:
    friend class TStyPageControl;
    void Repaint() override;
    void UpdateTabText();
    void SendHighlight();

    TStyPageControl* pageControl_ = nullptr;
    AnsiString tabText_;
    TColor colorTo_ = clNone;
    TColor tabColor_ = clNone;
    TColor tabColorTo_ = clNone;
    TGradientDirection tabGradient_ = gdVertical;
    TGradientDirection hoverGradient_ = gdVertical;
    TColor textColor_ = 0;
    bool noColor_ = false;
    bool tabVisible_ = true;
    bool tabEnable_ = true;
    bool showClose_ = false;
    bool highlighted_ = false;
    Integer imageIndex_ = 0;
};

class TStyPageControl : public TCustomTabControl {
public:
    explicit TStyPageControl(TComponent* AOwner);
    ~TStyPageControl() override;

    Integer PageCount() const { return static_cast<Integer>(pages_.size()); }
    // Raises EListError outside the pages.
    TStyTabSheet* Pages(Integer Index) const;
    TStyTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TStyTabSheet* Value);
    Integer ActivePageIndex() const;
    // An index outside the pages selects none.
    void SetActivePageIndex(Integer Value);
    // The closed sheets kept without FreeOnClose, by name.
    const std::vector<std::pair<AnsiString, TStyTabSheet*>>& ClosedSheets() const { return closed_; }

    TFont* ActiveFont() const { return activeFont_.get(); }
    void SetActiveFont(TFont* Value) { activeFont_->Assign(Value); }
    TColor DefaultTextColor() const { return defaultTextColor_; }
    void SetDefaultTextColor(TColor Value);
    TColor DefaultTabColor() const { return defaultTabColor_; }
    void SetDefaultTabColor(TColor Value);
    TColor DefaultTabColorTo() const { return defaultTabColorTo_; }
    void SetDefaultTabColorTo(TColor Value);
    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor Value) { Store(activeColor_, Value); }
    TColor ActiveColorTo() const { return activeColorTo_; }
    void SetActiveColorTo(TColor Value) { Store(activeColorTo_, Value); }
    TColor TabBorderColor() const { return tabBorderColor_; }
    void SetTabBorderColor(TColor Value) { Store(tabBorderColor_, Value); }
    bool TabSheet3D() const { return tabSheet3D_; }
    void SetTabSheet3D(bool Value) { Store(tabSheet3D_, Value); }
    TColor TabSheetBorderColor() const { return tabSheetBorderColor_; }
    void SetTabSheetBorderColor(TColor Value) { Store(tabSheetBorderColor_, Value); }
    TColor TabHoverColor() const { return tabHoverColor_; }
    void SetTabHoverColor(TColor Value) { Store(tabHoverColor_, Value); }
    TColor TabHoverColorTo() const { return tabHoverColorTo_; }
    void SetTabHoverColorTo(TColor Value) { Store(tabHoverColorTo_, Value); }
    TColor TabHoverBorder() const { return tabHoverBorder_; }
    void SetTabHoverBorder(TColor Value) { Store(tabHoverBorder_, Value); }
    TColor TabBackGroundColor() const { return tabBackGroundColor_; }
    void SetTabBackGroundColor(TColor Value) { Store(tabBackGroundColor_, Value); }
    TTabMargin* TabMargin() const { return tabMargin_.get(); }
    void SetTabMargin(TTabMargin* Value) { tabMargin_->Assign(Value); }
    Integer TabOverlap() const { return tabOverlap_; }
    void SetTabOverlap(Integer Value) { Store(tabOverlap_, Value); }
    bool TabSplitLine() const { return tabSplitLine_; }
    // Raises Exception for True while TabStyle is tsDotNet or tsDelphi.
    void SetTabSplitLine(bool Value);
    bool RoundEdges() const { return roundEdges_; }
    void SetRoundEdges(bool Value) { Store(roundEdges_, Value); }
    TTabStyle TabStyle() const { return tabStyle_; }
    void SetTabStyle(TTabStyle Value) { Store(tabStyle_, Value); }
    Integer LowerActive() const { return lowerActive_; }
    void SetLowerActive(Integer Value) { Store(lowerActive_, Value); }
    bool FreeOnClose() const { return freeOnClose_; }
    void SetFreeOnClose(bool Value) { freeOnClose_ = Value; }
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool Value) { Store(showFocus_, Value); }
    // Drawn instead of the built-in close box when not empty.
    TBitmap* CloseGlyph() const { return closeGlyph_.get(); }
    void SetCloseGlyph(TBitmap* Value) { closeGlyph_->Assign(Value); }
    // Pictures of the inactive and the active tabs, stretched along each tab.
    TBitmap* TabBackGround() const { return tabBackGround_.get(); }
    void SetTabBackGround(TBitmap* Value) { tabBackGround_->Assign(Value); }
    TBitmap* TabBackGroundActive() const { return tabBackGroundActive_.get(); }
    void SetTabBackGroundActive(TBitmap* Value) { tabBackGroundActive_->Assign(Value); }
    // True leaves the tabs to the tab control's classic painting.
    bool TabBorder3D() const { return tabBorder3D_; }
    void SetTabBorder3D(bool Value);
    // The tab images. The tab control itself gets a 1-pixel list that only widens the tabs by the images
    // and margins (the real list with TabBorder3D).
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    AnsiString Version() const;
    void SetVersion(const AnsiString&) {}

    // Bands of colour from one colour to another across the rectangle.
    static void DrawSteppedGradient(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& Rect,
                                    Integer Steps);
    // Where the close box of a tab is hit.
    TRect CloseBoxRect(Integer TabIndex) const;
    void SetTabPosition(TTabPosition Value);
    // The tab control's own image list: the real one or the spacer.
    TCustomImageList* TabImages() const { return TCustomTabControl::Images(); }

    TCanCloseEvent OnCanClose;
    TCanChangeEvent OnCanChange;

    void WndProc(TMessage& Message) override;

protected:
    // As a dock site: a sheet per docked control; the control's window is where a dragged client goes.
    void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) override;
    void DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
    void DoAddDockClient(TControl* Client) override;
    bool DoUnDock(TWinControl* NewTarget, TControl* Client) override;
    // Makes the sheet of the current tab selection the active page; no selection leaves no active page.
    virtual void ActivateSelectedSheet();
    bool CanChange() override;
    void Change() override;
    Integer GetImageIndex(Integer TabIndex) override;
    // The Enabled state of the sheet at that index of the page list.
    bool CanShowTab(Integer TabIndex) const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    friend class TStyTabSheet;
    template <class TSheetControl, class TSheet, class TSetBaseParent>
    friend void SetSheetParent(TSheet*, TSheetControl*, TWinControl*, TSetBaseParent);
    template <class T>
    void Store(T& Field, T Value)
    {
        AssignAndNotify(Field, Value, [this] { Invalidate(); });
    }
    void InsertPage(TStyTabSheet* Sheet);
    void RemovePage(TStyTabSheet* Sheet);
    void MovePage(TStyTabSheet* Sheet, Integer Index);
    void ChangeActivePage(TStyTabSheet* Sheet);
    void RebuildTabs();
    void UpdateTabText(TStyTabSheet* Sheet);
    TStyTabSheet* SheetOfTab(Integer TabIndex) const;
    // The sheet with a tab after (before) Sheet, going round; from null the first (the last).
    TStyTabSheet* NextVisibleSheet(TStyTabSheet* Sheet, bool GoForward = true) const;
    void CloseActiveSheet();
    void MarginChanged(Integer NewValue, Integer OldValue, Integer Index);
    bool InCloseBox(Integer X, Integer Y) const;

    // Docking (StyPageControlDock.cpp).
    TStyTabSheet* HostPage(TControl* Client) const;
    TControl* DockedOn(Integer TabIndex) const;
    void DockClient(TMessage& Message);
    void ClientUndocked();
    void DockNotification(TControl* Client, UINT Msg);
    // A left press on the tab of a docked control drags it; a double click undocks it.
    void DockedTabPressed(TShiftState Shift, Integer X, Integer Y);
    void UpdateTabImages();

    // Painting (the tab painter). The page is drawn in the frame of TabPosition, each tab in the frame of the
    // side it stands on; B is how deep the tabs on a side reach, in that side's frame.
    struct TTabBand {
        Integer Depth = 0;  // 0 without tabs on the side
        Integer End = 0;    // where the last tab ends along the side
    };
    TTabFrame Frame(TTabPosition Side) const;
    TTabBand Band(TTabPosition Side) const;
    TRect FrameTabRect(Integer Tab) const;
    TRect CloseBoxFrameRect(Integer Tab) const;
    void PaintTabs(TCanvas& Canvas);
    // Rear: the depth of the rows on the opposite side, 0 without any.
    void PaintSheetBand(TCanvas& Canvas, Integer B, Integer Rear);
    void PaintSheetFrame(TCanvas& Canvas, Integer B, Integer Rear, bool Banded);
    void PaintSplitLine(TCanvas& Canvas, TTabPosition Side, const TTabBand& Band, bool Banded);
    void PaintTab(TCanvas& Canvas, Integer Tab, Integer B);
    void PaintTabFill(TCanvas& Canvas, Integer Tab, const TTabFrame& F, const TRect& Rect);
    void PaintTabOutline(TCanvas& Canvas, Integer Tab, const TTabFrame& F, const TRect& Rect, bool Active, Integer B);
    void PaintTabPicture(TCanvas& Canvas, const TTabFrame& F, TBitmap* Picture, const TRect& Rect);
    Integer PaintTabImage(TCanvas& Canvas, Integer Tab, const TTabFrame& F, const TPoint& Origin);
    void PaintTabCaption(TCanvas& Canvas, TStyTabSheet* Sheet, const TTabFrame& F, const TPoint& Origin, bool Active);
    void PaintCloseBox(TCanvas& Canvas, Integer Tab, const TTabFrame& F);

    std::vector<TStyTabSheet*> pages_;
    std::vector<std::pair<AnsiString, TStyTabSheet*>> closed_;
    TStyTabSheet* activePage_ = nullptr;
    std::unique_ptr<TFont> activeFont_;
    std::unique_ptr<TTabMargin> tabMargin_;
    std::unique_ptr<TBitmap> closeGlyph_;
    std::unique_ptr<TBitmap> tabBackGround_;
    std::unique_ptr<TBitmap> tabBackGroundActive_;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* spacer_ = nullptr;  // owned as a component
    bool tabBorder3D_ = false;
    TColor defaultTextColor_ = 0;
    TColor defaultTabColor_ = clBtnFace;
    TColor defaultTabColorTo_ = clNone;
    TColor activeColor_ = clBtnFace;
    TColor activeColorTo_ = clNone;
    TColor tabBorderColor_ = 0x808080;
    bool tabSheet3D_ = false;
    TColor tabSheetBorderColor_ = 0x808080;
    TColor tabHoverColor_ = clNone;
    TColor tabHoverColorTo_ = clNone;
    TColor tabHoverBorder_ = clNone;
    TColor tabBackGroundColor_ = clBtnFace;
    Integer tabOverlap_ = 0;
    bool tabSplitLine_ = false;
    bool roundEdges_ = false;
    TTabStyle tabStyle_ = tsClassic;
    Integer lowerActive_ = 2;
    bool freeOnClose_ = false;
    bool showFocus_ = false;
    Integer hoverTab_ = -1;
    bool closeHot_ = false;
    bool closePressed_ = false;
    bool changing_ = false;
    TStyTabSheet* newDockSheet_ = nullptr;    // the sheet being made for a client that docks
    TStyTabSheet* undockingPage_ = nullptr;   // the sheet of a client that is leaving
};
