#include "controls/edits/ZvHTMLExtListBox.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Menus.h"

namespace {

const TPublished<TZvHTMLExtListBox> published =
    TPublished<TZvHTMLExtListBox>()
        .Property("IsHTML", &TZvHTMLExtListBox::IsHTML, &TZvHTMLExtListBox::SetIsHTML)
        .Default(true)
        .Property("LinkColor", &TZvHTMLExtListBox::LinkColor, &TZvHTMLExtListBox::SetLinkColor)
        .Default(clBlue)
        .Property("LinkPopupMenu", &TZvHTMLExtListBox::LinkPopupMenu, &TZvHTMLExtListBox::SetLinkPopupMenu)
        .Property("LinkStyle", &TZvHTMLExtListBox::LinkStyle, &TZvHTMLExtListBox::SetLinkStyle)
        .Property("OnImageNeeded", &TZvHTMLExtListBox::OnImageNeeded)
        .Property("OnLinkClick", &TZvHTMLExtListBox::OnLinkClick)
        .Property("OnVariableNeeded", &TZvHTMLExtListBox::OnVariableNeeded);

}  // namespace

TZvHTMLExtListBox::TZvHTMLExtListBox(TComponent* AOwner)
    : TZvCustomListBox(AOwner), render_(std::make_unique<TZvHTMLRender>())
{
    render_->OnPictureRequest = TZvHTMLPictureEvent(this, &TZvHTMLExtListBox::PictureRequest);
    render_->OnVariableRequest = TZvHTMLVariableEvent(this, &TZvHTMLExtListBox::VariableRequest);
    render_->Attach(this);
}

TZvHTMLExtListBox::~TZvHTMLExtListBox()
{
    render_.reset();
}

void TZvHTMLExtListBox::SetLinkPopupMenu(TPopupMenu* Value)
{
    if (linkPopupMenu_ == Value) return;
    linkPopupMenu_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TZvHTMLExtListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvCustomListBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == linkPopupMenu_) linkPopupMenu_ = nullptr;
}

void TZvHTMLExtListBox::PictureRequest(TObject*, const WideString& Source, TPicture* Picture)
{
    if (OnImageNeeded) OnImageNeeded(this, Source, Picture);
}

void TZvHTMLExtListBox::VariableRequest(TObject*, const WideString& Name, WideString& Value)
{
    if (OnVariableNeeded) OnVariableNeeded(this, Name, Value);
}

TRect TZvHTMLExtListBox::TextRect(Integer Index)
{
    TRect rect = ItemRect(Index);
    InflateRect(rect, -Margin(), -Margin());
    return rect;
}

void TZvHTMLExtListBox::ParseItem(Integer Index, Integer Width)
{
    render_->Prepare(Font(), linkColor_, linkStyle_);
    render_->Parse(UTF8Decode(ItemText(Index)), Width, MultiLine());
}

void TZvHTMLExtListBox::DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    if (!isHTML_ || OnDrawItem) return TZvCustomListBox::DrawItemContent(Index, Rect, State);
    const TRect rect = TextRect(Index);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    ParseItem(Index, rect.Right - rect.Left);
    render_->Draw(Canvas(), TPoint{0, 0}, render_->OwnData()->DefaultBackColor, rect);
}

void TZvHTMLExtListBox::MeasureItem(Integer Index, Integer& Height)
{
    if (!isHTML_) return TZvCustomListBox::MeasureItem(Index, Height);
    ParseItem(Index, ClientWidth());
    Height = render_->OwnData()->TextHeight;
}

bool TZvHTMLExtListBox::LinkAtPoint(Integer X, Integer Y, WideString& Link)
{
    if (!isHTML_) return false;
    const Integer index = ItemAtPos(TPoint{X, Y}, true);
    if (index < 0) return false;
    const TRect rect = TextRect(index);
    if (rect.Right <= rect.Left) return false;
    ParseItem(index, rect.Right - rect.Left);
    const TRect area{0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
    return render_->LinkAt(TPoint{X - rect.Left, Y - rect.Top}, TPoint{0, 0}, Link, area);
}

void TZvHTMLExtListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    WideString link;
    if (!LinkAtPoint(X, Y, link)) return TZvCustomListBox::MouseDown(Button, Shift, X, Y);
    if (ZvHTMLLinkMenu(this, linkPopupMenu_, Button, TPoint{X, Y})) return;
    if (OnLinkClick) OnLinkClick(this, link);
}

void TZvHTMLExtListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomListBox::MouseMove(Shift, X, Y);
    WideString link;
    linkCursor_.Show(this, LinkAtPoint(X, Y, link));
}

void TZvHTMLExtListBox::MouseLeave()
{
    TZvCustomListBox::MouseLeave();
    linkCursor_.Show(this, false);
}
