/*
 * Drives drag and drop between two controls on one form, and drops injected as if from other
 * programs. Pressing the mouse in the source control starts the drag, moving it makes the
 * registered target log enter, over, leave and drop, and the end of the drag reaches a callback
 * that stores result and effect. The target picks the effect from the modifier keys and refuses
 * data without text. A custom drop source shows that it, and not the button's release, can decide
 * when the drop happens.
 */
#include "platform/ui/DragDrop.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// Records what reaches it; takes text only.
class TRecordingTarget : public IDropTarget {
public:
    std::vector<AnsiString> Log;
    Integer Effect(const TDropData& Data, Cardinal Keys)
    {
        if (!Data.HasText) return DROPEFFECT_NONE;
        return (Keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    Integer DragEnter(const TDropData& Data, Cardinal Keys, const TPoint&) override
    {
        // DragOver is not given the data, so the copy from DragEnter is kept to work out the
        // effect there.
        data_ = Data;
        Log.push_back("enter " + Data.Text);
        return Effect(Data, Keys);
    }
    Integer DragOver(Cardinal Keys, const TPoint&) override
    {
        Log.push_back("over");
        return Effect(data_, Keys);
    }
    void DragLeave() override { Log.push_back("leave"); }
    Integer Drop(const TDropData& Data, Cardinal Keys, const TPoint&) override
    {
        // The suffix would reveal a drop of files, which this target refuses and so should never
        // log.
        Log.push_back("drop " + Data.Text + (Data.Files.empty() ? "" : " files"));
        return Effect(Data, Keys);
    }

private:
    TDropData data_;
};

class DragDropTest : public UiTest {
protected:
    void SetUp() override
    {
        form = NewForm(300, 200);
        source = Child<TProbeControl>(form, 10, 10, 50, 50);
        source->SetTabStop(true);
        target = Child<TProbeControl>(form, 100, 10, 50, 50);
        // The target is registered with the address of a fixture member, so TearDown revokes it
        // before the recorder is destroyed.
        RegisterDragDrop(target, &recorder);
        // The drag begins inside the mouse-down handler, and its outcome arrives later through the
        // callback, after the moves and the release.
        source->OnMouseDown = TMouseEvent::Bind([this](TObject*, TMouseButton, TShiftState, Integer, Integer) {
            TDropData data;
            data.HasText = true;
            data.Text = "abc";
            DoDragDrop(source, data, DROPEFFECT_COPY | DROPEFFECT_MOVE, [this](HRESULT r, Integer e) {
                result = r;
                effect = e;
            });
        });
        form->Show();
        Pump();
    }
    void TearDown() override { RevokeDragDrop(target); }
    // Presses in the source, moves onto the target and lets go there (or presses Esc first).
    void Drag(bool Cancel, Cardinal Modifiers = 0)
    {
        const Word modifier = (Modifiers & bmCtrl) ? VK_CONTROL : 0;
        Press(source, {5, 5});
        if (modifier) Headless().InjectKeyDown(modifier);
        // Points are relative to the source, which stands at x 10 on the form. So 60 is form x 70,
        // in the gap between the controls; 100 is 110, inside the target, which starts at 100; 105
        // is a second point there.
        MoveTo(source, {60, 5});
        MoveTo(source, {100, 5});
        MoveTo(source, {105, 6});
        if (Cancel) Key(VK_ESCAPE);
        Release(source, {105, 6});
        // Lets the key go after the drop, so that a following drag starts without the modifier.
        if (modifier) Headless().InjectKeyUp(modifier);
        Pump();
    }
    TForm* form = nullptr;
    TProbeControl* source = nullptr;
    TProbeControl* target = nullptr;
    TRecordingTarget recorder;
    HRESULT result = 0;
    Integer effect = -1;
};

TEST_F(DragDropTest, DragWalksTheTargetsAndDrops)
{
    Drag(false);
    // The move through the gap logs nothing, the first point in the target gives enter, the second
    // over, and the release drop.
    const std::vector<AnsiString> expected{"enter abc", "over", "drop abc"};
    EXPECT_EQ(recorder.Log, expected);
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_FALSE(Dragging());
}

TEST_F(DragDropTest, CtrlCopiesAndEscCancels)
{
    Drag(false, bmCtrl);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    recorder.Log.clear();
    // The stored result and effect still hold the copy from the first drag, so this run has to
    // overwrite both.
    Drag(true);
    EXPECT_EQ(result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(recorder.Log.back(), "leave");
}

TEST_F(DragDropTest, DropsFromOtherProgramsGoUnderThePointerOrToTheFocus)
{
    const TPoint at = target->ClientToScreen({5, 5});
    const TBackendPoint point{at.X, at.Y};
    Headless().InjectDropText("from outside", &point);
    Headless().InjectDropFiles({"/tmp/a.nc"}, &point);
    Pump();
    // The files carry no text, which leaves "enter " with nothing after it; the refusal then ends
    // in leave instead of drop.
    const std::vector<AnsiString> expected{"enter from outside", "drop from outside", "enter ", "leave"};
    EXPECT_EQ(recorder.Log, expected) << "files are refused by this target";

    recorder.Log.clear();
    Headless().InjectDropText("nowhere");
    Pump();
    EXPECT_TRUE(recorder.Log.empty()) << "the focused control takes no drops";
    target->SetTabStop(true);
    target->SetFocus();
    Pump();
    // Without a point the text goes to the focused control, which is now the registered target.
    Headless().InjectDropText("focused");
    Pump();
    EXPECT_EQ(recorder.Log.back(), "drop focused");
}

// Holds the drag past the button's release until told to drop; records the effects it is shown.
class THoldingSource : public TInterfacedObject, public IDropSource {
public:
    bool Hold = true;
    std::vector<Integer> Effects;
    HRESULT QueryContinueDrag(bool Escape, Cardinal Keys) override
    {
        if (Escape) return DRAGDROP_S_CANCEL;
        // The condition groups as (button down or Hold) ? S_OK : drop, so while Hold is set a
        // release does not end the drag.
        return (Keys & MK_LBUTTON) || Hold ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(Integer Effect) override
    {
        Effects.push_back(Effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

TEST_F(DragDropTest, TheDropSourceDecidesWhenToDrop)
{
    TInterfaceRef<THoldingSource> holder(new THoldingSource);
    // The handler captures its own reference to the drop source, which keeps it alive as long as
    // the handler is.
    source->OnMouseDown = TMouseEvent::Bind([this, holder](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        TDropData data;
        data.HasText = true;
        data.Text = "abc";
        DoDragDrop(source, data, holder, DROPEFFECT_COPY | DROPEFFECT_MOVE, [this](HRESULT r, Integer e) {
            result = r;
            effect = e;
        });
    });
    Press(source, {5, 5});
    MoveTo(source, {60, 5});
    MoveTo(source, {105, 6});
    Release(source, {105, 6});
    Pump();
    EXPECT_TRUE(Dragging()) << "the source holds the drag";
    // One entry for each move: nothing accepts in the gap, then the target offers a move. The
    // release at the same point adds none.
    EXPECT_EQ(holder->Effects, (std::vector<Integer>{DROPEFFECT_NONE, DROPEFFECT_MOVE}));
    holder->Hold = false;
    // With Hold cleared, the next release makes QueryContinueDrag answer with a drop.
    Release(source, {106, 6});
    Pump();
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(recorder.Log.back(), "drop abc");
}

}  // namespace
