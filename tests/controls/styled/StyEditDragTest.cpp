#include "controls/styled/StyEdit.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/styled/StyledTest.h"

namespace {

class StyEditDragTest : public StyledTest {
protected:
    TStyEdit* NewEdit(const AnsiString& Text)
    {
        form = NewForm();
        edit = Child<TStyEdit>(form, 20, 20, 200, 21);
        edit->SetText(Text);
        edit->SetOleDropTarget(true);
        edit->SetOleDropSource(true);
        form->Show();
        edit->SetFocus();
        Pump();
        return edit;
    }
    TPoint At(Integer Pos, Integer Dx = 0)
    {
        const TPoint p = PosOf(edit, Pos);
        return {p.X + Dx, p.Y + 3};
    }
    // Selects [From, To), then drags from inside the selection to the character position Target.
    void DragSelection(Integer From, Integer To, Integer Target, bool Copy = false)
    {
        edit->SetSelStart(From);
        edit->SetSelLength(To - From);
        Press(edit, At((From + To) / 2));
        if (Copy) Headless().InjectKeyDown(VK_CONTROL);
        MoveTo(edit, At(Target, 1));
        MoveTo(edit, At(Target));
        Release(edit, At(Target));
        if (Copy) Headless().InjectKeyUp(VK_CONTROL);
        Pump();
    }
    TForm* form = nullptr;
    TStyEdit* edit = nullptr;
};

TEST_F(StyEditDragTest, DraggingTheSelectionMovesOrCopiesIt)
{
    struct Case {
        Integer From, To, Target;
        bool Copy;
        const char* Expected;
    };
    const Case cases[] = {
        {1, 3, 5, false, "adebcf"},   // behind the selection: placed where the mouse was
        {3, 5, 1, false, "adebcf"},   // before it
        {1, 3, 5, true, "abcdebcf"},  // Ctrl copies
        {1, 4, 2, false, "abcdef"},   // onto the selection: nothing
    };
    for (const Case& c : cases) {
        NewEdit("abcdef");
        DragSelection(c.From, c.To, c.Target, c.Copy);
        EXPECT_EQ(edit->Text(), c.Expected) << c.From << ".." << c.To << " to " << c.Target;
        EXPECT_EQ(edit->DropCaret(), -1);
        EXPECT_FALSE(Dragging());
    }
}

TEST_F(StyEditDragTest, MovingIntoAnotherEditTakesTheTextAway)
{
    NewEdit("abc");
    auto* second = Child<TStyEdit>(form, 20, 60, 200, 21);
    second->SetText("xy");
    second->SetOleDropTarget(true);
    Pump();
    edit->SetSelStart(0);
    edit->SetSelLength(2);
    Press(edit, At(1));
    const TPoint target = PosOf(second, 1);
    const TPoint inEdit = edit->ScreenToClient(second->ClientToScreen({target.X, target.Y + 3}));
    MoveTo(edit, {inEdit.X + 1, inEdit.Y});
    MoveTo(edit, inEdit);
    Release(edit, inEdit);
    EXPECT_EQ(second->Text(), "xaby");
    EXPECT_EQ(edit->Text(), "c");
}

TEST_F(StyEditDragTest, DropsFromOtherPrograms)
{
    NewEdit("xy");
    const TPoint screen = edit->ClientToScreen(At(1));
    const TBackendPoint point{screen.X, screen.Y};
    Headless().InjectDropText("first\r\nsecond", &point);
    Pump();
    EXPECT_EQ(edit->Text(), "xfirsty") << "only the first line";
    Headless().InjectDropFiles({"/tmp/job.nc"}, &point);
    Pump();
    EXPECT_EQ(edit->Text(), "xfirsty") << "files are taken but change nothing";
}

}  // namespace
