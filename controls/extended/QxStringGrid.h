#pragma once
// The string grid of the command list and the job list: command files (text, one row per line, fields split
// at a separator and quoted) and binary cell files, row operations, a font of its own for fixed cells, cell
// alignment and canvas hooks, an in-place editor with a pick list or an ellipsis button, and events for
// caption clicks, leaving a cell, scrolling, column sizing and load and save progress.
//
// Cells are raw bytes. The file formats and row operations are the cell store's (TGridModel); the grid
// fires their progress with itself as sender.

#include "controls/extended/QxExGrids.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/stdctrls/Captions.h"

#include <memory>

class TQxStringGrid;

using TExitCellEvent =
    TDelegate<void(TQxStringGrid* Sender, Integer AColumn, Integer ARow, const AnsiString& EditText)>;
using TGetCellAlignmentEvent = TDelegate<void(TQxStringGrid* Sender, Integer AColumn, Integer ARow,
                                              TGridDrawState State, TAlignment& CellAlignment)>;
using TCaptionClickEvent = TDelegate<void(TQxStringGrid* Sender, Integer AColumn, Integer ARow)>;
using TProgress = TGridProgressEvent;
using TEditShowEvent = TDelegate<void(TQxStringGrid* Sender, Integer ACol, Integer ARow, bool& AllowEdit)>;
using TQxOnGetEditStyleEvent = TDelegate<void(TQxStringGrid* Sender, Integer AColumn, Integer ARow,
                                              TStrings* PickListStrings, TEditStyle& EditStyle)>;

// Sent to the grid: WParam the column, LParam the row; the cell becomes current and its editor shows with
// all text selected.
inline constexpr UINT WM_QXACTIVATECELL = 0x047B;

class TQxStringGrid : public TQxExStringGrid {
public:
    explicit TQxStringGrid(TComponent* AOwner);
    ~TQxStringGrid() override;

    // Default alignment of cell texts and of the in-place editor.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // The font of the fixed cells; setting copies the given font.
    TFont* FixedFont() const { return fixedFont_.get(); }
    void SetFixedFont(TFont* Value) { fixedFont_->Assign(Value); }
    // The items the in-place editor's list offers, as OnGetEditStyle last filled them.
    TStrings* PickList() const { return pickList_.get(); }
    TEditStyle EditStyle() const { return editStyle_; }

    // Command files: see TGridModel; the system uses ';' and '"' and strips quotes. The file forms show the
    // busy cursor while they load.
    void LoadFromCSV(const AnsiString& FileName, char Separator, char QuoteChar, bool StripQuotes);
    void SaveToCSV(const AnsiString& FileName, char Separator, char QuoteChar);
    // Binary cell files.
    void LoadFromFile(const AnsiString& FileName);
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);
    void SaveToStream(TStream* Stream);
    // Index is clamped; returns the new, empty row.
    TGridStrings InsertRow(Integer Index);
    void RemoveRow(Integer Index);
    // Empties every cell; the counts stay.
    void Clear();
    // Puts the rows of a grid filled elsewhere in place of this grid's in one step (see TGridModel).
    void TakeCells(TGridModel& Source);

    TDrawCellEvent OnSetCanvasProperties;
    TGetCellAlignmentEvent OnGetCellAlignment;
    TNotifyEvent OnColWidthsChanged;
    TCaptionClickEvent OnCaptionClick;
    TExitCellEvent OnExitCell;
    TProgress OnLoadProgress;
    TProgress OnSaveProgress;
    TNotifyEvent OnHorizontalScroll;
    TNotifyEvent OnVerticalScroll;
    TEditShowEvent OnShowEditor;
    TQxOnGetEditStyleEvent OnGetEditStyle;
    TNotifyEvent OnEditButtonClick;
    TNotifyEvent OnListBoxCloseUp;

    void WndProc(TMessage& Message) override;

    virtual void ExitCell(const AnsiString& EditText, Integer AColumn, Integer ARow);
    virtual void CaptionClick(Integer AColumn, Integer ARow);
    virtual void EditButtonClick();
    virtual void ListBoxCloseUp();

protected:
    virtual void SetCanvasProperties(Integer AColumn, Integer ARow, const TRect& Rect, TGridDrawState State);
    virtual TAlignment GetCellAlignment(Integer AColumn, Integer ARow, TGridDrawState State);
    virtual void DefaultDrawCell(Integer AColumn, Integer ARow, const TRect& Rect, TGridDrawState State);

    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
    bool CanEditShow() override;
    TEditStyle GetEditStyle(Integer ACol, Integer ARow) override;
    TInplaceEdit* CreateEditor() override;
    void ColWidthsChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    void ModelLoadProgress(TObject* Sender, Integer Progression, Integer Total);
    void ModelSaveProgress(TObject* Sender, Integer Progression, Integer Total);
    void FixedFontChanged(TObject* Sender);
    void ActivateCell(TMessage& Message);
    void Command(TMessage& Message);

    TAlignment alignment_ = taLeftJustify;
    TGridCoord pressedCell_{-1, -1};
    TEditStyle editStyle_ = esSimple;
    std::unique_ptr<TStringList> pickList_;
    std::unique_ptr<TFont> fixedFont_;
};

// The grid's in-place editor: aligned as the grid, its list showing the grid's pick list; it remembers the
// cell it got the focus on and reports that cell and its text to the grid's ExitCell when it loses it.
class TExInplaceEditList : public TQxExPubInplaceEditList {
public:
    explicit TExInplaceEditList(TQxStringGrid* Grid);

    void UpdateContents() override;
    void CloseUp(bool Accept) override;

protected:
    void FocusSet(HWND PreviousWnd) override;
    void FocusKilled(HWND NextWnd) override;
    void DoEditButtonClick() override;

private:
    TQxStringGrid* QxGrid() const { return static_cast<TQxStringGrid*>(Grid()); }

    TGridCoord focusCell_{-1, -1};
};
