/*
 * Routes theme queries and themed drawing to the installed renderer, or answers with a neutral
 * result. The operations ask Native for the renderer, which resolves the requested mode through
 * ResolveMode and IsModeAvailable and gives null for anything but ttmNative. The mode is resolved
 * anew on each call, so installing or removing a renderer takes effect with the next one. Controls
 * share the instance that GetZvThemeServices returns.
 */
#include "controls/foundation/ZvThemeServices.h"

#include "controls/foundation/ZvApplication.h"

#include <memory>

TZvThemeServices::TZvThemeServices() = default;

bool TZvThemeServices::IsModeAvailable(TZvThemeMode Mode) const
{
    switch (Mode) {
    case ttmNone:
        return true;
    case ttmPlatform:
        return themesInUse_;
    // A renderer must be both installed and report itself available.
    default:
        return renderer_ && renderer_->Available();
    }
}

TZvThemeMode TZvThemeServices::ResolveMode(TZvThemeMode Mode) const
{
    // A ttmNative request that cannot be met falls through to the application's setting, just like
    // ttmPlatform.
    if (Mode == ttmNative && IsModeAvailable(ttmNative)) return ttmNative;
    if (Mode == ttmNone) return ttmNone;
    return ZvApplication()->UseThemes() ? ttmPlatform : ttmNone;
}

// A result of ttmNative implies that IsModeAvailable found renderer_ set, so callers need no check
// beyond the one for null.
TZvThemeRenderer* TZvThemeServices::Native(TZvThemeMode Mode) const
{
    return ResolveMode(Mode) == ttmNative ? renderer_ : nullptr;
}

TColor TZvThemeServices::GetThemeColor(TZvThemeMode Mode, Integer Element, Integer PropID, Integer State,
                                       Integer Part)
{
    TZvThemeRenderer* native = Native(Mode);
    // Callers must read clNone as "no themed colour" and choose their own.
    return native ? native->GetThemeColor(Element, PropID, State, Part) : clNone;
}

Integer TZvThemeServices::GetThemeSysSize(TZvThemeMode Mode, Integer Element, Integer SizeID)
{
    TZvThemeRenderer* native = Native(Mode);
    return native ? native->GetThemeSysSize(Element, SizeID) : 0;
}

void TZvThemeServices::DrawParentBackground(TZvThemeMode Mode, HWND Wnd, HDC DC, const TRect* Rect)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawParentBackground(Wnd, DC, Rect);
}

void TZvThemeServices::ContentRect(TZvThemeMode Mode, HDC DC, const TZvThemeDetails& Details, const TRect& Bounds,
                                   TRect& Content)
{
    // Set first so that Content is defined in each mode. The renderer returns its rectangle by
    // value, so passing one variable as both Bounds and Content works.
    Content = Bounds;
    if (TZvThemeRenderer* native = Native(Mode)) Content = native->ContentRect(DC, Details, Bounds);
}

// Does nothing without a native renderer and does not report it, so a control has to find out from
// ResolveMode whether to paint its classic look. The same holds for the other drawing methods.
void TZvThemeServices::DrawButton(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawButton(DC, ClipRect, Rect, Value);
}

void TZvThemeServices::DrawComboBox(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect,
                                    Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawComboBox(DC, ClipRect, Rect, Value);
}

void TZvThemeServices::DrawEdit(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawEdit(DC, ClipRect, Rect, Value);
}

void TZvThemeServices::DrawScrollBar(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect,
                                     Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawScrollBar(DC, ClipRect, Rect, Value);
}

void TZvThemeServices::DrawSpin(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawSpin(DC, ClipRect, Rect, Value);
}

void TZvThemeServices::DrawTab(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawTab(DC, ClipRect, Rect, Value);
}

void TZvThemeServices::DrawToolBar(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect,
                                   Integer Value)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawToolBar(DC, ClipRect, Rect, Value);
}

// Passes the details on as given; the substitution made in DrawText does not apply here.
void TZvThemeServices::DrawElement(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect,
                                   const TZvThemeDetails& Details)
{
    if (TZvThemeRenderer* native = Native(Mode)) native->DrawElement(DC, ClipRect, Rect, Details);
}

void TZvThemeServices::DrawText(TZvThemeMode Mode, HDC DC, const TZvThemeDetails& Details, const WideString& Text,
                                Integer Count, Cardinal Flags, Cardinal Flags2, const TRect& Rect)
{
    TZvThemeRenderer* native = Native(Mode);
    if (!native) return;
    // Works on a copy, as Details is the caller's. All three fields must match: {teToolBar,
    // TP_BUTTON, TS_DISABLED} becomes {teButton, TP_BUTTON, TS_DISABLED}, while a tool-bar button
    // in another state stays as it is.
    TZvThemeDetails details = Details;
    const TZvThemeDetails disabledToolButton{teToolBar, TP_BUTTON, TS_DISABLED};
    if (SubstToolBarToButton && details == disabledToolButton) details.Element = teButton;
    native->DrawText(DC, details, Text, Count, Flags, Flags2, Rect);
}

TZvThemeServices* GetZvThemeServices()
{
    // Built on the first call and destroyed at program exit; callers must not delete it.
    static const auto instance = std::make_unique<TZvThemeServices>();
    return instance.get();
}
