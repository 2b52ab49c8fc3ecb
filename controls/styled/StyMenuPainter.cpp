// The look of the styled menu: measuring items and drawing them with the styler's parts, and the frame of
// the open levels.

#include "controls/styled/StyDraw.h"
#include "controls/styled/StyMenus.h"

#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr const char* notesMark = "\\n";

bool IsBarItem(TMenu* Menu, TMenuItem* Item)
{
    return Item->Parent() == Menu->Items();
}

AnsiString WithoutHotkeys(const AnsiString& Caption)
{
    AnsiString s;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
        s += Caption[i];
    }
    return s;
}

// Rectangle filled with a linear gradient along one axis (a plain fill when To is clNone), drawn only
// inside Clip.
void GradientFillPart(TCanvas* Canvas, TColor From, TColor To, TGradientDirection Direction, const TRect& Area,
                      const TRect& Clip)
{
    Canvas->Brush()->SetStyle(bsSolid);
    if (From == clNone) return;
    TRect visible;
    if (!IntersectRect(visible, Area, Clip)) return;
    if (To == clNone) {
        Canvas->Brush()->SetColor(From);
        Canvas->FillRect(visible);
        return;
    }
    const TColorRef a = ColorToRGB(From), b = ColorToRGB(To);
    const bool vertical = Direction == gdVertical;
    const Integer length = std::max(1, vertical ? Area.Height() : Area.Width());
    const Integer first = vertical ? visible.Top : visible.Left, last = vertical ? visible.Bottom : visible.Right;
    for (Integer p = first; p < last; ++p) {
        const Integer i = p - (vertical ? Area.Top : Area.Left);
        auto mix = [&](Integer shift) {
            const Integer x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
            return TColorRef(x + (y - x) * i / length) << shift;
        };
        Canvas->Brush()->SetColor(TColor(mix(0) | mix(8) | mix(16)));
        Canvas->FillRect(vertical ? Rect(visible.Left, p, visible.Right, p + 1) : Rect(p, visible.Top, p + 1, visible.Bottom));
    }
}

// A box with a gradient and a border (the selected item, check and radio boxes).
void DrawGradientBox(TCanvas* Canvas, const TRect& Rect, TColor From, TColor To, TGradientDirection Direction,
                     TColor Border, bool Fill = true)
{
    if (Fill) GradientFillPart(Canvas, From, To, Direction, Rect, Rect);
    FrameInColor(*Canvas, Rect, Border);
}

// The glyph bitmap drawn with white as its transparent colour.
void DrawGlyphBitmap(TCanvas* Canvas, TBitmap* Glyph, Integer X, Integer Y, TColor Ink)
{
    for (Integer y = 0; y < Glyph->Height(); ++y)
        for (Integer x = 0; x < Glyph->Width(); ++x)
            if (ColorToRGB(Glyph->Canvas()->Pixels(x, y)) != ColorToRGB(clWhite)) Canvas->SetPixels(X + x, Y + y, Ink);
}

}  // namespace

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
        Height = s.Separator()->Width() + 2;
        Width = -2;
        return;
    }
    if (!bar) Width = s.IconBar()->Size();
    if (Images() && (item->ImageIndex() >= 0 || !bar)) {
        if (bar) Width = Images()->Width();
        else Height = std::max(Height, Images()->Height());
    } else {
        if (bar) Width = -7;
        else Height -= 3;
    }
    if (!bar) {
        Width += 15;
        Height += 5;
    }
    const AnsiString caption = item->Caption();
    const size_t notes = showNotes_ ? caption.find(notesMark) : AnsiString::npos;
    AnsiString text = WithoutHotkeys(caption.substr(0, notes));
    if (item->ShortCut() != 0) text += ShortCutToText(item->ShortCut());
    if (bar && !s.RootItem()->UseSystemFont()) ACanvas->Font()->Assign(s.RootItem()->Font());
    if (!bar && !s.UseSystemFont()) ACanvas->Font()->Assign(s.Font());
    else if (!bar && !s.SelectedItem()->UseSystemFont()) ACanvas->Font()->Assign(s.SelectedItem()->Font());
    Width += ACanvas->TextWidth(text) + 7;
    if (!s.UseSystemFont()) Height = ACanvas->TextHeight(text) + 6;
    if (bar) return;
    Height += Height % 2;
    Width += 17;
    if (notes == AnsiString::npos) return;
    ACanvas->Font()->Assign(s.NotesFont());
    const Integer lineHeight = ACanvas->TextHeight("gh");
    AnsiString rest = caption.substr(notes + 2);
    for (size_t next; (next = rest.find(notesMark)) != AnsiString::npos; rest = rest.substr(next + 2)) {
        Width = std::max(Width, ACanvas->TextWidth(rest.substr(0, next)));
        Height += lineHeight;
    }
    Height += lineHeight;
    Width = std::max(Width, ACanvas->TextWidth(rest) + s.IconBar()->Size() + 32);
}

void TStyMainMenu::DrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)
{
    auto* item = static_cast<TMenuItem*>(Sender);
    if (IsBarItem(this, item)) return DrawBarItem(item, ACanvas, ARect, State);
    TCustomStyMenuStyler& s = *CurrentStyler();
    // The icon column and the background, each one gradient over the whole level.
    TMenuWindow* window = OpenWindow();
    while (window && window->ParentItem() != item->Parent()) window = window->Child();
    const TRect level = window ? window->ClientRect() : ARect;
    const TRect column = Rect(ARect.Left, level.Top, ARect.Left + s.IconBar()->Size(), level.Bottom);
    TIconBar& icons = *s.IconBar();
    GradientFillPart(ACanvas, icons.Color(), icons.ColorTo(), icons.GradientDirection(), column, ARect);
    if (icons.SeparatorColor() != clNone) {
        ACanvas->Pen()->SetColor(icons.SeparatorColor());
        ACanvas->MoveTo(column.Right - 1, ARect.Top);
        ACanvas->LineTo(column.Right - 1, ARect.Bottom);
    }
    TBackground& back = *s.Background();
    const TRect area = Rect(column.Right, level.Top, ARect.Right, level.Bottom);
    const TRect clip = Rect(column.Right, ARect.Top, ARect.Right, ARect.Bottom);
    GradientFillPart(ACanvas, back.Color(), back.ColorTo(), back.GradientDirection(), area, clip);
    if (item->IsLine()) return DrawSeparator(ACanvas, ARect);
    DrawDropDownItem(item, ACanvas, ARect, State);
}

void TStyMainMenu::DrawSeparator(TCanvas* Canvas, TRect Rect)
{
    TSeparator& sep = *CurrentStyler()->Separator();
    Rect.Left += CurrentStyler()->IconBar()->Size() + sep.Margin();
    Rect.Right -= sep.Margin();
    const Integer y = Rect.Top + Rect.Height() / 2;
    const TRect band = ::Rect(Rect.Left, y - sep.Width() / 2, Rect.Right, y + (sep.Width() + 1) / 2);
    GradientFillPart(Canvas, sep.Color(), sep.ColorTo(), sep.GradientDirection(), band, band);
}

void TStyMainMenu::DrawBarItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    TRootItem& root = *s.RootItem();
    if (State.Contains(odSelected) || State.Contains(odHotLight)) {
        auto color = [&](Integer i) { return State.Contains(odSelected) ? root.GetSelectedColor(i) : root.GetHoverColor(i); };
        const TColor border = State.Contains(odSelected) ? root.SelectedBorderColor() : root.HoverBorderColor();
        DrawGradientBox(Canvas, Rect, color(0), color(1), gdVertical, border);
        if (State.Contains(odSelected) && Item->Count() > 0) {
            Canvas->Pen()->SetColor(s.Background()->Color());
            Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
            Canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
        }
    } else if (root.Color() != clNone) {
        const TRect bar = ::Rect(0, Rect.Top, Bar() ? Bar()->ClientWidth() : Rect.Right, Rect.Bottom);
        GradientFillPart(Canvas, root.Color(), root.ColorTo(), root.GradientDirection(), bar, Rect);
    }
    DrawMenuText(Item, Canvas, Rect, State);
}

void TStyMainMenu::DrawDropDownItem(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    const bool selected = State.Contains(odSelected);
    if (selected) {
        TSelectedItem& sel = *s.SelectedItem();
        DrawGradientBox(Canvas, Rect, sel.Color(), sel.ColorTo(), sel.GradientDirection(), sel.BorderColor());
    }
    DrawGlyph(Item, Canvas, Rect, State);
    if (Item->Count() > 0) {
        const Integer y = (Rect.Top + Rect.Bottom - 5) / 2;
        TBitmap* arrow = s.Glyphs()->SubMenu();
        DrawGlyphBitmap(Canvas, arrow, Rect.Right - 8 - (arrow->Width() - 3) / 2, y - 1, clBlack);
    }
    TRect text = Rect;
    text.Left += s.IconBar()->Size() + 8;
    DrawMenuText(Item, Canvas, text, State);
    if (Item->ShortCut() != 0) {
        TRect keys = ::Rect(text.Left, Rect.Top, Rect.Right - 10, Rect.Bottom);
        SelectItemFont(Item, Canvas, State);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->DrawText(ShortCutToText(Item->ShortCut()), keys, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

void TStyMainMenu::DrawGlyph(TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    TCustomStyMenuStyler& s = *CurrentStyler();
    const Integer size = s.IconBar()->Size();
    const Integer side = std::min(size, Rect.Height() - 2);
    const TRect square = Bounds(Rect.Left + (size - side) / 2, Rect.Top + 1 + (Rect.Height() - 2 - side) / 2, side, side);
    const bool enabled = !State.Contains(odDisabled);
    const bool selected = State.Contains(odSelected);
    TCustomImageList* images = Images();
    if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count()) {
        if (Item->Checked()) {
            const TBoxColors box = selected ? s.SelectedItem()->Check() : s.IconBar()->Check();
            DrawGradientBox(Canvas, square, box.Color, box.ColorTo, box.Direction, box.Border, enabled);
        }
        TCustomImageList* list = !enabled && disabledImages_ ? disabledImages_ : images;
        list->Draw(Canvas, square.Left + (side - list->Width()) / 2, square.Top + (side - list->Height()) / 2,
                   Item->ImageIndex(), enabled || disabledImages_);
        return;
    }
    if (!Item->Checked()) return;
    const TBoxColors box = Item->RadioItem() ? (selected ? s.SelectedItem()->Radio() : s.IconBar()->Radio())
                                             : (selected ? s.SelectedItem()->Check() : s.IconBar()->Check());
    const TRect glyph = Bounds(square.Left + (side - 16) / 2, square.Top + (side - 16) / 2, 16, 16);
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
        if (selected && root.SelectedTextColor() != clNone) Canvas->Font()->SetColor(root.SelectedTextColor());
        else if (State.Contains(odHotLight) && root.HoverTextColor() != clNone)
            Canvas->Font()->SetColor(root.HoverTextColor());
    } else if (selected) {
        Canvas->Font()->Assign(s.SelectedItem()->UseSystemFont() ? MenuFont() : s.SelectedItem()->Font());
    } else {
        Canvas->Font()->Assign(s.UseSystemFont() ? MenuFont() : s.Font());
    }
    if (Item->Default()) Canvas->Font()->SetStyle(Canvas->Font()->Style() + TFontStyles{fsBold});
    if (State.Contains(odDisabled)) Canvas->Font()->SetColor(clBtnShadow);
    const TFontQuality quality[] = {fqNonAntialiased, fqClearType, fqAntialiased};
    Canvas->Font()->SetQuality(quality[s.AntiAlias()]);
}

void TStyMainMenu::DrawMenuText(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State)
{
    SelectItemFont(Item, Canvas, State);
    Canvas->Brush()->SetStyle(bsClear);
    const bool bar = IsBarItem(this, Item);
    const AnsiString caption = Item->Caption();
    const size_t notes = showNotes_ ? caption.find(notesMark) : AnsiString::npos;
    const Cardinal align = (bar ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_EXPANDTABS;
    if (notes == AnsiString::npos) {
        Canvas->DrawText(caption, Rect, align | DT_VCENTER);
        return;
    }
    TRect line = Rect;
    Canvas->DrawText(caption.substr(0, notes), line, DT_SINGLELINE);
    Integer top = Rect.Top + Canvas->TextHeight("gh");
    TCustomStyMenuStyler& s = *CurrentStyler();
    Canvas->Font()->Assign(State.Contains(odSelected) ? s.SelectedItem()->NotesFont() : s.NotesFont());
    if (State.Contains(odDisabled)) Canvas->Font()->SetColor(clBtnShadow);
    const Integer step = Canvas->TextHeight("gh");
    AnsiString rest = caption.substr(notes + 2);
    for (;;) {
        const size_t next = rest.find(notesMark);
        TRect r = ::Rect(Rect.Left, top, Rect.Right, top + step);
        Canvas->DrawText(rest.substr(0, next), r, DT_SINGLELINE);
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
        const TPoint origin = Window->ScreenToClient(Bar()->ClientToScreen({item.Left, 0}));
        Canvas->Pen()->SetColor(s.Background()->Color());
        Canvas->MoveTo(origin.X + 1, 0);
        Canvas->LineTo(origin.X + item.Width() - 1, 0);
    }
    InflateRect(r, -1, -1);
    FrameInColor(*Canvas, r, s.Background()->Color());
    InflateRect(r, -1, -1);
    FrameInColor(*Canvas, r, s.Background()->Color());
}
