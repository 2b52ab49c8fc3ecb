#pragma once
// The one place through which controls ask whether and how to draw themed parts. A control's requested
// mode is resolved to the mode in force; every operation then goes to an installed native renderer
// (ttmNative) or gives the neutral result. The platform reports no visual style, so ttmPlatform is never
// in force and the controls draw their classic look.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Messages.h"

ZV_ENUM(TZvThemeMode, ttmNone, ttmPlatform, ttmNative);

// Themed element numbers.
inline constexpr Integer teButton = 0;
inline constexpr Integer teComboBox = 2;
inline constexpr Integer teEdit = 3;
inline constexpr Integer teScrollBar = 11;
inline constexpr Integer teSpin = 12;
inline constexpr Integer teTab = 15;
inline constexpr Integer teToolBar = 18;

// Tool-bar button part and its disabled state.
inline constexpr Integer TP_BUTTON = 1;
inline constexpr Integer TS_DISABLED = 4;

struct TZvThemeDetails {
    Integer Element = 0;
    Integer Part = 0;
    Integer State = 0;
    bool operator==(const TZvThemeDetails&) const = default;
};

// A native renderer: the operations the theme services hand on in ttmNative.
class TZvThemeRenderer {
public:
    virtual ~TZvThemeRenderer() = default;
    virtual bool Available() = 0;
    virtual TRect ContentRect(HDC DC, const TZvThemeDetails& Details, const TRect& Bounds) = 0;
    virtual TColor GetThemeColor(Integer Element, Integer PropID, Integer State, Integer Part) = 0;
    virtual Integer GetThemeSysSize(Integer Element, Integer SizeID) = 0;
    virtual void DrawButton(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawComboBox(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawEdit(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawScrollBar(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawSpin(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawTab(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawToolBar(HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value) = 0;
    virtual void DrawElement(HDC DC, const TRect* ClipRect, const TRect& Rect, const TZvThemeDetails& Details) = 0;
    virtual void DrawParentBackground(HWND Wnd, HDC DC, const TRect* Rect) = 0;
    virtual void DrawText(HDC DC, const TZvThemeDetails& Details, const WideString& Text, Integer Count,
                          Cardinal Flags, Cardinal Flags2, const TRect& Rect) = 0;
};

class TZvThemeServices {
public:
    TZvThemeServices();

    // The renderer of ttmNative; not owned, null removes it. None is installed in the program.
    TZvThemeRenderer* Renderer() const { return renderer_; }
    void InstallRenderer(TZvThemeRenderer* Value) { renderer_ = Value; }

    // Visual styles in use, taken at creation: never here.
    bool ThemesInUse() const { return themesInUse_; }
    bool IsModeAvailable(TZvThemeMode Mode) const;
    // ttmNative with an available renderer; else any request but ttmNone gives ttmPlatform when the
    // application object uses themes, otherwise ttmNone.
    TZvThemeMode ResolveMode(TZvThemeMode Mode) const;

    // clNone when unthemed.
    TColor GetThemeColor(TZvThemeMode Mode, Integer Element, Integer PropID, Integer State, Integer Part);
    Integer GetThemeSysSize(TZvThemeMode Mode, Integer Element, Integer SizeID);
    void DrawParentBackground(TZvThemeMode Mode, HWND Wnd, HDC DC, const TRect* Rect);
    // Content is Bounds when unthemed.
    void ContentRect(TZvThemeMode Mode, HDC DC, const TZvThemeDetails& Details, const TRect& Bounds, TRect& Content);
    void DrawButton(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawComboBox(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawEdit(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawScrollBar(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawSpin(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawTab(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawToolBar(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect, Integer Value);
    void DrawElement(TZvThemeMode Mode, HDC DC, const TRect* ClipRect, const TRect& Rect,
                     const TZvThemeDetails& Details);
    // With SubstToolBarToButton a disabled tool-bar button's text is drawn as a button's.
    void DrawText(TZvThemeMode Mode, HDC DC, const TZvThemeDetails& Details, const WideString& Text, Integer Count,
                  Cardinal Flags, Cardinal Flags2, const TRect& Rect);

    bool SubstToolBarToButton = true;

private:
    // The renderer when Mode resolves to ttmNative, else null.
    TZvThemeRenderer* Native(TZvThemeMode Mode) const;

    bool themesInUse_ = false;
    TZvThemeRenderer* renderer_ = nullptr;
};

// The process-wide instance, made on first use.
TZvThemeServices* GetZvThemeServices();
