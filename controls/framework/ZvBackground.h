#pragma once
// Shared backgrounds: a child paints the part of its parent's background bitmap that lies under it. The
// parent offers the bitmap, its offset and palette through IZvBackground; a form offers the one of its
// first non-visual component that has the interface. Also the sizing-border hit test.

#include "controls/foundation/ZvThemeServices.h"
#include "controls/framework/ZvFaceIntf.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

class TControl;
class TCustomForm;

class IZvBackground : public virtual IInterface {
public:
    virtual TBitmap* GetBackBitmap() = 0;
    virtual bool HasBackBitmap() = 0;
    // Copies the background under Rect (moved by Offset) onto Canvas; False when nothing was drawn.
    virtual bool DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset) = 0;
    virtual bool GetTransparent() = 0;
    // Where Point of this control lies in the background bitmap.
    virtual TPoint GetBackOffset(const TPoint& Point) = 0;
    virtual Cardinal GetBackPalette() = 0;
    // Repaints the control and every child that shares its background.
    virtual void RefreshBackground() = 0;
    virtual TControl* GetBackControl(Integer Index) = 0;
    virtual Integer GetBackControlCount() = 0;

protected:
    ~IZvBackground() = default;
};

// The first owned component of the form that is no control and offers a background; null when none.
IZvBackground* FindFormBackground(TCustomForm* Form);
// The parent's background bitmap (for a form parent the found component's); null when none.
TBitmap* GetParentBackBitmap(TControl* Control);
// Whether Control shares a background: it must offer the interface; under a form the found component
// must have a bitmap; under another parent Control must be transparent and the parent have a bitmap.
bool HasParentBackBitmap(TControl* Control);
// Point of Control in the coordinates of its parent's background.
TPoint MapToParentBackground(TControl* Control, const TPoint& Point);
Cardinal GetParentBackPalette(TControl* Control);
// RefreshBackground on every listed control of Control's (else Sender's) background that offers the
// interface and is not Sender.
void RefreshBackgroundClients(TObject* Sender, TControl* Control);

// The theme mode in force for a control that asks for Requested, or for the application's mode when Global.
TZvThemeMode ActiveThemeMode(TZvThemeMode Requested, bool Global);

// The sizing code of a point near the border of Rect: HTTOPLEFT .. HTBOTTOMRIGHT, or 0 inside.
Integer BorderHitTest(const TPoint& P, const TRect& R, Integer Border);
