/*
 * Puts events, a separate font for fixed cells and a custom in-place editor on top of the base
 * string grid. Loading, saving and row operations go straight to the grid's model, whose progress
 * is passed on as the grid's own events. Drawing runs through overridable steps, each with an
 * optional handler. The editor created here works closely with its grid: it takes the alignment
 * and pick list from it and reports focus loss, list closing and button clicks back through the
 * grid's virtual methods.
 */
#include "controls/extended/QxStringGrid.h"

#include "platform/graphics/TextFlags.h"
#include "platform/ui/BusyCursor.h"
#include "storage/QuDrawText.h"
#include "storage/QxComponentUtils.h"

TQxStringGrid::TQxStringGrid(TComponent* AOwner)
    : TQxExStringGrid(AOwner), pickList_(std::make_unique<TStringList>()), fixedFont_(std::make_unique<TFont>())
{
    // The copy is made before OnChange is bound, so filling the font does not call the handler on
    // a grid still under construction.
    fixedFont_->Assign(Font());
    fixedFont_->OnChange = TNotifyEvent(this, &TQxStringGrid::FixedFontChanged);
    Model()->OnLoadProgress = TGridProgressEvent(this, &TQxStringGrid::ModelLoadProgress);
    Model()->OnSaveProgress = TGridProgressEvent(this, &TQxStringGrid::ModelSaveProgress);
}

TQxStringGrid::~TQxStringGrid()
{
    // The model is reached through the base class and can still exist when this class's part is
    // gone, so its callbacks into this object are removed first.
    Model()->OnLoadProgress = nullptr;
    Model()->OnSaveProgress = nullptr;
}

void TQxStringGrid::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
    // The editor may not exist yet; one created later reads the grid's alignment in its
    // constructor.
    if (InplaceEditor()) InplaceEditor()->SetAlignment(Value);
}

void TQxStringGrid::FixedFontChanged(TObject*)
{
    // Runs for a font copied in by SetFixedFont as well as for a property changed directly on
    // FixedFont(), so both repaint the grid.
    Invalidate();
}

void TQxStringGrid::ModelLoadProgress(TObject*, Integer Progression, Integer Total)
{
    if (OnLoadProgress) OnLoadProgress(this, Progression, Total);
}

void TQxStringGrid::ModelSaveProgress(TObject*, Integer Progression, Integer Total)
{
    if (OnSaveProgress) OnSaveProgress(this, Progression, Total);
}

// ---- Files and rows ----

void TQxStringGrid::LoadFromCSV(const AnsiString& FileName, char Separator, char QuoteChar, bool StripQuotes)
{
    // The cursor object lives until the end of the scope, so an exception from the load ends the
    // busy state as well.
    const TBusyCursor busy;
    Model()->LoadFromCSV(FileName, Separator, QuoteChar, StripQuotes);
}

void TQxStringGrid::SaveToCSV(const AnsiString& FileName, char Separator, char QuoteChar)
{
    Model()->SaveToCSV(FileName, Separator, QuoteChar);
}

void TQxStringGrid::LoadFromFile(const AnsiString& FileName)
{
    const TBusyCursor busy;
    Model()->LoadFromFile(FileName);
}

void TQxStringGrid::LoadFromStream(TStream* Stream)
{
    Model()->LoadFromStream(Stream);
}

void TQxStringGrid::SaveToFile(const AnsiString& FileName)
{
    Model()->SaveToFile(FileName);
}

void TQxStringGrid::SaveToStream(TStream* Stream)
{
    Model()->SaveToStream(Stream);
}

TGridStrings TQxStringGrid::InsertRow(Integer Index)
{
    return Model()->InsertRow(Index);
}

void TQxStringGrid::TakeCells(TGridModel& Source)
{
    // Source is handed over as a modifiable reference, so a caller should not count on its cells
    // afterwards.
    Model()->TakeCells(Source);
}

void TQxStringGrid::RemoveRow(Integer Index)
{
    Model()->RemoveRow(Index);
}

void TQxStringGrid::Clear()
{
    Model()->Clear();
}

// ---- Drawing ----

void TQxStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState)
{
    // With one fixed column and one fixed row, cells 0,5 and 3,0 take the fixed font and 1,1 does
    // not. It is set before any handler runs, so a handler starts from the right font.
    if (ACol < FixedCols() || ARow < FixedRows()) Canvas()->Font()->Assign(fixedFont_.get());
    // An OnDrawCell handler takes the place of the drawing below, so neither OnSetCanvasProperties
    // nor OnGetCellAlignment is called from here.
    if (OnDrawCell) {
        TQxExStringGrid::DrawCell(ACol, ARow, ARect, AState);
        return;
    }
    SetCanvasProperties(ACol, ARow, ARect, AState);
    DefaultDrawCell(ACol, ARow, ARect, AState);
    // The font and brush are put back because the fixed font or the canvas hook may have changed
    // them, and the canvas is shared by the cells drawn next.
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->Assign(Brush());
}

void TQxStringGrid::SetCanvasProperties(Integer AColumn, Integer ARow, const TRect& Rect, TGridDrawState State)
{
    if (OnSetCanvasProperties) OnSetCanvasProperties(this, AColumn, ARow, Rect, State);
}

TAlignment TQxStringGrid::GetCellAlignment(Integer AColumn, Integer ARow, TGridDrawState State)
{
    TAlignment alignment = alignment_;
    // The handler receives the grid's alignment and may overwrite it for this cell; a handler that
    // leaves it alone keeps the default. Only the drawn text is affected, as the editor uses the
    // grid's alignment.
    if (OnGetCellAlignment) OnGetCellAlignment(this, AColumn, ARow, State, alignment);
    return alignment;
}

void TQxStringGrid::DefaultDrawCell(Integer AColumn, Integer ARow, const TRect& Rect, TGridDrawState State)
{
    TCanvas* canvas = Canvas();
    // A row too low for one line of text in the current font is left without even its background
    // fill. The font set by the canvas hook counts here.
    if (RowHeights(ARow) < CanvasTextHeight(canvas)) return;
    canvas->FillRect(Rect);
    const AnsiString text = ShownText(Cells(AColumn, ARow));
    // The background is already filled at this point, so an empty cell still erases what was there
    // before.
    if (text.empty()) return;
    TRect r = Rect;
    // Leaves a margin of two pixels on each side: a cell from 0,0 to 100,20 gets its text between
    // 2,2 and 98,18.
    InflateRect(r, -2, -2);
    // Vertical centring works only together with the single-line flag, and DT_NOPREFIX keeps an
    // ampersand in the cell visible instead of underlining the next character.
    const Cardinal format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentFlags(GetCellAlignment(AColumn, ARow, State));
    DrawCanvasText(canvas, text, -1, format, r);
}

// ---- Editing ----

bool TQxStringGrid::CanEditShow()
{
    bool allow = TQxExStringGrid::CanEditShow();
    // The handler can only refuse what the base has allowed, never permit what it has refused. A
    // refusal also turns the editor mode off, so the grid does not stay in editing mode without an
    // editor.
    if (allow && OnShowEditor) {
        OnShowEditor(this, Col(), Row(), allow);
        if (!allow) SetEditorMode(false);
    }
    return allow;
}

TEditStyle TQxStringGrid::GetEditStyle(Integer ACol, Integer ARow)
{
    // Starts afresh for each query, so the style chosen for one cell does not carry over to the
    // next. The pick list is emptied for the same reason before the handler fills it.
    editStyle_ = esSimple;
    if (OnGetEditStyle) {
        pickList_->Clear();
        OnGetEditStyle(this, ACol, ARow, pickList_.get(), editStyle_);
    }
    return editStyle_;
}

TInplaceEdit* TQxStringGrid::CreateEditor()
{
    // The editor casts its grid back to TQxStringGrid without a check, which holds because this
    // grid is what it is given.
    return new TExInplaceEditList(this);
}

void TQxStringGrid::ExitCell(const AnsiString& EditText, Integer AColumn, Integer ARow)
{
    // The event takes the text last, whereas this method takes it first.
    if (OnExitCell) OnExitCell(this, AColumn, ARow, EditText);
}

void TQxStringGrid::EditButtonClick()
{
    if (OnEditButtonClick) OnEditButtonClick(this);
}

void TQxStringGrid::ListBoxCloseUp()
{
    if (OnListBoxCloseUp) OnListBoxCloseUp(this);
}

// ---- Mouse, messages and notifications ----

void TQxStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TQxExStringGrid::MouseDown(Button, Shift, X, Y);
    // Only a left press is remembered; another button overwrites the remembered cell.
    pressedCell_ = Button == mbLeft ? MouseCoord(X, Y) : TGridCoord{-1, -1};
}

void TQxStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        const TGridCoord cell = MouseCoord(X, Y);
        // A caption click needs press and release on the same fixed cell: pressing on 2,0 and
        // releasing on 3,0 raises nothing. It is raised before the base handles the release.
        if (cell == pressedCell_ && (cell.X < FixedCols() || cell.Y < FixedRows())) CaptionClick(cell.X, cell.Y);
    }
    pressedCell_ = {-1, -1};
    TQxExStringGrid::MouseUp(Button, Shift, X, Y);
}

void TQxStringGrid::CaptionClick(Integer AColumn, Integer ARow)
{
    if (OnCaptionClick) OnCaptionClick(this, AColumn, ARow);
}

void TQxStringGrid::ColWidthsChanged()
{
    if (OnColWidthsChanged) OnColWidthsChanged(this);
}

void TQxStringGrid::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_QXACTIVATECELL:
            return ActivateCell(Message);
        case WM_COMMAND:
            return Command(Message);
        default:
            break;
    }
    TQxExStringGrid::WndProc(Message);
    // The base has handled the message by now, so a handler sees the new scroll position.
    // Scrolling that arrives without these messages raises no event here.
    if (Message.Msg == WM_HSCROLL && OnHorizontalScroll) OnHorizontalScroll(this);
    if (Message.Msg == WM_VSCROLL && OnVerticalScroll) OnVerticalScroll(this);
}

void TQxStringGrid::ActivateCell(TMessage& Message)
{
    // The cell is made current before the editor is switched on, so that it opens on the new cell.
    // WParam 2 and LParam 5 select column 2, row 5.
    SetCol(static_cast<Integer>(Message.WParam));
    SetRow(static_cast<Integer>(Message.LParam));
    SetEditorMode(true);
    if (InplaceEditor()) InplaceEditor()->Model()->SelectAll();
}

// A command of the editor is the base's; one of another child goes back to that child as CN_COMMAND.
void TQxStringGrid::Command(TMessage& Message)
{
    const auto from = static_cast<HWND>(Message.LParam);
    // The editor is tested before FindControl, so its own commands do not end up in the branch
    // that sends them back to a child.
    if (EditorMode() && InplaceEditor() && from == InplaceEditor()->Handle()) {
        TQxExStringGrid::WndProc(Message);
    } else if (TWinControl* child = FindControl(from)) {
        Message.Result = child->Perform(CN_COMMAND, Message.WParam, Message.LParam);
    } else {
        TQxExStringGrid::WndProc(Message);
    }
}

// ---- In-place editor ----

TExInplaceEditList::TExInplaceEditList(TQxStringGrid* Grid) : TQxExPubInplaceEditList(Grid)
{
    SetAlignment(Grid->Alignment());
}

void TExInplaceEditList::UpdateContents()
{
    TQxExPubInplaceEditList::UpdateContents();
    // The base runs first, and the style is read after it. The items are copied, so a later change
    // to the grid's list shows only after another update.
    if (EditStyle() == esPickList) PickList()->Items()->Assign(QxGrid()->PickList());
}

void TExInplaceEditList::CloseUp(bool Accept)
{
    TQxExPubInplaceEditList::CloseUp(Accept);
    // Reported for an accepted and a cancelled list alike; the event does not tell which.
    QxGrid()->ListBoxCloseUp();
}

void TExInplaceEditList::FocusSet(HWND PreviousWnd)
{
    // The cell is stored because the grid's current cell may have moved by the time focus is lost:
    // an editor focused on 2,3 still reports 2,3 after a move to 2,4.
    focusCell_ = {Grid()->Col(), Grid()->Row()};
    TQxExPubInplaceEditList::FocusSet(PreviousWnd);
}

void TExInplaceEditList::FocusKilled(HWND NextWnd)
{
    // The text is reported before the base handles the focus loss, while the editor still holds
    // what was typed.
    QxGrid()->ExitCell(EditText(), focusCell_.X, focusCell_.Y);
    TQxExPubInplaceEditList::FocusKilled(NextWnd);
}

void TExInplaceEditList::DoEditButtonClick()
{
    TQxExPubInplaceEditList::DoEditButtonClick();
    QxGrid()->EditButtonClick();
}

namespace {

const TPublished<TQxExStringGrid> exStringGrid =
    TPublished<TQxExStringGrid>()
        .Property("AboutQx", &TQxExStringGrid::AboutQx)
        .Property("HintColor", &TQxExStringGrid::HintColor, &TQxExStringGrid::SetHintColor)
        .Type(TypeInfoTColor())
        .Default(clDefault)
        .Property("DotNetHighlighting", &TQxExStringGrid::DotNetHighlighting, &TQxExStringGrid::SetDotNetHighlighting)
        .Default(false)
        .Property("OnParentColorChange", &TQxExStringGrid::OnParentColorChange);

// The default for Alignment matches the initial value of alignment_; change them together.
const TPublished<TQxStringGrid> stringGrid =
    TPublished<TQxStringGrid>()
        .Property("Alignment", &TQxStringGrid::Alignment, &TQxStringGrid::SetAlignment)
        .Default(taLeftJustify)
        .Property("FixedFont", &TQxStringGrid::FixedFont, &TQxStringGrid::SetFixedFont)
        .Property("OnCaptionClick", &TQxStringGrid::OnCaptionClick)
        .Property("OnColWidthsChanged", &TQxStringGrid::OnColWidthsChanged)
        .Property("OnEditButtonClick", &TQxStringGrid::OnEditButtonClick)
        .Property("OnExitCell", &TQxStringGrid::OnExitCell)
        .Property("OnGetCellAlignment", &TQxStringGrid::OnGetCellAlignment)
        .Property("OnGetEditStyle", &TQxStringGrid::OnGetEditStyle)
        .Property("OnHorizontalScroll", &TQxStringGrid::OnHorizontalScroll)
        .Property("OnListBoxCloseUp", &TQxStringGrid::OnListBoxCloseUp)
        .Property("OnLoadProgress", &TQxStringGrid::OnLoadProgress)
        .Property("OnSaveProgress", &TQxStringGrid::OnSaveProgress)
        .Property("OnSetCanvasProperties", &TQxStringGrid::OnSetCanvasProperties)
        .Property("OnShowEditor", &TQxStringGrid::OnShowEditor)
        .Property("OnVerticalScroll", &TQxStringGrid::OnVerticalScroll);

}  // namespace
