#pragma once
// What a control with HTML-subset captions keeps: a renderer attached to it that asks the control's
// events for pictures and variables, the link look, the link menu (cleared when it is freed), the link
// events and the hand cursor over links.

#include "controls/edits/ZvHTMLRender.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/stdctrls/Menus.h"

#include <memory>

template <class Base>
class TZvHTMLLinkHost : public Base {
public:
    explicit TZvHTMLLinkHost(TComponent* AOwner) : Base(AOwner), render_(std::make_unique<TZvHTMLRender>())
    {
        render_->OnPictureRequest = TZvHTMLPictureEvent(this, &TZvHTMLLinkHost::PictureRequest);
        render_->OnVariableRequest = TZvHTMLVariableEvent(this, &TZvHTMLLinkHost::VariableRequest);
        render_->Attach(this);
    }
    ~TZvHTMLLinkHost() override { render_.reset(); }

    bool IsHTML() const { return isHTML_; }
    void SetIsHTML(bool Value) { isHTML_ = Value; }
    TColor LinkColor() const { return linkColor_; }
    void SetLinkColor(TColor Value) { linkColor_ = Value; }
    TFontStyles LinkStyle() const { return linkStyle_; }
    void SetLinkStyle(TFontStyles Value) { linkStyle_ = Value; }
    TPopupMenu* LinkPopupMenu() const { return linkPopupMenu_; }
    void SetLinkPopupMenu(TPopupMenu* Value)
    {
        if (linkPopupMenu_ == Value) return;
        linkPopupMenu_ = Value;
        if (Value) Value->FreeNotification(this);
    }
    TZvHTMLRender* Render() const { return render_.get(); }


    TZvHTMLLinkClickEvent OnLinkClick;
    TZvHTMLImageNeededEvent OnImageNeeded;
    TZvHTMLVariableNeededEvent OnVariableNeeded;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        Base::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == linkPopupMenu_) linkPopupMenu_ = nullptr;
    }
    // Parses Text in the control's font and link look.
    void ParseCaption(const AnsiString& Text, Integer Width, bool WrapMode)
    {
        render_->Prepare(this->Font(), linkColor_, linkStyle_);
        render_->Parse(UTF8Decode(Text), Width, WrapMode);
    }
    // A press on a link: the link menu, or OnLinkClick.
    void LinkPressed(TMouseButton Button, const TPoint& Point, const WideString& Link)
    {
        if (ZvHTMLLinkMenu(this, linkPopupMenu_, Button, Point)) return;
        if (OnLinkClick) OnLinkClick(this, Link);
    }
    void ShowLinkCursor(bool OnLink) { linkCursor_.Show(this, OnLink); }
    // The cursor away from links; a new one is checked against the mouse's place at once.
    TCursor NormalCursor() const { return linkCursor_.Normal(this); }
    void SetNormalCursor(TCursor Value)
    {
        linkCursor_.SetNormal(this, Value);
        if (!this->HandleAllocated()) return;
        const TPoint mouse = this->ScreenToClient(Desktop().CursorPos());
        this->Perform(WM_MOUSEMOVE, 0, MakeLParam(mouse.X, mouse.Y));
    }

    // The link under a client point, as the captions are drawn.
    virtual bool LinkAtPoint(Integer X, Integer Y, WideString& Link) = 0;

    // A press on a link goes to the link alone; elsewhere the control's own handling.
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        WideString link;
        if (!LinkAtPoint(X, Y, link)) return Base::MouseDown(Button, Shift, X, Y);
        LinkPressed(Button, TPoint{X, Y}, link);
    }
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override
    {
        Base::MouseMove(Shift, X, Y);
        WideString link;
        ShowLinkCursor(LinkAtPoint(X, Y, link));
    }
    void MouseLeave() override
    {
        Base::MouseLeave();
        ShowLinkCursor(false);
    }

private:
    void PictureRequest(TObject*, const WideString& Source, TPicture* Picture)
    {
        if (OnImageNeeded) OnImageNeeded(this, Source, Picture);
    }
    void VariableRequest(TObject*, const WideString& Name, WideString& Value)
    {
        if (OnVariableNeeded) OnVariableNeeded(this, Name, Value);
    }

    std::unique_ptr<TZvHTMLRender> render_;
    bool isHTML_ = true;
    TColor linkColor_ = clBlue;
    TPopupMenu* linkPopupMenu_ = nullptr;
    TFontStyles linkStyle_{fsUnderline};
    TZvHTMLLinkCursor linkCursor_;
};

// The link properties and events in form descriptions.
template <class C>
void PublishHTMLLinks(TPublished<C>& Published)
{
    Published.Property("IsHTML", &C::IsHTML, &C::SetIsHTML).Default(true);
    Published.Property("LinkColor", &C::LinkColor, &C::SetLinkColor).Type(TypeInfoTColor()).Default(clBlue);
    Published.Property("LinkPopupMenu", &C::LinkPopupMenu, &C::SetLinkPopupMenu);
    Published.Property("LinkStyle", &C::LinkStyle, &C::SetLinkStyle);
    Published.Property("OnImageNeeded", &C::OnImageNeeded);
    Published.Property("OnLinkClick", &C::OnLinkClick);
    Published.Property("OnVariableNeeded", &C::OnVariableNeeded);
}
