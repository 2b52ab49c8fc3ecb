#pragma once
// The graphic control base of labels and buttons: an update counter that holds back repaints, transparency
// over the parent's shared background, theme mode, an image list, the background effect object and a
// bounds-change event.

#include "controls/foundation/ZvThemeServices.h"
#include "controls/framework/ZvBackground.h"
#include "controls/framework/ZvBaseControl.h"
#include "controls/framework/ZvControlLinks.h"
#include "platform/graphics/ImageList.h"

#include <memory>

class TZvBitmapEffectObject;

// Flags: 1 the size changed, 2 the position changed.
using TZvBoundsChangeEvent = TDelegate<void(TObject* Sender, Byte Flags)>;

class TZvBaseGraphicControl : public TZvBaseControl, public IZvBackground, public IZvUpdateBracket {
public:
    explicit TZvBaseGraphicControl(TComponent* AOwner);
    ~TZvBaseGraphicControl() override;

    void WndProc(TMessage& Message) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    void BeginUpdate() override { ++updateCount_; }
    void EndUpdate(bool Repaint) override;
    bool IsUpdating() const { return updateCount_ > 0; }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    TZvThemeMode ThemeMode() const { return theme_.Mode(); }
    void SetThemeMode(TZvThemeMode Value) { theme_.SetMode(Value); }
    bool ThemeGlobalMode() const { return theme_.Global(); }
    void SetThemeGlobalMode(bool Value) { theme_.SetGlobal(Value); }
    TZvThemeMode GetActiveThemeMode() const { return theme_.Active(); }
    bool IsThemed() const { return GetActiveThemeMode() != ttmNone; }

    TCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TCustomImageList* Value) { images_.SetList(Value); }
    // Index 0 ImageIndex (from -1), 1 ListIndex (from 0).
    Integer ImageIndexOf(Integer Which) const { return images_.Index(Which); }
    void SetImageIndexOf(Integer Which, Integer Value) { images_.SetIndex(Which, Value); }
    bool NoListImage() const { return !images_.ImageValid(); }
    TZvBitmapEffectObject* BackFX() const { return backFX_.get(); }
    void SetBackFX(TZvBitmapEffectObject* Value);

    virtual bool UsesParentBackground();
    virtual void ThemeChanged();
    virtual void DoBoundsChange(Byte Flags);
    virtual void SubObjectChanged(TObject* Sender);
    virtual void ImageListChange(TObject* Sender) { SubObjectChanged(Sender); }
    // Paints an opaque control at once on its canvas; a transparent one is invalidated. Nothing while
    // updating or without a parent window.
    void RepaintNow();
    TRect ClientRectToScreen(const TRect& Rect) const;

    // ---- IZvBackground ----
    TBitmap* GetBackBitmap() override { return GetParentBackBitmap(this); }
    bool HasBackBitmap() override { return HasParentBackBitmap(this); }
    bool DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset) override;
    bool GetTransparent() override { return transparent_; }
    TPoint GetBackOffset(const TPoint& Point) override;
    Cardinal GetBackPalette() override { return 0; }
    void RefreshBackground() override;
    TControl* GetBackControl(Integer) override { return nullptr; }
    Integer GetBackControlCount() override { return 0; }

    TZvBoundsChangeEvent OnBoundsChange;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // True while a descendant's Paint runs.
    bool painting_ = false;

private:
    Integer updateCount_ = 0;
    bool transparent_ = true;
    TZvImageListLink images_;
    std::unique_ptr<TZvBitmapEffectObject> backFX_;
    TZvThemeChoice theme_;
};
