#pragma once
// The multi-column list box: a scroll box with self-drawn bars holding an HTML header whose sections are
// the columns and an inner list box whose items are delimited strings, drawn column by column under the
// sections with optional grid lines and alternate line colours. The section widths can be kept in an ini
// store.

#include "controls/edits/ZvHTMLExtListBox.h"
#include "controls/edits/ZvHTMLHeaderControl.h"
#include "controls/framework/ZvBaseLabel.h"
#include "controls/framework/ZvCustomScrollBoxExt.h"
#include "platform/rtl/FieldUpdate.h"

#include <functional>
#include <span>
#include <vector>

class TZvIniCtrl;
class TZvCustomListBoxExt;

ZV_ENUM(TZvLBGridLines, glNone, glHorizontal, glVertical, glBoth);
ZV_ENUM(TZvIniUse, ioUseLink, ioUseGlobal, ioNone);

using TZvLBGetLineSettingsEvent =
    TDelegate<void(TObject* Sender, Integer Index, TOwnerDrawState State, TColor& bColor, TFont* aFont)>;
using TZvLBCompareItemEvent = TDelegate<void(TObject* Sender, const AnsiString& s1, const AnsiString& s2, ShortInt& result)>;
using TZvIniCtrlEvent = TDelegate<void(TObject* Sender, TZvIniCtrl* IniCtrl, const AnsiString& Section)>;
using TSectionEvent = TDelegate<void(TObject* Sender, Integer ASection, Integer AWidth)>;

// ---- the rules, without a display ----

// Where column i of an item is drawn: from x + 1 to x + width - 1 (at most ClipRight), x starting at the
// item's left and moving on by each width.
std::vector<TRect> ListBoxExtColumnRects(const TRect& Item, std::span<const Integer> Widths, Integer ClipRight);
// The x of each vertical grid line: one pixel left of each running sum of the widths, except where it
// lies within one pixel of OuterWidth.
std::vector<Integer> ListBoxExtGridLines(std::span<const Integer> Widths, Integer OuterWidth);
// The virtual width VirtualAutoWidth chooses: the sum of the widths when it passes the client width, else 0.
Integer ListBoxExtAutoWidth(Integer WidthSum, Integer ClientWidth);
// Which bars the content needs inside a client area: the items' height is compared with what the header
// and a horizontal bar leave of it.
struct TListBoxExtBars {
    bool Horz = false;
    bool Vert = false;
};
TListBoxExtBars ListBoxExtScrollNeed(TPoint Client, TPoint Content, Integer HeaderHeight, Integer BarSize);
// Applies a stored list "40,60,80" one width at a time; an entry that is no integer raises EConvertError
// after the widths before it were applied.
void ReadSectionWidths(const AnsiString& Text, const std::function<void(Integer Index, Integer Width)>& Apply);
AnsiString FormatSectionWidths(std::span<const Integer> Widths);

// The inner list box: it draws through its owner, answers the owner's scroll commands (WM_VSCROLL), sets
// the header's hot section from the mouse and finds links in the column under the mouse.
class TZvHTMLExtListBoxH : public TZvHTMLExtListBox {
public:
    TZvHTMLExtListBoxH(TZvCustomListBoxExt* AOwner);
    void WndProc(TMessage& Message) override;
    // A change of the item count lays the owner out anew.
    void Invalidate() override;
    TCanvas* ItemCanvas() { return Canvas(); }
    // The rows that fit in the client area.
    Integer PageRows();
    // The owner is going: nothing is drawn or laid out through it any more.
    void Detach() { outer_ = nullptr; }

protected:
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    bool LinkAtPoint(Integer X, Integer Y, WideString& Link) override;

private:
    TZvCustomListBoxExt* outer_;
    Integer lastTop_ = 0;
    Integer lastCount_ = 0;
};

class TZvCustomListBoxExt : public TZvCustomScrollBoxExt {
public:
    explicit TZvCustomListBoxExt(TComponent* AOwner);
    ~TZvCustomListBoxExt() override;
    void BeforeDestruction() override;

    TZvHTMLHeaderControl* Header() const { return header_; }
    TZvHTMLExtListBoxH* ListBox() const { return listBox_; }

    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char Value) { Change(delimiter_, Value); }
    TZvLBGridLines GridLines() const { return gridLines_; }
    void SetGridLines(TZvLBGridLines Value) { Change(gridLines_, Value); }
    TColor GridHorzColor() const { return gridHorzColor_; }
    void SetGridHorzColor(TColor Value) { Change(gridHorzColor_, Value); }
    TColor GridVertColor() const { return gridVertColor_; }
    void SetGridVertColor(TColor Value) { Change(gridVertColor_, Value); }
    TPenStyle GridHorzStyle() const { return gridHorzStyle_; }
    void SetGridHorzStyle(TPenStyle Value) { Change(gridHorzStyle_, Value); }
    TPenStyle GridVertStyle() const { return gridVertStyle_; }
    void SetGridVertStyle(TPenStyle Value) { Change(gridVertStyle_, Value); }
    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor Value) { Change(selectedColor_, Value); }
    TColor SelectedFontColor() const { return selectedFontColor_; }
    void SetSelectedFontColor(TColor Value) { Change(selectedFontColor_, Value); }
    TFontStyles SelectedFontStyle() const { return selectedFontStyle_; }
    void SetSelectedFontStyle(TFontStyles Value);
    bool AlternateColors() const { return alternateColors_; }
    void SetAlternateColors(bool Value) { Change(alternateColors_, Value); }
    TColor AltLineColor() const { return altLineColor_; }
    void SetAltLineColor(TColor Value) { Change(altLineColor_, Value); }
    TColor AltFontColor() const { return altFontColor_; }
    void SetAltFontColor(TColor Value) { Change(altFontColor_, Value); }
    TZvLabelOptions ColumnOptions() const { return columnOptions_; }
    void SetColumnOptions(TZvLabelOptions Value) { Change(columnOptions_, Value); }
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle Value);
    // Negative values are refused; 0 is off.
    Integer VirtualWidth() const { return virtualWidth_; }
    void SetVirtualWidth(Integer Value);
    bool VirtualAutoWidth() const { return virtualAutoWidth_; }
    void SetVirtualAutoWidth(bool Value);

    // Forwarded to the inner list box.
    TColor Color() const { return listBox_->Color(); }
    void SetColor(TColor Value) { listBox_->SetColor(Value); }
    TFont* Font() const { return listBox_->Font(); }
    void SetFont(TFont* Value) { listBox_->Font()->Assign(Value); }
    TStrings* Items() const { return listBox_->Items(); }
    void SetItems(TStrings* Value) { listBox_->SetItems(Value); }
    Integer ItemHeight() const { return listBox_->ItemHeight(); }
    void SetItemHeight(Integer Value);
    bool MultiSelect() const { return listBox_->MultiSelect(); }
    void SetMultiSelect(bool Value) { listBox_->SetMultiSelect(Value); }
    bool ExtendedSelect() const { return listBox_->ExtendedSelect(); }
    void SetExtendedSelect(bool Value) { listBox_->SetExtendedSelect(Value); }
    bool Sorted() const { return listBox_->Sorted(); }
    void SetSorted(bool Value) { listBox_->SetSorted(Value); }
    bool ItemAutoHeight() const { return listBox_->ItemAutoHeight(); }
    void SetItemAutoHeight(bool Value) { listBox_->SetItemAutoHeight(Value); }
    Integer ItemIndex() const { return listBox_->ItemIndex(); }
    void SetItemIndex(Integer Value) { listBox_->SetItemIndex(Value); }
    Integer TopIndex() const { return listBox_->TopIndex(); }
    Integer SelCount() const { return listBox_->SelCount(); }
    const AnsiString& Hint() const { return listBox_->Hint(); }
    void SetHint(const AnsiString& Value);
    bool ShowHint() const { return listBox_->ShowHint(); }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return listBox_->ParentShowHint(); }
    void SetParentShowHint(bool Value);
    void SetEnabled(bool Value) override;
    bool AutoScroll() const { return false; }

    // Forwarded to the header.
    TFont* HeaderFont() const { return header_->Font(); }
    void SetHeaderFont(TFont* Value) { header_->Font()->Assign(Value); }
    Integer HeaderHeight() const { return header_->Height(); }
    void SetHeaderHeight(Integer Value);
    THeaderSections* HeaderSections() const { return header_->Sections(); }
    void SetHeaderSections(THeaderSections* Value) { header_->SetSections(Value); }
    bool HeaderVisible() const { return header_->Visible(); }
    void SetHeaderVisible(bool Value);
    bool HeaderHotTrack() const { return header_->HotTrack(); }
    void SetHeaderHotTrack(bool Value) { header_->SetHotTrack(Value); }
    // The header's style: flat or buttons.
    bool HeaderFlat() const { return header_->Style() == hsFlat; }
    void SetHeaderFlat(bool Value) { header_->SetStyle(Value ? hsFlat : hsButtons); }
    bool AllowResize() const { return header_->Enabled(); }
    void SetAllowResize(bool Value) { header_->SetEnabled(Value); }

    TZvIniCtrl* IniLink() const { return iniLink_; }
    void SetIniLink(TZvIniCtrl* Value);
    TZvIniUse IniUse() const { return iniUse_; }
    void SetIniUse(TZvIniUse Value) { iniUse_ = Value; }
    const AnsiString& Section() const { return section_; }
    void SetSection(const AnsiString& Value) { section_ = Value; }
    const AnsiString& IniKey() const { return iniKey_; }
    void SetIniKey(const AnsiString& Value) { iniKey_ = Value; }

    // The focus is the list box's.
    bool Focused() const;
    void SetFocus() override;
    void Clear() { listBox_->Items()->Clear(); }
    Integer ItemAtPos(const TPoint& Pos, bool Existing) { return listBox_->ItemAtPos(Pos, Existing); }
    // Column (0-based) of the item split by Delimiter; false for an index outside the items.
    bool GetColumnText(Integer Index, Integer Column, AnsiString& Text);
    // The small text-list interface: empty texts are not added; the last item, empty without items.
    void AddText(const AnsiString& Text);
    AnsiString LastText() const;
    // The widths written to and read from the ini store.
    void ReadIni();
    void WriteIni();

    TSectionEvent OnHeaderSized;
    TSectionNotifyEvent OnHeaderSectionResize;
    TDrawItemEvent OnDrawItem;
    TZvLBCompareItemEvent OnSSCompareItem;
    TZvIniCtrlEvent OnIniReadData;
    TZvIniCtrlEvent OnIniWriteData;
    TNotifyEvent OnPrepareDrawItem;
    TZvLBGetLineSettingsEvent OnGetLineSettings;

protected:
    friend class TZvHTMLExtListBoxH;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CalcContentExtent() override;
    bool NeedsHorzBar() override;
    bool NeedsVertBar() override;
    void VertScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    void ThemeChanged() override;
    // The inner list box's item drawing.
    virtual void DrawListItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
    // The inner list box scrolled by itself: the vertical bar follows.
    void ListScrolled();

private:
    template <class T>
    void Change(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] { listBox_->Invalidate(); });
    }
    std::vector<Integer> SectionWidths() const;
    Integer SectionWidthSum() const;
    bool Drawing() const;
    void PrepareItemColors(Integer Index, TOwnerDrawState State, TCanvas* Canvas, const TRect& Rect);
    Cardinal ColumnFlags() const;
    void DrawColumns(Integer Index, const TRect& Rect, TCanvas* Canvas, Cardinal Flags);
    void SectionResized(THeaderControl* HeaderControl, THeaderSection* Section);
    void UpdateAutoWidth();
    // Header and list box at their places; the scroll ranges anew.
    void UpdateParts();
    void ArrangeParts();
    TZvIniCtrl* Store() const;
    Integer ItemsHeight();

    TZvHTMLHeaderControl* header_ = nullptr;
    TZvHTMLExtListBoxH* listBox_ = nullptr;
    char delimiter_ = ';';
    TZvLBGridLines gridLines_ = glNone;
    TListBoxStyle style_ = lbStandard;
    TColor selectedFontColor_ = clHighlightText;
    TColor gridHorzColor_ = 0xC0C0C0;
    TColor gridVertColor_ = 0xC0C0C0;
    TColor selectedColor_ = clHighlight;
    TFontStyles selectedFontStyle_;
    Integer virtualWidth_ = 0;
    TZvIniCtrl* iniLink_ = nullptr;
    TZvIniUse iniUse_ = ioNone;
    AnsiString section_ = "Common";
    AnsiString iniKey_ = "ListBoxData";
    TZvLabelOptions columnOptions_;
    TPenStyle gridHorzStyle_ = psSolid;
    TPenStyle gridVertStyle_ = psSolid;
    bool virtualAutoWidth_ = false;
    bool alternateColors_ = false;
    TColor altLineColor_ = 0xC0C0C0;
    TColor altFontColor_ = clWindowText;
    bool arranging_ = false;
    bool iniWritten_ = false;
};
