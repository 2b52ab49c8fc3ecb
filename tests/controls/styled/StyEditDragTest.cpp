/*
 * Checks text dragging in TStyEdit from two sides: through mouse and drop events on a shown form,
 * and through direct calls on the data object, the format enumerator and the drop source. The
 * fixture keeps one current edit, which NewEdit replaces on each call; At and DragSelection work
 * on it, so NewEdit has to run first. The reader, TEnumFormats, is fed once with a text source and
 * once with hand-built file records from TFilesObject.
 */
#include "controls/styled/StyEdit.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/styled/StyledTest.h"

namespace {

class StyEditDragTest : public StyledTest {
protected:
    // The edit is made both drop target and drop source, so that one control can give and take the
    // text. It is shown and pumped before returning, because callers measure character positions
    // at once.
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
        // Halfway between the ends, so the press lands inside the selection: [1, 3) is pressed at
        // 2, [3, 5) at 4. A selection of one character would be pressed at its start.
        Press(edit, At((From + To) / 2));
        // Ctrl goes down after the press and comes up after the release, so it is held at the drop
        // itself.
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
    // Target counts in the text before the drag. In the first case taking "bc" out of "abcdef"
    // leaves "adef", so position 5 becomes 3 and the result is "ade" + "bc" + "f".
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
    // The events go to the edit where the drag began, even with the mouse over the other one, so
    // the drop point is converted from the second edit through the screen into the first.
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

TEST_F(StyEditDragTest, TheDragOffersItsTextInThreeFormats)
{
    TInterfaceRef<IDataObject> data(new TSourceDataObject("aü", ""));
    TInterfaceRef<IEnumFormatEtc> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats), S_OK);
    TEnumFormats reader(data);  // registers the rich-text format
    const Word rich = RegisterClipboardFormat("Rich Text Format");
    // Registered formats are numbered from 0xC000 up, and registering a name again gives the same
    // number, so this call and the reader agree.
    EXPECT_GE(rich, 0xC000);
    EXPECT_EQ(RichTextFormat(), rich);
    TFormatEtc got[4];
    Integer fetched = 0;
    EXPECT_EQ(formats->Next(4, got, &fetched), S_FALSE) << "only three to give";
    ASSERT_EQ(fetched, 3);
    const Word order[] = {CF_TEXT, CF_UNICODETEXT, rich};
    for (Integer i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].cfFormat, order[i]);
        EXPECT_EQ(got[i].ptd, nullptr);
        EXPECT_EQ(got[i].dwAspect, DVASPECT_CONTENT);
        EXPECT_EQ(got[i].lindex, -1);
        EXPECT_EQ(got[i].tymed, TYMED_HGLOBAL);
    }
    EXPECT_EQ(formats->Reset(), S_OK);
    // Skipping exactly to the end still succeeds; the step past it returns S_FALSE and leaves the
    // position at the end.
    EXPECT_EQ(formats->Skip(3), S_OK);
    EXPECT_EQ(formats->Skip(1), S_FALSE);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE) << "left at the end";
    TInterfaceRef<IEnumFormatEtc> clone;
    ASSERT_EQ(formats->Clone(clone), S_OK);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT) << "a clone starts at the first";

    // Plain text with its terminator, UTF-16 with two, rich text refused while it is switched off.
    TStgMedium medium;
    TFormatEtc request;
    request.cfFormat = CF_TEXT;
    ASSERT_EQ(data->GetData(request, medium), S_OK);
    EXPECT_EQ(medium.hGlobal, (std::vector<char>{'a', '\xC3', '\xBC', 0}));
    request.cfFormat = CF_UNICODETEXT;
    ASSERT_EQ(data->GetData(request, medium), S_OK);
    EXPECT_EQ(medium.hGlobal.size(), 6u);
    EXPECT_EQ(reader.Text(), "aü");
    EXPECT_TRUE(reader.HasText());
    EXPECT_FALSE(reader.HasFiles());
    request.cfFormat = rich;
    EXPECT_EQ(data->GetData(request, medium), DV_E_FORMATETC);
    request.cfFormat = CF_TEXT;
    // CF_TEXT was served above with the aspect left at its default, so this refusal is due to the
    // aspect alone.
    request.dwAspect = 4;
    EXPECT_EQ(data->GetData(request, medium), DV_E_FORMATETC);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, formats), E_NOTIMPL);
    Cardinal connection = 0;
    EXPECT_EQ(data->DAdvise(request, 0, nullptr, connection), OLE_E_ADVISENOTSUPPORTED);
}

// Offers one dropped-files record.
class TFilesObject : public TSourceDataObject {
public:
    explicit TFilesObject(std::vector<char> Record) : TSourceDataObject("", ""), record_(std::move(Record)) {}
    HRESULT GetData(const TFormatEtc& Format, TStgMedium& Medium) override
    {
        if (Format.cfFormat != CF_HDROP) return DV_E_FORMATETC;
        Medium.tymed = TYMED_HGLOBAL;
        Medium.hGlobal = record_;
        return S_OK;
    }
    HRESULT EnumFormatEtc(Cardinal, TInterfaceRef<IEnumFormatEtc>& Enum) override
    {
        Enum = new TFilesEnum;
        return S_OK;
    }

private:
    // Gives a single entry and then S_FALSE until Reset. It ignores both the count asked for and
    // the fetched pointer, so its reader has to go by the return code.
    class TFilesEnum : public TSourceEnumFormatEtc {
    public:
        HRESULT Next(Integer, TFormatEtc* Formats, Integer*) override
        {
            if (given_) return S_FALSE;
            given_ = true;
            Formats[0] = TFormatEtc{};
            Formats[0].cfFormat = CF_HDROP;
            return S_OK;
        }
        HRESULT Reset() override
        {
            given_ = false;
            return S_OK;
        }

    private:
        bool given_ = false;
    };
    std::vector<char> record_;
};

TEST_F(StyEditDragTest, DroppedFileRecordsAreReadWideOrNarrow)
{
    for (const bool wide : {false, true}) {
        // A dropped-files record starts with a 20-byte header: its first field is the offset of
        // the names, here 20, and the field at byte 16 tells wide names from narrow ones. Both
        // values fit in the lowest byte of their field.
        std::vector<char> record(20, 0);
        record[0] = 20;
        record[16] = wide ? 1 : 0;
        // The empty name adds just a terminator, which after that of the last file ends the list.
        // In a wide record a 0 follows each byte, which turns ASCII into little-endian UTF-16.
        for (const char* name : {"/tmp/a.nc", "/tmp/b.nc", ""}) {
            for (const char* c = name;; ++c) {
                record.push_back(*c);
                if (wide) record.push_back(0);
                if (!*c) break;
            }
        }
        TEnumFormats reader(TInterfaceRef<IDataObject>(new TFilesObject(record)));
        EXPECT_TRUE(reader.HasFiles());
        EXPECT_FALSE(reader.HasText());
        const TStringList& files = reader.Files();
        ASSERT_EQ(files.Count(), 2) << wide;
        EXPECT_EQ(files[0], "/tmp/a.nc");
        EXPECT_EQ(files[1], "/tmp/b.nc");
    }
}

TEST_F(StyEditDragTest, TheDropSourceAnswersAsTheKeysSay)
{
    TInterfaceRef<TAEDropSource> source(new TAEDropSource);
    // Escape wins over the button: the drag is cancelled although the left button is still down.
    // Without Escape, a released button means drop.
    EXPECT_EQ(source->QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(false, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(false, MK_LBUTTON), S_OK);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_NONE), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_TRUE(source->LastFeedbackNone());
    source->GiveFeedback(DROPEFFECT_COPY);
    EXPECT_FALSE(source->LastFeedbackNone());
}

}  // namespace
