/*
 * Draws header captions as HTML text and finds the links in them. Both drawing overrides end in
 * DrawContent, and ContentRect gives drawing and hit testing the same origin. On a press the hot
 * section is brought up to date first, because InHotSection and LinkAtPoint look at that section
 * alone. With HTML off, drawing and presses go to the base class.
 */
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

TRect TZvHTMLHeaderControl::ContentRect(const THeaderSection* Section) const
{
    // A section from 100 to 200 whose image takes 18 pixels has its caption from 120 to 198.
    return TRect{Section->Left() + 2 + SectionImageSpace(Section), -1, Section->Right() - 2, ClientHeight() - 1};
}

void TZvHTMLHeaderControl::DrawContent(TCanvas* Canvas, THeaderSection* Section)
{
    const TRect content = ContentRect(Section);
    // Comes before the size test, so a section too narrow for its caption still gets its image.
    // Subtracting the image space leads back to the section's left edge plus 2.
    DrawSectionImage(Canvas, Section, content.Left - SectionImageSpace(Section), 0);
    if (content.Right <= content.Left || content.Bottom <= content.Top) return;
    ParseCaption(Section->Text(), content.Right - content.Left, true);
    Render()->Draw(Canvas, TPoint{0, 0}, Render()->OwnData()->DefaultBackColor, content);
}

void TZvHTMLHeaderControl::DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect,
                                             bool Pressed, bool Hot)
{
    if (!IsHTML()) return TZvHTMLLinkHost::DrawThemedSection(Canvas, Section, Rect, Pressed, Hot);
    DrawThemedFace(Canvas, Rect, Pressed, Hot);
    // An owner-drawn section gets only its face here, neither image nor caption.
    if (Section->Style() != hsOwnerDraw) DrawContent(Canvas, Section);
}

void TZvHTMLHeaderControl::DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    if (!IsHTML()) return TZvHTMLLinkHost::DrawSectionCaption(Section, Rect, Pressed);
    DrawContent(Canvas(), Section);
}

// ---- mouse ----

// The caption on one line over the whole section, as far right as it is drawn.
bool TZvHTMLHeaderControl::LinkAtPoint(Integer X, Integer Y, WideString& Link)
{
    const Integer hot = HotSection();
    // Has to pass before DisplayedSection is called, since it also rejects an index outside the
    // sections.
    if (!InHotSection(X, Y)) return false;
    const THeaderSection* section = DisplayedSection(hot);
    const TRect content = ContentRect(section);
    ParseCaption(section->Text(), section->Width(), false);
    const TRect area{0, 0, section->Width(), GetSectionRect(hot).Height()};
    return Render()->LinkAt(TPoint{X - content.Left, Y - content.Top}, TPoint{0, 0}, Link, area);
}

bool TZvHTMLHeaderControl::InHotSection(Integer X, Integer Y)
{
    const Integer hot = HotSection();
    // The index is checked before GetSectionRect uses it; the && order matters.
    return IsHTML() && hot >= 0 && hot < Sections()->Count() && PtInRect(GetSectionRect(hot), TPoint{X, Y});
}

// Inside the hot section only a link answers a press; its dividers still size the sections.
void TZvHTMLHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Must run first: the tests below read HotSection, which could still name the section of an
    // earlier mouse position.
    UpdateHotSection(X, Y, false);
    WideString link;
    // A press outside the hot section, on a divider or on a link goes on to the base class; any
    // other is swallowed.
    if (InHotSection(X, Y) && !DividerAt(X) && !LinkAtPoint(X, Y, link)) return;
    TZvHTMLLinkHost::MouseDown(Button, Shift, X, Y);
}
