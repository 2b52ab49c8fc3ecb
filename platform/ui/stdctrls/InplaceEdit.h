#pragma once
// The grid's in-place editor: a single-line edit over the current cell. Its text goes to the grid as the
// user types; keys that move between cells, Enter and Escape go to the grid.

#include "platform/ui/Controls.h"
#include "platform/ui/models/TextEditModel.h"

class TCustomGrid;

class TInplaceEdit : public TCustomControl {
public:
    explicit TInplaceEdit(TCustomGrid* Grid);

    TCustomGrid* Grid() const { return grid_; }
    TTextEditModel* Model() { return &model_; }
    AnsiString EditText() const { return model_.Text(); }
    // Sets the text from the grid without telling it back; the caret goes behind it, all selected.
    void SetEditText(const AnsiString& Value);

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    void ModelChanged(TObject* Sender);
    Integer CaretAt(Integer X);
    Integer TextX(Integer Pos);

    TCustomGrid* grid_;
    TTextEditModel model_;
    bool settingText_ = false;
};
