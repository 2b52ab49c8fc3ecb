#pragma once
// The main window against the simulated controller on a pseudo-terminal, on the test's clock: the board, the
// window, the boxes it shows, and the serving of the loop until the board is quiet.

#include "app/MainForm.h"
#include "controls/extended/QxStringGrid.h"
#include "instruments/RockerSwitch.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/app/window/OperatorForm1.h"
#include "tests/serial/SerialTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Time passes on the test's clock; the short real wait lets the board's answers come in.
class TBoardClock : public TManualClock {
public:
    using TManualClock::TManualClock;
    void Pass(UInt64 Milliseconds) override
    {
        Advance(Milliseconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Milliseconds, RealWaitLimitMs)));
        if (OnPass) OnPass();
    }
    UInt64 RealWaitLimitMs = 5;
    // Runs after each wait, inside the loop that waited.
    std::function<void()> OnPass;
};

class MainFormWire : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        UseSourceLanguageFiles();
        boxes.WhileShown = [this](const TScriptedMessageBox::TBox&) { Settle(); };
    }
    void TearDown() override
    {
        delete form;
        Application->ProcessMessages();
    }

    void StartBoard(const TSimulatedControllerOptions& Options)
    {
        controller = std::make_unique<TSimulatedController>(Options);
        controller->Start();
        Application->CreateForm(form);
        ChoosePort(form, controller->SlavePath());
        form->Show();
        Application->ProcessMessages();
    }
    // Serves the loop until the board has heard and answered nothing new for a while.
    void Settle()
    {
        std::pair<size_t, size_t> last{0, 0};
        auto quietSince = std::chrono::steady_clock::now();
        PumpUntil([&] {
            const TTranscript transcript = controller->Transcript();
            const auto answered = std::count_if(transcript.Lines.begin(), transcript.Lines.end(),
                                                [](const TTranscriptLine& Line) { return Line.AnsweredMs.has_value(); });
            const std::pair<size_t, size_t> now{transcript.Bytes.size(), static_cast<size_t>(answered)};
            if (now != last) quietSince = std::chrono::steady_clock::now();
            last = now;
            return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(150);
        });
    }
    // Lets the poll timer fire until the board reports the given text.
    void PollUntil(const AnsiString& Report)
    {
        ASSERT_TRUE(PumpUntil([&] {
            clock.Advance(150);
            Settle();
            return form->Console().LastStatusLine().find(Report) != AnsiString::npos;
        })) << form->Console().LastStatusLine();
    }
    // The lines the board took, each with its answer, and the lines the window heard.
    AnsiString Dialogue()
    {
        AnsiString text = "board:\n";
        for (const TTranscriptLine& line : controller->Transcript().Lines) text += line.Text + " -> " + line.Reply + "\n";
        text += "boxes:\n";
        for (const auto& box : boxes.Boxes()) text += box.Text + "\n";
        return text + "last heard: " + form->Console().LastReplyLine() + "\nmonitor:\n" + form->RichEdit1->Text();
    }
    void Click(const char* Name)
    {
        auto* control = dynamic_cast<TControl*>(form->FindComponent(Name));
        ASSERT_NE(control, nullptr) << Name;
        ASSERT_TRUE(control->OnClick) << Name;
        control->OnClick(control);
    }
    // The start switch as a click leaves it: toggled, then its handler.
    void FlipStart()
    {
        form->btnStart->SetChecked(!form->btnStart->Checked());
        form->btnStartProcessClick(form->btnStart);
    }
    void Connect()
    {
        Click("btnComConnect");
        Settle();
    }
    void Load(const std::vector<AnsiString>& Rows)
    {
        form->QxStringGrid1->SetRowCount(static_cast<Integer>(Rows.size()));
        for (size_t i = 0; i < Rows.size(); ++i) form->QxStringGrid1->SetCells(0, static_cast<Integer>(i), Rows[i]);
    }
    void WaitFor(const std::function<bool()>& Done)
    {
        ASSERT_TRUE(PumpUntil(Done));
    }
    void WaitForTheEnd()
    {
        WaitFor([this] { return !form->Console().FileRunActive(); });
    }

    TTempFolder config;
    TScopedEnvironment environment{"XDG_CONFIG_HOME"};
    TBoardClock clock{1000};
    TClockOverride clockInUse{clock};
    TScriptedMessageBox boxes;
    std::unique_ptr<TSimulatedController> controller;
    TForm1* form = nullptr;
};
