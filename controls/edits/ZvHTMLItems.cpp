#include "controls/edits/ZvHTMLItems.h"

#include "controls/edits/ZvHTMLRender.h"

Integer TZvHTMLItem::MeasureFontHeight() const
{
    if (!(ItemFlags & (hfSubscript | hfSuperscript))) return FontSize;
    return FontSize - 2 * (FontSize > 0 ? 1 : FontSize < 0 ? -1 : 0);
}

Integer TZvHTMLItem::MeasureWidth()
{
    if (Kind != hkText && Kind != hkVariable) return ItemWidth;
    if (MeasuredWidth == hmNotMeasured) {
        const Integer width = Owner && Owner->Render ? Owner->Render->MeasureText(*this) : 0;
        MeasuredWidth = static_cast<Word>(std::min(width, Integer(hmNotMeasured - 1)));
    }
    return MeasuredWidth;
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
    for (TZvHTMLItem* item : ItemVector()) delete item;
    Items.Clear();
    Focusables.clear();
    RadioGroups.Clear();
    ActiveItem = nullptr;
    SelectedItem = nullptr;
}
