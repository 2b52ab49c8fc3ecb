// The file chooser window of the open and save dialogs: one control that draws the folder, the list, the
// file name field, the type box, the read-only check box (unless ofHideReadOnly) and the two buttons, and
// takes the mouse and the keys for all of them.

#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/FileDialogs.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr Integer Margin = 6;
constexpr Integer RowHeight = 24;
// The label column and the buttons are at least this wide, and wider for longer captions.
constexpr Integer MinLabelWidth = 84;
constexpr Integer MinButtonWidth = 76;
constexpr Integer CheckSize = 13;

}  // namespace

// Draws the chooser and turns clicks and keys into calls on the dialog. Select puts names into the
// field; Confirm and Open hand names to TryAccept, then either Finish sets the form's modal result
// or Refresh shows the folder that was opened. The rectangles are computed afresh from the client
// size and the measured captions, so painting and hit testing share them and agree. itemIndex_,
// topIndex_ and selected_ are indices into entries_ and hold only until the next Reload.
class TFileChooserForm::TView : public TCustomControl {
public:
    // Reload runs before the edit exists, so it must not touch nameEdit_. Resize uses nameEdit_
    // unchecked too; the form therefore aligns and parents the view only after this constructor is
    // done.
    TView(TComponent* AOwner, TOpenDialog& Dialog)
        : TCustomControl(AOwner), dialog_(Dialog), readOnly_(Dialog.Options().Contains(ofReadOnly))
    {
        SetTabStop(true);
        SetParentColor(false);
        SetColor(clBtnFace);
        Reload();
        nameEdit_ = new TEdit(this);
        ShowNames({ExtractFileName(Dialog.FileName())});
        nameEdit_->OnKeyDown = TKeyEvent(this, &TView::NameKeyDown);
        nameEdit_->SetParent(this);
    }

    const std::vector<TFolderEntry>& Entries() const { return entries_; }
    Integer ItemIndex() const { return itemIndex_; }
    const AnsiString& Name() const { return nameEdit_->Text(); }
    TEdit* NameEdit() const { return nameEdit_; }

    // The read-only check box has a row of its own below the type box.
    bool ShowsReadOnly() const { return !dialog_.Options().Contains(ofHideReadOnly); }
    Integer Rows() const { return ShowsReadOnly() ? 3 : 2; }
    // In a client area of 440 by 320 the list spans 6 to 434 across and starts at 30, below the
    // folder line. It ends at 320 - 6 - 2 * 24 - 4 = 262, or at 238 when the read-only row is
    // shown.
    TRect ListRect() const
    {
        return Rect(Margin, Margin + RowHeight, ClientWidth() - Margin,
                    ClientHeight() - Margin - Rows() * RowHeight - 4);
    }
    // The box with its text; empty while it is hidden.
    TRect ReadOnlyRect() const
    {
        if (!ShowsReadOnly()) return TRect{};
        const TRect row = FieldRect(2);
        return Rect(row.Left, row.Top, row.Right, row.Top + CheckSize + 4);
    }
    bool ReadOnlyChecked() const { return readOnly_; }
    // Measures in the font that the canvas holds at the time; MeasureCaptions and Paint assign the
    // control's font to it.
    Integer ItemHeight() { return Canvas()->TextHeight("Wg") + 4; }
    // Counts rows from topIndex_, so an entry scrolled off gets a rectangle above or below the
    // list; callers must test against ListRect. The 2 pixels keep the rows inside the sunken edge.
    TRect EntryRect(Integer Index)
    {
        const TRect list = ListRect();
        const Integer top = list.Top + 2 + (Index - topIndex_) * ItemHeight();
        return Rect(list.Left + 2, top, list.Right - 2, top + ItemHeight());
    }
    // Rows count from the top of the block at the bottom. With a height of 320 and two rows, row 0
    // starts at 320 - 6 - 48 = 266 and row 1 at 290; the field itself lies a pixel lower.
    TRect FieldRect(Integer Row) const
    {
        const Integer top = ClientHeight() - Margin - (Rows() - Row) * RowHeight;
        return Rect(Margin + labelWidth_, top + 1, ClientWidth() - 2 * Margin - buttonWidth_, top + RowHeight - 3);
    }
    TRect ButtonRect(Integer Row) const
    {
        const Integer top = ClientHeight() - Margin - (Rows() - Row) * RowHeight;
        return Rect(ClientWidth() - Margin - buttonWidth_, top, ClientWidth() - Margin, top + RowHeight - 2);
    }

    void WndProc(TMessage& Message) override
    {
        // Claims the arrows, Enter and Escape for the view, so that they arrive in KeyDown instead
        // of serving the form's own dialog keys.
        if (Message.Msg == WM_GETDLGCODE) {
            Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        }
        TCustomControl::WndProc(Message);
    }

protected:
    void Paint() override
    {
        TCanvas* canvas = Canvas();
        canvas->Font()->Assign(Font());
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(ClientRect());
        canvas->TextOut(Margin, Margin + 2, dialog_.Model().Folder());

        TRect list = ListRect();
        // BF_ADJUST shrinks list to the area inside the edge, so the fill and the clipping of the
        // rows below leave the edge intact.
        DrawEdge(canvas->Handle(), list, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        canvas->Brush()->SetColor(clWindow);
        canvas->FillRect(list);
        for (Integer i = topIndex_; i < static_cast<Integer>(entries_.size()); ++i) {
            const TRect entry = EntryRect(i);
            TRect r;  // the last row may show in part
            // Rows run downwards, so the first one outside the list ends the loop. The text is
            // placed by entry but clipped to r, which cuts a partial last row off instead of
            // moving its text.
            if (!IntersectRect(r, entry, list)) break;
            const bool selected = IsSelected(i);
            canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
            canvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
            const AnsiString& name = entries_[i].Name;  // bytes that are not UTF-8 show as U+FFFD
            canvas->TextRect(r, entry.Left + 2, entry.Top + 2, entries_[i].IsFolder ? "[" + name + "]" : name);
        }
        // The last row drawn may have been a selected one; without this the captions would take
        // its highlight colour.
        canvas->Font()->SetColor(clWindowText);
        const std::vector<TFileFilter>& filters = dialog_.Model().Filters();
        // FilterIndex counts from 1: index 2 shows filters[1]. An index outside the list shows the
        // first filter, and the empty test below covers having no filters at all.
        const Integer filter =
            dialog_.FilterIndex() >= 1 && dialog_.FilterIndex() <= static_cast<Integer>(filters.size())
                ? dialog_.FilterIndex() - 1
                : 0;
        PaintRow(0, texts_.FileName, AcceptCaption());
        PaintRow(1, texts_.FileType, texts_.Cancel);
        TRect type = FieldRect(1);  // the name field is an edit of its own
        DrawEdge(canvas->Handle(), type, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        canvas->Brush()->SetColor(clWindow);
        canvas->TextRect(type, type.Left + 2, type.Top + 1, filters.empty() ? AnsiString() : filters[filter].Name);
        if (ShowsReadOnly()) PaintReadOnly();
    }

    void Resize() override
    {
        TCustomControl::Resize();
        // Must come first: FieldRect depends on the label and button widths measured here.
        MeasureCaptions();
        nameEdit_->SetBoundsRect(FieldRect(0));
    }

    void KeyDown(Word& Key, TShiftState Shift) override
    {
        TCustomControl::KeyDown(Key, Shift);
        // Runs after the inherited handling; a key that was set to 0 there matches no case and is
        // left alone.
        DialogKey(Key, Shift);
    }

    // Typing in the list goes to the name field.
    void KeyPress(WideChar& Key) override
    {
        TCustomControl::KeyPress(Key);
        // Backspace (8) is passed on like the printable characters. Other control characters, such
        // as the 13 of Enter, stay out of the name.
        if (Key != 8 && Key < 32) return;
        // Sent straight to the edit, so the view keeps the focus and the arrows go on moving
        // through the list.
        nameEdit_->Perform(WM_CHAR, Key, 0);
        Key = 0;
    }

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (Button != mbLeft) return;
        if (CanFocus() && !Focused()) SetFocus();
        const TPoint p{X, Y};
        if (PtInRect(ButtonRect(0), p)) return Confirm();
        if (PtInRect(ButtonRect(1), p)) return Finish(mrCancel);
        if (PtInRect(FieldRect(1), p)) return NextType();
        // While the box is hidden its rectangle is empty and contains no point, so this test needs
        // no check of the option.
        if (PtInRect(ReadOnlyRect(), p)) return ToggleReadOnly();
        const Integer index = EntryAt(p);
        if (index < 0) return;
        // The first press of a double click came without ssDouble and has already selected the
        // entry.
        if (Shift.Contains(ssDouble)) {
            Open(entries_[index].Name);
        } else {
            Select(index, Shift.Contains(ssCtrl));
        }
    }

private:
    // The keys of the list and the dialog, from the list or the name field; Key becomes 0 when taken.
    void DialogKey(Word& Key, TShiftState Shift)
    {
        switch (Key) {
            case VK_UP:
                if (Shift.Contains(ssAlt)) {
                    Open("..");
                } else {
                    Select(std::max(itemIndex_ - 1, 0), false);
                }
                break;
            case VK_DOWN:
                // With nothing chosen, -1 + 1 picks the first entry; on the last entry the choice
                // stays put. An empty list gives -1, which Select ignores.
                Select(std::min<Integer>(itemIndex_ + 1, static_cast<Integer>(entries_.size()) - 1), false);
                break;
            case VK_RETURN:
                Confirm();
                break;
            case VK_ESCAPE:
                Finish(mrCancel);
                break;
            case VK_F4:
                NextType();
                break;
            default:
                // Leaves Key as it is, so that Left, Right and the other keys still edit the name
                // when they come from the field.
                return;
        }
        Key = 0;
    }

    // Lets the arrows, Enter, Escape and F4 work on the list and the dialog while the focus is in
    // the name field.
    void NameKeyDown(TObject*, Word& Key, TShiftState Shift) { DialogKey(Key, Shift); }

    const char* AcceptCaption() const { return dialog_.ForSave() ? texts_.SaveButton : texts_.OpenButton; }

    // Makes the label column and the buttons wide enough for their captions in the control's font.
    void MeasureCaptions()
    {
        TCanvas* canvas = Canvas();
        canvas->Font()->Assign(Font());
        const auto widest = [canvas](std::initializer_list<const char*> Texts) {
            Integer width = 0;
            for (const char* text : Texts) width = std::max(width, canvas->TextWidth(text));
            return width;
        };
        // A widest label of 100 pixels gives a column of 108; one of 60 gives 68, so the minimum
        // of 84 holds. The 8 and 16 are the room around the text.
        labelWidth_ = std::max(MinLabelWidth, widest({texts_.FileName, texts_.FileType}) + 8);
        buttonWidth_ = std::max(MinButtonWidth, widest({AcceptCaption(), texts_.Cancel}) + 16);
    }

    void PaintReadOnly()
    {
        TCanvas* canvas = Canvas();
        const TRect row = ReadOnlyRect();
        // The box is 13 high and starts 2 below the top of a 17 high row, which leaves 2 pixels on
        // either side.
        TRect box = Bounds(row.Left, row.Top + 2, CheckSize, CheckSize);
        DrawFrameControl(canvas->Handle(), box, DFC_BUTTON, DFCS_BUTTONCHECK | (readOnly_ ? DFCS_CHECKED : 0));
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(row.Left + CheckSize + 6, row.Top + 1, texts_.ReadOnly);
        canvas->Brush()->SetStyle(bsSolid);
    }

    void ToggleReadOnly()
    {
        // Changes only the view's copy; the options follow in Finish, so cancelling leaves
        // ofReadOnly as it was.
        readOnly_ = !readOnly_;
        Invalidate();
    }

    // Names put into the field from the list, quoted when there are several, with the caret after them. The
    // field holds text, where bytes that are not UTF-8 become U+FFFD; while it shows them unchanged, the names
    // are what it holds, byte for byte.
    void ShowNames(const std::vector<AnsiString>& Names)
    {
        AnsiString text = Names.size() == 1 ? Names[0] : AnsiString();
        if (Names.size() > 1) {
            // Two names a.txt and b.txt become "a.txt" "b.txt", the form that SplitFileNames takes
            // apart again once the user edits it.
            for (const AnsiString& name : Names) text += (text.empty() ? "\"" : " \"") + name + "\"";
        }
        nameEdit_->SetText(text);
        // The caret counts characters, not bytes: "ä.txt" is 6 bytes long, but the caret goes to
        // 5.
        nameEdit_->SetSelStart(static_cast<Integer>(UTF8Decode(text).size()));
        shownNames_ = Names;
        // Read back from the edit rather than copied from text, because FieldNames compares with
        // what the edit returns, and that can differ from the bytes put in.
        shownText_ = nameEdit_->Text();
    }

    // The names in the field: those put there, else what was typed.
    std::vector<AnsiString> FieldNames() const
    {
        const AnsiString& typed = nameEdit_->Text();
        if (typed == shownText_) return shownNames_;
        if (dialog_.Options().Contains(ofAllowMultiSelect)) return SplitFileNames(typed);
        // Without multiple selection quotes and inner spaces stay part of the one name. A blank
        // field gives one empty name, which Confirm drops.
        return {Trim(typed)};
    }

    void PaintRow(Integer Row, const AnsiString& Label, const AnsiString& Button)
    {
        TCanvas* canvas = Canvas();
        const TRect field = FieldRect(Row);
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(Margin, field.Top + 3, Label);
        canvas->Brush()->SetStyle(bsSolid);
        TRect button = ButtonRect(Row);
        // DFCS_ADJUSTRECT shrinks button to its inside, where the caption is then centred.
        DrawFrameControl(canvas->Handle(), button, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
        canvas->Brush()->SetStyle(bsClear);
        canvas->DrawText(Button, button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        canvas->Brush()->SetStyle(bsSolid);
    }

    bool IsSelected(Integer Index) const
    {
        return std::find(selected_.begin(), selected_.end(), Index) != selected_.end();
    }

    Integer EntryAt(const TPoint& P)
    {
        // Keeps a click below the list from hitting an entry whose computed rectangle runs past
        // the list's bottom.
        if (!PtInRect(ListRect(), P)) return -1;
        for (Integer i = topIndex_; i < static_cast<Integer>(entries_.size()); ++i) {
            if (PtInRect(EntryRect(i), P)) return i;
        }
        return -1;
    }

    void Reload()
    {
        entries_.clear();
        // The directory of a root is the root itself, so ".." is listed only where there is a
        // parent. It is added without asking IncludeItem.
        if (ExtractFileDir(dialog_.Model().Folder()) != dialog_.Model().Folder()) entries_.push_back({"..", true});
        for (const TFolderEntry& entry : dialog_.Model().ListFolder())
            if (dialog_.IncludeItem(entry)) entries_.push_back(entry);
        // The old indices would point at other entries of the new list. Clearing the model's
        // selection makes CurrentPath give the folder again. The name field is left alone; Refresh
        // clears it where needed.
        itemIndex_ = -1;
        topIndex_ = 0;
        selected_.clear();
        dialog_.Model().SetSelection(AnsiString());
        Invalidate();
    }

    // Selecting files puts their names into the field; Add keeps the others with multiple selection.
    void Select(Integer Index, bool Add)
    {
        if (Index < 0) return;
        const bool multi = dialog_.Options().Contains(ofAllowMultiSelect);
        if (!(Add && multi)) selected_.clear();
        // Adding an entry that is already chosen keeps it once; it does not take it out.
        if (!IsSelected(Index)) selected_.push_back(Index);
        itemIndex_ = Index;
        const Integer visible = std::max<Integer>(1, (ListRect().Height() - 4) / ItemHeight());
        // Scrolls just far enough to show Index. With 10 visible rows and topIndex_ 0, index 12
        // gives clamp(0, 3, 12) = 3; with topIndex_ 5, index 2 gives 2. The minimum of one visible
        // row keeps the lower bound from passing the upper, which std::clamp requires.
        topIndex_ = std::clamp(topIndex_, Index - visible + 1, Index);
        std::vector<AnsiString> files;
        for (Integer i : selected_) {
            if (!entries_[i].IsFolder) files.push_back(entries_[i].Name);
        }
        // Choosing only folders leaves the field's text, so a name typed for saving survives a
        // walk through the list.
        if (!files.empty()) ShowNames(files);
        dialog_.Model().SetSelection(entries_[Index].Name);
        Invalidate();
        // Comes last, so a handler of OnSelectionChange finds the new CurrentPath and field.
        dialog_.SelectionChanged();
    }

    void Open(const AnsiString& Name)
    {
        // Name may refer to an entry of entries_, which Refresh can rebuild, so it must not be
        // used after that call.
        if (dialog_.TryAccept({Name})) return Finish(mrOk);
        Refresh();
    }

    void Confirm()
    {
        std::vector<AnsiString> names = FieldNames();
        if (names.size() == 1 && names[0].empty()) names.clear();
        // A name in the field wins over a folder chosen in the list; the folder is opened only
        // when the field is empty.
        if (names.empty() && itemIndex_ >= 0 && entries_[itemIndex_].IsFolder)
            names.push_back(entries_[itemIndex_].Name);
        if (names.empty()) return;
        if (dialog_.TryAccept(names)) return Finish(mrOk);
        Refresh();
    }

    // After a refused name: a folder that was opened shows its entries and clears the field.
    void Refresh()
    {
        // TryAccept returns false both for a refusal and for an opened folder; only a changed
        // folder tells them apart. After a refusal the field keeps its text for correction.
        if (shownFolder_ == dialog_.Model().Folder()) return Invalidate();
        shownFolder_ = dialog_.Model().Folder();
        ShowNames({});
        Reload();
        dialog_.FolderChanged();
    }

    void NextType()
    {
        const Integer count = static_cast<Integer>(dialog_.Model().Filters().size());
        if (count == 0) return;
        // Goes round: with three filters 1 becomes 2, 2 becomes 3 and 3 becomes 3 % 3 + 1 = 1.
        dialog_.SetFilterIndex(dialog_.FilterIndex() % count + 1);
        Reload();
        dialog_.TypeChanged();
    }

    // Confirmed names take the read-only choice into the options.
    void Finish(TModalResult Result)
    {
        // While the box is hidden, ofReadOnly stays as the program set it. TryAccept has already
        // asked OnCanClose by now, so that handler runs before the choice enters the options.
        if (Result == mrOk && ShowsReadOnly()) {
            TOpenOptions options = dialog_.Options();
            if (readOnly_) {
                options << ofReadOnly;
            } else {
                options >> ofReadOnly;
            }
            dialog_.SetOptions(options);
        }
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(Result);
    }

    // Must be declared before shownFolder_, whose initializer reads it. The dialog has to outlive
    // the view.
    TOpenDialog& dialog_;
    const TFileDialogTexts& texts_ = FileDialogTexts();
    Integer labelWidth_ = MinLabelWidth;
    Integer buttonWidth_ = MinButtonWidth;
    std::vector<TFolderEntry> entries_;
    // Indices into entries_ in the order they were chosen, which is also the order of the names in
    // the field.
    std::vector<Integer> selected_;
    Integer itemIndex_ = -1;
    Integer topIndex_ = 0;
    TEdit* nameEdit_ = nullptr;           // owned as a child control
    std::vector<AnsiString> shownNames_;  // the names that the field shows, with their bytes
    AnsiString shownText_;                // the field's text as they show
    bool readOnly_;
    // The folder that entries_ lists; Refresh compares it with the model's to notice a change.
    AnsiString shownFolder_ = dialog_.Model().Folder();
};

// The view belongs to the form and fills it, so its coordinates are the form's client coordinates
// too. The name field starts with the focus, ready for typing.
TFileChooserForm::TFileChooserForm(TComponent* AOwner, TOpenDialog& Dialog) : TForm(AOwner)
{
    SetCaption(Dialog.ShownTitle());
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetClientWidth(440);
    SetClientHeight(320);
    view_ = new TView(this, Dialog);
    view_->SetAlign(alClient);
    view_->SetParent(this);
    SetActiveControl(view_->NameEdit());
}

TFileChooserForm::~TFileChooserForm() = default;

// Refers to the view's own list, which changes when a folder is opened or another type is chosen;
// references to its entries do not last beyond that.
const std::vector<TFolderEntry>& TFileChooserForm::Entries() const
{
    return view_->Entries();
}

Integer TFileChooserForm::ItemIndex() const
{
    return view_->ItemIndex();
}

const AnsiString& TFileChooserForm::NameText() const
{
    return view_->Name();
}

TRect TFileChooserForm::ListRect() const
{
    return view_->ListRect();
}

TRect TFileChooserForm::EntryRect(Integer Index) const
{
    return view_->EntryRect(Index);
}

TRect TFileChooserForm::OkRect() const
{
    return view_->ButtonRect(0);
}

TRect TFileChooserForm::CancelRect() const
{
    return view_->ButtonRect(1);
}

TRect TFileChooserForm::TypeRect() const
{
    return view_->FieldRect(1);
}

TRect TFileChooserForm::ReadOnlyRect() const
{
    return view_->ReadOnlyRect();
}

// The state of the box, which can differ from ofReadOnly in the options until the dialog is
// confirmed.
bool TFileChooserForm::ReadOnlyChecked() const
{
    return view_->ReadOnlyChecked();
}
