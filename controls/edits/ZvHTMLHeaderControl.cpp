#include "controls/edits/ZvHTMLHeaderControl.h"

#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Menus.h"

namespace {

const bool published = [] {
    TPublished<TZvHTMLHeaderControl> published;
    PublishHTMLLinks(published);
    return true;
}();

}  // namespace

// ---- painting ----

TRect TZvHTMLHeaderControl::ContentRect(Integer Index) const
{
    const TRect section = GetSectionRect(Index);
    return TRect{section.Left + 2, section.Top - 1, section.Right - 2, section.Bottom - 1};
}

void TZvHTMLHeaderControl::DrawHTML(TCanvas* Canvas, THeaderSection* Section, const TRect& Content)
{
    if (Content.Right <= Content.Left || Content.Bottom <= Content.Top) return;
    ParseCaption(Section->Text(), Content.Right - Content.Left, true);
    Render()->Draw(Canvas, TPoint{0, 0}, Render()->OwnData()->DefaultBackColor, Content);
}

void TZvHTMLHeaderControl::DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect,
                                             bool Pressed, bool Hot)
{
    if (!IsHTML()) return TZvHTMLLinkHost::DrawThemedSection(Canvas, Section, Rect, Pressed, Hot);
    DrawThemedFace(Canvas, Rect, Pressed, Hot);
    if (Section->Style() != hsOwnerDraw) DrawHTML(Canvas, Section, ContentRect(Section->Index()));
}

void TZvHTMLHeaderControl::DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    if (!IsHTML()) return TZvHTMLLinkHost::DrawSectionCaption(Section, Rect, Pressed);
    DrawHTML(Canvas(), Section, ContentRect(Section->Index()));
}

// ---- mouse ----

bool TZvHTMLHeaderControl::LinkAtPoint(Integer X, Integer Y, WideString& Link)
{
    const Integer hot = HotSection();
    if (!IsHTML() || hot < 0 || hot >= Sections()->Count() || !PtInRect(GetSectionRect(hot), TPoint{X, Y}))
        return false;
    const TRect content = ContentRect(hot);
    if (content.Right <= content.Left) return false;
    ParseCaption(Sections()->Items(hot)->Text(), content.Right - content.Left, true);
    const TRect area{0, 0, content.Right - content.Left, content.Bottom - content.Top};
    return Render()->LinkAt(TPoint{X - content.Left, Y - content.Top}, TPoint{0, 0}, Link, area);
}

void TZvHTMLHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    UpdateHotSection(X, Y, false);
    TZvHTMLLinkHost::MouseDown(Button, Shift, X, Y);
}
