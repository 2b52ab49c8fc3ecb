// The look of the styled menu: measuring items and drawing them with the styler's parts (side bar, icon
// column, background and its picture, separators, boxes of selected items, glyphs, text and notes), and the
// frame of the open levels.

#include "controls/styled/StyDraw.h"
#include "controls/styled/StyMenuUtil.h"
#include "controls/styled/StyMenus.h"

#include "platform/graphics/TextFlags.h"
#include "platform/ui/stdctrls/MenuCommon.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

namespace {

// A backslash followed by the letter n, two characters as typed into the caption, not a line
// break. That is why the code below skips 2 characters after each find.
constexpr const char* notesMark = "\\n";
constexpr TShortCut winKey = 0x200;
constexpr const char* SWinKey = "Win+";

// The shortcut's text, with "Win+" before it for the Windows-key bit.
AnsiString ShortCutText(TShortCut ShortCut)
{
    const AnsiString text = ShortCutToText(ShortCut & ~winKey);
    return (ShortCut & winKey) ? SWinKey + text : text;
}

bool IsBarItem(TMenu* Menu, TMenuItem* Item)
{
    return Item->Parent() == Menu->Items();
}

AnsiString WithoutHotkeys(const AnsiString& Caption)
{
    AnsiString s;
    for (size_t i = 0; i < Caption.size(); ++i) {
        // The character after "&" is copied without a test, so "&File" gives "File" and "A && B"
        // gives "A & B". A lone "&" at the end stays.
        if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
        s += Caption[i];
    }
    return s;
}

// No visible item at or before the item in its parent starts a new column.
bool InFirstColumn(TMenuItem* Item)
{
    TMenuItem* parent = Item->Parent();
    for (Integer i = 0; i <= Item->MenuIndex(); ++i) {
        TMenuItem* before = parent->Items(i);
        if (before->Visible() && before->Break() != mbNone) return false;
    }
    return true;
}

TMenuItem* FirstVisible(TMenuItem* Parent)
{
    for (Integer i = 0; i < Parent->Count(); ++i)
        if (Parent->Items(i)->Visible()) return Parent->Items(i);
    return nullptr;
}

// A disabled item's text: shadow grey, or the highlight colour on a selection of that same grey.
TColor DisabledTextColor(TOwnerDrawState State)
{
    const bool sameGrey = ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow);
    return State.Contains(odSelected) && sameGrey ? clBtnHighlight : clBtnShadow;
}

}  // namespace

bool TStyMainMenu::IsRightToLeft() const
{
    return biDiMode_ != bdLeftToRight;
}

bool TStyMainMenu::SideBarApplies(TMenuItem* Item) const
{
    TSideBar& bar = *CurrentStyler()->SideBar();
    // Items on the bar itself have no side bar. The const_cast is there because IsBarItem takes a
    // non-const menu, which it merely reads.
    if (!bar.Visible() || IsBarItem(const_cast<TStyMainMenu*>(this), Item)) return false;
    TMenuItem* parent = Item->Parent();
    bool level = false;
    switch (bar.VisibleIn()) {
        // The item's parent must be a bar item, and the first visible one, so just that one
        // drop-down gets the side bar.
        case viFirstVisible:
            level = parent->Parent() == Items() && parent == FirstVisible(Items());
            break;
        case viFirstLevel:
            level = parent->Parent() == Items();
            break;
        case viAnyLevel:
            level = true;
            break;
    }
    // The side bar stands at the left of the level, so items in later columns need no room for it.
    return level && InFirstColumn(Item);
}

void TStyMainMenu::MeasureItem(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)
{
    auto* item = static_cast<TMenuItem*>(Sender);
    TCustomStyMenuStyler& s = *CurrentStyler();
    const bool bar = IsBarItem(this, item);
    if (bar) {
        const TSize button = MenuButtonSize();
        Width = button.cx;
        Height = button.cy;
    }
    if (item->IsLine()) {
        // A separator's height comes from its line width plus 2, and the text measuring below is
        // skipped.
        Height = s.Separator()->Width() + 2;
        Width = -2;
        return;
    }
    if (!bar) Width = s.IconBar()->Size();
    // With an image list, drop-down items without an image of their own also take at least the
    // image height, so the rows match.
    if (Images() && (item->ImageIndex() >= 0 || !bar)) {
        if (bar) Width = Images()->Width();
        else Height = std::max(Height, Images()->Height());
    } else if (item->Bitmap()->Empty()) {
        // Cancels the 7 pixels added with the text width below: a bar item without a picture ends
        // up exactly as wide as its text.
        if (bar) Width = -7;
        else Height -= 3;
    } else {
        if (bar) Width = 16;
        else Height = std::max(Height, Integer(16));
    }
    if (!bar) {
        Width += 15;
        Height += 5;
    }
    const AnsiString caption = item->Caption();
    // Without notes the position is npos, and substr(0, npos) then yields the whole caption.
    const size_t notes = showNotes_ ? caption.find(notesMark) : AnsiString::npos;
    AnsiString text = WithoutHotkeys(caption.substr(0, notes));
    if (item->ShortCut() != 0) text += ShortCutText(item->ShortCut());
    if (bar && !s.RootItem()->UseSystemFont()) ACanvas->Font()->Assign(s.RootItem()->Font());
    if (!bar && !s.UseSystemFont()) ACanvas->Font()->Assign(s.Font());
    else if (!bar && !s.SelectedItem()->UseSystemFont()) ACanvas->Font()->Assign(s.SelectedItem()->Font());
    Width += ACanvas->TextWidth(text) + 7;
    if (!s.UseSystemFont()) Height = ACanvas->TextHeight(text) + 6;
    if (bar) return;
    if (item->ShortCut() & winKey) Width += ACanvas->TextWidth(SWinKey);
    if (SideBarApplies(item)) Width += s.SideBar()->Size() + s.SideBar()->SplitterWidth();
    // Rounds an odd height up to an even one: 21 becomes 22.
    Height += Height % 2;
    Width += 17;
    if (notes == AnsiString::npos) return;
    ACanvas->Font()->Assign(s.NotesFont());
    const Integer lineHeight = ACanvas->TextHeight("gh");
    AnsiString rest = caption.substr(notes + 2);
    // The loop counts a line for every note that has another mark after it, and the last note is
    // counted after the loop. "Open\nfirst\nsecond" adds two lines in all.
    for (size_t next; (next = rest.find(notesMark)) != AnsiString::npos; rest = rest.substr(next + 2)) {
        Width = std::max(Width, ACanvas->TextWidth(rest.substr(0, next)));
        Height += lineHeight;
    }
    Height += lineHeight;
    Width = std::max(Width, ACanvas->TextWidth(rest) + s.IconBar()->Size() + 32);
}

// The open level showing the item, and the union of its items' rectangles.
TRect TStyMainMenu::LevelRect(TMenuItem* Item, const TRect& Fallback) const
{
    TMenuWindow* window = OpenWindow();
    while (window && window->ParentItem() != Item->Parent()) window = window->Child();
    if (!window) return Fallback;
    // The union starts from the item's own rectangle, so the result contains it in any case.
    // Siblings with an empty rectangle are passed over.
    TRect level = Fallback;
    for (Integer i = 0; i < Item->Parent()->Count(); ++i) {
        const TRect r = window->ItemRect(i);
        if (r.Width() > 0 && r.Height() > 0) UnionRect(level, level, r);
    }
    return level;
}

void TStyMainMenu::DrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)
{
    auto* item = static_cast<TMenuItem*>(Sender);
    if (IsBarItem(this, item)) return DrawBarItem(item, ACanvas, ARect, State);
    TCustomStyMenuStyler& s = *CurrentStyler();
    TRect rect = ARect;
    // Items are drawn one at a time, but gradients, picture and side bar span the level. Every
    // item needs the level's rectangle to paint its own slice of them.
    const TRect level = LevelRect(item, ARect);
    if (SideBarApplies(item)) {
        TSideBar& bar = *s.SideBar();
        rect.Left += bar.Size() + bar.SplitterWidth();
        // The side bar is painted once, by the first visible item and over the level's full
        // height. The others just keep clear of it through rect.Left.
        if (item == FirstVisible(item->Parent()))
            DrawSideBar(ACanvas, Rect(level.Left, level.Top, level.Left + bar.Size() + bar.SplitterWidth(), level.Bottom));
    }
    // The icon column and the background, each one gradient over the whole level.
    TIconBar& icons = *s.IconBar();
    const TRect column = Rect(rect.Left, level.Top, rect.Left + icons.Size(), level.Bottom);
    GradientFillPart(ACanvas, icons.Color(), icons.ColorTo(), icons.GradientDirection(), column, rect);
    if (icons.SeparatorColor() != clNone) {
        ACanvas->Pen()->SetColor(icons.SeparatorColor());
        ACanvas->MoveTo(column.Right - 1, rect.Top);
        ACanvas->LineTo(column.Right - 1, rect.Bottom);
    }
    // The first rectangle spans the level and sets how the gradient runs; the second is this
    // item's part, the area really painted. Passing the item's part for both would restart the
    // gradient in every row.
    DrawItemBackground(ACanvas, Rect(column.Right, level.Top, rect.Right, level.Bottom),
                       Rect(column.Right, rect.Top, rect.Right, rect.Bottom), level);
    // Tested after the background is painted, so the separator line lies on the same icon column
    // and gradient as its neighbours.
    if (item->IsLine()) return DrawSeparator(ACanvas, rect);
    DrawDropDownItem(item, ACanvas, rect, State);
}

void TStyMainMenu::DrawItemBackground(TCanvas* Canvas, const TRect& Area, TRect Clip, const TRect& Level)
{
    TBackground& back = *CurrentStyler()->Background();
    // The margins come off this item's rectangle, not the level's: the item is filled with the
    // plain colour, and gradient and picture then cover the smaller Clip.
    if (back.MarginX() > 0 || back.MarginY() > 0) {
        Canvas->Brush()->SetColor(back.Color());
        Canvas->FillRect(Clip);
        InflateRect(Clip, -back.MarginX(), -back.MarginY());
    }
    GradientFillPart(Canvas, back.Color(), back.ColorTo(), back.GradientDirection(), Area, Clip);
    if (!back.HasImage()) return;
    // The picture is placed over the whole level and shows in the item's part of it.
    Canvas->SaveDC();
    Canvas->IntersectClipRect(Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    DrawBackground(Canvas, Level, back, false);
    Canvas->RestoreDC(-1);
}

void TStyMainMenu::DrawSideBar(TCanvas* Canvas, const TRect& Rect)
{
    TSideBar& bar = *CurrentStyler()->SideBar();
    bar.SetDrawnHeight(Rect.Height());
    DrawBackground(Canvas, Rect, *bar.Background(), true);
    // Painted in order from back to front: background, picture, caption, border, splitter.
    if (bar.Image()->Color() != clNone) DrawBackground(Canvas, Rect, *bar.Image(), true);
    DrawSideBarCaption(Canvas, Rect);
    const Integer splitter = bar.SplitterWidth();
    if (bar.BorderColor() != clNone) {
        Canvas->Brush()->SetColor(bar.BorderColor());
        // The border leaves out the splitter's strip at the right. The global function needs "::"
        // because the parameter Rect hides it.
        Canvas->FrameRect(::Rect(Rect.Left, Rect.Top, Rect.Right - splitter, Rect.Bottom));
    }
    if (bar.GetSplitterColor(0) != clNone && splitter > 0)
        DrawEdgeGradient(Canvas, ::Rect(Rect.Right - splitter, Rect.Top, Rect.Right, Rect.Bottom), bar.SplitterMargin(),
                         bar.SplitterGradientWidth(), bar.SplitterGradientType(), gdVertical, bar.GetSplitterColor(1),
                         bar.GetSplitterColor(0));
}

// The caption turned to run up (or down) the bar, with its highlight and shadow copies.
void TStyMainMenu::DrawSideBarCaption(TCanvas* Canvas, const TRect& Rect)
{
    TSideBar& bar = *CurrentStyler()->SideBar();
    if (bar.Caption().empty()) return;
    const bool up = bar.Direction() == dDownToUp;
    Canvas->Font()->Assign(bar.Font());
    const TSize extent = Canvas->TextExtent(bar.Caption());
    const Integer cx = extent.cx, cy = extent.cy, h = Rect.Height();
    // Centres the text's height across the bar: a Size of 25 and a text height of 14 give x = 5.
    Integer x = Integer(Round((bar.Size() - cy) / 2.0 - 0.5)), y;
    // Alignment follows the reading direction. Text running up ends at the top when
    // right-justified; text running down starts at the top unless right-justified.
    const bool toTop = (bar.Alignment() == taRightJustify) == up;
    if (bar.Alignment() == taCenter) {
        // For upward text y is the lower end. A bar 201 high and a caption 80 long give 140, so
        // the text covers 60 to 140.
        y = Integer(Round((h + cx) / 2.0 - 0.5));
    } else if (toTop) {
        y = 6 + cx;
    } else {
        y = h - 6;
        const TBackgroundPosition at = bar.Image()->Position();
        // A picture at the bottom would lie under the caption, so the caption starts above it.
        if (bar.Image()->HasImage() && (at == bpBottomLeft || at == bpBottomRight)) y -= bar.Image()->Image()->Height();
    }
    // Text running down is anchored at its upper end, and its height extends to the left of the
    // anchor. In the example above y goes from 140 to 60, and x moves right by the text height.
    if (!up) {
        y -= cx;
        x += cy + 1;
    }
    // The orientation is in tenths of a degree, so 900 is a quarter turn.
    Canvas->Font()->SetOrientation(up ? 900 : -900);
    Canvas->SaveDC();
    Canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom + 1);
    Canvas->SetBkMode(TRANSPARENT);
    const Integer d = bar.Depth();
    auto copy = [&](Integer dx, Integer dy, TColor Color) {
        Canvas->Font()->SetColor(Color);
        Canvas->TextOut(Rect.Left + x + dx, Rect.Top + y + dy, bar.Caption());
    };
    // The copies are shifted by Depth in opposite diagonal directions, and the caption itself
    // comes last so that it lies on top.
    if (bar.HighlightColor() != clNone) copy(-d, d, bar.HighlightColor());
    if (bar.ShadowColor() != clNone) copy(d, -d, bar.ShadowColor());
    copy(0, 0, bar.Font()->Color());
    Canvas->RestoreDC(-1);
    // The canvas goes on to draw other items, whose text would be turned as well if the
    // orientation stayed.
    Canvas->Font()->SetOrientation(0);
}

void TStyMainMenu::DrawSeparator(TCanvas* Canvas, TRect Rect)
{
    TSeparator& sep = *CurrentStyler()->Separator();
    Rect.Left += CurrentStyler()->IconBar()->Size();
    const Integer y = Rect.Top + Rect.Height() / 2;
    // The two halves are rounded differently so that an odd width keeps its full size: width 3
    // around y = 10 gives rows 9 to 11.
    const TRect band = ::Rect(Rect.Left, y - sep.Width() / 2, Rect.Right, y + (sep.Width() + 1) / 2);
    DrawEdgeGradient(Canvas, band, sep.Margin(), sep.GradientWidth(), sep.GradientType(), sep.GradientDirection(),
                     sep.ColorTo(), sep.Color());
}

// The bar's one gradient behind an item that is not lit; the last item carries it on to the bar's right end.
void TStyMainMenu::DrawBarGradient(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, bool Lit)
{
    TRootItem& root = *CurrentStyler()->RootItem();
    if (root.Color() == clNone) return;
    const Integer right = Bar() ? Bar()->ClientWidth() : Rect.Right;
    TRect clip = Rect;
    // A lit item has its own box, which must not be painted over, so what remains is the area to
    // its right. For a lit item that is not the last, the clip is then empty and the method
    // returns.
    if (Lit) clip.Left = Rect.Right;
    // With the last item at 40 to 80 on a bar 300 wide, the clip is 40 to 300, or 80 to 300 when
    // lit.
    if (IsLastBarItem(Item)) clip.Right = std::max(Rect.Right, right);
    if (clip.Left >= clip.Right) return;
    // The gradient is laid out over the whole bar from 0, so the slices of neighbouring items join
    // without a step.
    const TRect bar = ::Rect(0, Rect.Top, right, Rect.Bottom);
    GradientFillPart(Canvas, root.Color(), root.ColorTo(), root.GradientDirection(), bar, clip);
}

bool TStyMainMenu::IsLastBarItem(TMenuItem* Item) const
{
    TMenuItem* items = Items();
    // Searching from the end skips hidden items. With none visible the answer is false.
    for (Integer i = items->Count() - 1; i >= 0; --i)
        if (items->Items(i)->Visible()) return items->Items(i) == Item;
    return false;
}

void TStyMainMenu::DrawBarItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    TRootItem& root = *s.RootItem();
    const bool selected = State.Contains(odSelected), lit = selected || State.Contains(odHotLight);
    if (lit) {
        // Selection takes precedence over hovering for the colours, the gradient direction and the
        // border alike.
        auto color = [&](Integer i) { return selected ? root.GetSelectedColor(i) : root.GetHoverColor(i); };
        DrawMirrorBox(Canvas, Rect, color(0), color(1), color(2), color(3),
                      selected ? root.SelectedGradientDirection() : root.HoverGradientDirection(),
                      selected ? root.SelectedBorderColor() : root.HoverBorderColor());
        // The bottom edge takes the drop-down's background colour, so the item appears to open
        // into its menu. PaintDropDownFrame opens the frame on the other side of the join.
        if (selected && Item->Count() > 0) {
            Canvas->Pen()->SetColor(s.Background()->Color());
            Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
            Canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
        }
    }
    DrawBarGradient(Item, Canvas, Rect, lit);
    TRect text = Rect;
    TCustomImageList* images = Images();
    // An index beyond the list counts as no image, and the item's own bitmap gets its turn.
    if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count()) {
        // The image stands 6 pixels into the item; the caption is centred in the rest.
        const Integer side = std::min(Rect.Height() - 2, std::max(images->Width(), images->Height()));
        images->Draw(Canvas, Rect.Left + 6, Rect.Top + (Rect.Height() - images->Height()) / 2, Item->ImageIndex(),
                     !State.Contains(odDisabled));
        text.Left += side;
    } else if (!Item->Bitmap()->Empty()) {
        menucommon::DrawItemBitmap(Item, Canvas, Rect.Left + 6, Rect.Top + (Rect.Height() - 16) / 2,
                                   !State.Contains(odDisabled));
        text.Left += std::min(Rect.Height() - 2, Integer(16));
    }
    DrawMenuText(Item, Canvas, text, State);
}

void TStyMainMenu::DrawDropDownItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    // The selection box must come first, since glyph, arrow and text are drawn over it.
    if (State.Contains(odSelected)) {
        TSelectedItem& sel = *s.SelectedItem();
        DrawMirrorBox(Canvas, Rect, sel.Color(), sel.ColorTo(), sel.GetMirrorColor(0), sel.GetMirrorColor(1),
                      sel.GradientDirection(), sel.BorderColor());
    }
    DrawGlyph(Item, Canvas, Rect, State);
    if (Item->Count() > 0) {
        // Right-to-left menus have their text at the right and the arrow at the left.
        const Integer y = (Rect.Top + Rect.Bottom - 5) / 2;
        const TRect box = IsRightToLeft() ? ::Rect(Rect.Left + 5, y, Rect.Left + 8, y + 6)
                                          : ::Rect(Rect.Right - 8, y, Rect.Right - 5, y + 6);
        TBitmap* arrow = s.Glyphs()->SubMenu();
        const TRect at = CenterRect(box, arrow->Width(), arrow->Height());
        DrawGlyphBitmap(Canvas, arrow, at.Left, at.Top, clBlack);
    }
    TRect text = Rect;
    text.Left += s.IconBar()->Size() + 8;
    DrawMenuText(Item, Canvas, text, State);
    if (Item->ShortCut() != 0) {
        TRect keys = ::Rect(text.Left, Rect.Top, Rect.Right - 10, Rect.Bottom);
        // The font is chosen again because DrawMenuText may have left the notes font on the
        // canvas.
        SelectItemFont(Item, Canvas, State);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->DrawText(ShortCutText(Item->ShortCut()), keys,
                         (IsRightToLeft() ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
    }
}

void TStyMainMenu::DrawGlyph(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    const Integer size = s.IconBar()->Size();
    // The glyph's square fits both the icon column and the item less a pixel above and below. A
    // column of 24 and an item height of 22 give a side of 20, placed 2 from the left and 1 from
    // the top.
    const Integer side = std::min(size, Rect.Height() - 2);
    const TRect square = Bounds(Rect.Left + (size - side) / 2, Rect.Top + 1 + (Rect.Height() - 2 - side) / 2, side, side);
    const bool enabled = !State.Contains(odDisabled);
    const bool selected = State.Contains(odSelected);
    TCustomImageList* images = Images();
    if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count()) {
        // A checked item with a picture shows its state by a box behind the picture; the check
        // glyph is for items without one.
        if (Item->Checked()) {
            const TBoxColors box = selected ? s.SelectedItem()->Check() : s.IconBar()->Check();
            DrawGradientBox(Canvas, square, box.Color, box.ColorTo, box.Direction, box.Border, enabled);
        }
        // Pictures from disabledImages_ are drawn as if enabled, so they aren't greyed a second
        // time. Without that list the normal picture is drawn in the disabled state.
        TCustomImageList* list = !enabled && disabledImages_ ? disabledImages_ : images;
        list->Draw(Canvas, square.Left + (side - list->Width()) / 2, square.Top + (side - list->Height()) / 2,
                   Item->ImageIndex(), enabled || disabledImages_);
        return;
    }
    const TRect glyph = Bounds(square.Left + (side - 16) / 2, square.Top + (side - 16) / 2, 16, 16);
    if (!Item->Bitmap()->Empty()) {
        if (Item->Checked()) {
            const TBoxColors box = selected ? s.SelectedItem()->Check() : s.IconBar()->Check();
            DrawGradientBox(Canvas, square, box.Color, box.ColorTo, box.Direction, box.Border, enabled);
        }
        menucommon::DrawItemBitmap(Item, Canvas, glyph.Left, glyph.Top, enabled);
        return;
    }
    // An unchecked item without a picture leaves its icon column empty.
    if (!Item->Checked()) return;
    const TBoxColors box = Item->RadioItem() ? (selected ? s.SelectedItem()->Radio() : s.IconBar()->Radio())
                                             : (selected ? s.SelectedItem()->Check() : s.IconBar()->Check());
    DrawGradientBox(Canvas, glyph, box.Color, box.ColorTo, box.Direction, box.Border, enabled);
    DrawGlyphBitmap(Canvas, Item->RadioItem() ? s.Glyphs()->Radio() : s.Glyphs()->Check(), glyph.Left, glyph.Top,
                    enabled ? clBtnText : clBtnShadow);
}

void TStyMainMenu::SelectItemFont(TMenuItem* Item, TCanvas* Canvas, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    const bool selected = State.Contains(odSelected);
    if (IsBarItem(this, Item)) {
        TRootItem& root = *s.RootItem();
        Canvas->Font()->Assign(root.UseSystemFont() ? MenuFont() : root.Font());
        // A text colour of clNone keeps the colour of the font assigned above.
        if (selected && root.SelectedTextColor() != clNone) Canvas->Font()->SetColor(root.SelectedTextColor());
        else if (State.Contains(odHotLight) && root.HoverTextColor() != clNone)
            Canvas->Font()->SetColor(root.HoverTextColor());
    } else if (selected) {
        Canvas->Font()->Assign(s.SelectedItem()->UseSystemFont() ? MenuFont() : s.SelectedItem()->Font());
    } else {
        Canvas->Font()->Assign(s.UseSystemFont() ? MenuFont() : s.Font());
    }
    // Style and disabled colour must follow the Assign calls, which replace the whole font. The
    // disabled grey comes after the selected and hover colours and so overrides them.
    if (Item->Default()) Canvas->Font()->SetStyle(Canvas->Font()->Style() + TFontStyles{fsBold});
    if (State.Contains(odDisabled)) Canvas->Font()->SetColor(DisabledTextColor(State));
    const TFontQuality quality[] = {fqNonAntialiased, fqClearType, fqAntialiased};
    // AntiAlias is used directly as an index, so its values must stay within 0 to 2 and in the
    // order of this table.
    Canvas->Font()->SetQuality(quality[s.AntiAlias()]);
}

void TStyMainMenu::DrawMenuText(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State)
{
    SelectItemFont(Item, Canvas, State);
    Canvas->Brush()->SetStyle(bsClear);
    const bool bar = IsBarItem(this, Item);
    const AnsiString caption = Item->Caption();
    const size_t notes = showNotes_ ? caption.find(notesMark) : AnsiString::npos;
    const Cardinal rtl = IsRightToLeft() ? DT_RTLREADING | DT_RIGHT : 0;
    const Cardinal align = (bar ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_EXPANDTABS | rtl;
    // A caption without notes is centred vertically on one line; with notes it goes to the top of
    // the item and the notes follow below.
    if (notes == AnsiString::npos) {
        Canvas->DrawText(caption, Rect, align | DT_VCENTER);
        return;
    }
    TRect line = Rect;
    Canvas->DrawText(caption.substr(0, notes), line, DT_SINGLELINE | rtl);
    Integer top = Rect.Top + Canvas->TextHeight("gh");
    TCustomStyMenuStyler& s = *CurrentStyler();
    Canvas->Font()->Assign(State.Contains(odSelected) ? s.SelectedItem()->NotesFont() : s.NotesFont());
    // Assigning the notes font replaced the colour SelectItemFont had set, so the grey has to be
    // set again.
    if (State.Contains(odDisabled)) Canvas->Font()->SetColor(DisabledTextColor(State));
    // Measured after the notes font is in place, unlike the first step down, which uses the
    // caption's font.
    const Integer step = Canvas->TextHeight("gh");
    AnsiString rest = caption.substr(notes + 2);
    for (;;) {
        const size_t next = rest.find(notesMark);
        TRect r = ::Rect(Rect.Left, top, Rect.Right, top + step);
        Canvas->DrawText(rest.substr(0, next), r, DT_SINGLELINE | rtl);
        // The last note has no mark after it; substr has then drawn all the rest, and the loop
        // ends. For "Open\nfirst\nsecond" it draws "first" and, one step lower, "second".
        if (next == AnsiString::npos) break;
        rest = rest.substr(next + 2);
        top += step;
    }
}

void TStyMainMenu::PaintDropDownFrame(TMenuWindow* Window, TCanvas* Canvas)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    TRect r = Window->ClientRect();
    FrameInColor(*Canvas, r, s.MenuBorderColor());
    // Where a first-level drop-down joins its bar item, the frame is open.
    TMenuItem* parent = Window->ParentItem();
    if (Bar() && parent && parent->Parent() == Items()) {
        const TRect item = Bar()->ItemRect(parent->MenuIndex());
        // The bar item's left edge goes through screen coordinates into those of the drop-down,
        // because the two are separate windows.
        const TPoint origin = Window->ScreenToClient(Bar()->ClientToScreen({item.Left, 0}));
        Canvas->Pen()->SetColor(s.Background()->Color());
        // Paints over the frame's top row between the item's side borders. LineTo leaves out its
        // end point, so an item 50 wide at 0 clears pixels 1 to 48.
        Canvas->MoveTo(origin.X + 1, 0);
        Canvas->LineTo(origin.X + item.Width() - 1, 0);
    }
    // Two more rings in the background colour fill the space between the border and the items.
    InflateRect(r, -1, -1);
    FrameInColor(*Canvas, r, s.Background()->Color());
    InflateRect(r, -1, -1);
    FrameInColor(*Canvas, r, s.Background()->Color());
}
