#pragma once
// The owner-drawn list box with items written in HTML-subset text: links can be clicked, show the hand
// cursor and can open a link menu.

#include "controls/edits/ZvCustomListBox.h"
#include "controls/edits/ZvHTMLRender.h"

class TZvHTMLExtListBox : public TZvCustomListBox {
public:
    explicit TZvHTMLExtListBox(TComponent* AOwner);
    ~TZvHTMLExtListBox() override;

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
    void DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Where an item's text is drawn: its rectangle narrowed by Margin on every side.
    TRect TextRect(Integer Index);
    void ParseItem(Integer Index, Integer Width);
    bool LinkAtPoint(Integer X, Integer Y, WideString& Link);
    void PictureRequest(TObject* Sender, const WideString& Source, TPicture* Picture);
    void VariableRequest(TObject* Sender, const WideString& Name, WideString& Value);

    std::unique_ptr<TZvHTMLRender> render_;
    bool isHTML_ = true;
    TColor linkColor_ = clBlue;
    TPopupMenu* linkPopupMenu_ = nullptr;
    TFontStyles linkStyle_{fsUnderline};
    TZvHTMLLinkCursor linkCursor_;
};
