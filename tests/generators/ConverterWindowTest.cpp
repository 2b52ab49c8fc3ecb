#include "generators/ConverterWindow.h"

#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "controls/styled/StySpin.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "platform/ui/EventLoop.h"
#include "tests/generators/HandOverFixture.h"
#include "tests/support/ScriptedFileDialog.h"

#include <sys/stat.h>

#include <filesystem>
#include <new>
#include <utility>

namespace {

const char* const DrillInput = "M48\r\nT1C0.8\r\n%\r\nT1\r\nX10.0Y5.0\r\nM30\r\n";
const TLines DrillProgram{"G90", "F200", "M3", "T1", "G00 Z4.00", "X10.0Y5.0", "G01 Z-1.50", "G00 Z4.00", "M5", "M30"};

struct TTestFailure {};

// The converter and please-wait windows as the program makes them.
class ConverterWindow : public THandOverFixture<TFormExcellon> {
protected:
    ConverterWindow() : THandOverFixture(false) { label->SetCaption("Command       Lines = 2"); }

    // The Part's drill case, ready to be processed.
    void PrepareDrill(const TFormatSettings& Settings = TFormatSettings::Invariant())
    {
        window->Prepare(cmDrill);
        window->Memo1->Lines()->SetText(DrillInput);
        window->editBohrtiefe->SetText(Local("-1,5", Settings));
        window->checkBoxUseTWechselStop->SetChecked(true);
    }
    // The window as it stands between conversions.
    void ExpectRestored() const
    {
        EXPECT_TRUE(window->btnProcessexcellon->Visible());
        EXPECT_TRUE(window->btnUseProcessedData->Visible());
        EXPECT_TRUE(window->Memo1->Enabled());
        EXPECT_TRUE(window->Memo2->Visible());
        EXPECT_FALSE(wait->Visible());
    }
    AnsiString HandOver() const { return window->HandOverFileName(); }
    // Made anew, so its fields read the current convention.
    void Recreate()
    {
        window->Free();
        Application->CreateForm(window);
        window->SetZvSysInfo1(sysInfo);
        window->SetFormPleaseWait(wait);
    }
};

}  // namespace

TEST_F(ConverterWindow, EachModeShowsItsOwnFields)
{
    struct Case {
        TConverterMode mode;
        const char* caption;
        const char* title;
        bool plotter;
    } cases[] = {{cmDrill, "  Excellon Drill Data Converter", "Excellon File", false},
                 {cmPlotter, "  HPGL Converter", "HPGL File", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        window->Prepare(c.mode);
        EXPECT_EQ(window->Caption(), c.caption);
        EXPECT_EQ(window->Label1->Caption(), c.title);
        EXPECT_EQ(window->editFeedDownHPGL->Visible(), c.plotter);
        EXPECT_EQ(window->editHPGLSkalFact->Visible(), c.plotter);
        EXPECT_EQ(window->checkBoxLaserCut->Visible(), c.plotter);
        EXPECT_EQ(window->btnProcessHPGL->Visible(), c.plotter);
        EXPECT_EQ(window->checkBoxUseTWechselStop->Visible(), !c.plotter);
        EXPECT_EQ(window->btnProcessexcellon->Visible(), !c.plotter);
        EXPECT_FALSE(window->btnUseProcessedData->Enabled());
        EXPECT_EQ(window->LabelLinesOut->Caption(), "Lines = #");
    }
}

// The form values and typed texts read in the user's convention; the program goes to the memo and to a
// hand-over file for this user only.
TEST_F(ConverterWindow, ProcessWritesTheProgramUnderEitherConvention)
{
    for (const TFormatSettings& settings : BothConventions()) {
        SCOPED_TRACE(settings.DecimalSeparator);
        const TFormatSettings saved = FormatSettings();
        FormatSettings() = settings;
        Recreate();
        PrepareDrill(settings);
        window->btnProcessexcellonClick(nullptr);
        FormatSettings() = saved;
        EXPECT_EQ(Lines(window->Memo2), DrillProgram);
        EXPECT_EQ(TestFileBytes(HandOver()), Joined(DrillProgram));
        EXPECT_EQ(window->LabelLinesOut->Caption(), "Lines = 10");
        EXPECT_TRUE(window->btnUseProcessedData->Enabled());
        ExpectRestored();
    }
    struct stat info {};
    ASSERT_EQ(stat(HandOver().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The depth typed key by key, with either mark, under either convention: a leading minus is taken (the range
// goes below zero) and the plunge goes into the work.
TEST_F(ConverterWindow, TypedDepthTakesTheMinusAndEitherMark)
{
    for (const TFormatSettings& settings : BothConventions()) {
        for (const char* typed : {"-1,5", "-1.5"}) {
            SCOPED_TRACE(AnsiString(typed) + " under " + settings.DecimalSeparator);
            const TFormatSettings saved = FormatSettings();
            FormatSettings() = settings;
            Recreate();
            PrepareDrill(settings);
            window->editBohrtiefe->SetText(Local("3,00", settings));
            window->editBohrtiefe->SelectAll();
            for (const char c : AnsiString(typed)) window->editBohrtiefe->Perform(WM_CHAR, static_cast<Byte>(c));
            window->btnProcessexcellonClick(nullptr);
            FormatSettings() = saved;
            EXPECT_EQ(Lines(window->Memo2), DrillProgram) << window->editBohrtiefe->Text();
        }
    }
}

TEST_F(ConverterWindow, UseProcessedDataFillsTheCommandGridAndCloses)
{
    window->Prepare(cmPlotter);
    window->Memo1->Lines()->SetText("IN;\nPU0,0;\nPD;\nPA400,400;\nPU;\n");
    window->btnProcessHPGLClick(nullptr);
    const TLines program = Lines(window->Memo2);
    ASSERT_EQ(program.size(), 10u);
    window->Show();
    window->btnUseProcessedDataClick(nullptr);
    EXPECT_EQ(Commands(), program);
    EXPECT_EQ(label->Caption(), "Command       Lines = 10");
    EXPECT_TRUE(start->Enabled());
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(wait->Visible());
}

// A hand-over file that cannot be read: the box stands alone, the grid keeps its program, the window closes.
// An input file that cannot be read leaves the input memo empty.
TEST_F(ConverterWindow, UnreadableFilesGiveTheirBoxes)
{
    PrepareDrill();
    window->btnProcessexcellonClick(nullptr);
    std::filesystem::remove(HandOver());
    bool waitHiddenUnderBox = false;
    boxes.WhileShown = [&](const TScriptedMessageBox::TBox&) { waitHiddenUnderBox = !wait->Visible(); };
    window->Show();
    window->btnUseProcessedDataClick(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Temp File Read error\r\n" + HandOver() + "\r\nCannot open file \"" + HandOver() +
                                         "\". No such file or directory");
    EXPECT_TRUE(waitHiddenUnderBox);
    EXPECT_EQ(Commands(), (TLines{"old 0", "old 1"}));
    EXPECT_FALSE(start->Enabled());
    EXPECT_FALSE(window->Visible());

    // A pipe is refused at once, without waiting for a writer.
    const AnsiString fifo = temp.Path("fifo.drl");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<AnsiString, const char*> inputs[] = {{temp.Path("missing.drl"), "No such file or directory"},
                                                         {fifo, "It is a pipe (FIFO), not a regular file"}};
    for (const auto& [name, reason] : inputs) {
        SCOPED_TRACE(name);
        const size_t shown = boxes.Boxes().size();
        window->LoadInput(name);
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(boxes.Boxes().back().Text, "  Datei-Fehler\r\n" + name + "\r\nCannot open file \"" + name + "\". " + reason);
        EXPECT_TRUE(boxes.Boxes().back().Flags & MB_ICONWARNING);
        EXPECT_EQ(window->Memo1->Lines()->Count(), 0);
        EXPECT_EQ(window->LabelLinesIn->Caption(), "Lines = #");
    }
}

// An input larger than a converter takes is refused before it is read (a sparse file: nothing is written), and
// a lack of memory while it loads is named; the memo stays empty either way.
TEST_F(ConverterWindow, AnInputTooLargeOrShortOfMemoryGivesItsBox)
{
    PrepareDrill();
    const AnsiString huge = temp.Path("huge.drl");
    MakeTestFile(huge, DrillInput);
    std::filesystem::resize_file(huge, TFormExcellon::MaxInputSize + 1);
    const AnsiString drill = temp.Path("drill.drl");
    MakeTestFile(drill, DrillInput);
    bool starved = false;  // the next change of the memo runs out of memory
    window->Memo1->OnChange = TNotifyEvent::Bind([&](TObject*) {
        if (std::exchange(starved, false)) throw std::bad_alloc();
    });
    const struct {
        AnsiString name;
        bool starved;
        const char* reason;
    } cases[] = {
        {huge, false, "The file holds 16777217 bytes, more than a converter takes (16777216 bytes)"},
        {drill, true, "Not enough memory to read the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        starved = c.starved;
        const size_t shown = boxes.Boxes().size();
        window->LoadInput(c.name);
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(boxes.Boxes().back().Text, "  Datei-Fehler\r\n" + c.name + "\r\n" + c.reason);
        EXPECT_EQ(window->Memo1->Lines()->Count(), 0);
        EXPECT_EQ(window->LabelLinesIn->Caption(), "Lines = #");
    }
    window->LoadInput(drill);
    EXPECT_EQ(window->Memo1->Lines()->Count(), 6);
}

// A refused conversion and a failed write leave nothing to hand over: "Use Processed Data" stays disabled
// and the grid keeps its program. Clearing the output does the same to a good conversion.
TEST_F(ConverterWindow, NothingIsHandedOverAfterARefusalAFailedWriteOrClear)
{
    PrepareDrill();
    window->btnProcessexcellonClick(nullptr);
    ASSERT_TRUE(window->btnUseProcessedData->Enabled());
    window->btnGCodeClearClick(nullptr);
    EXPECT_FALSE(window->btnUseProcessedData->Enabled());
    EXPECT_EQ(window->LabelLinesOut->Caption(), "Lines = #");

    window->btnProcessexcellonClick(nullptr);
    const AnsiString before = TestFileBytes(HandOver());
    window->editBohrtiefe->SetText("abc");
    window->btnProcessexcellonClick(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].Text.find("Drill Depth mm"), AnsiString::npos);
    EXPECT_TRUE(boxes.Boxes()[0].Flags & MB_ICONERROR);
    EXPECT_TRUE(Lines(window->Memo2).empty());
    EXPECT_EQ(TestFileBytes(HandOver()), before);
    EXPECT_FALSE(window->btnUseProcessedData->Enabled());
    ExpectRestored();

    // A folder in the file's place fails the write, even for root.
    std::filesystem::remove(HandOver());
    std::filesystem::create_directory(HandOver());
    PrepareDrill();
    window->btnProcessexcellonClick(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Text, "Temp File Save error\r\n" + HandOver() + "\r\nCannot create file \"" + HandOver() +
                                         "\". Is a directory");
    EXPECT_EQ(boxes.Boxes()[1].Caption, "");
    EXPECT_TRUE(std::filesystem::is_directory(HandOver()));
    EXPECT_FALSE(window->btnUseProcessedData->Enabled());
    ExpectRestored();
    window->btnUseProcessedDataClick(nullptr);
    EXPECT_EQ(Commands(), (TLines{"old 0", "old 1"}));
    EXPECT_FALSE(start->Enabled());
}

// An exception in the middle of a conversion still gives the window back: buttons, memos, no please-wait
// window left on top.
TEST_F(ConverterWindow, AnExceptionMidConversionRestoresTheWindow)
{
    PrepareDrill();
    window->editFeed->SetText("fast");
    bool waitHiddenUnderBox = false;
    boxes.WhileShown = [&](const TScriptedMessageBox::TBox&) {
        waitHiddenUnderBox = !wait->Visible();
        EXPECT_FALSE(window->Memo1->Enabled());
        throw TTestFailure{};
    };
    EXPECT_THROW(window->btnProcessexcellonClick(nullptr), TTestFailure);
    EXPECT_TRUE(waitHiddenUnderBox);
    ExpectRestored();
}

// A loaded file shows from its first line, however long it is.
TEST_F(ConverterWindow, TheInputShowsFromItsFirstLine)
{
    const AnsiString input = temp.Path("long.drl");
    AnsiString text = "M48\nMETRIC\nT1C0.800\n%\n";
    for (Integer i = 0; i < 500; ++i) text += "X" + IntToStr(i) + "Y1\n";
    MakeTestFile(input, text + "M30\n");
    window->Prepare(cmDrill);
    window->Show();
    window->LoadInput(input);
    Pump();
    EXPECT_EQ(window->Memo1->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(window->Memo1->CaretPos(), (TTextPosition{0, 0}));
    EXPECT_EQ(window->LabelLinesIn->Caption(), "Lines = 505");
}

// What a conversion hides is off the screen before it works: nothing paints until it ends. The refusal's box
// comes when the work is done, so the window shows there what it showed throughout; on a second run the
// earlier program is gone from it too.
TEST_F(ConverterWindow, TheScreenShowsTheHiddenPartsWhileItWorks)
{
    PrepareDrill();
    window->Show();
    window->btnProcessexcellonClick(nullptr);
    ASSERT_FALSE(Lines(window->Memo2).empty());
    Pump();  // painted just now, as after the user's click
    const TColor face = ColorToRGB(window->Color());
    // Inside each hidden control, clear of its text.
    auto inside = [&](const TControl* Control) {
        return Headless().Pixel(window->BackendWindow(), Control->Left() + 6, Control->Top() + Control->Height() - 6);
    };
    ASSERT_NE(inside(window->Memo2), face);
    ASSERT_NE(inside(window->btnProcessexcellon), face);
    std::vector<TColor> shown;
    boxes.WhileShown = [&](const TScriptedMessageBox::TBox&) {
        for (const TControl* control : std::initializer_list<const TControl*>{window->Memo2, window->btnProcessexcellon,
                                                                           window->btnUseProcessedData})
            shown.push_back(inside(control));
    };
    window->editBohrtiefe->SetText("abc");
    // Clicked within the loop, as the user clicks.
    EventLoop().Queue([&] { window->btnProcessexcellonClick(nullptr); }, nullptr, true);
    Pump();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(shown, (std::vector<TColor>(3, face)));
}

// The please-wait window paints as it shows, also right after another painting.
TEST_F(ConverterWindow, ThePleaseWaitWindowPaintsAsItShows)
{
    window->Show();
    Pump();
    TColor painted = clNone;
    EventLoop().Queue([&] {
        ShowPleaseWait(wait);
        painted = Headless().Pixel(wait->BackendWindow(), 1, 1);
    }, nullptr, true);
    Pump();
    EXPECT_EQ(painted, ColorToRGB(wait->Color()));
    HidePleaseWait(wait);
}

TEST_F(ConverterWindow, TheMenuSequenceEmptiesTheGridAndLoadsAFile)
{
    const AnsiString input = temp.Path("board.drl");
    MakeTestFile(input, DrillInput);
    MakeTestFile(temp.Path("notes.txt"), "x");
    TScriptedFileDialog chooser;
    TZvOpenDialog dialog(nullptr);
    dialog.SetInitialDir(UTF8Decode(temp.Path()));

    // Refused during a run: no dialog.
    EXPECT_FALSE(window->OpenConverter(cmDrill, &dialog, true));
    EXPECT_TRUE(chooser.Shown().empty());

    // Cancelled: the grid was emptied before the dialog and stays so; the window does not show.
    grid->SetColWidths(0, 80);
    grid->SetColWidths(2, 90);
    chooser.Cancel();
    EXPECT_FALSE(window->OpenConverter(cmPlotter, &dialog, false));
    ASSERT_EQ(chooser.Shown().size(), 1u);
    EXPECT_EQ(chooser.Shown()[0].Filter, "HPGL Files|*.plt;*.PLT;*.hpgl;*.HPGL");
    EXPECT_EQ(Commands(), TLines{""});
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->ColWidths(0), 340);
    EXPECT_EQ(grid->ColWidths(2), 255);
    EXPECT_EQ(label->Caption(), "Command       Lines = #");
    EXPECT_FALSE(start->Enabled());
    EXPECT_FALSE(window->Visible());

    // A file picked: the columns are set back and Start enabled before the window shows.
    grid->SetColWidths(0, 80);
    grid->SetColWidths(2, 90);
    chooser.Type({input});
    // The user's clicks, once the modal loop runs.
    window->OnShow = TNotifyEvent::Bind([&](TObject*) {
        EventLoop().Queue(
            [&] {
                EXPECT_EQ(grid->ColWidths(0), 340);
                EXPECT_EQ(grid->ColWidths(1), 50);
                EXPECT_EQ(grid->ColWidths(2), 255);
                EXPECT_TRUE(start->Enabled());
                EXPECT_EQ(window->LabelLinesIn->Caption(), "Lines = 6");
                window->editBohrtiefe->SetText("-1.5");
                window->checkBoxUseTWechselStop->SetChecked(true);
                window->btnProcessexcellonClick(nullptr);
                window->btnUseProcessedDataClick(nullptr);
            },
            nullptr, true);
    });
    EXPECT_TRUE(window->OpenConverter(cmDrill, &dialog, false));
    EXPECT_EQ(chooser.Shown()[1].Filter, "Files (*.drl)|*.drl");
    EXPECT_EQ(chooser.Shown()[1].Listing, (std::vector<TFolderEntry>{{"board.drl", false}}));  // drill files only
    EXPECT_EQ(Commands(), DrillProgram);
    EXPECT_TRUE(start->Enabled());
    EXPECT_FALSE(window->Visible());
}

// While a conversion runs the please-wait window stands above the modal converter, as a display without a
// window manager stacks them.
TEST_F(ConverterWindow, ThePleaseWaitWindowStandsAboveTheConverter)
{
    main->Show();
    PrepareDrill();
    std::vector<TBackendWindow> order;
    window->OnShow = TNotifyEvent::Bind([&](TObject*) {
        EventLoop().Queue(
            [&] {
                // Served while the conversion lets the please-wait window paint.
                EventLoop().Queue([&] { order = Headless().StackingOrder(); }, nullptr, true);
                window->btnProcessexcellonClick(nullptr);
                window->btnExitConversionFormClick(nullptr);
            },
            nullptr, true);
    });
    window->ShowModal();
    EXPECT_EQ(order, (std::vector{main->BackendWindow(), window->BackendWindow(), wait->BackendWindow()}));
}

// The main window's parts may go before the converter: their references are dropped, nothing is filled.
TEST_F(ConverterWindow, ForgetsTheMainWindowsPartsWhenTheyGo)
{
    PrepareDrill();
    window->btnProcessexcellonClick(nullptr);
    delete grid;
    wait->Free();
    wait = nullptr;
    window->Show();
    window->btnUseProcessedDataClick(nullptr);
    EXPECT_FALSE(start->Enabled());
    EXPECT_FALSE(window->Visible());
}
