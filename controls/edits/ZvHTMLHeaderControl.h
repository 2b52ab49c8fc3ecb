#pragma once
// A header control whose section captions are HTML-subset text with links: the hand cursor over a link,
// OnLinkClick on a press (the link menu on a right press when one is set); elsewhere the header's own
// divider drag and section press.

#include "controls/edits/ZvHTMLRender.h"
#include "controls/framework/ZvHeaderControl.h"

class TZvHTMLHeaderControl : public TZvHeaderControl {
public:
    explicit TZvHTMLHeaderControl(TComponent* AOwner);
    ~TZvHTMLHeaderControl() override;

    bool IsHTML() const { return isHTML_; }
    void SetIsHTML(bool Value) { isHTML_ = Value; }
    TColor LinkColor() const { return linkColor_; }
    void SetLinkColor(TColor Value) { linkColor_ = Value; }
    TFontStyles LinkStyle() const { return linkStyle_; }
    void SetLinkStyle(TFontStyles Value) { linkStyle_ = Value; }
    TPopupMenu* LinkPopupMenu() const { return linkPopupMenu_; }
    void SetLinkPopupMenu(TPopupMenu* Value);
    TZvHTMLRender* Render() const { return render_.get(); }

    TZvHTMLLinkClickEvent OnLinkClick;
    TZvHTMLImageNeededEvent OnImageNeeded;
    TZvHTMLVariableNeededEvent OnVariableNeeded;

protected:
    void DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect, bool Pressed,
                           bool Hot) override;
    void DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Where a section's caption is drawn: its rectangle less 2 pixels each side, one pixel higher.
    TRect ContentRect(Integer Index) const;
    void DrawHTML(TCanvas* Canvas, THeaderSection* Section, const TRect& Content);
    // The link under a client point in the hot section, laid out as it is drawn.
    bool LinkAtPoint(Integer X, Integer Y, WideString& Link);
    void PictureRequest(TObject* Sender, const WideString& Source, TPicture* Picture);
    void VariableRequest(TObject* Sender, const WideString& Name, WideString& Value);

    bool isHTML_ = true;
    std::unique_ptr<TZvHTMLRender> render_;
    TColor linkColor_ = clBlue;
    TPopupMenu* linkPopupMenu_ = nullptr;
    TFontStyles linkStyle_{fsUnderline};
    TZvHTMLLinkCursor linkCursor_;
};
