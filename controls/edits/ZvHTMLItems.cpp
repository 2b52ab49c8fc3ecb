/*
 * Answers the size questions that layout and painting ask of items, and lets a data object free
 * its list. Text runs and breaks need the owner's renderer for font metrics; without an owner or
 * renderer the text part counts as 0. Images, inputs and controls report the size already stored
 * in them. Measured text widths are cached in the item until its text is set again, so repeated
 * layouts do not measure the text anew.
 */
#include "controls/edits/ZvHTMLItems.h"

#include "controls/edits/ZvHTMLRender.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdlib>

Integer TZvHTMLItem::MeasureFontHeight() const
{
    if (!(ItemFlags & (hfSubscript | hfSuperscript))) return FontSize;
    // Moves the size 2 towards zero whichever sign it has: -11 becomes -9, 11 becomes 9, and 0
    // stays 0.
    return FontSize - 2 * (FontSize > 0 ? 1 : FontSize < 0 ? -1 : 0);
}

Integer TZvHTMLItem::MeasureWidth()
{
    if (Kind != hkText && Kind != hkVariable) return ItemWidth;
    if (MeasuredWidth == hmNotMeasured) {
        const Integer width = Owner && Owner->Render ? Owner->Render->MeasureText(*this) : 0;
        // Capped at 0xFFFE, because 0xFFFF is the marker for a width not yet measured.
        MeasuredWidth = static_cast<Word>(std::min(width, Integer(hmNotMeasured - 1)));
    }
    return MeasuredWidth;
}

Integer TZvHTMLItem::MeasureHeight(Integer& Descent)
{
    Descent = 0;
    Integer height = 0;
    if ((Kind == hkText || Kind == hkVariable) && Owner && Owner->Render) {
        const TTextMetric metrics = Owner->Render->FontMetrics(*this);
        height = std::abs(metrics.tmHeight);
        Descent = metrics.tmDescent;
    } else if (Kind == hkImage || Kind == hkInput || Kind == hkControl) {
        height = ItemHeight;
    }
    return height + (Owner ? Owner->LineGap : 0);
}

void TZvHTMLItem::AssignFont(TFont* Font) const
{
    Font->SetName(UTF8Encode(FaceName));
    Font->SetHeight(MeasureFontHeight());
    Font->SetStyle(Style);
    Font->SetCharset(Owner ? Owner->Charset : 0);
}

Integer TZvHTMLBreakItem::MeasureWidth()
{
    if (!IsListBreak() || !Owner || !Owner->Render) return 0;
    const TTextMetric metrics = Owner->Render->FontMetrics(*this);
    return Kind == hkListItem ? metrics.tmAveCharWidth : metrics.tmMaxCharWidth;
}

Integer TZvHTMLBreakItem::MeasureBreakHeight(bool EmptyLine)
{
    if (!Owner) return 0;
    Integer height = 0;
    if (EmptyLine && (Kind == hkSoftBreak || Kind == hkLineBreak || Kind == hkListItem) && Owner->Render)
        height = std::abs(Owner->Render->FontMetrics(*this).tmHeight);
    // LineSpacing is a minimum here: a taller font cell keeps its height.
    if (Owner->LineSpacing != 0) height = std::max(height, Owner->LineSpacing);
    return height + Owner->LineGap;
}

void TZvHTMLItem::CopyStyle(const TZvHTMLItem& Source)
{
    Style = Source.Style;
    FontSize = Source.FontSize;
    BackColor = Source.BackColor;
    ForeColor = Source.ForeColor;
    LinkTarget = Source.LinkTarget;
    FaceName = Source.FaceName;
    IndentX = Source.IndentX;
    ColorNesting = Source.ColorNesting;
    ItemFlags = Source.ItemFlags;
}

TZvHTMLData::TZvHTMLData() : Items(nullptr) {}

TZvHTMLData::~TZvHTMLData()
{
    Clear();
}

std::vector<TZvHTMLItem*> TZvHTMLData::ItemVector()
{
    std::vector<TZvHTMLItem*> items;
    TZvBufferPosition position = nullptr;
    for (Items.First(position); !Items.IsEnd(position); Items.Next(position))
        items.push_back(static_cast<TZvHTMLItem*>(Items.GetItem(position)));
    return items;
}

void TZvHTMLData::Clear()
{
    // Items are deleted through a copied vector, so the loop does not depend on the list. The
    // list, Focusables and both item pointers must be emptied too, since they would otherwise
    // point at freed items.
    for (TZvHTMLItem* item : ItemVector()) delete item;
    Items.Clear();
    Focusables.clear();
    RadioGroups.Clear();
    ActiveItem = nullptr;
    SelectedItem = nullptr;
}
