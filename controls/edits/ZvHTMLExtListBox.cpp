/*
 * Draws, measures and hit-tests list items as HTML text. The three overrides share one renderer,
 * which holds the last caption parsed, so each parses its own item right before using the result.
 * With HTML off, drawing and measuring go to the base class and no link is found.
 */
#include "controls/edits/ZvHTMLExtListBox.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Menus.h"

namespace {

// Initialised before main, which is what registers the properties; the value itself is not used.
const bool published = [] {
    TPublished<TZvHTMLExtListBox> published;
    PublishHTMLLinks(published);
    published.Property("Cursor", &TZvHTMLExtListBox::Cursor, &TZvHTMLExtListBox::SetCursor)
        .Type(TypeInfoTCursor())
        .Default(crDefault);
    return true;
}();

}  // namespace

TRect TZvHTMLExtListBox::TextRect(Integer Index)
{
    TRect rect = ItemRect(Index);
    InflateRect(rect, -Margin(), -Margin());
    return rect;
}

void TZvHTMLExtListBox::DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    // An OnDrawItem handler takes precedence over the HTML drawing even when HTML is on.
    if (!IsHTML() || OnDrawItem) return TZvHTMLLinkHost::DrawItemContent(Index, Rect, State);
    const TRect rect = TextRect(Index);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    ParseCaption(ItemText(Index), rect.Right - rect.Left, MultiLine());
    Render()->Draw(Canvas(), TPoint{0, 0}, Render()->OwnData()->DefaultBackColor, rect);
}

void TZvHTMLExtListBox::MeasureItem(Integer Index, Integer& Height)
{
    if (!IsHTML()) return TZvHTMLLinkHost::MeasureItem(Index, Height);
    ParseCaption(ItemText(Index), ClientWidth(), MultiLine());
    Height = Render()->OwnData()->TextHeight;
}

bool TZvHTMLExtListBox::LinkAtPoint(Integer X, Integer Y, WideString& Link)
{
    if (!IsHTML()) return false;
    const Integer index = ItemAtPos(TPoint{X, Y}, true);
    if (index < 0) return false;
    TRect rect = TextRect(index);
    AdjustHitTestRect(index, rect);
    if (rect.Right <= rect.Left) return false;
    AnsiString text = ItemText(index);
    AdjustHitTestText(index, text);
    // Parsed at the width used for drawing, unless a hook changed the rectangle, so that lines
    // break where the user sees them.
    ParseCaption(text, rect.Right - rect.Left, MultiLine());
    const TRect area{0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
    // The renderer gets a point relative to the text: with rect.Left 4, an X of 10 becomes 6.
    return Render()->LinkAt(TPoint{X - rect.Left, Y - rect.Top}, TPoint{0, 0}, Link, area);
}

