/*
 * Describes the published properties of TZvListBoxExt in one table, built once during static
 * initialization as a single chained expression. An entry ties a property name to a way of reading
 * and writing it, and Type, Default and Stored refine the Property call just before them, so their
 * place in the chain matters. Some entries use the list's own accessors or event fields; others
 * pass through lambdas to the inner ListBox() or Header(), where the value lives. Such a value has
 * no second copy in the outer control, so a change made directly on the inner control shows up in
 * the property too.
 */
#include "controls/edits/ZvListBoxExt.h"

#include "controls/foundation/ZvIniCtrl.h"
#include "platform/graphics/ColorTypeInfo.h"

namespace {

using L = TZvListBoxExt;

// The names are the ones form descriptions use, so changing a string here cuts off forms that
// contain it. AutoScroll can be read, but its setter does nothing and it is not stored: the name
// stays known while a value given to it is dropped. IniKey and Section have a condition in place
// of a fixed default and are stored only when they differ from "ListBoxData" and "Common".
// Assigning a forwarded event such as OnSelect or OnHeaderSectionClick replaces the handler held
// by the inner control.
const TPublished<L> published =
    TPublished<L>()
        .Property("AllowResize", &L::AllowResize, &L::SetAllowResize).Default(true)
        .Property("AlternateColors", &L::AlternateColors, &L::SetAlternateColors).Default(false)
        .Property("AltFontColor", &L::AltFontColor, &L::SetAltFontColor).Type(TypeInfoTColor()).Default(clWindowText)
        .Property("AltLineColor", &L::AltLineColor, &L::SetAltLineColor).Type(TypeInfoTColor()).Default(0xC0C0C0)
        .Property(
            "AutoScroll", [](L& List) { return List.AutoScroll(); }, [](L&, bool) {})
        .Stored(false)
        .Property(
            "BeveledFocus", [](L& List) { return List.ListBox()->BeveledFocus(); },
            [](L& List, bool Value) { List.ListBox()->SetBeveledFocus(Value); })
        .Default(false)
        .Property(
            "BevelFocusLightColor", [](L& List) { return List.ListBox()->BevelFocusLightColor(); },
            [](L& List, TColor Value) { List.ListBox()->SetBevelFocusLightColor(Value); })
        .Type(TypeInfoTColor())
        .Default(0xFFFFFF)
        .Property(
            "BevelFocusShadowColor", [](L& List) { return List.ListBox()->BevelFocusShadowColor(); },
            [](L& List, TColor Value) { List.ListBox()->SetBevelFocusShadowColor(Value); })
        .Type(TypeInfoTColor())
        .Default(0x808080)
        .Property("Color", &L::Color, &L::SetColor).Type(TypeInfoTColor()).Default(clWindow)
        .Property("ColumnOptions", &L::ColumnOptions, &L::SetColumnOptions)
        .Property(
            "Cursor", [](L& List) { return List.ListBox()->Cursor(); },
            [](L& List, TCursor Value) { List.ListBox()->SetCursor(Value); })
        .Type(TypeInfoTCursor())
        .Default(crDefault)
        .Property("Delimiter", &L::Delimiter, &L::SetDelimiter).Default(';')
        .Property(
            "DragCursor", [](L& List) { return List.ListBox()->DragCursor(); },
            [](L& List, TCursor Value) { List.ListBox()->SetDragCursor(Value); })
        .Type(TypeInfoTCursor())
        .Default(crDrag)
        .Property(
            "DragMode", [](L& List) { return List.ListBox()->DragMode(); },
            [](L& List, TDragMode Value) { List.ListBox()->SetDragMode(Value); })
        .Default(dmManual)
        .Property("ExtendedSelect", &L::ExtendedSelect, &L::SetExtendedSelect).Default(true)
        .Property("Font", &L::Font, &L::SetFont)
        .Property("GridHorzColor", &L::GridHorzColor, &L::SetGridHorzColor).Type(TypeInfoTColor()).Default(0xC0C0C0)
        .Property("GridHorzStyle", &L::GridHorzStyle, &L::SetGridHorzStyle).Default(psSolid)
        .Property("GridLines", &L::GridLines, &L::SetGridLines).Default(glNone)
        .Property("GridVertColor", &L::GridVertColor, &L::SetGridVertColor).Type(TypeInfoTColor()).Default(0xC0C0C0)
        .Property("GridVertStyle", &L::GridVertStyle, &L::SetGridVertStyle).Default(psSolid)
        .Property("HeaderFlat", &L::HeaderFlat, &L::SetHeaderFlat).Default(false)
        .Property("HeaderFont", &L::HeaderFont, &L::SetHeaderFont)
        .Property("HeaderHeight", &L::HeaderHeight, &L::SetHeaderHeight).Default(17)
        .Property("HeaderHotTrack", &L::HeaderHotTrack, &L::SetHeaderHotTrack).Default(false)
        .Property("HeaderSections", &L::HeaderSections, &L::SetHeaderSections)
        .Property("HeaderVisible", &L::HeaderVisible, &L::SetHeaderVisible).Default(true)
        .Property("Hint", &L::Hint, &L::SetHint)
        .Property(
            "ImeMode", [](L& List) { return List.ListBox()->ImeMode(); },
            [](L& List, TImeMode Value) { List.ListBox()->SetImeMode(Value); })
        .Default(imDontCare)
        .Property(
            "ImeName", [](L& List) { return List.ListBox()->ImeName(); },
            [](L& List, AnsiString Value) { List.ListBox()->SetImeName(Value); })
        .Property("HorzScrollBar", &L::HorzScrollBar, &L::SetHorzScrollBar)
        .Property("IniKey", &L::IniKey, &L::SetIniKey)
        .Stored([](const L& List) { return List.IniKey() != "ListBoxData"; })
        .Property("IniLink", &L::IniLink, &L::SetIniLink)
        .Property("IniUse", &L::IniUse, &L::SetIniUse).Default(ioNone)
        .Property("ItemAutoHeight", &L::ItemAutoHeight, &L::SetItemAutoHeight).Default(false)
        .Property("ItemHeight", &L::ItemHeight, &L::SetItemHeight)
        .Property("Items", &L::Items, &L::SetItems)
        .Property("MultiSelect", &L::MultiSelect, &L::SetMultiSelect).Default(false)
        .Property("ParentShowHint", &L::ParentShowHint, &L::SetParentShowHint).Default(true)
        .Property("Section", &L::Section, &L::SetSection)
        .Stored([](const L& List) { return List.Section() != "Common"; })
        .Property("SelectedColor", &L::SelectedColor, &L::SetSelectedColor).Type(TypeInfoTColor()).Default(clHighlight)
        .Property("SelectedFontColor", &L::SelectedFontColor, &L::SetSelectedFontColor)
        .Type(TypeInfoTColor())
        .Default(clHighlightText)
        .Property("SelectedFontStyle", &L::SelectedFontStyle, &L::SetSelectedFontStyle)
        .Property("ShowHint", &L::ShowHint, &L::SetShowHint)
        .Property("Sorted", &L::Sorted, &L::SetSorted).Default(false)
        .Property("Style", &L::Style, &L::SetStyle).Default(lbStandard)
        .Property(
            "TabStop", [](L& List) { return List.ListBox()->TabStop(); },
            [](L& List, bool Value) { List.ListBox()->SetTabStop(Value); })
        .Default(true)
        .Property("VertScrollBar", &L::VertScrollBar, &L::SetVertScrollBar)
        .Property("VirtualAutoWidth", &L::VirtualAutoWidth, &L::SetVirtualAutoWidth).Default(false)
        .Property("VirtualWidth", &L::VirtualWidth, &L::SetVirtualWidth).Default(0)
        .Property(
            "OnData", [](L& List) { return List.ListBox()->OnData; },
            [](L& List, TLBGetDataEvent Value) { List.ListBox()->OnData = Value; })
        .Property(
            "OnDataFind", [](L& List) { return List.ListBox()->OnDataFind; },
            [](L& List, TLBFindDataEvent Value) { List.ListBox()->OnDataFind = Value; })
        .Property(
            "OnHeaderDrawSection", [](L& List) { return List.Header()->OnDrawSection; },
            [](L& List, TDrawSectionEvent Value) { List.Header()->OnDrawSection = Value; })
        .Property(
            "OnHeaderSectionClick", [](L& List) { return List.Header()->OnSectionClick; },
            [](L& List, TSectionNotifyEvent Value) { List.Header()->OnSectionClick = Value; })
        .Property(
            "OnHeaderSectionTrack", [](L& List) { return List.Header()->OnSectionTrack; },
            [](L& List, TSectionTrackEvent Value) { List.Header()->OnSectionTrack = Value; })
        .Property(
            "OnMeasureItem", [](L& List) { return List.ListBox()->OnMeasureItem; },
            [](L& List, TMeasureItemEvent Value) { List.ListBox()->OnMeasureItem = Value; })
        .Property(
            "OnSelect", [](L& List) { return List.ListBox()->OnSelect; },
            [](L& List, TNotifyEvent Value) { List.ListBox()->OnSelect = Value; })
        .Property("OnDrawItem", &L::OnDrawItem)
        .Property("OnGetLineSettings", &L::OnGetLineSettings)
        .Property("OnHeaderSectionResize", &L::OnHeaderSectionResize)
        .Property("OnHeaderSized", &L::OnHeaderSized)
        .Property("OnIniReadData", &L::OnIniReadData)
        .Property("OnIniWriteData", &L::OnIniWriteData)
        .Property("OnPrepareDrawItem", &L::OnPrepareDrawItem)
        .Property("OnSSCompareItem", &L::OnSSCompareItem);

}  // namespace
