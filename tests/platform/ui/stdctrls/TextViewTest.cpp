/*
 * Holds a plain memo and a rich edit to the same answers for the edit-control messages about
 * lines, selection and positions. Both get one text on one form with wrapping off, so line numbers
 * depend on the line breaks alone, and the same expectations then run against either control.
 */
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"

namespace {

class TextViewTest : public TextControlTest {
protected:
    // A memo and a rich edit side by side, both without wrapping, holding the same text.
    std::vector<TWinControl*> NewViews(const AnsiString& Text)
    {
        TForm* form = NewForm();
        auto* memo = Child<TMemo>(form, 10, 10, 150, 60);
        memo->SetWordWrap(false);
        memo->SetText(Text);
        auto* rich = Child<TRichEdit>(form, 170, 10, 150, 60);
        rich->SetWordWrap(false);
        rich->SetText(Text);
        form->Show();
        Pump();
        return {memo, rich};
    }
};

TEST_F(TextViewTest, MemoAndRichEditAnswerTheLayoutMessagesAlike)
{
    // Each LF counts as one character: the lines start at 0, 4 and 8, and 3 + 1 + 3 + 1 + 5 gives
    // the length 13. EM_LINELENGTH takes a character position, so 9 asks for the length of
    // "three".
    const struct {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } cases[] = {
        {EM_GETLINECOUNT, 0, 0, 3},
        {EM_LINEINDEX, 2, 0, 8},
        {EM_LINEINDEX, 3, 0, -1},
        {EM_LINEFROMCHAR, 5, 0, 1},
        {EM_LINEFROMCHAR, 99, 0, 2},  // past the end: the last line
        {EM_LINELENGTH, 9, 0, 5},
        {WM_GETTEXTLENGTH, 0, 0, 13},
    };
    for (TWinControl* view : NewViews("one\ntwo\nthree")) {
        SCOPED_TRACE(view->ClassName());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.msg);
            EXPECT_EQ(view->Perform(c.msg, c.wParam, c.lParam), c.result);
        }
        view->Perform(EM_SETSEL, 7, 4);  // from the anchor back to the caret
        Cardinal start = 0;
        Cardinal end = 0;
        view->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 4u);
        EXPECT_EQ(end, 7u);
        EXPECT_EQ(view->Perform(EM_LINEINDEX, WPARAM(-1)), 4);  // the caret's line
        const TPoint at = PosOf(view, 9);
        // The low word is the character, the high word its line, both counted from zero.
        EXPECT_EQ(view->Perform(EM_CHARFROMPOS, 0, PointToLParam(at)), 9 | (2 << 16));
    }
}

}  // namespace
