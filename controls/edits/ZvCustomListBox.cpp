/*
 * Draws the items of a list box and keeps row heights, horizontal extent, flat frame and long-text
 * hint in step with its properties. Paint first renews the extent, then each item passes through
 * PaintItem to DrawItem for background, selection and grid line, on to DrawItemContent for the
 * text, and back to DrawFocus, which draws on top. Changes to items, font or text options only
 * clear extentValid_, and the texts are measured at the next Paint or WidestText. Transparent
 * areas are copied from the parent's bitmap by DrawBackground. The hint serves one cut item at a
 * time, held in hintIndex_.
 */
#include "controls/edits/ZvCustomListBox.h"

#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvFrames.h"
#include "controls/framework/ZvControlLinks.h"
#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvStoredValues.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

#include <algorithm>

TZvCustomListBox::TZvCustomListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), TZvLabelled(this), font3D_(std::make_unique<TZv3DCaption>(this))
{
    font3D_->OnChange = TNotifyEvent(this, &TZvCustomListBox::Font3DChanged);
    // The style UpdateStyle would choose with all its flags at their initial False.
    SetStyle(lbOwnerDrawFixed);
}

TZvCustomListBox::~TZvCustomListBox()
{
    // The editor is a member and is destroyed after this body. With its events cleared, losing the
    // focus on the way out cannot call back into a list that is half gone.
    if (!editor_) return;
    editor_->OnExit = nullptr;
    editor_->OnKeyDown = nullptr;
}

// ---- properties ----

void TZvCustomListBox::SetHideSelection(bool Value)
{
    // Refuses only while MultiSelect is already on; CreateParams covers the opposite order.
    if (Value && MultiSelect()) return;
    Change(hideSelection_, Value);
}

void TZvCustomListBox::SetMultiLine(bool Value)
{
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    SetLargeTextOptions(lbltNone);
    UpdateStyle();
}

void TZvCustomListBox::SetLargeTextOptions(TZvListBoxLargeTextOptions Value)
{
    if (largeTextOptions_ == Value) return;
    largeTextOptions_ = Value;
    // An open hint belongs to the old option, and the extent is nonzero for lbltHorzScrollBar
    // alone, so neither outlives the change.
    CloseHint();
    extentValid_ = false;
    Invalidate();
}

void TZvCustomListBox::SetItemAutoHeight(bool Value)
{
    if (itemAutoHeight_ == Value) return;
    itemAutoHeight_ = Value;
    UpdateStyle();
}

void TZvCustomListBox::SetMeasureItemEvent(bool Value)
{
    if (measureItemEvent_ == Value) return;
    measureItemEvent_ = Value;
    UpdateStyle();
}

void TZvCustomListBox::SetVirtualMode(bool Value)
{
    if (virtualMode_ == Value) return;
    virtualMode_ = Value;
    UpdateStyle();
}

void TZvCustomListBox::UpdateStyle()
{
    // VirtualMode outranks the two height flags but leaves them stored: with ItemAutoHeight also
    // on, switching VirtualMode off brings lbOwnerDrawVariable back.
    if (virtualMode_) {
        SetStyle(lbVirtualOwnerDraw);
    } else {
        SetStyle(itemAutoHeight_ || measureItemEvent_ ? lbOwnerDrawVariable : lbOwnerDrawFixed);
    }
}

void TZvCustomListBox::SetFont3D(TZv3DCaption* Value)
{
    font3D_->Assign(Value);
}

void TZvCustomListBox::Font3DChanged(TObject*)
{
    // The 3-D settings enter both ItemTextWidth and MeasureItem, so widths and row heights are
    // both out of date.
    extentValid_ = false;
    RemeasureItems();
}

void TZvCustomListBox::SetThemeMode(TZvThemeMode Value)
{
    if (themeMode_ == Value) return;
    themeMode_ = Value;
    ThemeChanged();
}

void TZvCustomListBox::SetThemeGlobalMode(bool Value)
{
    if (themeGlobalMode_ == Value) return;
    themeGlobalMode_ = Value;
    ThemeChanged();
}

void TZvCustomListBox::ThemeChanged()
{
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
    // Without a window there is nothing to recreate; DrawFlatFrame reads the theme fields each
    // time it draws.
    if (HandleAllocated()) RecreateWnd();
}

void TZvCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    // Catches MultiSelect being switched on after HideSelection, at the moment the window is made.
    // The field is written directly, as a window not yet made needs no repaint.
    if (MultiSelect()) hideSelection_ = false;
}

// ---- notifications ----

void TZvCustomListBox::ItemsChanged()
{
    TCustomListBox::ItemsChanged();
    // Marking instead of measuring keeps long fills cheap: 500 items added in a row cost one pass
    // at the next Paint, unless WidestText is asked for in between.
    extentValid_ = false;
}

void TZvCustomListBox::SelectionChanged()
{
    DoSelect();
}

void TZvCustomListBox::DoSelect()
{
    if (OnSelect) OnSelect(this);
}

void TZvCustomListBox::WndProc(TMessage& Message)
{
    const UINT msg = Message.Msg;
    // The base is not called, because it would draw the platform's border over the flat one.
    if (msg == WM_NCPAINT && flat_ && BorderStyle() == bsSingle && HandleAllocated()) return DrawFlatFrame();
    if (msg == WM_THEMECHANGED) {
        ThemeChanged();
        Message.Result = 1;
        return;
    }
    TCustomListBox::WndProc(Message);
    // These checks come after the base call, so the control already has its new font or enabled
    // state when they act.
    if (msg == CM_FONTCHANGED) extentValid_ = false;
    if (msg == CM_ENABLEDCHANGED) CloseHint();
    LabelMessage(msg);
}

void TZvCustomListBox::Resize()
{
    TCustomListBox::Resize();
    // Resizing closes an open editor instead of moving it. Rows are measured again only when
    // heights follow wrapped text, since MeasureItem wraps at the client width.
    if (editor_) EndEdit();
    if (itemAutoHeight_ && multiLine_) RemeasureItems();
}

void TZvCustomListBox::SetParent(TWinControl* AParent)
{
    TCustomListBox::SetParent(AParent);
    label_.OwnerChanged(0);
}

void TZvCustomListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Placed after the base call, so the label is positioned from the new bounds.
    label_.Place();
}

void TZvCustomListBox::Loaded()
{
    TCustomListBox::Loaded();
    label_.OwnerLoaded();
}

void TZvCustomListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation == opRemove) label_.Removed(AComponent);
}

// ---- widths ----

Integer TZvCustomListBox::ItemTextWidth(Integer Index)
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    TRect rect{0, 0, 0, 0};
    // The rectangle starts empty and comes back as large as the text, measured on one line even
    // with MultiLine. Text 96 pixels wide gives 100.
    CalcEffectText(canvas, UTF8Decode(ItemText(Index)), font3D_.get(), DT_SINGLELINE | DT_NOPREFIX, 0, false, false,
                   Font(), rect);
    return rect.Right - rect.Left + 4;
}

Integer TZvCustomListBox::WidestText()
{
    if (!extentValid_) UpdateExtent();
    return widest_;
}

void TZvCustomListBox::UpdateExtent()
{
    // Set before the work, so a repaint set off by SetScrollWidth does not start the measuring
    // again.
    extentValid_ = true;
    Integer widest = 0;
    if (largeTextOptions_ == lbltHorzScrollBar && !multiLine_)
        for (Integer i = 0; i < Count(); ++i) widest = std::max(widest, ItemTextWidth(i));
    // The window's own extent is compared too, so one that differs is put right even when the
    // widest text is unchanged.
    if (widest == widest_ && widest == ScrollWidth()) return;
    widest_ = widest;
    SetScrollWidth(widest);
}

// ---- drawing ----

void TZvCustomListBox::Paint()
{
    // Has to come before the items are drawn, because DrawItem widens its rows by widest_.
    if (!extentValid_) UpdateExtent();
    TCustomListBox::Paint();
}

void TZvCustomListBox::PaintItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    DrawItem(Index, Rect, State);
    if (State.Contains(odFocused) && !hideFocus_ && EnabledInTree()) DrawFocus(Rect);
}

void TZvCustomListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* canvas = Canvas();
    // Assigned afresh for each item; otherwise the colour and style of a selected row would carry
    // over to the next one.
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsSolid);
    const bool enabled = EnabledInTree();
    // A disabled list shows no selection at all, and with HideSelection it shows only while the
    // list has the focus.
    const bool showSelection = enabled && State.Contains(odSelected) && !(hideSelection_ && !Focused());
    if (!enabled) {
        canvas->Brush()->SetColor(disabledColor_);
        canvas->Font()->SetColor(clGrayText);
    } else if (showSelection) {
        canvas->Brush()->SetColor(selectedColor_);
        canvas->Font()->SetColor(selectedFontColor_);
        canvas->Font()->SetStyle(selectedFontStyle_);
    } else {
        canvas->Brush()->SetColor(Color());
    }
    const bool transparent = transparent_ && HasBackBitmap();
    // A selected row is filled with its colour even on a transparent list. The fill also steps in
    // when DrawBackground finds no bitmap and returns False.
    if (!transparent || showSelection || !DrawBackground(canvas, Rect, 0, TPoint{0, 0})) canvas->FillRect(Rect);
    // No item covers the space under the last row, so it is painted along with that row: three
    // rows of 16 in a client height of 100 leave 48 to 100.
    if (transparent && Index == Count() - 1)
        DrawBackground(canvas, TRect{0, Rect.Bottom, ClientWidth(), ClientHeight()}, 0, TPoint{0, 0});
    TRect rect = Rect;
    // Scrolled text needs a row wider than the window: with a client width of 100, a widest text
    // of 150 and a margin of 1, the row ends 152 from its left edge.
    if (widest_ > ClientWidth()) rect.Right = std::max(rect.Right, rect.Left + widest_ + 2 * margin_);
    // An index outside the items gets background and grid line but no content. The content stops
    // one pixel above the bottom, where the grid line runs, whether or not that line is shown.
    if (Index >= 0 && Index < Count()) {
        const TRect content{rect.Left + margin_, rect.Top, rect.Right - margin_, rect.Bottom - 1};
        DrawItemContent(Index, content, State);
    }
    if (!horzGridLine_) return;
    canvas->Pen()->SetColor(horzGridColor_);
    canvas->Pen()->SetStyle(horzGridStyle_);
    canvas->Pen()->SetWidth(1);
    canvas->MoveTo(rect.Left, rect.Bottom - 1);
    canvas->LineTo(rect.Right, rect.Bottom - 1);
}

void TZvCustomListBox::DrawFocus(const TRect& Rect)
{
    TRect r = Rect;
    // A rectangle without height would show no frame, so it gets the height of a normal row.
    if (r.Bottom <= r.Top) r.Bottom = r.Top + ItemHeight();
    TCanvas* canvas = Canvas();
    if (!beveledFocus_) return canvas->DrawFocusRect(r);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(bevelFocusShadowColor_);
    canvas->FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 1});
    canvas->FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom});
    // The light edges are drawn second and win the two shared corners, top right and bottom left.
    canvas->Brush()->SetColor(bevelFocusLightColor_);
    canvas->FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom});
    canvas->FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom});
}

void TZvCustomListBox::DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    // A handler replaces the text alone: background and selection colours are already on the
    // canvas, and the grid line and focus frame come afterwards.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Cardinal flags = DT_VCENTER | DT_NOPREFIX | (multiLine_ ? DT_WORDBREAK : DT_SINGLELINE);
    if (largeTextOptions_ == lbltEndEllipsis) flags |= DT_END_ELLIPSIS;
    if (largeTextOptions_ == lbltPathEllipsis) flags |= DT_PATH_ELLIPSIS;
    // A clear brush keeps the text from painting a box over the background just drawn.
    Canvas()->Brush()->SetStyle(bsClear);
    DrawEffectText(Canvas(), UTF8Decode(ItemText(Index)), font3D_.get(), nullptr, EnabledInTree() ? ETF_ENABLED : 0,
                   flags, Rect);
    Canvas()->Brush()->SetStyle(bsSolid);
}

void TZvCustomListBox::MeasureItem(Integer Index, Integer& Height)
{
    TCustomListBox::MeasureItem(Index, Height);
    if (!itemAutoHeight_) return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    TRect rect{0, 0, ClientWidth(), 0};
    const Cardinal flags = DT_NOPREFIX | (multiLine_ ? DT_WORDBREAK : DT_SINGLELINE);
    // Unwrapped rows are measured by a fixed sample with a capital and a descender, so their
    // height depends on the font and not on the item's text.
    const WideString text = multiLine_ ? UTF8Decode(ItemText(Index)) : WideString(u"Wq");
    CalcEffectText(canvas, text, font3D_.get(), flags, 0, false, multiLine_, Font(), rect);
    // The height from the base is a minimum. With 16 given, text 30 high makes the row 31, the
    // extra pixel being the one DrawItem keeps for the grid line; text 16 high leaves 16.
    if (rect.Bottom > Height) Height = rect.Bottom + 1;
}

// ---- frame and background ----

// The non-client frame: sunken while focused or under the mouse, else flat in the control's colour or
// the parent's background.
void TZvCustomListBox::DrawFlatFrame()
{
    TCanvas* canvas = WindowCanvas();
    TRect r{0, 0, Width(), Height()};
    const TZvThemeMode mode = ActiveThemeMode(themeMode_, themeGlobalMode_);
    if (mode != ttmNone) {
        // Disabled outranks hot and hot outranks focused: a focused list under the mouse gives 3,
        // not 2.
        const Integer state = !EnabledInTree() ? 4 : hot_ ? 3 : Focused() ? 2 : 1;
        return GetZvThemeServices()->DrawEdit(mode, canvas, nullptr, r, state);
    }
    if (Focused() || hot_) {
        DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
        return;
    }
    const Integer border = (Width() - ClientWidth()) / 2;
    if (transparent_ && HasBackBitmap()) {
        canvas->SaveDC();
        // Excluding the client area keeps the items from being painted over. DrawBackground counts
        // from the client corner while r starts at the window's, so a border of 2 needs an offset
        // of -2.
        canvas->ExcludeClipRect(border, border, Width() - border, Height() - border);
        DrawBackground(canvas, r, 0, TPoint{-border, -border});
        canvas->RestoreDC(-1);
        return;
    }
    const TColor color = EnabledInTree() ? Color() : disabledColor_;
    // Draws one-pixel frames from the outside in, as many as the border is thick: two for a width
    // of 104 around a client width of 100.
    for (Integer i = 0; i < border; ++i) {
        FrameRectColor(canvas, r, color);
        InflateRect(r, -1, -1);
    }
}

void TZvCustomListBox::MouseEnter()
{
    TCustomListBox::MouseEnter();
    hot_ = true;
    if (flat_) Invalidate();
}

void TZvCustomListBox::MouseLeave()
{
    TCustomListBox::MouseLeave();
    hot_ = false;
    // Once the mouse has left, no MouseMove comes to close the hint.
    CloseHint();
    if (flat_) Invalidate();
}

TBitmap* TZvCustomListBox::GetBackBitmap()
{
    return HasBackBitmap() ? GetParentBackBitmap(this) : nullptr;
}

bool TZvCustomListBox::HasBackBitmap()
{
    return HasParentBackBitmap(this);
}

// Client points lie inside the border.
TPoint TZvCustomListBox::GetBackOffset(const TPoint& Point)
{
    const Integer border = (Width() - ClientWidth()) / 2;
    return MapToParentBackground(this, TPoint{Point.X + border, Point.Y + border});
}

bool TZvCustomListBox::DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer, const TPoint& Offset)
{
    TBitmap* bitmap = GetBackBitmap();
    if (!bitmap) return false;
    // Finds where the client corner lies in the parent's bitmap and shifts the rectangle by it.
    // With the corner at (30, 40) and no offset, a row from (0, 16) to (100, 32) is copied from
    // (30, 56) to (130, 72).
    const TPoint p = GetBackOffset(TPoint{0, 0});
    TRect source = Rect;
    OffsetRect(source, Offset.X + p.X, Offset.Y + p.Y);
    CopyClippedBackground(Canvas, Rect, bitmap, source, Color());
    return true;
}

void TZvCustomListBox::RefreshBackground()
{
    const TComponentState state = ComponentState();
    if (!state.Contains(csLoading) && !state.Contains(csDestroying)) Invalidate();
}

// ---- long-text hint ----

void TZvCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // The press may make this item current, and a current item gets no hint.
    CloseHint();
    TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TZvCustomListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomListBox::MouseMove(Shift, X, Y);
    ShowLongTextHint(TPoint{X, Y});
}

// The full text of a cut item that is neither current nor selected, over the item.
void TZvCustomListBox::ShowLongTextHint(const TPoint& Point)
{
    if (largeTextOptions_ != lbltShowHint || editor_ || ComponentState().Contains(csDesigning)) return CloseHint();
    const Integer index = ItemAtPos(Point, true);
    if (index < 0 || index == ItemIndex() || Selected(index)) return CloseHint();
    // The hint for this item is already up; without this test every mouse move would measure and
    // show it again.
    if (index == hintIndex_) return;
    const TRect rect = ItemRect(index);
    // The measured width includes 4 spare pixels, so in a row 100 wide a text of 96 counts as
    // fitting and one of 97 brings the hint.
    if (ItemTextWidth(index) <= rect.Right - rect.Left) return CloseHint();
    if (!hint_) {
        hint_ = std::make_unique<THintWindow>(nullptr);
        hint_->SetColor(Application->HintColor());
    }
    const AnsiString text = ItemText(index);
    // The hint may grow as wide as the parent's client area, or the list itself when it has no
    // parent, before its text wraps.
    TRect bounds = hint_->CalcHintRect(Parent() ? Parent()->ClientWidth() : Width(), text);
    const TPoint origin = ClientToScreen(rect.TopLeft());
    OffsetRect(bounds, origin.X, origin.Y);
    hint_->ActivateHint(bounds, text);
    hintIndex_ = index;
}

void TZvCustomListBox::CloseHint()
{
    // An index of -1 means no hint is up, so the many callers need not check first. Only the
    // window handle is released; the object stays for the next hint, and LongTextHint() keeps
    // returning it.
    if (hintIndex_ < 0) return;
    hintIndex_ = -1;
    if (hint_) hint_->ReleaseHandle();
}

namespace {

// Each Default has to match the field's initial value, because a value equal to it is left out
// when stored: a Margin of 1 is not written, and on loading margin_ simply keeps its initial 1.
const TPublished<TZvCustomListBox> published =
    TPublished<TZvCustomListBox>()
        .Property("About", &TZvCustomListBox::About)
        .Property("BeveledFocus", &TZvCustomListBox::BeveledFocus, &TZvCustomListBox::SetBeveledFocus)
        .Default(false)
        .Property("BevelFocusLightColor", &TZvCustomListBox::BevelFocusLightColor,
                  &TZvCustomListBox::SetBevelFocusLightColor)
        .Type(TypeInfoTColor())
        .Default(clWhite)
        .Property("BevelFocusShadowColor", &TZvCustomListBox::BevelFocusShadowColor,
                  &TZvCustomListBox::SetBevelFocusShadowColor)
        .Type(TypeInfoTColor())
        .Default(clGray)
        .Property("DisabledColor", &TZvCustomListBox::DisabledColor, &TZvCustomListBox::SetDisabledColor)
        .Type(TypeInfoTColor())
        .Property("EditOptions", &TZvCustomListBox::EditOptions, &TZvCustomListBox::SetEditOptions)
        .Property("Flat", &TZvCustomListBox::Flat, &TZvCustomListBox::SetFlat)
        .Default(false)
        .Property("Font3D", &TZvCustomListBox::Font3D, &TZvCustomListBox::SetFont3D)
        .Property("HideFocus", &TZvCustomListBox::HideFocus, &TZvCustomListBox::SetHideFocus)
        .Default(false)
        .Property("HideSelection", &TZvCustomListBox::HideSelection, &TZvCustomListBox::SetHideSelection)
        .Default(false)
        .Property("HorzGridColor", &TZvCustomListBox::HorzGridColor, &TZvCustomListBox::SetHorzGridColor)
        .Type(TypeInfoTColor())
        .Default(clSilver)
        .Property("HorzGridLine", &TZvCustomListBox::HorzGridLine, &TZvCustomListBox::SetHorzGridLine)
        .Default(false)
        .Property("HorzGridStyle", &TZvCustomListBox::HorzGridStyle, &TZvCustomListBox::SetHorzGridStyle)
        .Default(psSolid)
        .Property("ItemAutoHeight", &TZvCustomListBox::ItemAutoHeight, &TZvCustomListBox::SetItemAutoHeight)
        .Default(false)
        .Property("LargeTextOptions", &TZvCustomListBox::LargeTextOptions, &TZvCustomListBox::SetLargeTextOptions)
        .Default(lbltNone)
        .Property("Margin", &TZvCustomListBox::Margin, &TZvCustomListBox::SetMargin)
        .Default(1)
        .Property("MeasureItemEvent", &TZvCustomListBox::MeasureItemEvent, &TZvCustomListBox::SetMeasureItemEvent)
        .Default(false)
        .Property("MultiLine", &TZvCustomListBox::MultiLine, &TZvCustomListBox::SetMultiLine)
        .Default(false)
        .Property("SelectedColor", &TZvCustomListBox::SelectedColor, &TZvCustomListBox::SetSelectedColor)
        .Type(TypeInfoTColor())
        .Property("SelectedFontColor", &TZvCustomListBox::SelectedFontColor, &TZvCustomListBox::SetSelectedFontColor)
        .Type(TypeInfoTColor())
        .Property("SelectedFontStyle", &TZvCustomListBox::SelectedFontStyle, &TZvCustomListBox::SetSelectedFontStyle)
        .Property("ThemeGlobalMode", &TZvCustomListBox::ThemeGlobalMode, &TZvCustomListBox::SetThemeGlobalMode)
        .Default(false)
        .Property("ThemeMode", &TZvCustomListBox::ThemeMode, &TZvCustomListBox::SetThemeMode)
        .Default(ttmPlatform)
        .Property("Transparent", &TZvCustomListBox::Transparent, &TZvCustomListBox::SetTransparent)
        .Default(false)
        .Property("VerticalScrollBar", &TZvCustomListBox::VerticalScrollBar, &TZvCustomListBox::SetVerticalScrollBar)
        .Default(true)
        .Property("VirtualMode", &TZvCustomListBox::VirtualMode, &TZvCustomListBox::SetVirtualMode)
        .Default(false)
        .Property("OnEditChange", &TZvCustomListBox::OnEditChange)
        .Property("OnEditHide", &TZvCustomListBox::OnEditHide)
        .Property("OnEditMeasure", &TZvCustomListBox::OnEditMeasure)
        .Property("OnEditShow", &TZvCustomListBox::OnEditShow)
        .Property("OnSelect", &TZvCustomListBox::OnSelect);

// Older descriptions store the theme choice as a Boolean, and the attached label as a component stream.
const int defined = DefineLegacyCtlXP<TZvCustomListBox>() + DefineSubLabel<TZvCustomListBox>();

}  // namespace
