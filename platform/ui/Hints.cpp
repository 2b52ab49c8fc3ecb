/*
 * Hotkey and hint-text helpers, and the popup window that shows a hint. The text helpers split
 * captions at "&" and hints at "|" without touching a window. For the window, CalcHintRect
 * measures the text, ActivateHint then takes a rectangle and the text and shows them, and Paint
 * draws the stored caption.
 */
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

namespace {

// The character after the last single "&" of a caption ("&&" is a plain "&"); 0 when there is none.
WideChar HotKey(const WideString& text)
{
    WideChar result = 0;
    // The bound keeps one character after i, so a trailing "&" is ignored; "A&&B&x" gives x.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        ++i;
        if (text[i] != u'&') result = text[i];
    }
    return result;
}

}  // namespace

bool IsAccel(Word VK, const AnsiString& Str)
{
    const WideChar key = HotKey(UTF8Decode(Str));
    // Without this test a caption with no hotkey would match a VK of 0.
    if (!key) return false;
    return WideUpperCase(WideString(1, key)) == WideUpperCase(WideString(1, static_cast<WideChar>(VK)));
}

AnsiString GetShortHint(const AnsiString& Hint)
{
    const size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

AnsiString GetLongHint(const AnsiString& Hint)
{
    const size_t bar = Hint.find('|');
    // "Open|Opens a file" gives "Opens a file"; with no bar both helpers return the whole text.
    return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetVisible(false);
    SetColor(clInfoBk);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.WndParent = 0;
}

void THintWindow::ActivateHint(const TRect& Rect, const AnsiString& AHint)
{
    SetCaption(AHint);
    SetBoundsRect(Rect);
    SetVisible(true);
    Invalidate();
}

void THintWindow::ReleaseHandle()
{
    SetVisible(false);
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const AnsiString& AHint)
{
    TRect r = Rect(0, 0, MaxWidth, 0);
    // The layout flags match those in Paint; DT_CALCRECT makes this call measure without drawing.
    Canvas()->DrawText(AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Text of 100 by 13 gives 106 by 15, which leaves room for Paint's inset of 2.
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::Paint()
{
    TRect r = ClientRect();
    r.Left += 2;
    r.Top += 2;
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->SetColor(clInfoText);
    Canvas()->DrawText(Caption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}
