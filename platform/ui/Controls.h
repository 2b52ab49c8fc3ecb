#pragma once
// The control tree: TControl, the windowed TWinControl, the window-less TGraphicControl that paints on its
// parent, and TCustomControl with a canvas and Paint.
//
// Only parentless windowed controls (forms, hint windows, popups) are backend windows. Every other
// control draws into the surface of its top-level window, at its place in the tree: a parent paints its
// border, background and graphic controls first, then its windowed children paint over it in z-order.
// Windowed controls have a handle (a message target of the event loop) while they are shown, or from
// the first call of Handle().

#include "platform/classes/Component.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/EventLoop.h"

#include <functional>
#include <memory>
#include <vector>

class TCustomForm;
class TControlCanvas;
class TBasicAction;
class TControlActionLink;

// The smallest and largest size a control may take; 0 is no limit. Stored for the form descriptions.
class TSizeConstraints : public TPersistent {
public:
    Integer MaxHeight = 0;
    Integer MaxWidth = 0;
    Integer MinHeight = 0;
    Integer MinWidth = 0;
    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;
};

// Where a hook runs: before the control's window procedure or after it.
enum THookOrder { hoBefore, hoAfter };
// A hook sees a message before or after the window procedure; returning true ends the dispatch.
using TWindowHook = TDelegate<bool(TMessage& Message)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // Raises EInvalidOperation "A control cannot have itself as its parent" for itself or a descendant.
    virtual void SetParent(TWinControl* AParent);

    Integer Left() const { return left_; }
    Integer Top() const { return top_; }
    Integer Width() const { return width_; }
    Integer Height() const { return height_; }
    void SetLeft(Integer Value) { SetBounds(Value, top_, width_, height_); }
    void SetTop(Integer Value) { SetBounds(left_, Value, width_, height_); }
    void SetWidth(Integer Value) { SetBounds(left_, top_, Value, height_); }
    void SetHeight(Integer Value) { SetBounds(left_, top_, width_, Value); }
    // Position in the parent's client area; negative sizes count as 0.
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& Rect) { SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); }
    virtual TRect ClientRect() const;
    Integer ClientWidth() const { return ClientRect().Width(); }
    Integer ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(Integer Value);
    void SetClientHeight(Integer Value);
    // The screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& Point) const;
    TPoint ScreenToClient(const TPoint& Point) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors Value) { anchors_ = Value; }
    TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(TSizeConstraints* Value) { constraints_->Assign(Value); }

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    void Show();
    void Hide() { SetVisible(false); }
    // Visible and inside a shown window.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);
    // Enabled, and so is every parent: only then does the control take input.
    bool EnabledInTree() const;

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);
    const AnsiString& Caption() const { return Text(); }
    void SetCaption(const AnsiString& Value) { SetText(Value); }
    virtual const AnsiString& Text() const { return text_; }
    virtual void SetText(const AnsiString& Value);
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    // The menu shown on a right click (the menus narrow the type).
    TComponent* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TComponent* Value);
    // The menu a right click shows; PopupMenu unless a control offers one of its own.
    virtual TComponent* GetPopupMenu() { return popupMenu_; }

    const TControlStyle& ControlStyle() const { return controlStyle_; }
    void SetControlStyle(const TControlStyle& Value) { controlStyle_ = Value; }
    const TControlState& ControlState() const { return controlState_; }
    void SetControlState(const TControlState& Value) { controlState_ = Value; }

    // Marks the control for painting; Update paints what is marked at once; Repaint does both.
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }

    // Sends a message through the hooks and WindowProc and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    // Delivers a message: the before hooks, WindowProc, the after hooks.
    void Deliver(TMessage& Message);
    // The window procedure in use: WndProc unless something replaced it (it saves the old one to call it).
    TWndMethod WindowProc;
    // Hooks may be added and removed in any order, also while a message is being delivered.
    void HookWindowProc(const TWindowHook& Hook, THookOrder Order = hoBefore);
    void UnhookWindowProc(const TWindowHook& Hook, THookOrder Order = hoBefore);
    virtual void WndProc(TMessage& Message);
    // What is done with a message that WndProc leaves.
    virtual void DefaultHandler(TMessage& Message);

    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // Reading order of the text; while ParentBiDiMode is set, the parent's.
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool Value);
    // bdRightToLeft puts the text at the right; every mode but bdLeftToRight reads right to left.
    bool UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }
    bool UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }
    // DrawText flags for the mode: left and right swapped by the alignment, DT_RTLREADING by the reading.
    Cardinal DrawTextBiDiModeFlags(Cardinal Flags) const;

    // Dragging the control to another one (the drag events) or to a dock site (the dock events).
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind Value) { dragKind_ = Value; }
    // The cursor over a target that accepts the control.
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    // Starts dragging; unless Immediate, only once the mouse moved Threshold pixels (a negative one: 5)
    // with the left button down.
    void BeginDrag(bool Immediate, Integer Threshold = -1);
    // Ends this control's drag: Drop drops it on the target under the mouse, else it is cancelled.
    void EndDrag(bool Drop);
    bool Dragging() const;
    // The dock site the control is docked in, or null.
    TWinControl* HostDockSite() const { return hostDockSite_; }
    // Docks the control into NewDockSite, or with null takes it out of its dock site (it keeps its parent
    // then). False when the site refused it (OnGetSiteInfo) or the old one kept it (OnUnDock).
    bool ManualDock(TWinControl* NewDockSite);
    // Takes the control out of its dock site into a floating window of its own (a TCustomDockForm whose
    // client area is ScreenPos, shown when the control is); a control floating already has its window
    // moved there. False when the old site kept it.
    bool ManualFloat(const TRect& ScreenPos);

    // The action the control follows: its caption, enabled state, hint and visibility, and a click runs it.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return actionLink_.get(); }
    // Lets the action update itself (OnUpdate); the forms call it while the program is idle.
    virtual void InitiateAction();
    // A right click at a screen point: OnContextPopup; true when it was handled there.
    bool ContextPopup(const TPoint& ScreenPos);

    // Called by the dragging: a drag object or control over this one, and dropped on it. Accept starts
    // as whether OnDragOver is assigned.
    virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, Integer X, Integer Y);
    // The start and end of a drag or dock of this control; Target null when it was not dropped.
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TContextPopupEvent OnContextPopup;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

    // The top-level window this control lies in (the control itself when it has no parent).
    TWinControl* TopLevel() const;
    // The control's rectangle (with its non-client part) and its client origin in the coordinates of the
    // top-level window's client area.
    virtual TRect WindowRectInTopLevel() const;
    virtual TPoint ClientOriginInTopLevel() const;
    // The part of the control's window rectangle that the parents leave visible, in the same coordinates.
    TRect VisibleRectInTopLevel() const;

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    // OnMouseWheel, then OnMouseWheelDown or OnMouseWheelUp; true when a handler took it.
    virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // OnContextPopup on a right click; true when the handler took it.
    virtual bool DoContextPopup(const TPoint& MousePos);
    virtual void Resize();
    // OnCanResize: false keeps the old size.
    virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
    // Applies Constraints, after OnConstrainedResize had its say on them.
    virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
    // Takes over the action's properties; with CheckDefaults only where the control still has its default.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // The link SetAction makes; a control with its own link class gives it here.
    virtual std::unique_ptr<TControlActionLink> CreateActionLink();
    virtual void SetZOrder(bool TopMost);
    // Asks the parent to align its controls, this one first among those of its kind.
    virtual void RequestAlign();
    // Before Visible changes.
    virtual void VisibleChanging() {}
    // Called after the bounds changed; the windowed control moves its window here.
    virtual void BoundsChanged(bool Moved, bool Sized);
    virtual void VisibleChanged();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Marks a rectangle of the parent's client area for painting.
    void InvalidateInParent(const TRect& Rect, bool Erase);
    // Sets a ParentXxx flag; turning it on takes the parent's value through the message.
    void SetParentFlag(bool& Flag, bool Value, UINT Msg);
    // Takes the parent's value while the flag is set (taking it clears the flag, which is set again).
    void InheritFromParent(bool& Flag, const std::function<void(TWinControl& Parent)>& Take);

private:
    friend class TWinControl;
    friend class TDesktop;
    struct THook {
        TWindowHook Hook;
    };
    void HandleMouseMessage(TMessage& Message);
    void HandleButtonDown(TMessage& Message, TMouseButton Button, bool Double);
    void HandleButtonUp(TMessage& Message, TMouseButton Button);
    void HandleWheel(TMessage& Message);
    void FontChanged(TObject* Sender);
    void DoActionChange(TObject* Sender);
    // The size after OnCanResize and the constraints.
    void CheckNewSize(Integer& NewWidth, Integer& NewHeight);
    bool RunHooks(std::vector<std::shared_ptr<THook>>& Hooks, TMessage& Message);

    TWinControl* parent_ = nullptr;
    Integer left_ = 0;
    Integer top_ = 0;
    Integer width_ = 0;
    Integer height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    std::unique_ptr<TSizeConstraints> constraints_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    AnsiString text_;
    AnsiString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TComponent* popupMenu_ = nullptr;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    TDragMode dragMode_ = dmManual;
    TDragKind dragKind_ = dkDrag;
    TCursor dragCursor_ = crDrag;
    TWinControl* hostDockSite_ = nullptr;
    std::unique_ptr<TControlActionLink> actionLink_;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState controlState_;
    std::vector<std::shared_ptr<THook>> hooksBefore_;
    std::vector<std::shared_ptr<THook>> hooksAfter_;
    std::shared_ptr<int> lifeToken_;  // expires with the control, so a dispatch notices its destruction
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // Children in paint order: the graphic controls, then the windowed ones, each kind bottom to top.
    Integer ControlCount() const { return static_cast<Integer>(controls_.size() + winControls_.size()); }
    TControl* Controls(Integer Index) const;
    bool ContainsControl(const TControl* Control) const;
    // The topmost child under Pos (client coordinates); disabled ones only with AllowDisabled.
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    TControl* FindChildControl(const AnsiString& ControlName) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    // Sends the message to each child until one answers with a result other than 0.
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);

    HWND Handle();
    bool HandleAllocated() const { return handle_ != 0; }
    void HandleNeeded();
    // Destroys the window and makes it again when the control is showing.
    void RecreateWnd();
    bool Showing() const override { return showing_; }
    // The backend window of a parentless control while it has a handle; 0 for the others.
    TBackendWindow BackendWindow() const { return backendWindow_; }
    // The creation parameters of the window (those of its last creation).
    const TCreateParams& WindowParams() const { return params_; }
    // The border between window and client rectangle, from WM_NCCALCSIZE (kept while the window exists).
    TRect NonClientInsets() const;
    // The canvases of the client area and of the whole window rectangle.
    TControlCanvas* DeviceCanvas();
    TControlCanvas* WindowCanvas();

    Integer BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(Integer Value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool Value);
    // Painting always goes to the window surface first, which the backend presents whole; the flag is
    // kept for the controls that ask for it.
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool Value) { doubleBuffered_ = Value; }
    bool ParentBackground() const { return ControlStyle().Contains(csParentBackground); }
    virtual void SetParentBackground(bool Value);
    // The background brush, in Color.
    TBrush* Brush() const { return brush_.get(); }

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    TRect WindowRectInTopLevel() const override;
    TPoint ClientOriginInTopLevel() const override;

    // Works out what waited for the next painting (see TDesktop::SettleBeforePaint).
    virtual void SettleLayout() {}

    void DisableAlign();
    void EnableAlign();
    bool AlignDisabled() const { return alignLevel_ != 0; }
    void Realign() { AlignControl(nullptr); }

    virtual bool CanFocus() const;
    bool Focused() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when the control cannot take
    // the focus.
    virtual void SetFocus();
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value);
    // The position among the parent's windowed children in tab order; -1 without a parent.
    SmallInt TabOrder() const;
    void SetTabOrder(SmallInt Value);
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void SelectFirst();
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    // Rect in client coordinates; null marks the whole client area.
    void InvalidateRect(const TRect* Rect, bool Erase);

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    // A dock site takes controls dragged to it with DragKind dkDock, and those given to ManualDock.
    bool DockSite() const { return dockSite_; }
    void SetDockSite(bool Value) { dockSite_ = Value; }
    // Kept for the descriptions; the docked controls take the place the site gives them.
    bool UseDockManager() const { return useDockManager_; }
    void SetUseDockManager(bool Value) { useDockManager_ = Value; }
    Integer DockClientCount() const { return static_cast<Integer>(dockClients_.size()); }
    TControl* DockClients(Integer Index) const;
    // OnGetSiteInfo: whether Client may dock here.
    virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock);
    // A client dragged over the site (Source.DockRect is where it would go: the site's window) and
    // dropped on it: the client is docked (DoAddDockClient), then OnDockDrop.
    virtual void DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    virtual void DockDrop(TDragDockObject* Source, Integer X, Integer Y);
    // OnUnDock; false keeps the client. When it leaves, the site hears CM_UNDOCKCLIENT (WParam the new
    // site, LParam the client) after it has gone.
    virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TDockDropEvent OnDockDrop;
    TDockOverEvent OnDockOver;
    TGetSiteInfoEvent OnGetSiteInfo;
    TUnDockEvent OnUnDock;

protected:
    // Puts a docked client into the site: it becomes a child of the site.
    virtual void DoAddDockClient(TControl* Client);
    virtual void CreateParams(TCreateParams& Params);
    // Makes the window (a backend window when the control has no parent) and tells the control.
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void CreateHandle();
    void DestroyHandle();

    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect);
    void AlignControl(TControl* AControl);

    // Paints the client area on the device context; the custom control calls Paint here.
    virtual void PaintWindow(HDC DC);
    // Paints the graphic children (from First on) in z-order, each at its place and clipped to it.
    void PaintControls(HDC DC, TControl* First);
    void PaintHandler(TMessage& Message);

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(WideChar& Key);
    // The key events unless csNoStdEvents is set; true when a handler set the key to 0.
    bool DoKeyDown(Word& Key, TShiftState Shift);
    bool DoKeyUp(Word& Key, TShiftState Shift);
    bool DoKeyPress(WideChar& Key);

    void SetZOrder(bool TopMost) override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void VisibleChanged() override;
    void Loaded() override;
    // Creates or destroys the window as the control becomes shown or hidden, children included.
    void UpdateShowing();
    // True while a parentless control must not show yet (a form being created).
    virtual bool ShowingDeferred() const { return false; }
    // Takes the focus away from this control and its children; Removing: they leave the form.
    void RemoveFocus(bool Removing);
    void UpdateNonClient();

private:
    friend class TControl;
    friend class TDesktop;
    friend class TControlCanvas;
    friend void DestroyControlHandle(TWinControl* Control);
    void RemoveDockClient(TControl* Client);
    // Hands the event loop's messages for the handle to Deliver.
    struct TMessageTarget : IMessageTarget {
        explicit TMessageTarget(TWinControl* control) : Control(control) {}
        void WndProc(TMessage& Message) override { Control->Deliver(Message); }
        TWinControl* Control;
    };
    TRect ComputeNonClientInsets();
    // The part of the border a window manager draws around a decorated top-level window, outside the
    // backend window; empty for other controls.
    TRect FrameInsets() const;
    // The backend window's bounds: the window rectangle less that frame, in screen coordinates.
    TBackendRect BackendBounds() const;
    static TWinControl* ControlOfTarget(IMessageTarget* Target);
    friend TWinControl* FindControl(HWND Handle);
    void InsertIntoList(TControl* AControl);
    void RemoveFromList(TControl* AControl);
    void HandleFocusMessage(TMessage& Message);
    void HandleKeyMessage(TMessage& Message);
    bool HandleControlMouseMessage(TMessage& Message);
    void HandleSetCursor(TMessage& Message);
    void HandleNcCalcSize(TMessage& Message);
    void HandleNcPaint(TMessage& Message);
    void HandleEraseBackground(TMessage& Message);
    void SetShowing(bool Value);
    // True while this control or a parent makes its window anew (it stays showing meanwhile).
    bool Recreating() const;

    std::vector<TControl*> controls_;        // graphic children, bottom to top
    std::vector<TWinControl*> winControls_;  // windowed children, bottom to top
    std::vector<TWinControl*> tabList_;
    TMessageTarget target_{this};
    HWND handle_ = 0;
    TBackendWindow backendWindow_ = 0;
    TCreateParams params_;
    bool showing_ = false;
    bool recreating_ = false;
    Integer alignLevel_ = 0;
    Integer borderWidth_ = 0;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    bool doubleBuffered_ = false;
    bool tabStop_ = false;
    bool dockSite_ = false;
    bool useDockManager_ = false;
    std::vector<TControl*> dockClients_;
    TRect ncInsets_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TControlCanvas> deviceCanvas_;
    std::unique_ptr<TControlCanvas> windowCanvas_;
};

// The visible part of the control: its window (WindowArea) or client rectangle inside the parents, less the
// windowed controls that lie above it (its own children, later siblings of it and of its parents, every
// windowed sibling of a graphic control), in the top-level window's client coordinates.
TRegion VisibleRegion(TControl* Control, bool WindowArea);

// A canvas on the window surface of a control. Outside painting it takes the control's place and the
// visible part of it on its first drawing call, until it is released at the end of the loop's round;
// during painting it draws where the painter put it.
class TControlCanvas : public TCanvas {
public:
    // WindowArea: the whole window rectangle (borders included) instead of the client area.
    explicit TControlCanvas(TControl* Control, bool WindowArea = false);
    ~TControlCanvas() override;
    TControl* Control() const { return control_; }

    // Device origin and clip (in the top-level window's client coordinates) for painting.
    void BeginPaint(const TPoint& Origin, const TRegion& Clip);
    void EndPaint();
    bool Painting() const { return painting_ > 0; }
    // Forgets the place taken outside painting; the next drawing call takes it anew.
    void FreeHandle();

protected:
    TRasterSurface Surface() override;
    void Changing() override;

private:
    void Acquire();

    TControl* control_;
    bool windowArea_;
    bool acquired_ = false;
    int painting_ = 0;
};

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const;
    void WndProc(TMessage& Message) override;

protected:
    virtual void Paint() {}

private:
    friend class TWinControl;
    std::unique_ptr<TControlCanvas> canvas_;
};

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    TCanvas* Canvas() const;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;
};

// Releases the window of a control that is not showing (a hidden page keeps no window); nothing for null
// or a showing control.
void DestroyControlHandle(TWinControl* Control);
// The form the control lies on, or null.
TCustomForm* GetParentForm(const TControl* Control);
// The form the control lies on; raises EInvalidOperation "Control '%s' has no parent window" without one.
TCustomForm* ValidParentForm(const TControl* Control);
// The windowed control with that handle, or null.
TWinControl* FindControl(HWND Handle);
// The modifier keys and mouse buttons of a mouse message's key flags, with Alt from the keyboard state.
TShiftState KeysToShiftState(WPARAM Keys);
// Shift, Ctrl and Alt from the keyboard state.
TShiftState KeyboardStateToShiftState();
// True when the caption has the key as its accelerator ("&Open" has 'O').
bool IsAccel(Word VK, const AnsiString& Str);
// The part of a hint before "|", and the part after it (the whole hint when there is none).
AnsiString GetShortHint(const AnsiString& Hint);
AnsiString GetLongHint(const AnsiString& Hint);

// Type information of colours and cursors (with their names: clRed, crHourGlass) for published properties.
PTypeInfo TypeInfoTCursor();
