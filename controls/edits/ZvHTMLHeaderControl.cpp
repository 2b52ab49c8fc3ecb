#include "controls/edits/ZvHTMLHeaderControl.h"

#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Menus.h"

namespace {

const TPublished<TZvHTMLHeaderControl> published =
    TPublished<TZvHTMLHeaderControl>()
        .Property("IsHTML", &TZvHTMLHeaderControl::IsHTML, &TZvHTMLHeaderControl::SetIsHTML)
        .Default(true)
        .Property("LinkColor", &TZvHTMLHeaderControl::LinkColor, &TZvHTMLHeaderControl::SetLinkColor)
        .Default(clBlue)
        .Property("LinkPopupMenu", &TZvHTMLHeaderControl::LinkPopupMenu, &TZvHTMLHeaderControl::SetLinkPopupMenu)
        .Property("LinkStyle", &TZvHTMLHeaderControl::LinkStyle, &TZvHTMLHeaderControl::SetLinkStyle)
        .Property("OnImageNeeded", &TZvHTMLHeaderControl::OnImageNeeded)
        .Property("OnLinkClick", &TZvHTMLHeaderControl::OnLinkClick)
        .Property("OnVariableNeeded", &TZvHTMLHeaderControl::OnVariableNeeded);

}  // namespace

TZvHTMLHeaderControl::TZvHTMLHeaderControl(TComponent* AOwner)
    : TZvHeaderControl(AOwner), render_(std::make_unique<TZvHTMLRender>())
{
    render_->OnPictureRequest = TZvHTMLPictureEvent(this, &TZvHTMLHeaderControl::PictureRequest);
    render_->OnVariableRequest = TZvHTMLVariableEvent(this, &TZvHTMLHeaderControl::VariableRequest);
    render_->Attach(this);
}

TZvHTMLHeaderControl::~TZvHTMLHeaderControl()
{
    render_.reset();
}

void TZvHTMLHeaderControl::SetLinkPopupMenu(TPopupMenu* Value)
{
    if (linkPopupMenu_ == Value) return;
    linkPopupMenu_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TZvHTMLHeaderControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvHeaderControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == linkPopupMenu_) linkPopupMenu_ = nullptr;
}

void TZvHTMLHeaderControl::PictureRequest(TObject*, const WideString& Source, TPicture* Picture)
{
    if (OnImageNeeded) OnImageNeeded(this, Source, Picture);
}

void TZvHTMLHeaderControl::VariableRequest(TObject*, const WideString& Name, WideString& Value)
{
    if (OnVariableNeeded) OnVariableNeeded(this, Name, Value);
}

// ---- painting ----

TRect TZvHTMLHeaderControl::ContentRect(Integer Index) const
{
    const TRect section = GetSectionRect(Index);
    return TRect{section.Left + 2, section.Top - 1, section.Right - 2, section.Bottom - 1};
}

void TZvHTMLHeaderControl::DrawHTML(TCanvas* Canvas, THeaderSection* Section, const TRect& Content)
{
    if (Content.Right <= Content.Left || Content.Bottom <= Content.Top) return;
    render_->Prepare(Font(), linkColor_, linkStyle_);
    render_->Parse(UTF8Decode(Section->Text()), Content.Right - Content.Left, true);
    render_->Draw(Canvas, TPoint{0, 0}, render_->OwnData()->DefaultBackColor, Content);
}

void TZvHTMLHeaderControl::DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect,
                                             bool Pressed, bool Hot)
{
    if (!isHTML_) return TZvHeaderControl::DrawThemedSection(Canvas, Section, Rect, Pressed, Hot);
    DrawThemedFace(Canvas, Rect, Pressed, Hot);
    if (Section->Style() != hsOwnerDraw) DrawHTML(Canvas, Section, ContentRect(Section->Index()));
}

void TZvHTMLHeaderControl::DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    if (!isHTML_) return TZvHeaderControl::DrawSectionCaption(Section, Rect, Pressed);
    DrawHTML(Canvas(), Section, ContentRect(Section->Index()));
}

// ---- mouse ----

bool TZvHTMLHeaderControl::LinkAtPoint(Integer X, Integer Y, WideString& Link)
{
    const Integer hot = HotSection();
    if (!isHTML_ || hot < 0 || hot >= Sections()->Count() || !PtInRect(GetSectionRect(hot), TPoint{X, Y}))
        return false;
    const TRect content = ContentRect(hot);
    if (content.Right <= content.Left) return false;
    render_->Prepare(Font(), linkColor_, linkStyle_);
    render_->Parse(UTF8Decode(Sections()->Items(hot)->Text()), content.Right - content.Left, true);
    const TRect area{0, 0, content.Right - content.Left, content.Bottom - content.Top};
    return render_->LinkAt(TPoint{X - content.Left, Y - content.Top}, TPoint{0, 0}, Link, area);
}

void TZvHTMLHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    UpdateHotSection(X, Y, false);
    WideString link;
    if (!LinkAtPoint(X, Y, link)) return TZvHeaderControl::MouseDown(Button, Shift, X, Y);
    if (ZvHTMLLinkMenu(this, linkPopupMenu_, Button, TPoint{X, Y})) return;
    if (OnLinkClick) OnLinkClick(this, link);
}

void TZvHTMLHeaderControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvHeaderControl::MouseMove(Shift, X, Y);
    WideString link;
    linkCursor_.Show(this, LinkAtPoint(X, Y, link));
}

void TZvHTMLHeaderControl::MouseLeave()
{
    TZvHeaderControl::MouseLeave();
    linkCursor_.Show(this, false);
}
