#pragma once
// The owner-drawn list box with items written in HTML-subset text: links can be clicked, show the hand
// cursor and can open a link menu.

#include "controls/edits/ZvCustomListBox.h"
#include "controls/edits/ZvHTMLLinkHost.h"

class TZvHTMLExtListBox : public TZvHTMLLinkHost<TZvCustomListBox> {
public:
    explicit TZvHTMLExtListBox(TComponent* AOwner) : TZvHTMLLinkHost(AOwner) {}

    // The cursor away from links (the hand shows over them); a new one applies at once.
    TCursor Cursor() const { return NormalCursor(); }
    void SetCursor(TCursor Value) { SetNormalCursor(Value); }

protected:
    void DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    bool LinkAtPoint(Integer X, Integer Y, WideString& Link) override;
    // The item's text rectangle and text as a link hit test takes them; as drawn here.
    virtual void AdjustHitTestRect(Integer /*Index*/, TRect& /*Rect*/) {}
    virtual void AdjustHitTestText(Integer /*Index*/, AnsiString& /*Text*/) {}

private:
    // Where an item's text is drawn: its rectangle narrowed by Margin on every side.
    TRect TextRect(Integer Index);
};
