// Painting of laid-out HTML-subset text: runs on their baseline, list markers, rules, images.

#include "controls/edits/ZvHTMLRender.h"

#include "controls/edits/ZvHTMLInputItems.h"
#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvColors.h"
#include "controls/foundation/ZvFrames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

Integer Lightness(TColor Color)
{
    const TColorRef rgb = ColorToRGB(Color);
    const Integer r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    // Midway between the strongest and weakest channel, from 0 to 255; pure blue gives 127.
    return (std::max({r, g, b}) + std::min({r, g, b})) / 2;
}

// Paints the laid-out items in one pass. x_ and y_ are a pen position in text coordinates, moved
// on by each item; the scroll offset is subtracted only where something is drawn. It holds
// references, so it must not outlive the draw call.
class TZvHTMLPainter {
public:
    TZvHTMLPainter(TZvHTMLRender& Render, TZvHTMLData& Data, TCanvas* Canvas, const TPoint& Scroll,
                   TColor Contrast, const TZvHTMLImposedColors* Imposed, Integer Width)
        : render_(Render), data_(Data), canvas_(Canvas), sx_(Scroll.X), sy_(Scroll.Y), contrast_(Contrast),
          imposed_(Imposed), width_(Width), brush_(Canvas->Brush()->Color())
    {
    }

    void Paint(Integer Height)
    {
        bool first = true;
        for (TZvHTMLItem* item : data_.ItemVector()) {
            if (item->IsBreak()) {
                // The height added is that of the line just finished, so the first break must not
                // move y_.
                if (!first) y_ += lineHeight_;
                first = false;
                // Stops at the first line that starts below the visible part; lines above it are
                // still walked, as y_ depends on them.
                if (y_ > Height + sy_) return;
                StartLine(static_cast<TZvHTMLBreakItem&>(*item));
                continue;
            }
            PaintItem(*item);
        }
    }

private:
    void StartLine(TZvHTMLBreakItem& Line)
    {
        lineHeight_ = Line.ItemHeight;
        descent_ = Line.Descent();
        lineWidth_ = Line.ItemWidth;
        x_ = TZvHTMLRender::LineStart(Line, width_);
        if (Line.Kind == hkListItem) Marker(Line);
    }

    void PaintItem(TZvHTMLItem& Item)
    {
        switch (Item.Kind) {
        case hkText:
        case hkVariable: return Run(Item);
        case hkImage: return Image(Item);
        case hkRule: return Rule(Item);
        case hkIndent:
            x_ = Item.ItemFlags & hfAbsoluteIndent ? Item.ItemWidth : x_ + Item.ItemWidth;
            return;
        case hkInput: return Input(static_cast<TZvHTMLInputItem&>(Item));
        case hkControl: return Control(static_cast<TZvHTMLControlItem&>(Item));
        default: x_ += Item.ItemWidth; return;
        }
    }

    // Imposed colours reach only items outside colour nesting; the others keep their own.
    bool Imposes(const TZvHTMLItem& Item) const { return imposed_ && Item.ColorNesting == 0; }

    TColor Contrasted(TColor Color) const
    {
        if (contrast_ == clNone) return Color;
        // A light contrast colour, above 160, darkens the text; otherwise it is lightened. clNone
        // leaves colours alone.
        return Lightness(contrast_) > 160 ? DarkenColor(Color, 50) : LightenColor(Color, 50);
    }

    Integer Baseline(TZvHTMLItem& Item)
    {
        // A line at 40 with height 20 and descent 4 has its baseline at 56, unscrolled. A script
        // run 16 high moves to 48 as superscript or to 60 as subscript.
        Integer baseline = y_ - sy_ + lineHeight_ - descent_;
        if (Item.ItemFlags & (hfSubscript | hfSuperscript)) {
            Integer descent = 0;
            const Integer height = Item.MeasureHeight(descent);
            baseline += Item.ItemFlags & hfSuperscript ? -height / 2 : height / 4;
        }
        return baseline;
    }

    void Marker(TZvHTMLBreakItem& Line)
    {
        const Integer s = render_.FontMetrics(Line).tmAveCharWidth;
        const TColor color = Contrasted(Imposes(Line) ? imposed_->Text : Line.ForeColor);
        if (Line.ListNumber < 1) {
            // Centres the bullet in the part of the line left after the descent, then lowers it by
            // the descent: height 20, descent 4 and size 6 put it 9 below the line's top. It hangs
            // left of x_, which stays put.
            const Integer top = y_ - sy_ + descent_ + (lineHeight_ - descent_ - s) / 2;
            const Integer right = x_ - sx_ - 1 - 5;
            canvas_->Pen()->SetColor(color);
            canvas_->Brush()->SetStyle(bsSolid);
            canvas_->Brush()->SetColor(color);
            canvas_->Ellipse(right - s, top, right, top + s);
            return;
        }
        const WideString number = UTF8Decode(std::to_string(Line.ListNumber)) + u".";
        Line.AssignFont(canvas_->Font());
        canvas_->SetTextColor(color);
        canvas_->SetBkMode(OPAQUE);
        // Uses the brush colour saved at construction, because drawing a bullet changes the canvas
        // brush.
        canvas_->SetBkColor(brush_);
        canvas_->ExtTextOut(x_ - sx_, Baseline(Line), 0, nullptr, number);
        // Unlike a bullet, a number takes up room, so the text starts after it.
        x_ += render_.MeasureText(Line, number);
    }

    void Run(TZvHTMLItem& Item)
    {
        const bool selected = &Item == data_.SelectedItem;
        TColor back = Item.BackColor;
        TColor text = Item.ForeColor;
        TFontStyles style = Item.Style;
        // Selection colours win over imposed ones, and those over the item's own.
        if (selected) {
            back = imposed_ ? imposed_->SelectedBack : data_.HotBackColor;
            text = imposed_ ? imposed_->SelectedText : data_.HotTextColor;
        } else if (Imposes(Item)) {
            back = imposed_->Back;
            text = imposed_->Text;
        }
        if (Item.ItemFlags & hfLink) {
            style = data_.LinkStyle;
            // An unselected link gives up the imposed text colour but keeps the imposed
            // background; clNone falls back to the data's link colour.
            if (!selected) text = Item.ForeColor == clNone ? data_.LinkColor : Item.ForeColor;
        }
        Item.AssignFont(canvas_->Font());
        // Must follow AssignFont, which sets the item's own style and would undo the link style.
        canvas_->Font()->SetStyle(style);
        canvas_->SetTextColor(Contrasted(text));
        canvas_->SetBkMode(back == clNone ? TRANSPARENT : OPAQUE);
        if (back != clNone) canvas_->SetBkColor(back);
        canvas_->ExtTextOut(x_ - sx_, Baseline(Item), 0, nullptr, Item.RunText);
        x_ += Item.ItemWidth;
    }

    void Image(TZvHTMLItem& Item)
    {
        TPicture picture;
        // The picture is requested anew at each paint and lives only for this call; RunText holds
        // its source.
        render_.RequestPicture(Item.RunText, &picture);
        TGraphic* graphic = picture.Graphic();
        auto* bitmap = dynamic_cast<TBitmap*>(graphic);
        if (bitmap && Item.ImageTransparent && !bitmap->Empty()) {
            // The bottom left pixel names the transparent colour. It is read from the bitmap
            // before stretching.
            const TColor transparent = bitmap->Canvas()->Pixels(0, bitmap->Height() - 1);
            // Takes off the LineGap that measuring added: 34 with a gap of 2 gives a picture 32
            // high.
            const Integer height = Item.ItemHeight - data_.LineGap;
            TBitmap sized;
            sized.SetSize(Item.ItemWidth, std::max(height, 0));
            sized.Canvas()->StretchDraw(TRect{0, 0, sized.Width(), sized.Height()}, bitmap);
            DrawTransparentGraphic(canvas_->Handle(), &sized, x_ - sx_, y_ - sy_ + data_.LineGap,
                                   TRect{0, 0, sized.Width(), sized.Height()}, transparent);
        } else if (graphic && !graphic->Empty()) {
            const Integer bottom = y_ + lineHeight_ + data_.LineGap - sy_;
            canvas_->StretchDraw(TRect{x_ - sx_, bottom - Item.ItemHeight, x_ + Item.ItemWidth - sx_, bottom},
                                 graphic);
        }
        x_ += Item.ItemWidth + 1;
    }

    void Rule(const TZvHTMLItem& Item)
    {
        const Integer top = y_ + lineHeight_ / 2 - sy_;
        // A rule without a width reaches to the larger of the line's width and the drawing width.
        const Integer right = Item.ItemWidth ? x_ + Item.ItemWidth - sx_ : std::max(lineWidth_, width_);
        TRect ring{x_ - sx_, top, right, top + 2};
        DrawBevelRing(canvas_, ring, ZvGraphics::bvRaised, 1, clBtnShadow, clBtnFace);
        x_ += Item.ItemWidth;
    }

    // The box of an input or control, standing on the line's foot.
    TRect Box(const TZvHTMLItem& Item) const
    {
        // With y_ 0, line height 24, gap 2 and item height 15, the box runs from 11 to 26.
        const Integer top = y_ + lineHeight_ + data_.LineGap - Item.ItemHeight - sy_;
        return TRect{x_ - sx_, top, x_ + Item.ItemWidth - sx_, top + Item.ItemHeight};
    }

    void Input(TZvHTMLInputItem& Item)
    {
        // An input without a painter still takes up its width.
        if (Item.Painter) Item.Painter->Paint(canvas_, Box(Item));
        x_ += Item.ItemWidth;
    }

    void Control(TZvHTMLControlItem& Item)
    {
        x_ += Item.ItemWidth;
        TControl* control = Item.Control;
        // A tag that has made no control leaves just a gap of its width.
        if (!control) return;
        const TRect box = Box(Item);
        Integer top = 0, left = 0;
        // The handler can shift the control; without one the offsets stay 0.
        if (render_.OnControlPosition) render_.OnControlPosition(&render_, control, top, left, data_.UserData);
        auto* owner = dynamic_cast<TWinControl*>(control->Owner());
        TWinControl* attached = render_.AttachedControl();
        if (owner) {
            // A control owned by a window control becomes its child, so the box counts from the
            // owner's corner plus the data's offsets.
            control->SetParent(owner);
            control->SetBounds(box.Left + left + data_.ControlOffsetX, box.Top + top + data_.ControlOffsetY,
                               control->Width(), control->Height());
        } else if (attached && attached->Parent()) {
            // Otherwise the control becomes a sibling of the attached control, whose own position
            // must be added. In both cases it keeps its size.
            control->SetParent(attached->Parent());
            control->SetBounds(attached->Left() + left + box.Left, attached->Top() + top + box.Top, control->Width(),
                               control->Height());
        }
        // Shown unless the handler says otherwise.
        bool visible = true;
        if (render_.OnControlVisible) render_.OnControlVisible(&render_, control, visible, data_.UserData);
        control->SetVisible(visible);
    }

    TZvHTMLRender& render_;
    TZvHTMLData& data_;
    TCanvas* canvas_;
    Integer sx_, sy_;
    TColor contrast_;
    const TZvHTMLImposedColors* imposed_;
    Integer width_;
    TColor brush_;
    Integer x_ = 0, y_ = 0;
    Integer lineHeight_ = 0, descent_ = 0, lineWidth_ = 0;
};

}  // namespace

void TZvHTMLRender::Draw(TCanvas* Canvas, const TPoint& Scroll, TColor Contrast, const TRect& Rect,
                         const TZvHTMLImposedColors* Imposed)
{
    if (!data_) return;
    const Integer width = Rect.Right - Rect.Left;
    const Integer height = Rect.Bottom - Rect.Top;
    if (width <= 0 || height <= 0) return;
    buffer_->SetSize(width + 1, height + 1);
    TCanvas* buffer = buffer_->Canvas();
    // The existing picture is copied in first, so that text with a transparent background shows
    // it; the finished buffer goes back in one step, which avoids flicker.
    buffer->CopyRect(TRect{0, 0, width, height}, Canvas, Rect);
    // Must come before the painter is built, as its constructor reads this colour.
    buffer->Brush()->SetColor(Canvas->Brush()->Color());
    // Text positions are computed as baselines, so the buffer needs this alignment while painting;
    // the former one is put back afterwards.
    const Cardinal align = buffer->SetTextAlign(TA_BASELINE);
    // Remembered for hit tests that pass no rectangle of their own.
    data_->LastRect = Rect;
    // The extra pixel offsets the one LineStart takes off: in a width of 200, a right-aligned line
    // of 80 starts at 120 and ends at 200.
    TZvHTMLPainter(*this, *data_, buffer, Scroll, Contrast, Imposed, width + 1).Paint(height);
    buffer->SetTextAlign(align);
    Canvas->CopyRect(Rect, buffer, TRect{0, 0, width, height});
}
