// The grid's painting: the cells that meet the clip, the move line and the scroll bars.

#include "platform/ui/stdctrls/Grid.h"

#include "platform/graphics/Frames.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/GridTracks.h"
#include "platform/ui/stdctrls/InplaceEdit.h"

#include <algorithm>

using namespace gridtracks;

// Fixed cells return early, so they are never marked selected or focused, even when the selection
// spans their row.
TGridDrawState TCustomGrid::CellState(Integer ACol, Integer ARow) const
{
    TGridDrawState state;
    if (ACol < FixedCols() || ARow < FixedRows()) {
        state << gdFixed;
        return state;
    }
    const TGridRect sel = Selection();
    const bool inRow = ARow >= sel.Top && ARow <= sel.Bottom;
    // With goRowSelect the columns are not compared: each scrolled cell of the selected rows
    // counts as selected.
    if (inRow && (options_.Contains(goRowSelect) || (ACol >= sel.Left && ACol <= sel.Right))) state << gdSelected;
    // Focus inside the in-place editor counts as focus of the grid, so the current cell keeps its
    // state while it is edited.
    if (ACol == Col() && ARow == Row() && (Focused() || (editor_ && editor_->Focused()))) state << gdFocused;
    return state;
}

void TCustomGrid::Paint()
{
    UpdateLayout();
    wholeInvalid_ = false;
    scrolled_ = 0;
    // pixels outside this painting that show another scroll position are painted again next time
    if (TopRow() != viewTop_ || LeftCol() != viewLeft_) {
        // A negative viewTop_ means no scroll position is recorded yet; then there is nothing to
        // paint again and the position is only stored.
        if (viewTop_ >= 0) InvalidateView();
        viewTop_ = TopRow();
        viewLeft_ = LeftCol();
    }
    PaintCells();
    // Drawn after the cells, which would otherwise cover it.
    if (drag_ == dgMove && moveTo_ != moveFrom_) PaintMoveLine();
    PaintScrollBars();
}

// A bar across the cells where the dragged row (column) will land: before the target, or after it when the
// drag goes forward.
void TCustomGrid::PaintMoveLine()
{
    const Integer start = TrackStart(dragRows_, moveTo_);
    if (start < 0) return;
    // For a target that starts at 80 with size 20, a forward drag gives edge 80 + 20 + 1 = 101 and
    // a bar over pixels 100 and 101; a backward drag gives edge 80 and pixels 79 and 80.
    const Integer edge = moveTo_ > moveFrom_ ? start + TrackSize(dragRows_, moveTo_) + LineWidth : start;
    const TRect data = DataRect();
    Canvas()->Brush()->SetColor(clWindowText);
    Canvas()->FillRect(dragRows_ ? Rect(0, edge - 1, data.Right, edge + 1) : Rect(edge - 1, 0, edge + 1, data.Bottom));
}

void TCustomGrid::PaintCells()
{
    TCanvas* canvas = Canvas();
    const TRect data = DataRect();
    const Integer right = data.Right;
    const Integer bottom = data.Bottom;
    Integer usedRight = 0;
    Integer usedBottom = 0;
    const auto colSize = [this](Integer i) { return ColWidths(i); };
    const auto rowSize = [this](Integer i) { return RowHeights(i); };
    canvas->SaveDC();
    // Keeps a last row or column that is only partly visible from painting over the scroll bars.
    canvas->IntersectClipRect(0, 0, right, bottom);
    // only the cells that meet the clip are painted: a scroll or a written cell paints a strip
    TRect clip;
    canvas->GetClipBox(clip);
    ForEachVisible(RowCount(), FixedRows(), TopRow(), bottom, rowSize, [&](Integer row, Integer y) {
        const Integer h = RowHeights(row);
        // Kept up to date for skipped rows too, because the background fill after the walk starts
        // where the last visited track ends.
        usedBottom = y + h + LineWidth;
        const bool rowMeets = y < clip.Bottom && usedBottom > clip.Top;
        ForEachVisible(ColCount(), FixedCols(), LeftCol(), right, colSize, [&](Integer col, Integer x) {
            const Integer w = ColWidths(col);
            usedRight = x + w + LineWidth;
            // Returning true skips this cell but goes on with the walk; false would end it and
            // leave usedRight short of the last column.
            if (!rowMeets || x >= clip.Right || usedRight <= clip.Left) return true;
            PaintCell(col, row, Rect(x, y, x + w, y + h));
            const bool fixed = col < FixedCols() || row < FixedRows();
            const bool vert = options_.Contains(fixed ? goFixedVertLine : goVertLine);
            const bool horz = options_.Contains(fixed ? goFixedHorzLine : goHorzLine);
            canvas->Brush()->SetColor(vert || horz ? (fixed ? clWindowFrame : clBtnFace) : Color());
            // This strip is one line taller than the cell and so takes the corner pixel; the strip
            // below stops at x + w.
            canvas->FillRect(Rect(x + w, y, x + w + LineWidth, y + h + LineWidth));
            canvas->Brush()->SetColor(horz ? (fixed ? clWindowFrame : clBtnFace) : Color());
            canvas->FillRect(Rect(x, y + h, x + w, y + h + LineWidth));
            return true;
        });
        return true;
    });
    canvas->Brush()->SetColor(Color());
    // What no cell reached is filled here. Without rows or columns usedRight stays 0 and this
    // first fill covers the whole data area.
    canvas->FillRect(Rect(usedRight, 0, right, bottom));
    canvas->FillRect(Rect(0, usedBottom, std::min(usedRight, right), bottom));
    // Lifts the clip again, since the scroll bars painted later lie outside the data area.
    canvas->RestoreDC(-1);
}

void TCustomGrid::PaintCell(Integer ACol, Integer ARow, const TRect& ARect)
{
    TCanvas* canvas = Canvas();
    const TGridDrawState state = CellState(ACol, ARow);
    // The focused cell looks unselected unless goDrawFocusSelected or goRowSelect asks for the
    // highlight there too.
    const bool highlighted =
        state.Contains(gdSelected) &&
        (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect));
    // Set anew for each cell, because a highlighted cell before it may have left clHighlightText
    // on the canvas.
    canvas->Font()->Assign(Font());
    if (state.Contains(gdFixed)) {
        canvas->Brush()->SetColor(fixedColor_);
    } else if (highlighted) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else {
        canvas->Brush()->SetColor(Color());
    }
    // Without default drawing only the font and brush are prepared, and background, edge and focus
    // frame are left to DrawCell.
    if (defaultDrawing_) {
        canvas->FillRect(ARect);
        if (state.Contains(gdFixed) && Ctl3D()) {
            TRect edge = ARect;
            DrawEdge(canvas->Handle(), edge, BDR_RAISEDINNER, BF_RECT);
        }
    }
    DrawCell(ACol, ARow, ARect, state);
    // Comes after DrawCell so that the cell's content does not cover the focus frame.
    if (defaultDrawing_ && state.Contains(gdFocused) && !editing_ && !options_.Contains(goRowSelect))
        canvas->DrawFocusRect(ARect);
}

void TCustomGrid::DrawCell(Integer, Integer, const TRect&, TGridDrawState) {}

AnsiString TStringGrid::ShownText(const AnsiString& Text)
{
    // Works on its own string and puts one space for each replaced character, so length and
    // positions match Text.
    AnsiString shown = Text;
    std::replace_if(shown.begin(), shown.end(), IsBlankControl, ' ');
    return shown;
}

void TCustomGrid::PaintScrollBars()
{
    TCanvas* canvas = Canvas();
    if (hasVertBar_) PaintTextScrollBar(*canvas, Bar(true));
    if (hasHorzBar_) PaintTextScrollBar(*canvas, Bar(false));
    if (hasVertBar_ && hasHorzBar_) {
        const TRect data = DataRect();
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(Rect(data.Right, data.Bottom, ClientWidth(), ClientHeight()));
    }
}
