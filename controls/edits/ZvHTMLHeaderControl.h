#pragma once
// A header control whose section captions are HTML-subset text with links: the hand cursor over a link,
// OnLinkClick on a press (the link menu on a right press when one is set); a press elsewhere in the hot
// section does nothing, the dividers still size the sections.

#include "controls/edits/ZvHTMLLinkHost.h"
#include "controls/framework/ZvHeaderControl.h"

class TZvHTMLHeaderControl : public TZvHTMLLinkHost<TZvHeaderControl> {
public:
    explicit TZvHTMLHeaderControl(TComponent* AOwner) : TZvHTMLLinkHost(AOwner) {}

protected:
    void DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect, bool Pressed,
                           bool Hot) override;
    void DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    // In the hot section only.
    bool LinkAtPoint(Integer X, Integer Y, WideString& Link) override;
    bool InHotSection(Integer X, Integer Y);

private:
    // Where a section's caption is drawn: its rectangle less 2 pixels each side, one pixel higher, right of
    // its image.
    TRect ContentRect(const THeaderSection* Section) const;
    // The image at the section's top left of the caption, then the caption.
    void DrawContent(TCanvas* Canvas, THeaderSection* Section);
};
