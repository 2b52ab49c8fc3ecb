// Measuring, line layout and hit testing of parsed HTML-subset text.

#include "controls/edits/ZvHTMLRender.h"

#include <algorithm>
#include <climits>

namespace {

bool IsRun(const TZvHTMLItem& Item)
{
    return Item.Kind == hkText || Item.Kind == hkVariable;
}

Word ToWord(Integer Value)
{
    // Item sizes are stored as Word, so negative values become 0 and 70000 becomes 65535 instead
    // of wrapping.
    return static_cast<Word>(std::clamp(Value, 0, 0xFFFF));
}

// Sub- and superscript runs stand lower or higher: their line grows.
void ShiftScript(const TZvHTMLItem& Item, Integer& Height, Integer& Descent)
{
    if (Item.ItemFlags & hfSubscript) {
        // Descent is changed first because it needs the unscaled Height: height 16 and descent 3
        // become 20 and 7.
        Descent += Height / 4;
        Height += Height / 4;
    } else if (Item.ItemFlags & hfSuperscript) {
        // Height 16 and descent 3 become 26 and -5; a negative descent then loses to the line's
        // starting 0.
        Descent -= Height / 2;
        Height += (2 * Height) / 3;
    }
}

}  // namespace

void TZvHTMLRender::Layout(TZvHTMLData& Target)
{
    // Items ahead of the first break belong to no line and are not measured. The sizes written
    // back into items and breaks are what painting and hit testing read later.
    const std::vector<TZvHTMLItem*> items = Target.ItemVector();
    Target.TextWidth = 0;
    Target.TextHeight = 0;
    size_t i = 0;
    while (i < items.size() && !items[i]->IsBreak()) ++i;
    while (i < items.size()) {
        auto* line = static_cast<TZvHTMLBreakItem*>(items[i]);
        const bool emptyLine = i + 1 == items.size() || items[i + 1]->IsBreak();
        Integer x = line->MeasureWidth();
        Integer height = line->MeasureBreakHeight(emptyLine);
        Integer descent = 0;
        for (++i; i < items.size() && !items[i]->IsBreak(); ++i) {
            TZvHTMLItem* item = items[i];
            const Integer width = item->MeasureWidth();
            item->ItemWidth = ToWord(width);
            // An absolute indent sets the position instead of adding to it: at x 50, an indent of
            // 30 goes back to 30.
            x = item->Kind == hkIndent && (item->ItemFlags & hfAbsoluteIndent) ? width : x + width;
            Integer d = 0;
            Integer h = item->MeasureHeight(d);
            ShiftScript(*item, h, d);
            item->ItemHeight = ToWord(h);
            height = std::max(height, h);
            descent = std::max(descent, d);
        }
        line->ItemHeight = ToWord(height);
        line->ItemWidth = ToWord(line->IndentX + x);
        line->SetDescent(descent);
        Target.TextWidth = std::max<Integer>(Target.TextWidth, line->ItemWidth);
        Target.TextHeight += line->ItemHeight + Target.LineGap;
    }
}

Integer TZvHTMLRender::LineStart(const TZvHTMLBreakItem& Line, Integer Width)
{
    const Integer lineWidth = Line.ItemWidth;
    switch (Line.Alignment()) {
    // In a width of 200, a line of 80 starts at 59 when centred and at 119 when right-aligned. The
    // max keeps an overlong line from starting further left than -1.
    case 1: return (std::max(Width, lineWidth) - lineWidth - 1) / 2;
    case 2: return std::max(Width, lineWidth) - lineWidth - 1;
    default: return Line.IndentX;
    }
}

TZvHTMLItem* TZvHTMLRender::ItemAt(const TPoint& Point, const TPoint& Scroll, const TRect& Rect)
{
    if (!data_) return nullptr;
    // A rectangle of zero width stands for the one last drawn into.
    const TRect rect = Rect.Left == Rect.Right ? data_->LastRect : Rect;
    const Integer px = Point.X + Scroll.X;
    const Integer py = Point.Y + Scroll.Y;
    const std::vector<TZvHTMLItem*> items = data_->ItemVector();
    Integer y = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]->IsBreak()) continue;
        const auto* line = static_cast<TZvHTMLBreakItem*>(items[i]);
        const Integer lineHeight = line->ItemHeight;
        // Lines wholly above the point are passed by height alone; their items are then skipped as
        // non-breaks.
        if (py >= y + lineHeight) {
            y += lineHeight;
            continue;
        }
        Integer x = LineStart(*line, rect.Right - rect.Left);
        for (++i; i < items.size() && !items[i]->IsBreak(); ++i) {
            TZvHTMLItem* item = items[i];
            const bool script = item->ItemFlags & (hfSubscript | hfSuperscript);
            Integer descent = 0;
            // Layout enlarged the stored height of script runs, so their own height is measured
            // again to test only the area of the text.
            const Integer h = script && IsRun(*item) ? item->MeasureHeight(descent) : item->ItemHeight;
            const Integer s = item->ItemFlags & hfSuperscript ? h / 2 : 0;
            // The item stands on the line's foot; a superscript is raised by half its height.
            if (x <= px && px <= x + item->ItemWidth && y + lineHeight - h - s <= py && py <= y + lineHeight - s)
                return item;
            x += item->ItemWidth;
        }
        // Lines do not overlap, so no later one can hold the point.
        return nullptr;
    }
    return nullptr;
}

bool TZvHTMLRender::LinkAt(const TPoint& Point, const TPoint& Scroll, WideString& Link, const TRect& Rect)
{
    const TZvHTMLItem* item = ItemAt(Point, Scroll, Rect);
    // Link keeps its former value when there is no link at the point.
    if (!item || !(item->ItemFlags & hfLink)) return false;
    Link = item->LinkTarget;
    return true;
}
