#pragma once
// The grids: TCustomGrid paints and scrolls the cells of a TGridModel and moves the current cell by mouse,
// keys, wheel and its own scroll bars; TDrawGrid leaves the cells' contents to OnDrawCell; TStringGrid shows
// the model's texts and edits them in place.
//
// Only the rows and columns in view are measured and painted, so the cost of a repaint does not grow with
// the number of rows.

#include "platform/ui/Controls.h"
#include "platform/ui/models/GridModel.h"
#include "platform/ui/stdctrls/ScrollRepeat.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

#include <memory>
#include <utility>

class TInplaceEdit;

ZV_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
        goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor,
        goThumbTracking);
using TGridOptions = Set<TGridOption, goFixedVertLine, goThumbTracking>;

ZV_ENUM(TGridDrawStateItem, gdSelected, gdFocused, gdFixed);
using TGridDrawState = Set<TGridDrawStateItem, gdSelected, gdFixed>;

// What the in-place editor offers beside the text of a cell: nothing, a button, or a list to pick from.
ZV_ENUM(TEditStyle, esSimple, esEllipsis, esPickList);

using TDrawCellEvent = TDelegate<void(TObject* Sender, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = TDelegate<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TGetEditEvent = TDelegate<void(TObject* Sender, Integer ACol, Integer ARow, AnsiString& Value)>;
using TSetEditEvent = TDelegate<void(TObject* Sender, Integer ACol, Integer ARow, const AnsiString& Value)>;
using TMovedEvent = TDelegate<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    // The cells, counts, sizes, current cell and scroll position live here; the grid follows its changes.
    TGridModel* Model() const { return model_.get(); }

    Integer ColCount() const { return model_->ColCount(); }
    void SetColCount(Integer Value) { model_->SetColCount(Value); }
    Integer RowCount() const { return model_->RowCount(); }
    void SetRowCount(Integer Value) { model_->SetRowCount(Value); }
    Integer FixedCols() const { return model_->FixedCols(); }
    void SetFixedCols(Integer Value) { model_->SetFixedCols(Value); }
    Integer FixedRows() const { return model_->FixedRows(); }
    void SetFixedRows(Integer Value) { model_->SetFixedRows(Value); }
    Integer DefaultColWidth() const { return model_->DefaultColWidth(); }
    void SetDefaultColWidth(Integer Value);
    Integer DefaultRowHeight() const { return model_->DefaultRowHeight(); }
    void SetDefaultRowHeight(Integer Value) { model_->SetDefaultRowHeight(Value); }
    Integer ColWidths(Integer Index) const { return model_->ColWidths(Index); }
    void SetColWidths(Integer Index, Integer Value);
    Integer RowHeights(Integer Index) const { return model_->RowHeights(Index); }
    void SetRowHeights(Integer Index, Integer Value) { model_->SetRowHeights(Index, Value); }

    // Moving the current cell asks OnSelectCell first; a refused cell leaves everything as it was.
    Integer Col() const { return model_->Col(); }
    void SetCol(Integer Value) { MoveCurrent(Value, Row(), false); }
    Integer Row() const { return model_->Row(); }
    void SetRow(Integer Value) { MoveCurrent(Col(), Value, false); }
    TGridRect Selection() const { return model_->Selection(); }
    void SetSelection(const TGridRect& Value) { model_->SetSelection(Value); }
    Integer TopRow() const { return model_->TopRow(); }
    void SetTopRow(Integer Value) { model_->SetTopRow(Value); }
    Integer LeftCol() const { return model_->LeftCol(); }
    void SetLeftCol(Integer Value) { model_->SetLeftCol(Value); }
    // The scrolled rows (columns) that fit whole into the view, at least one.
    Integer VisibleRowCount();
    Integer VisibleColCount();

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions Value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // The scroll bars the grid may show; each shows only while its rows (columns) do not fit.
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);

    // The cell's rectangle in client coordinates (without its grid lines); empty when it is out of view.
    TRect CellRect(Integer ACol, Integer ARow);
    // The cell under a client point; -1 for a coordinate beyond the cells.
    void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow);
    TGridCoord MouseCoord(Integer X, Integer Y);

    // The in-place editor: on while it shows. Turning it on shows it only when CanEditShow allows.
    bool EditorMode() const;
    void SetEditorMode(bool Value);
    // Made by CreateEditor when the editor first shows.
    TInplaceEdit* InplaceEditor() const { return editor_; }

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    // After the user dragged a row (column) to a new place.
    TMovedEvent OnRowMoved;
    TMovedEvent OnColumnMoved;

    void WndProc(TMessage& Message) override;

protected:
    friend class TInplaceEdit;
    friend class TInplaceEditList;

    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Resize() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

    // Draws one cell's contents after the background; the draw grid calls OnDrawCell.
    virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
    virtual bool SelectCell(Integer ACol, Integer ARow);
    virtual void TopLeftChanged();
    // The text the editor starts with, and where the editor's text goes as the user types.
    virtual AnsiString GetEditText(Integer ACol, Integer ARow);
    virtual void SetEditText(Integer ACol, Integer ARow, const AnsiString& Value);
    virtual bool CanEditShow();
    // The editor of the cells; the grid owns it.
    virtual TInplaceEdit* CreateEditor();
    // What the editor offers in a cell; it asks each time it takes a cell's contents.
    virtual TEditStyle GetEditStyle(Integer ACol, Integer ARow);
    // Moves a row (column) with everything on it; the current cell stays on its row (column).
    void MoveRow(Integer FromIndex, Integer ToIndex);
    void MoveColumn(Integer FromIndex, Integer ToIndex);
    virtual void RowMoved(Integer FromIndex, Integer ToIndex);
    virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
    // After column widths changed: set from code or sized with the mouse.
    virtual void ColWidthsChanged() {}
    void ShowEditor();
    void HideEditor();

private:
    enum TDrag { dgNone, dgCells, dgVertThumb, dgHorzThumb, dgSize, dgMove };

    void ModelChanged(TObject* Sender);
    // One cell's text changed: only its rectangle is painted again.
    void ModelCellChanged(TObject* Sender, Integer ACol, Integer ARow);
    // Only the scroll position changed: the pixels of the rows (columns) that stay in view are moved.
    void ModelTopLeftChanged(TObject* Sender);
    // Moves the scrolled rows' (Rows) or columns' pixels from the first one shown Old to the present one;
    // the fixed ones stay. A step past the view paints everything again.
    void ScrollTracks(bool Rows, Integer Old);
    // The whole grid is painted again, at the present scroll position.
    void InvalidateView();
    void UpdateLayout();
    // The client area less the scroll bars.
    TRect DataRect() const;
    void MoveCurrent(Integer ACol, Integer ARow, bool Extend);
    void MoveBy(Integer DCol, Integer DRow, bool Extend);
    void PaintCells();
    void PaintScrollBars();
    void PaintCell(Integer ACol, Integer ARow, const TRect& ARect);
    TGridDrawState CellState(Integer ACol, Integer ARow) const;
    void Scroll(bool Vertical, WPARAM Code, Integer Position);
    TTextScrollBar Bar(bool Vertical) const;
    bool ScrollBarMouseDown(Integer X, Integer Y);
    // A drag of the thumb: it follows the mouse, holding the point where it was grabbed; the view follows with
    // goThumbTracking, else on release.
    void ThumbTo(bool Vertical, Integer X, Integer Y);
    // Visit(index, start) for the rows (Rows) or columns in view, fixed ones first, while they start before
    // the end of the cells; Visit returns whether to go on.
    template <class Visit>
    void ForEachVisibleTrack(bool Rows, Visit VisitTrack);
    Integer TrackSize(bool Rows, Integer Index) const;
    // Where a row (column) in view starts; -1 when it is out of view.
    Integer TrackStart(bool Rows, Integer Index);
    // The row (column) at a client coordinate; -1 beyond the cells.
    Integer TrackAt(bool Rows, Integer Pos);
    // The row (column) whose end line in the fixed column (row) is under the mouse, when it may be sized.
    Integer DividerAt(bool Rows, Integer X, Integer Y);
    // The split cursor over a divider that may be dragged and while one is; crDefault elsewhere.
    TCursor SizingCursor();
    bool StartMove(TGridCoord Cell);
    // Where the scrolled rows (columns) show: from behind the fixed ones to the scroll bar.
    std::pair<Integer, Integer> ScrolledSpan(bool Rows);
    // Takes the track under the mouse as the dragged one's target; before the view, the first in it; past
    // its end, the last whole one.
    void MoveTargetAt(Integer Pos);
    // A step of the repeat while moving: scrolls one track toward a mouse before or past the view.
    void MoveScrollStep(const TPoint& Point);
    void PaintMoveLine();
    void LoadEditor();
    void PlaceEditor();
    void EditorTextChanged();
    void CancelEdit();

    std::unique_ptr<TGridModel> model_;
    TInplaceEdit* editor_ = nullptr;  // owned as a child control, made on first use
    bool editing_ = false;
    bool updatingCell_ = false;  // the editor is writing into the cell
    AnsiString editOriginal_;
    TGridCoord editCell_{-1, -1};
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    bool defaultDrawing_ = true;
    TColor fixedColor_ = clBtnFace;
    TBorderStyle borderStyle_ = bsSingle;
    TScrollStyle scrollBars_ = ssBoth;
    Integer lastTop_ = 1;
    Integer lastLeft_ = 1;
    // The scroll position the pixels on the surface show; -1 before the first full invalidation.
    Integer viewTop_ = -1;
    Integer viewLeft_ = -1;
    bool wholeInvalid_ = false;  // invalidated whole since the last painting: changes need not be told
    Integer scrolled_ = 0;       // pixels scrolled since the last painting
    bool hasVertBar_ = false;
    bool hasHorzBar_ = false;
    Integer visibleRows_ = 1;
    Integer visibleCols_ = 1;
    TDrag drag_ = dgNone;
    TTextScrollPress scrollPress_{this};
    TScrollRepeat moveScroll_{this};
    TGridCoord anchor_{1, 1};
    bool dragRows_ = false;  // sizing or moving rows rather than columns
    Integer sizingIndex_ = -1;
    Integer sizingStart_ = 0;
    Integer moveFrom_ = -1;
    Integer moveTo_ = -1;
    Integer thumbGrab_ = 0;      // from the thumb's start to the mouse
    Integer thumbPosition_ = 0;  // where a dragged thumb is
};

class TDrawGrid : public TCustomGrid {
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

protected:
    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
};

class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

    AnsiString Cells(Integer ACol, Integer ARow) const { return Model()->Cells(ACol, ARow); }
    void SetCells(Integer ACol, Integer ARow, const AnsiString& Value) { Model()->SetCells(ACol, ARow, Value); }
    TObject* Objects(Integer ACol, Integer ARow) const { return Model()->Objects(ACol, ARow); }
    void SetObjects(Integer ACol, Integer ARow, TObject* Value) { Model()->SetObjects(ACol, ARow, Value); }
    TGridStrings Rows(Integer Index) { return Model()->Rows(Index); }
    TGridStrings Cols(Integer Index) { return Model()->Cols(Index); }
    void SetRows(Integer Index, TStrings* Value) { Model()->SetRows(Index, Value); }
    void SetCols(Integer Index, TStrings* Value) { Model()->SetCols(Index, Value); }

protected:
    // A cell's text as it is drawn: tab, vertical tab and form feed as blanks (the font has no glyph for them).
    static AnsiString ShownText(const AnsiString& Text);
    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
    AnsiString GetEditText(Integer ACol, Integer ARow) override;
    void SetEditText(Integer ACol, Integer ARow, const AnsiString& Value) override;
};
