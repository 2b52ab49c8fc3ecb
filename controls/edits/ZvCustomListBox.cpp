#include "controls/edits/ZvCustomListBox.h"

#include "platform/graphics/TextFlags.h"
#include "platform/ui/VirtualKeys.h"

namespace {

const TPublished<TZvCustomListBox> published =
    TPublished<TZvCustomListBox>()
        .Property("DisabledColor", &TZvCustomListBox::DisabledColor, &TZvCustomListBox::SetDisabledColor)
        .Property("EditOptions", &TZvCustomListBox::EditOptions, &TZvCustomListBox::SetEditOptions)
        .Property("HideSelection", &TZvCustomListBox::HideSelection, &TZvCustomListBox::SetHideSelection)
        .Default(false)
        .Property("HorzGridColor", &TZvCustomListBox::HorzGridColor, &TZvCustomListBox::SetHorzGridColor)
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
        .Property("MultiLine", &TZvCustomListBox::MultiLine, &TZvCustomListBox::SetMultiLine)
        .Default(false)
        .Property("SelectedColor", &TZvCustomListBox::SelectedColor, &TZvCustomListBox::SetSelectedColor)
        .Property("SelectedFontColor", &TZvCustomListBox::SelectedFontColor, &TZvCustomListBox::SetSelectedFontColor)
        .Property("SelectedFontStyle", &TZvCustomListBox::SelectedFontStyle, &TZvCustomListBox::SetSelectedFontStyle)
        .Property("OnEditChange", &TZvCustomListBox::OnEditChange)
        .Property("OnEditHide", &TZvCustomListBox::OnEditHide)
        .Property("OnEditMeasure", &TZvCustomListBox::OnEditMeasure)
        .Property("OnEditShow", &TZvCustomListBox::OnEditShow);

}  // namespace

TZvCustomListBox::TZvCustomListBox(TComponent* AOwner) : TCustomListBox(AOwner)
{
    SetStyle(lbOwnerDrawFixed);
}

TZvCustomListBox::~TZvCustomListBox()
{
    if (!editor_) return;
    editor_->OnExit = nullptr;
    editor_->OnKeyDown = nullptr;
}

// ---- properties ----

void TZvCustomListBox::SetHideSelection(bool Value)
{
    if (Value && MultiSelect()) return;
    Change(hideSelection_, Value);
}

void TZvCustomListBox::SetMultiLine(bool Value)
{
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    largeTextOptions_ = lbltNone;
    UpdateStyle();
}

void TZvCustomListBox::SetItemAutoHeight(bool Value)
{
    if (itemAutoHeight_ == Value) return;
    itemAutoHeight_ = Value;
    UpdateStyle();
}

void TZvCustomListBox::UpdateStyle()
{
    SetStyle(itemAutoHeight_ ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

// ---- drawing ----

void TZvCustomListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsSolid);
    const bool enabled = EnabledInTree();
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
    canvas->FillRect(Rect);
    if (Index >= 0 && Index < Count()) {
        const TRect content{Rect.Left + margin_, Rect.Top, Rect.Right - margin_, Rect.Bottom - 1};
        DrawItemContent(Index, content, State);
    }
    if (!horzGridLine_) return;
    canvas->Pen()->SetColor(horzGridColor_);
    canvas->Pen()->SetStyle(horzGridStyle_);
    canvas->Pen()->SetWidth(1);
    canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
    canvas->LineTo(Rect.Right, Rect.Bottom - 1);
}

void TZvCustomListBox::DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Cardinal flags = DT_VCENTER | DT_NOPREFIX | (multiLine_ ? DT_WORDBREAK : DT_SINGLELINE);
    if (largeTextOptions_ == lbltEndEllipsis) flags |= DT_END_ELLIPSIS;
    if (largeTextOptions_ == lbltPathEllipsis) flags |= DT_PATH_ELLIPSIS;
    TRect rect = Rect;
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->DrawText(ItemText(Index), rect, flags);
    Canvas()->Brush()->SetStyle(bsSolid);
}

void TZvCustomListBox::MeasureItem(Integer Index, Integer& Height)
{
    TCustomListBox::MeasureItem(Index, Height);
    if (!itemAutoHeight_) return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    TRect rect{0, 0, ClientWidth(), 0};
    const Cardinal flags = DT_CALCRECT | DT_NOPREFIX | (multiLine_ ? DT_WORDBREAK : DT_SINGLELINE);
    canvas->DrawText(multiLine_ ? ItemText(Index) : AnsiString("Wq"), rect, flags);
    if (rect.Bottom > Height) Height = rect.Bottom + 1;
}

// ---- keyboard and deleting ----

void TZvCustomListBox::DeleteSelected()
{
    if (MultiSelect()) {
        Items()->BeginUpdate();
        for (Integer i = Count() - 1; i >= 0; --i)
            if (Selected(i)) Items()->Delete(i);
        Items()->EndUpdate();
        return;
    }
    const Integer index = ItemIndex();
    if (index < 0 || index >= Count()) return;
    Items()->Delete(index);
    SetItemIndex(index < Count() ? index : Count() - 1);
}

void TZvCustomListBox::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_INSERT && editOptions_.Contains(lboAllowInsert)) {
        BeginEdit(true, ItemIndex() + (Shift.Contains(ssCtrl) ? 1 : 0));
        Key = 0;
    } else if (Key == VK_DELETE && editOptions_.Contains(lboAllowDelete)) {
        DeleteSelected();
        Key = 0;
    } else if (Key == VK_F2 && editOptions_.Contains(lboAllowEdit)) {
        if (ItemIndex() >= 0 && ItemIndex() < Count()) BeginEdit(false, ItemIndex());
        Key = 0;
    }
    if (Key) TCustomListBox::KeyDown(Key, Shift);
}

void TZvCustomListBox::Resize()
{
    TCustomListBox::Resize();
    if (editor_) EndEdit();
}

// ---- in-place editing ----

void TZvCustomListBox::BeginEdit(bool Insert, Integer Index)
{
    if (!EditingAllowed()) return;
    if (editor_) EndEdit();
    closed_.reset();
    editor_ = std::make_unique<TZvCustomListBoxEdit>(nullptr);
    editor_->SetParent(this);
    bool cancel = false;
    if (OnEditShow) OnEditShow(this, ItemIndex(), cancel);
    if (cancel) {
        editor_->SetVisible(false);
        closed_ = std::move(editor_);
        return;
    }
    newItem_ = Insert;
    if (!Insert) {
        editIndex_ = Index;
    } else if (Index < 0 || Index >= Count() || Sorted()) {
        editIndex_ = Items()->Add("");
    } else {
        Items()->Insert(Index, "");
        editIndex_ = Index;
    }
    SetItemIndex(-1);
    if (MultiSelect()) ClearSelection();
    editor_->OnExit = TNotifyEvent(this, &TZvCustomListBox::EditorExit);
    editor_->OnKeyDown = TKeyEvent(this, &TZvCustomListBox::EditorKeyDown);
    editor_->SetText(Items()->Strings(editIndex_));
    if (editIndex_ < TopIndex() || ItemRect(editIndex_).Bottom > ClientHeight()) SetTopIndex(editIndex_);
    if (editOptions_.Contains(lboSelectText)) editor_->SelectAll();
    const TRect rect = ItemRect(editIndex_);
    Integer height = rect.Bottom - rect.Top + 1;
    if (OnEditMeasure) OnEditMeasure(this, editIndex_, height);
    editor_->SetBounds(rect.Left, rect.Top - 1, rect.Right, height);
    if (editor_->CanFocus()) editor_->SetFocus();
}

Integer TZvCustomListBox::Commit(const AnsiString& Text)
{
    if (editIndex_ < 0 || editIndex_ >= Count()) return Items()->Add(Text);
    if (!Sorted()) {
        Items()->SetStrings(editIndex_, Text);
        return editIndex_;
    }
    Items()->Delete(editIndex_);
    const Integer index = Items()->Add(Text);
    SetTopIndex(std::min(TopIndex(), index));
    return index;
}

void TZvCustomListBox::EditorKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key == VK_TAB) {
        Key = 0;
    } else if (Key == VK_RETURN) {
        Key = 0;
        editIndex_ = Commit(editor_->Text());
        newItem_ = false;
        if (OnEditChange) OnEditChange(this, editIndex_);
        EndEdit();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        if (newItem_ && editIndex_ >= 0 && editIndex_ < Count()) {
            Items()->Delete(editIndex_);
            editIndex_ = -1;
        }
        newItem_ = false;
        EndEdit();
    }
}

void TZvCustomListBox::EditorExit(TObject*)
{
    // Leaving keeps what was typed: a changed text is written, an empty new row goes again.
    if (!editor_) return;
    const AnsiString text = editor_->Text();
    if (editIndex_ >= 0 && editIndex_ < Count() && text != Items()->Strings(editIndex_)) {
        editIndex_ = Commit(text);
        if (OnEditChange) OnEditChange(this, editIndex_);
    } else if (newItem_ && editIndex_ >= 0 && editIndex_ < Count() && text.empty()) {
        Items()->Delete(editIndex_);
        editIndex_ = -1;
    }
    newItem_ = false;
    EndEdit();
}

void TZvCustomListBox::EndEdit()
{
    if (!editor_) return;
    closed_ = std::move(editor_);
    closed_->OnExit = nullptr;
    closed_->OnKeyDown = nullptr;
    closed_->SetVisible(false);  // the key that closed it may still send its character there
    if (OnEditHide) OnEditHide(this);
    if (editIndex_ >= 0 && editIndex_ < Count()) {
        if (MultiSelect()) SetSelected(editIndex_, true);
        SetItemIndex(editIndex_);
    }
    editIndex_ = -1;
    newItem_ = false;
    if (CanFocus()) SetFocus();
}
