#pragma once
// The page control: a sheet control with a self-painted tab strip along one side, and its tab sheets.

#include "controls/framework/ZvCustomSheetControl.h"
#include "controls/framework/ZvTabLayout.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/Timer.h"
#include "platform/ui/models/TabModel.h"

#include <memory>

class TPopupMenu;
class TZvCustomTabControl;
class TZvTabSheet;

ZV_ENUM(TZvTabStyle, tsTabs, tsButtons, tsFlatButtons, tsSquareTabs, tsNetTabs);
ZV_ENUM(TZvTabOption, toCloseButton, toNoTabIfEmpty, toShowBorder, toShowFocusRect, toMouseWheelSupport,
        toShowAccelChar);
using TZvTabOptions = Set<TZvTabOption, toCloseButton, toShowAccelChar>;

using TZvDrawTabEvent = TDelegate<void(TZvCustomTabControl* Control, Integer TabIndex, const TRect& Rect, bool Active)>;
using TZvPageChangeEvent = TDelegate<void(TObject* Sender, TZvTabSheet* NewPage, bool& Cancel)>;
using TZvPageCloseEvent = TDelegate<void(TObject* Sender, TZvTabSheet* Page, bool& Cancel)>;

inline constexpr const char* SZvTabPositionStyle =
    "Position des Register ist nicht mit dem aktuellen Register-Stil kompatibel.";

class TZvTabSheet : public TZvCustomSheet {
public:
    explicit TZvTabSheet(TComponent* AOwner);

    bool TabEnabled() const { return tabEnabled_; }
    // Also enables or disables every control on the page.
    void SetTabEnabled(bool Value);
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;

private:
    bool tabEnabled_ = true;
};

class TZvCustomTabControl : public TZvCustomSheetControl {
public:
    enum TButton { btNone, btClose, btBack, btForward, btTab };

    explicit TZvCustomTabControl(TComponent* AOwner);
    ~TZvCustomTabControl() override;

    void SubObjectChanged(TObject* Sender) override;
    void WndProc(TMessage& Message) override;

    bool ShowTabs() const { return showTabs_; }
    void SetShowTabs(bool Value) { SetLayoutValue(showTabs_, Value); }
    TTabPosition TabPosition() const { return tabPosition_; }
    // Left and right strips take no button styles: EInvalidOperation.
    void SetTabPosition(TTabPosition Value);
    TZvTabStyle TabStyle() const { return tabStyle_; }
    void SetTabStyle(TZvTabStyle Value);
    TZvTabOptions Options() const { return options_; }
    void SetOptions(TZvTabOptions Value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value) { SetLayoutValue(multiLine_, Value); }
    bool RaggedRight() const { return raggedRight_; }
    void SetRaggedRight(bool Value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool Value) { SetLayoutValue(hotTrack_, Value); }
    SmallInt TabWidth() const { return tabWidth_; }
    void SetTabWidth(SmallInt Value) { SetLayoutValue(tabWidth_, Value); }
    SmallInt TabHeight() const { return tabHeight_; }
    void SetTabHeight(SmallInt Value) { SetLayoutValue(tabHeight_, Value); }
    SmallInt MinTabWidth() const { return minTabWidth_; }
    void SetMinTabWidth(SmallInt Value) { SetLayoutValue(minTabWidth_, Value); }
    SmallInt OffsetX() const { return offsetX_; }
    void SetOffsetX(SmallInt Value) { SetLayoutValue(offsetX_, Value); }
    SmallInt OffsetY() const { return offsetY_; }
    void SetOffsetY(SmallInt Value) { SetLayoutValue(offsetY_, Value); }
    TColor TabBkColor() const { return tabBkColor_; }
    void SetTabBkColor(TColor Value);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value) { SetLayoutValue(ownerDraw_, Value); }
    TZvAlignment TabAlignment() const { return tabAlignment_; }
    // Repaints the strip.
    void SetTabAlignment(TZvAlignment Value);

    TColor HotColor = clHighlight;
    bool ScrollOpposite = false;
    TPopupMenu* TabMenu = nullptr;
    TTabChangingEvent OnChanging;
    TZvDrawTabEvent OnDrawTab;
    // Kept for the descriptions; the tab images come from the pages' ImageIndex.
    TTabGetImageEvent OnGetImageIndex;

    // ---- what the strip shows (the page control answers) ----
    virtual Integer TabCount() const = 0;
    virtual AnsiString GetTabCaption(Integer Index) const = 0;
    virtual bool IsTabEnabled(Integer Index) const = 0;
    virtual TColor GetTabColor(Integer Index) const = 0;
    virtual Integer ActiveTabIndex() const = 0;
    virtual TObject* ActiveTabObject() const = 0;
    virtual void SetActiveTabIndex(Integer Index) = 0;
    virtual bool SelectNextTab() = 0;
    virtual bool SelectPreviousTab() = 0;
    virtual void CloseTab(Integer Index) = 0;

    // ---- metrics and layout ----
    Integer TabThickness();
    virtual Integer TabLength(Integer Index);
    // The tab images' size from the image list (set ListIndex); -1 without images.
    Integer ImageWidth() const;
    Integer ImageHeight() const;
    Integer TabSpacing() const;
    Integer AvailableLength();
    TRect StripRect();
    TZvTabPlacement Placement();
    Integer FirstShownTab() const { return firstShown_; }
    // The hot button or btTab (with HotTab) under the mouse while HotTrack is on.
    TButton HotItem() const { return hot_; }
    Integer HotTab() const { return hotTab_; }
    bool ButtonEnabled(TButton Button);
    TRect ButtonRect(TButton Button);
    // The button under a point (single-line only), and the tab under it (-1 for none).
    TButton ButtonAt(const TPoint& P);
    Integer TabAt(const TPoint& P);
    void ScrollStep(bool Forward);
    void ScrollIntoView(Integer Index);

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    virtual void DrawTab(Integer Index, const TRect& Rect, bool Active);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Loaded() override;

private:
    template <class T>
    void SetLayoutValue(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] {
            SubObjectChanged(nullptr);
            Realign();
        });
    }
    // The canvas takes the control's font, "Arial" in place of one that is not TrueType (only those turn).
    void UseTabFont();
    std::vector<TZvTabEntry> Entries();
    TZvTabStrip Strip();
    void DrawButton(TButton Button);
    void DrawNetButton(TButton Button, const TRect& Rect);
    // The tab's frame by style (the active tab of the tab styles grown by 2); returns the tab's area.
    TRect DrawTabFrame(Integer Index, const TRect& Rect, bool Active);
    void DrawTabImage(Integer Index, TRect& Text);
    void RepeatTick(TObject* Sender);
    void StopRepeat();
    void SetHot(TButton Item, Integer Tab);
    void FocusChanged(bool Gained);
    // Invalidates a tab grown by 2 towards the page, -2 the whole strip; nothing is erased.
    void InvalidateTab(Integer Index);
    bool SelectByAccelerator(Word Key);

    bool showTabs_ = true;
    TTabPosition tabPosition_ = tpTop;
    TZvTabStyle tabStyle_ = tsTabs;
    TZvTabOptions options_{toCloseButton, toNoTabIfEmpty, toShowBorder, toShowFocusRect, toShowAccelChar};
    bool multiLine_ = false;
    bool raggedRight_ = true;
    bool hotTrack_ = false;
    SmallInt tabWidth_ = 0;
    SmallInt tabHeight_ = 0;
    SmallInt minTabWidth_ = 40;
    SmallInt offsetX_ = 0;
    SmallInt offsetY_ = 0;
    TColor tabBkColor_ = clBtnFace;
    bool ownerDraw_ = false;
    TZvAlignment tabAlignment_ = agCenterLeft;
    TButton pressed_ = btNone;
    TButton hot_ = btNone;
    Integer firstShown_ = 0;
    Integer hotTab_ = -1;
    Integer lastPlaced_ = -1;
    std::unique_ptr<TTimer> repeat_;
    std::unique_ptr<TBitmap> closeBitmap_;
};

class TZvPageControl : public TZvCustomTabControl {
public:
    explicit TZvPageControl(TComponent* AOwner);

    TZvTabSheet* ActivePage() const;
    void SetActivePage(TZvTabSheet* Value) { SetActiveSheet(Value); }
    // The public page index: -1 shows none; another index outside the pages raises EListError.
    void SetActivePageIndex(Integer Index) { SetActiveTabIndex(Index); }
    Integer ActivePageIndex() const { return ActiveTabIndex(); }
    TZvTabSheet* Pages(Integer Index) const;
    Integer PageCount() const { return SheetCount(); }
    TZvTabSheet* NewPage();
    void DeletePage(Integer Index);

    Integer TabCount() const override { return SheetCount(); }
    AnsiString GetTabCaption(Integer Index) const override;
    bool IsTabEnabled(Integer Index) const override;
    TColor GetTabColor(Integer Index) const override;
    Integer ActiveTabIndex() const override;
    TObject* ActiveTabObject() const override { return ActivePage(); }
    void SetActiveTabIndex(Integer Index) override { SetActiveSheetIndex(Index); }
    bool SelectNextTab() override;
    bool SelectPreviousTab() override;
    void CloseTab(Integer Index) override;
    void DoChanging(TZvCustomSheet* NewSheet, bool& Cancel) override;
    void MoveSheet(Integer CurIndex, Integer NewIndex) override;
    TClass SheetClass() const override;

    // As a dock site each docked control gets a page of its own, captioned with its name.
    void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) override;
    void DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
    bool DoUnDock(TWinControl* NewTarget, TControl* Client) override;
    void WndProc(TMessage& Message) override;

    bool FreeClosedPages = true;
    // Stored only.
    TZvTabSheet* DefaultPage() const { return defaultPage_; }
    void SetDefaultPage(TZvTabSheet* Value);
    TDockOrientation DockOrientation = doNoOrient;
    TZvPageChangeEvent OnChangingEx;
    TZvPageCloseEvent OnPageClose;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoAddDockClient(TControl* Client) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;

private:
    void DockClient(TMessage& Message);
    void ClientUndocked();
    void DockNotification(TControl* Client, UINT Msg);
    // The page that holds a docked client, and the docked client on a page (null for none).
    TZvTabSheet* HostPage(TControl* Client) const;
    TControl* DockedOn(Integer PageIndex) const;

    TZvTabSheet* defaultPage_ = nullptr;
    TZvTabSheet* newDockSheet_ = nullptr;
    TZvTabSheet* undockingPage_ = nullptr;
    TControl* tabDragClient_ = nullptr;
    TPoint tabDragPoint_;
};
