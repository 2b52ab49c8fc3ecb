#include "generators/JobWindow.h"

#include "controls/extended/QxXPButtons.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvPageControl.h"
#include "controls/styled/StyCombo.h"
#include "controls/styled/StyEdit.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/generators/HandOverFixture.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

enum TKind { kDrill, kLineOfHoles, kLine, kRectangle, kCircle };

const TLines DrillProgram{"G90",       "M3",     "G0 Z5.0",          "G0 X10.000 Y20.000", "G0 Z0.8",
                          "F100.0 G1 Z-1", "G0 Z1.0", "F100.0 G1 Z-2", "G0 Z1.0",          "F100.0 G1 Z-3",
                          "G0 Z5.0",   "M5",     "M30"};

// The job builder as the program makes it, after the main window (the application's main form); the job
// list file is private to the test.
class JobWindow : public THandOverFixture<TFormJob> {
protected:
    JobWindow() : THandOverFixture(true)
    {
        window->SetJobListFile(temp.Path("ZovaZar.job"));
        EXPECT_TRUE(window->OpenJobBuilder(false));
    }

    TLines MemoLines() const { return Lines(window->MemoJob); }
    void Choose(TKind Kind)
    {
        window->ComboBoxJob->SetItemIndex(Kind);
        window->ComboBoxJobChange(nullptr);
    }
    // Adds a job of the kind with the fields given as (edit, text); the others keep their texts.
    void AddJob(TKind Kind, std::initializer_list<std::pair<TStyEdit*, const char*>> Fields)
    {
        Choose(Kind);
        for (const auto& [edit, text] : Fields) edit->SetText(text);
        window->btnAddJobToListClick(nullptr);
    }
    void AddDrillJob(const char* Increment = "1.000")
    {
        AddJob(kDrill, {{window->editStartPointX1, "10.000"},
                        {window->editStartPointY1, "20.000"},
                        {window->editDepth, "3.000"},
                        {window->editZustellung, Increment}});
    }
    TJobRow Row(Integer R) const { return window->JobRowOf(R); }
    // Typed over the field's whole text, key by key.
    static void TypeInto(TStyEdit* Edit, const char* Typed)
    {
        Edit->SelectAll();
        for (const char c : AnsiString(Typed)) Edit->Perform(WM_CHAR, static_cast<Byte>(c));
    }
    void ExpectJobList() const
    {
        EXPECT_TRUE(window->GroupBoxJob->Visible());
        EXPECT_TRUE(window->btnProcessJob->Visible());
        EXPECT_FALSE(window->MemoJob->Visible());
        EXPECT_FALSE(window->btnUseGCode->Visible());
    }
};

}  // namespace

// Shown: the main window goes, the job list stands with every field grey; however the builder closes, the
// main window comes back. Refused while a program runs.
TEST_F(JobWindow, ShowingHidesTheMainWindowAndClosingShowsItAgain)
{
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(main->Visible());
    EXPECT_EQ(window->PageControlJob->ActivePageIndex(), 5);
    EXPECT_EQ(Row(0), JobHeader);
    EXPECT_EQ(window->ComboBoxJob->ItemIndex(), -1);
    for (TWinControl* field : {static_cast<TWinControl*>(window->editStartPointX1), static_cast<TWinControl*>(window->editDrillBitDia),
                               static_cast<TWinControl*>(window->ComboBoxToolPosition)}) {
        EXPECT_FALSE(field->Enabled());
        EXPECT_EQ(field->Color(), static_cast<TColor>(0xC0C0C0));
    }
    ExpectJobList();

    window->Close();  // the title bar's close
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(main->Visible());

    EXPECT_FALSE(window->OpenJobBuilder(true));
    EXPECT_FALSE(window->Visible());
}

// The sketch pages have no tabs: the arrow keys on the focused page control stay on the sketch of the chosen
// kind, which only choosing another kind changes.
TEST_F(JobWindow, OnlyTheChosenKindTurnsTheSketchPage)
{
    Choose(kLine);
    window->PageControlJob->SetFocus();
    Pump();
    ASSERT_TRUE(window->PageControlJob->Focused());
    for (const Word key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
        Key(key);
        EXPECT_EQ(window->PageControlJob->ActivePageIndex(), kLine) << key;
    }
    Choose(kCircle);
    EXPECT_EQ(window->PageControlJob->ActivePageIndex(), kCircle);
    EXPECT_TRUE(window->PageControlJob->ActivePage()->Visible());
}

// The fields keep the texts as given; the untouched ones show the description's values in the user's
// convention (a point here).
TEST_F(JobWindow, EachKindEnablesItsFieldsAndFillsItsRow)
{
    struct Case {
        TKind kind;
        bool end, radius, count, tool, work;
        TJobRow row;
    } cases[] = {
        {kDrill, false, false, false, false, false,
         {"Drill H", "1.000", "2.000", "-", "-", "-", "-", "5.0", "3.000", "1.000", "-", "-", "-", "100.0"}},
        {kLineOfHoles, true, false, true, false, false,
         {"LineOf H", "1.000", "2.000", "3.000", "4.000", "-", "2", "5.0", "3.000", "1.000", "-", "-", "-", "100.0"}},
        {kLine, true, false, false, false, true,
         {"Line", "1.000", "2.000", "3.000", "4.000", "-", "-", "5.0", "3.000", "1.000", "-", "-", "300.0", "100.0"}},
        {kRectangle, true, false, false, true, true,
         {"Rec", "1.000", "2.000", "3.000", "4.000", "-", "-", "5.0", "3.000", "1.000", "3.175", "Inside", "300.0",
          "100.0"}},
        {kCircle, false, true, false, true, true,
         {"Circle", "1.000", "2.000", "-", "-", "7.000", "-", "5.0", "3.000", "1.000", "3.175", "Inside", "300.0",
          "100.0"}},
    };
    window->ComboBoxToolPosition->SetItemIndex(1);
    Integer row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[jcJob]);
        AddJob(c.kind, {{window->editStartPointX1, "1.000"},
                        {window->editStartPointY1, "2.000"},
                        {window->editEndPointX2, "3.000"},
                        {window->editEndPointY2, "4.000"},
                        {window->editRadius, "7.000"},
                        {window->editDepth, "3.000"},
                        {window->editZustellung, "1.000"}});
        EXPECT_EQ(window->PageControlJob->ActivePageIndex(), c.kind);
        EXPECT_TRUE(window->editDepth->Enabled());
        EXPECT_EQ(window->editEndPointX2->Enabled(), c.end);
        EXPECT_EQ(window->editRadius->Enabled(), c.radius);
        EXPECT_EQ(window->editCount->Enabled(), c.count);
        EXPECT_EQ(window->editDrillBitDia->Enabled(), c.tool);
        EXPECT_EQ(window->ComboBoxToolPosition->Color(), c.tool ? clWhite : static_cast<TColor>(0xC0C0C0));
        EXPECT_EQ(window->editFeedWork->Enabled(), c.work);
        EXPECT_EQ(Row(row), c.row);
        EXPECT_EQ(window->JobGrid->Row(), row + 1);
        ++row;
    }
}

// The selected job goes to MemoJob and, by "Use G-Code", into the command grid through a hand-over file for
// this user only; the builder closes and the main window shows.
TEST_F(JobWindow, ProcessSelectedAndUseGCodeFillTheCommandGrid)
{
    AddDrillJob();
    window->JobGrid->SetRow(1);
    window->btnProcessSelectedJobClick(nullptr);
    EXPECT_EQ(MemoLines(), DrillProgram);
    EXPECT_TRUE(window->MemoJob->Visible());
    EXPECT_FALSE(window->GroupBoxJob->Visible());
    window->btnUseGCodeClick(nullptr);
    EXPECT_EQ(Commands(), DrillProgram);
    EXPECT_EQ(label->Caption(), "Command       Lines = 13");
    EXPECT_TRUE(start->Enabled());
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(main->Visible());
    struct stat info {};
    ASSERT_EQ(stat(window->HandOverFileName().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// "Process All" frames every job once (a line of holes adds nothing) and hands the program over at once.
TEST_F(JobWindow, ProcessAllHandsOverOneFramedProgram)
{
    AddDrillJob();
    AddJob(kLineOfHoles, {});
    AddJob(kRectangle, {{window->editStartPointX1, "0.000"},
                        {window->editStartPointY1, "0.000"},
                        {window->editEndPointX2, "20.000"},
                        {window->editEndPointY2, "10.000"},
                        {window->editDepth, "1.000"},
                        {window->editZustellung, "0.000"}});
    window->btnProcessJobClick(nullptr);
    const TLines program = Commands();
    ASSERT_GT(program.size(), 4u);
    EXPECT_EQ(std::count(program.begin(), program.end(), "M3"), 1);
    EXPECT_EQ(std::count(program.begin(), program.end(), "M30"), 1);
    EXPECT_EQ(program.back(), "M30");
    EXPECT_NE(std::find(program.begin(), program.end(), "G1 X20.000 Y0.000"), program.end());
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(main->Visible());
}

// The number fields typed key by key take the decimal mark (either one) and, for the coordinates, a minus,
// under either convention; the program has them with a point.
TEST_F(JobWindow, TypedFieldsTakeTheMarkAndTheMinus)
{
    struct Case {
        const char* Typed;
        const char* Move;
    };
    const Case cases[] = {{"-1,5", "G0 X-1.5 Y20.000"}, {"150.5", "G0 X150.5 Y20.000"}, {"150,5", "G0 X150.5 Y20.000"}};
    for (const TFormatSettings& settings : BothConventions()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(AnsiString(c.Typed) + " under " + settings.DecimalSeparator);
            const TFormatSettings saved = FormatSettings();
            FormatSettings() = settings;
            window->btnClearGridClick(nullptr);
            Choose(kDrill);
            window->editStartPointY1->SetText("20");
            window->editZustellung->SetText("1");
            TypeInto(window->editStartPointX1, c.Typed);
            TypeInto(window->editDepth, "-2,5");
            window->btnAddJobToListClick(nullptr);
            window->JobGrid->SetRow(1);
            window->btnProcessSelectedJobClick(nullptr);
            FormatSettings() = saved;
            const TLines program = MemoLines();
            ASSERT_GE(program.size(), 6u);
            EXPECT_EQ(program[3], c.Move);
            EXPECT_EQ(program[5], "F100.0 G1 Z-1") << "the depth takes no minus: 2.5 deep, stepped by 1";
            window->btnBackToJobListClick(nullptr);
        }
    }
}

// A refused job shows its box naming row and column; nothing stands in MemoJob, nothing can be handed over,
// the job list is back (after "Process All" the builder shows again).
TEST_F(JobWindow, ARefusedJobHandsNothingOver)
{
    AddDrillJob("-1.000");
    window->JobGrid->SetRow(1);
    window->btnProcessSelectedJobClick(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].Text.find("Row 1"), AnsiString::npos);
    EXPECT_NE(boxes.Boxes()[0].Text.find("Z inc"), AnsiString::npos);
    EXPECT_TRUE(MemoLines().empty());
    ExpectJobList();
    window->btnUseGCodeClick(nullptr);
    EXPECT_EQ(Commands(), (TLines{"old 0", "old 1"}));

    window->btnProcessJobClick(nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(main->Visible());
    ExpectJobList();
    EXPECT_EQ(Commands(), (TLines{"old 0", "old 1"}));
    EXPECT_FALSE(start->Enabled());
}

// A hand-over file that cannot be written stops after its box: the old file is not loaded in its place.
TEST_F(JobWindow, AFailedWriteStopsAfterTheBox)
{
    std::filesystem::create_directory(window->HandOverFileName());
    AddDrillJob();
    window->JobGrid->SetRow(1);
    window->btnProcessSelectedJobClick(nullptr);
    window->btnUseGCodeClick(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const AnsiString file = window->HandOverFileName();
    EXPECT_EQ(boxes.Boxes()[0].Text,
              "Temp File Save error\r\n" + file + "\r\nCannot create file \"" + file + "\". Is a directory");
    EXPECT_EQ(Commands(), (TLines{"old 0", "old 1"}));
    EXPECT_FALSE(start->Enabled());
    EXPECT_TRUE(window->Visible());
}

// The job list reads back exactly the saved jobs over a longer list; a damaged or missing file and a failed
// save give a box and leave the grid and the file as they were.
TEST_F(JobWindow, TheJobListFileKeepsExactlyTheJobsAndSurvivesBadFiles)
{
    AddDrillJob();
    AddJob(kLine, {{window->editEndPointX2, "2.5"}});
    window->btnSaveJobListClick(nullptr);
    const AnsiString file = window->JobListFile();
    const AnsiString saved = TestFileBytes(file);
    const Integer savedRows = window->JobGrid->RowCount();
    std::vector<TJobRow> jobs;
    for (Integer r = 0; r < savedRows; ++r) jobs.push_back(Row(r));

    for (int i = 0; i < 3; ++i) AddDrillJob();
    ASSERT_EQ(window->JobGrid->RowCount(), savedRows + 3);
    window->btnLoadJobListClick(nullptr);
    ASSERT_EQ(window->JobGrid->RowCount(), savedRows);
    for (Integer r = 0; r < savedRows; ++r) EXPECT_EQ(Row(r), jobs[r]) << r;
    EXPECT_TRUE(boxes.Boxes().empty());

    AddDrillJob();
    const Integer rows = window->JobGrid->RowCount();
    for (const char* bad : {"not a job list\x01", "", "\x01 X1\x01"}) {
        SCOPED_TRACE(bad);
        MakeTestFile(file, bad);
        window->btnLoadJobListClick(nullptr);
        EXPECT_EQ(window->JobGrid->RowCount(), rows);
        EXPECT_EQ(Row(1)[jcJob], "Drill H");
    }
    std::filesystem::remove(file);
    window->btnLoadJobListClick(nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_NE(boxes.Boxes()[0].Text.find("ZovaZar.job"), AnsiString::npos);
    EXPECT_EQ(window->JobGrid->RowCount(), rows);

    MakeTestFile(file, saved);
    window->SetJobListFile(temp.Path("missing/ZovaZar.job"));
    window->btnSaveJobListClick(nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 5u);
    EXPECT_EQ(TestFileBytes(file), saved);
}
