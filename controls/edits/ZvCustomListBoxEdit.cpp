// The list box's keyboard: deleting items and the in-place editor.

#include "controls/edits/ZvCustomListBox.h"

#include "platform/ui/VirtualKeys.h"

#include <algorithm>

void TZvCustomListBox::DeleteSelected()
{
    if (MultiSelect()) {
        Items()->BeginUpdate();
        // The loop runs from the last item down because each delete shifts the items after it.
        // With 1 and 3 selected, deleting 3 first leaves 1 where it was.
        for (Integer i = Count() - 1; i >= 0; --i)
            if (Selected(i)) Items()->Delete(i);
        Items()->EndUpdate();
        return;
    }
    const Integer index = ItemIndex();
    if (index < 0 || index >= Count()) return;
    Items()->Delete(index);
    // Count() is already one lower here. Deleting index 4 of five items selects 3, and deleting
    // the sole item gives -1, no selection.
    SetItemIndex(index < Count() ? index : Count() - 1);
}

void TZvCustomListBox::KeyDown(Word& Key, TShiftState Shift)
{
    CloseHint();
    if (Key == VK_INSERT && editOptions_.Contains(lboAllowInsert)) {
        // Without Ctrl the new item goes before the current one, with Ctrl after it. With no
        // current item the index is -1, which BeginEdit turns into an append, or 0 with Ctrl.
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

void TZvCustomListBox::SetEditOptions(TZvListBoxEditOptions Value)
{
    editOptions_ = Value;
    if (ComponentState().Contains(csDesigning)) EndEdit();
}

// ---- in-place editing ----

void TZvCustomListBox::BeginEdit(bool Insert, Integer Index)
{
    if (!EditingAllowed()) return;
    CloseHint();
    if (editor_) EndEdit();
    // The last editor is kept in closed_ until the next edit starts, because EndEdit can run
    // inside that editor's own key or exit handler, where destroying it would pull the object from
    // under its caller.
    closed_.reset();
    editor_ = std::make_unique<TZvCustomListBoxEdit>(nullptr);
    editor_->SetParent(this);
    if (editOptions_.Contains(lboNo3DFrame)) editor_->SetCtl3D(false);
    bool cancel = false;
    if (OnEditShow) OnEditShow(this, ItemIndex(), cancel);
    // Nothing has been inserted yet, so a cancel leaves the items and the selection as they were.
    if (cancel) {
        editor_->SetVisible(false);
        closed_ = std::move(editor_);
        return;
    }
    newItem_ = Insert;
    if (!Insert) {
        editIndex_ = Index;
    } else if (Index < 0 || Index >= Count() || Sorted()) {
        // Add reports where the placeholder landed, which a sorted list decides for itself.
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
    // Scrolling comes before the rectangle is taken below, or the editor would be placed at the
    // row's old position.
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
    // A sorted list has to find the place again, so the item is removed and added anew. The
    // returned index may differ from editIndex_.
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
        // The new index is stored before EndEdit, which selects whatever editIndex_ names.
        editIndex_ = Commit(editor_->Text());
        newItem_ = false;
        if (OnEditChange) OnEditChange(this, editIndex_);
        EndEdit();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        if (newItem_ && editIndex_ >= 0 && editIndex_ < Count()) {
            Items()->Delete(editIndex_);
            // With -1, EndEdit selects nothing in place of the removed placeholder.
            editIndex_ = -1;
        }
        newItem_ = false;
        EndEdit();
    }
}

void TZvCustomListBox::EditorExit(TObject*)
{
    // Leaving ends editing without committing; the focus goes where the user sent it.
    if (!editor_) return;
    // The flag stops EndEdit from pulling the focus back to the list.
    editorLeft_ = true;
    EndEdit();
    editorLeft_ = false;
}

void TZvCustomListBox::EndEdit()
{
    if (!editor_) return;
    closed_ = std::move(editor_);
    // The handlers go before the editor is hidden, since hiding a focused control can raise its
    // exit event.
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
    if (!editorLeft_ && CanFocus()) SetFocus();
}
