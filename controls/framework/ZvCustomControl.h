#pragma once
// The windowed control base of panels, group boxes, sheets and edits: theme mode, transparency and shared
// backgrounds, the face controller link, an image list, the background effect object, the flat border,
// moving and sizing with the mouse, and focus events posted after the focus moved.

#include "controls/foundation/ZvThemeServices.h"
#include "controls/framework/ZvBackground.h"
#include "controls/framework/ZvControlLinks.h"
#include "controls/framework/ZvControl.h"
#include "platform/graphics/ImageList.h"

#include <memory>

class TFont;
class TZv3DCaption;
class TZvFillObject;
class TZvBevel;
class TZvBitmapEffectObject;
class TZvFaceController;

// Moving and sizing with the mouse, as designers ask for it.
class IZvMoveSize : public virtual IInterface {
public:
    virtual bool GetAllowMoving() = 0;
    virtual void SetAllowMoving(bool Value) = 0;
    virtual bool GetAllowSizing() = 0;
    virtual void SetAllowSizing(bool Value) = 0;
    virtual bool GetControlLocked() = 0;
    virtual void SetControlLocked(bool Value) = 0;
    virtual void GetMoveRect(TRect& Rect) = 0;
    virtual void SetOnMove(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnMove() = 0;

protected:
    ~IZvMoveSize() = default;
};

// What a press at a point does to a movable, sizable control (a window hit-test code).
struct TZvMoveSizeState {
    bool AllowMoving = false;
    bool AllowSizing = false;
    bool SizeGrip = false;
    bool ControlLocked = false;
    bool Aligned = false;
    Integer SizingBorder = 4;
};
// Inherited is the platform's code; Client the client rectangle; Grip and Move the size-grip and move areas.
LRESULT MoveSizeHitTest(const TZvMoveSizeState& State, const TPoint& P, const TRect& Client, const TRect& Grip,
                        const TRect& Move, LRESULT Inherited);

class TZvCustomControl : public TZvBaseCustomControl, public IZvBackground, public IZvFaceClient, public IZvMoveSize {
public:
    explicit TZvCustomControl(TComponent* AOwner);
    ~TZvCustomControl() override;

    void WndProc(TMessage& Message) override;

    // ---- theming ----
    TZvThemeMode ThemeMode() const { return theme_.Mode(); }
    void SetThemeMode(TZvThemeMode Value) { theme_.SetMode(Value); }
    bool ThemeGlobalMode() const { return theme_.Global(); }
    void SetThemeGlobalMode(bool Value) { theme_.SetGlobal(Value); }
    TZvThemeMode GetActiveThemeMode() const { return theme_.Active(); }
    bool IsThemed() const { return GetActiveThemeMode() != ttmNone; }
    virtual void ThemeChanged();

    // ---- transparency and background ----
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    void SetParentBackground(bool Value) override;
    // Clears csOpaque when transparent, or themed with ParentBackground; True when csOpaque flipped.
    bool UpdateOpaque();
    virtual bool UsesSharedBackground();
    // Covers Rect with the background (nothing when themed).
    void EraseRect(const TRect& Rect);

    // ---- face ----
    TZvFaceController* FaceController() const { return faceController_; }
    void SetFaceController(TZvFaceController* Value) override;
    TZvBitmapEffectObject* BackFX() const { return backFX_.get(); }
    void SetBackFX(TZvBitmapEffectObject* Value);
    virtual TFont* GetFaceFont();
    virtual TZv3DCaption* GetFaceFont3D();
    virtual bool GetFaceTransparent();
    virtual bool GetFaceCtlXP();
    virtual TColor GetFaceColor();
    virtual TZvFillObject* GetFaceFill();
    virtual TZvBitmapEffectObject* GetFaceBackFX();
    virtual bool GetFaceCtl3D();
    virtual TZvBevel* GetFaceBevel();

    // ---- image list ----
    TCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TCustomImageList* Value) { images_.SetList(Value); }
    // Index 0 ImageIndex, 1 ListIndex; negative values are ignored.
    Integer ImageIndexOf(Integer Which) const { return images_.Index(Which); }
    void SetImageIndexOf(Integer Which, Integer Value) { images_.SetIndex(Which, Value); }
    Integer ImageIndex() const { return images_.Index(0); }
    Integer ListIndex() const { return images_.Index(1); }
    virtual bool IsImageEmpty();

    // ---- flat look, moving and sizing ----
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool Hot() const { return hot_; }
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool Value);
    bool GetAllowMoving() override { return allowMoving_; }
    void SetAllowMoving(bool Value) override { allowMoving_ = Value; }
    bool GetAllowSizing() override { return allowSizing_; }
    void SetAllowSizing(bool Value) override { allowSizing_ = Value; }
    bool GetControlLocked() override { return controlLocked_; }
    void SetControlLocked(bool Value) override { controlLocked_ = Value; }
    void GetMoveRect(TRect& Rect) override { Rect = ClientRect(); }
    void SetOnMove(const TNotifyEvent& Value) override { OnMove = Value; }
    TNotifyEvent GetOnMove() override { return OnMove; }
    virtual void GetSizeGripRect(TRect& Rect) { Rect = ClientRect(); }
    bool Moving() const { return moving_; }

    bool BringToFrontOnMove = true;
    bool MoveOnFreeAreaOnly = false;
    Byte SizingBorder = 4;
    TNotifyEvent OnMove;
    TNotifyEvent OnAfterEnter;
    TNotifyEvent OnAfterExit;

    // ---- IZvBackground ----
    TBitmap* GetBackBitmap() override;
    bool HasBackBitmap() override;
    bool DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset) override;
    bool GetTransparent() override { return transparent_; }
    TPoint GetBackOffset(const TPoint& Point) override { return Point; }
    Cardinal GetBackPalette() override { return GetParentBackPalette(this); }
    void RefreshBackground() override;
    TControl* GetBackControl(Integer Index) override { return Controls(Index); }
    Integer GetBackControlCount() override { return ControlCount(); }

    // ---- IZvFaceClient ----
    bool IsFocused() override { return Focused(); }
    bool IsHot() override { return hot_; }
    bool IsTransparent() override { return transparent_; }
    bool IsCtlXP() override { return theme_.Mode() == ttmPlatform; }
    bool IsCtl3D() override { return Ctl3D(); }
    bool IsEnabled() override { return Enabled(); }
    TColor GetColor() override { return Color(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    virtual void PaintBackground();
    virtual bool ShowDesignFrame() { return true; }
    virtual bool IsReadOnly() { return false; }
    virtual void DoMove();
    virtual void BackFXChanged() {}
    virtual void FlatChanged() {}
    virtual void ImageListChange(TObject* Sender) { SubObjectChanged(Sender); }
    virtual void DrawThemedFrame(TZvThemeMode Mode, TCanvas* Canvas, const TRect& Rect);
    virtual void DrawCtl3DBorder();
    virtual void DrawFlatBorder();
    void DrawDesignFrame(TCanvas* Canvas);
    void DoEnter() override;
    void DoExit() override;
    void MouseEnter() override;
    void MouseExit() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    bool faceHot_ = false;
    bool hot_ = false;
    bool entered_ = false;

private:
    void HitTest(TMessage& Message);
    void HandleMove();
    void HandleSize();
    void HandleErase(TMessage& Message);
    // The face controller's style for the state the control is in now.
    void ApplyFaceState();
    void FaceStateChanged(bool Hot);

    bool transparent_ = false;
    TZvThemeChoice theme_;
    TZvFaceController* faceController_ = nullptr;
    std::unique_ptr<TZvBitmapEffectObject> backFX_;
    TZvImageListLink images_;
    bool flat_ = false;
    bool sizeGrip_ = false;
    bool allowMoving_ = false;
    bool allowSizing_ = false;
    bool controlLocked_ = false;
    bool moving_ = false;
};
