// How the windows look (their captions: CaptionFitTest): the start switch's lines fit its face, the machine's
// states fit the state read-out, and the windows shown modally offer no minimise or maximise button.

#include "app/MainForm.h"
#include "app/dialogs/InfoWindow.h"
#include "app/console/ConsoleState.h"
#include "app/dialogs/SettingsWindow.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "instruments/RockerSwitch.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace {

class WindowLooks : public testing::Test {
protected:
    TScriptedMessageBox boxes;
};

// Each line of the switch's text in its run and rest positions, with room for the face's edges.
TEST_F(WindowLooks, StartSwitchLinesFitItsFace)
{
    TForm1* form = nullptr;
    Application->CreateForm(form);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(form->btnStart->Font());
    for (const char* line : {"Start", "File", "Stop"})
        EXPECT_LE(measure.Canvas()->TextWidth(line), form->btnStart->Width() - 8) << line;
    form->Free();
}

// Every caption of the machine's state fits the state read-out at its large font.
TEST_F(WindowLooks, MachineStatesFitTheStateReadout)
{
    TForm1* form = nullptr;
    Application->CreateForm(form);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(form->labelStatus1->Font());
    for (const TMachineState state : {TMachineState::Unknown, TMachineState::Idle, TMachineState::Busy,
                                      TMachineState::Hold, TMachineState::Alarm, TMachineState::Offline}) {
        const TSize text = measure.Canvas()->TextExtent(MachineLabel(state).Caption);
        EXPECT_LE(text.cx, form->labelStatus1->Width() - 8) << MachineLabel(state).Caption;
        EXPECT_LE(text.cy, form->labelStatus1->Height()) << MachineLabel(state).Caption;
    }
    form->Free();
}

TEST_F(WindowLooks, ModalWindowsOfferNoMinimiseOrMaximise)
{
    TFormInfo* info = nullptr;
    TFormEinstellung* settings = nullptr;
    Application->CreateForm(info);
    Application->CreateForm(settings);
    EXPECT_EQ(info->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(settings->BorderIcons(), TBorderIcons{biSystemMenu});
    settings->Free();
    info->Free();
}

}  // namespace
