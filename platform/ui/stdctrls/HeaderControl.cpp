#include "platform/ui/stdctrls/HeaderControl.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/GraphicsObjects.h"

#include <algorithm>

namespace {

constexpr Integer DividerGrip = 3;  // pixels left and right of a divider that grab it
constexpr Integer TextMargin = 4;

}  // namespace

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

void THeaderSection::SetText(const AnsiString& Value)
{
    SetValue(text_, Value);
}

void THeaderSection::SetWidth(Integer Value)
{
    // Every section right of this one moves.
    if (width_ == std::clamp(Value, minWidth_, std::max(minWidth_, maxWidth_))) return;
    width_ = std::clamp(Value, minWidth_, std::max(minWidth_, maxWidth_));
    Changed(true);
}

void THeaderSection::SetMinWidth(Integer Value)
{
    minWidth_ = std::max(Value, 0);
    SetWidth(width_);
}

void THeaderSection::SetMaxWidth(Integer Value)
{
    maxWidth_ = std::max(Value, 0);
    SetWidth(width_);
}

void THeaderSection::SetAlignment(TAlignment Value)
{
    SetValue(alignment_, Value);
}

void THeaderSection::SetStyle(THeaderSectionStyle Value)
{
    SetValue(style_, Value);
}

Integer THeaderSection::Left() const
{
    Integer left = 0;
    for (Integer i = 0; i < Index(); ++i) left += static_cast<THeaderSection*>(Collection()->Items(i))->Width();
    return left;
}

void THeaderSection::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<THeaderSection*>(Source);
    if (!source) return TCollectionItem::Assign(Source);
    text_ = source->text_;
    minWidth_ = source->minWidth_;
    maxWidth_ = source->maxWidth_;
    width_ = source->width_;
    alignment_ = source->alignment_;
    allowClick_ = source->allowClick_;
    style_ = source->style_;
    Changed(true);
}

AnsiString THeaderSection::DisplayName() const
{
    return text_.empty() ? TCollectionItem::DisplayName() : text_;
}

THeaderSections::THeaderSections(THeaderControl* Header)
    : TOwnedCollection(Header, ClassOf<THeaderSection>()), header_(Header)
{
}

void THeaderSections::Update(TCollectionItem*)
{
    header_->Invalidate();
}

THeaderControl::THeaderControl(TComponent* AOwner)
    : TCustomControl(AOwner), sections_(std::make_unique<THeaderSections>(this))
{
    TControlStyle style = ControlStyle();
    style >> csDoubleClicks >> csSetCaption;
    style << csOpaque;
    SetControlStyle(style);
    SetBounds(0, 0, 250, 17);
    SetAlign(alTop);
    SetColor(clBtnFace);
}

THeaderControl::~THeaderControl()
{
    // The sections tell the header of their removal while they go.
    sections_->BeginUpdate();
}

THeaderSection* THeaderControl::SectionAt(Integer X) const
{
    for (Integer i = 0; i < sections_->Count(); ++i) {
        THeaderSection* section = sections_->Items(i);
        if (X >= section->Left() && X < section->Right()) return section;
    }
    return nullptr;
}

THeaderSection* THeaderControl::DividerAt(Integer X) const
{
    // The last section whose divider is near, so a section squeezed to 0 can be pulled open again.
    for (Integer i = sections_->Count() - 1; i >= 0; --i) {
        THeaderSection* section = sections_->Items(i);
        if (std::abs(X - section->Right()) <= DividerGrip) return section;
    }
    return nullptr;
}

void THeaderControl::SectionClick(THeaderSection* Section)
{
    if (OnSectionClick) OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section)
{
    if (OnSectionResize) OnSectionResize(this, Section);
}

void THeaderControl::SectionTrack(THeaderSection* Section, Integer Width, TSectionTrackState State)
{
    if (OnSectionTrack) OnSectionTrack(this, Section, Width, State);
}

void THeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    if (OnDrawSection) OnDrawSection(this, Section, Rect, Pressed);
}

void THeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (THeaderSection* section = DividerAt(X)) {
        tracking_ = section;
        trackOffset_ = X - section->Right();
        SectionTrack(section, section->Width(), tsTrackBegin);
        return;
    }
    THeaderSection* section = SectionAt(X);
    if (section && section->AllowClick()) {
        pressed_ = section;
        pressedShown_ = true;
        Invalidate();
    }
}

void THeaderControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (tracking_) {
        const Integer width = std::clamp(X - trackOffset_ - tracking_->Left(), tracking_->MinWidth(),
                                         std::max(tracking_->MinWidth(), tracking_->MaxWidth()));
        if (width == tracking_->Width()) return;
        tracking_->SetWidth(width);
        SectionTrack(tracking_, width, tsTrackMove);
        return;
    }
    if (pressed_) {
        const bool over = PtInRect(ClientRect(), TPoint{X, Y}) && SectionAt(X) == pressed_;
        if (over != pressedShown_) {
            pressedShown_ = over;
            Invalidate();
        }
        return;
    }
    SetCursor(DividerAt(X) ? crHSplit : crDefault);
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && tracking_) {
        THeaderSection* section = tracking_;
        EndTracking();
        SectionResize(section);
    } else if (Button == mbLeft && pressed_) {
        THeaderSection* section = pressed_;
        const bool click = pressedShown_;
        pressed_ = nullptr;
        Invalidate();
        if (click) SectionClick(section);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THeaderControl::EndTracking()
{
    THeaderSection* section = tracking_;
    tracking_ = nullptr;
    SectionTrack(section, section->Width(), tsTrackEnd);
}

void THeaderControl::PaintSection(THeaderSection* Section)
{
    TCanvas* canvas = Canvas();
    const bool pressed = Section == pressed_ && pressedShown_;
    TRect rect{Section->Left(), 0, Section->Right(), ClientHeight()};
    DrawEdge(canvas->Handle(), rect, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (Section->Style() == hsOwnerDraw) {
        canvas->SetFont(Font());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        return DrawSection(Section, rect, pressed);
    }
    DrawSectionCaption(Section, rect, pressed);
}

void THeaderControl::DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    TCanvas* canvas = Canvas();
    TRect rect = Rect;
    InflateRect(rect, -TextMargin + 2, 0);
    if (Pressed) OffsetRect(rect, 1, 1);
    canvas->SetFont(Font());
    DrawCaption(canvas, Section->Text(), rect,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentFlags(Section->Alignment()),
                Enabled());
}

void THeaderControl::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    for (Integer i = 0; i < sections_->Count(); ++i) {
        THeaderSection* section = sections_->Items(i);
        if (section->Width() > 0) PaintSection(section);
    }
    // The part right of the last section looks like an empty heading.
    TRect rest{sections_->Count() ? sections_->Items(sections_->Count() - 1)->Right() : 0, 0, ClientWidth(),
               ClientHeight()};
    if (rest.Width() > 0) DrawEdge(canvas->Handle(), rest, EDGE_RAISED, BF_RECT);
}

void THeaderControl::WndProc(TMessage& Message)
{
    const bool cancel = Message.Msg == WM_CANCELMODE || Message.Msg == CM_CANCELMODE;
    TCustomControl::WndProc(Message);
    if (cancel && tracking_) EndTracking();
    if (cancel) pressed_ = nullptr;
    if (Message.Msg == CM_ENABLEDCHANGED || Message.Msg == CM_FONTCHANGED) Invalidate();
}

namespace {

const TPublished<THeaderSection> headerSection =
    TPublished<THeaderSection>()
        .Property("Alignment", &THeaderSection::Alignment, &THeaderSection::SetAlignment)
        .Default(taLeftJustify)
        .Property("AllowClick", &THeaderSection::AllowClick, &THeaderSection::SetAllowClick)
        .Default(true)
        .Property("MaxWidth", &THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth)
        .Default(10000)
        .Property("MinWidth", &THeaderSection::MinWidth, &THeaderSection::SetMinWidth)
        .Default(0)
        .Property("Style", &THeaderSection::Style, &THeaderSection::SetStyle)
        .Default(hsText)
        .Property("Text", &THeaderSection::Text, &THeaderSection::SetText)
        .Property("Width", &THeaderSection::Width, &THeaderSection::SetWidth);

const TPublished<THeaderSections> headerSections;

const TPublished<THeaderControl> headerControl =
    TPublished<THeaderControl>()
        .Property("Align", &THeaderControl::Align, &THeaderControl::SetAlign)
        .Default(alTop)
        .Property("Color", &THeaderControl::Color, &THeaderControl::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("Sections", &THeaderControl::Sections, &THeaderControl::SetSections)
        .Property("OnDrawSection", &THeaderControl::OnDrawSection)
        .Property("OnSectionClick", &THeaderControl::OnSectionClick)
        .Property("OnSectionResize", &THeaderControl::OnSectionResize)
        .Property("OnSectionTrack", &THeaderControl::OnSectionTrack);

}  // namespace
