#pragma once
// The grid's in-place editor: a single-line edit over the current cell. Its text goes to the grid as the
// user types; keys that move between cells, Enter and Escape go to the grid.

#include "platform/ui/Controls.h"
#include "platform/ui/models/TextEditModel.h"
#include "platform/ui/stdctrls/Captions.h"

class TCustomGrid;

// One line of edit text in Rect, starting Indent pixels in: with the focus, the selection in the highlight
// colours or the caret. The canvas font is the control's.
void PaintEditLine(TCanvas& Canvas, const TTextEditModel& Model, const TRect& Rect, Integer Indent, bool Focused);
// The x of the caret position Pos on that line.
Integer EditLineX(TCanvas& Canvas, const TTextEditModel& Model, const TRect& Rect, Integer Indent, Integer Pos);

class TInplaceEdit : public TCustomControl {
public:
    explicit TInplaceEdit(TCustomGrid* Grid);

    TCustomGrid* Grid() const { return grid_; }
    TTextEditModel* Model() { return &model_; }
    AnsiString EditText() const { return model_.Text(); }
    // Sets the text from the grid without telling it back; the caret goes behind it, all selected.
    void SetEditText(const AnsiString& Value);
    // Takes the contents of the grid's current cell; the grid calls it each time the editor comes to a cell.
    virtual void UpdateContents();
    // Where the text lies in the edit: at the left (the default), the right or the centre.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

    void WndProc(TMessage& Message) override;

protected:
    // Where the text goes in the client area.
    virtual TRect EditRect();
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    void ModelChanged(TObject* Sender);
    Integer CaretAt(Integer X);
    // Where the text starts, from the left of the edit rectangle.
    Integer AlignedIndent();

    TCustomGrid* grid_;
    TTextEditModel model_;
    bool settingText_ = false;
    TAlignment alignment_ = taLeftJustify;
};
