#include "app/MainForm.h"
#include "platform/classes/FormReader.h"

#include "app/console/SerialConsolePort.h"
#include "chart/PlotChart.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/foundation/ZvSysInfo.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "serial/SerComboBox.h"
#include "serial/SerDataPacket.h"
#include "serial/SerLed.h"
#include "serial/SerPort.h"
#include "storage/QuFileVersionInfo.h"
#include "storage/QxAppIniFileStorage.h"

const TPublished<TForm1> TForm1::Published =
    TPublished<TForm1>()
        .Method("SerDataPacket1Packet", &TForm1::SerDataPacket1Packet)
        .Method("SerPort1Error", &TForm1::SerPort1Error)
        .Method("Timer1Timer", &TForm1::Timer1Timer)
        .Method("Timer2Timer", &TForm1::Timer2Timer)
        .Method("FormKeyDown", &TForm1::FormKeyDown)
        .Method("EditManualInputKeyDown", &TForm1::EditManualInputKeyDown)
        .Method("btnConnectPortClick", &TForm1::btnConnectPortClick)
        .Method("btnStartProcessClick", &TForm1::btnStartProcessClick)
        .Method("btnHaltClick", &TForm1::btnHaltClick)
        .Method("btnContClick", &TForm1::btnContClick)
        .Method("btnHalt2Click", &TForm1::btnHalt2Click)
        .Method("btnCont2Click", &TForm1::btnCont2Click)
        .Method("btnSoftResetClick", &TForm1::btnSoftResetClick)
        .Method("btnStop1Click", &TForm1::btnStop1Click)
        .Method("btnManXplusClick", &TForm1::btnManXplusClick)
        .Method("btnManXminusClick", &TForm1::btnManXminusClick)
        .Method("btnYplusClick", &TForm1::btnYplusClick)
        .Method("btnYminusClick", &TForm1::btnYminusClick)
        .Method("btnManZplusClick", &TForm1::btnManZplusClick)
        .Method("btnManZminusClick", &TForm1::btnManZminusClick)
        .Method("btnSetX0Click", &TForm1::btnSetX0Click)
        .Method("btnSetY0Click", &TForm1::btnSetY0Click)
        .Method("btnSetZ0Click", &TForm1::btnSetZ0Click)
        .Method("btnSetZeroClick", &TForm1::btnSetZeroClick)
        .Method("btnGoHomeClick", &TForm1::btnGoHomeClick)
        .Method("btnRecoverZeroPosClick", &TForm1::btnRecoverZeroPosClick)
        .Method("btnManDollarClick", &TForm1::btnManDollarClick)
        .Method("btnManDollarDollarClick", &TForm1::btnManDollarDollarClick)
        .Method("btnSendHClick", &TForm1::btnSendHClick)
        .Method("btnCodeTestClick", &TForm1::btnCodeTestClick)
        .Method("btnSendXClick", &TForm1::btnSendXClick)
        .Method("btnMotorRechtsClick", &TForm1::btnMotorRechtsClick)
        .Method("btnMotorLinksClick", &TForm1::btnMotorLinksClick)
        .Method("btnMotorStopClick", &TForm1::btnMotorStopClick)
        .Method("btnSetFeedClick", &TForm1::btnSetFeedClick)
        .Method("QxXPButton1Click", &TForm1::QxXPButton1Click)
        .Method("btnIncStep001Click", &TForm1::btnIncStep001Click)
        .Method("btnIncSteps01Click", &TForm1::btnIncSteps01Click)
        .Method("btnIncSteps1Click", &TForm1::btnIncSteps1Click)
        .Method("btnIncSteps10Click", &TForm1::btnIncSteps10Click)
        .Method("checkBoxKeybEnableClick", &TForm1::checkBoxKeybEnableClick)
        .Method("checkBoxUseToolChangeClick", &TForm1::checkBoxUseToolChangeClick)
        .Method("btnManProbeClick", &TForm1::btnManProbeClick)
        .Method("btnUseProbeClick", &TForm1::btnUseProbeClick)
        .Method("ckBoxCrossClick", &TForm1::ckBoxCrossClick)
        .Method("btnterminalClearClick", &TForm1::btnterminalClearClick)
        .Method("btnLoadFromFileClick", &TForm1::btnLoadFromFileClick)
        .Method("Speichernunter1Click", &TForm1::Speichernunter1Click)
        .Method("LoadClipboardClick", &TForm1::LoadClipboardClick)
        .Method("LoadExcellonFileClick", &TForm1::LoadExcellonFileClick)
        .Method("LoadHPGLFileClick", &TForm1::LoadHPGLFileClick)
        .Method("btnClearGridClick", &TForm1::btnClearGridClick)
        .Method("btnClrRespClick", &TForm1::btnClrRespClick)
        .Method("btnGridTopClick", &TForm1::btnGridTopClick)
        .Method("btnGridZeileEinfuegenClick", &TForm1::btnGridZeileEinfuegenClick)
        .Method("btnGridZeileLoeschenClick", &TForm1::btnGridZeileLoeschenClick)
        .Method("QxAppIniFileStorage1Error", &TForm1::QxAppIniFileStorage1Error)
        .Method("PageControlChange", &TForm1::PageControlChange)
        .Method("btnStartVideoClick", &TForm1::btnStartVideoClick)
        .Method("VidCap1Connected", &TForm1::VidCap1Connected)
        .Method("TimerVideoTimer", &TForm1::TimerVideoTimer)
        .Method("btnCalVideoClick", &TForm1::btnCalVideoClick)
        .Method("btnCalUseClick", &TForm1::btnCalUseClick);

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

// The console goes before the components it acts on.
TForm1::~TForm1()
{
    // The storage's last flush comes after this window's part is gone: it reports to no one.
    if (QxAppIniFileStorage1) QxAppIniFileStorage1->OnError = TQxAppStorageErrorEvent();
    console_.reset();
    serialPort_.reset();
}

void TForm1::AfterConstruction()
{
    TForm::AfterConstruction();
    FindComponents();
    FindInstruments();
    FindCameraComponents();
    ReadWebAddresses();
    serialPort_ = std::make_unique<TSerialConsolePort>(*SerPort1, *SerDataPacket1);
    StartConsole(*serialPort_);
    ResetGridColumns();
    SetCaption(Caption() + " " + ProgramVersionInfo().StringValue("ProductVersion"));
}

void TForm1::UsePort(TConsolePort& Port)
{
    StartConsole(Port);
}

void TForm1::StartConsole(TConsolePort& Port)
{
    console_ = std::make_unique<TConsole>(*this, Port, *QxStringGrid1->Model(), FormatSettings());
}

void TForm1::FindComponents()
{
    FindDescribedPart(this, GroupBoxMonitor, "GroupBoxMonitor");
    FindDescribedPart(this, GroupBoxManualProcessing, "GroupBoxManualProcessing");
    FindDescribedPart(this, GroupBoxGCode, "GroupBoxGCode");
    FindDescribedPart(this, labelXwDisplay, "labelXwDisplay");
    FindDescribedPart(this, labelYwDisplay, "labelYwDisplay");
    FindDescribedPart(this, labelZwDisplay, "labelZwDisplay");
    FindDescribedPart(this, labelStatus1, "labelStatus1");
    FindDescribedPart(this, SerComboBox1, "SerComboBox1");
    FindDescribedPart(this, SerComboBox2, "SerComboBox2");
    FindDescribedPart(this, SerLed1, "SerLed1");
    FindDescribedPart(this, btnComConnect, "btnComConnect");
    FindDescribedPart(this, btnStop2, "btnStop2");
    FindDescribedPart(this, btnGoHome, "btnGoHome");
    FindDescribedPart(this, btnRecoverZeroPos, "btnRecoverZeroPos");
    FindDescribedPart(this, btnUseProbe, "btnUseProbe");
    FindDescribedPart(this, btnHalt, "btnHalt");
    FindDescribedPart(this, btnCont, "btnCont");
    FindDescribedPart(this, btnHalt2, "btnHalt2");
    FindDescribedPart(this, btnCont2, "btnCont2");
    FindDescribedPart(this, btnterminalClear, "btnterminalClear");
    FindDescribedPart(this, editManualmm, "editManualmm");
    FindDescribedPart(this, editFeed, "editFeed");
    FindDescribedPart(this, EditSpindel, "EditSpindel");
    FindDescribedPart(this, EditOffsZ0, "EditOffsZ0");
    FindDescribedPart(this, EditManualInput, "EditManualInput");
    FindDescribedPart(this, editToolChangeWaitPos, "editToolChangeWaitPos");
    FindDescribedPart(this, checkBoxKeybEnable, "checkBoxKeybEnable");
    FindDescribedPart(this, checkBoxUseToolChange, "checkBoxUseToolChange");
    FindDescribedPart(this, ckBoxCross, "ckBoxCross");
    FindDescribedPart(this, lblProbeVal, "lblProbeVal");
    FindDescribedPart(this, Label6, "Label6");
    FindDescribedPart(this, QxStringGrid1, "QxStringGrid1");
    FindDescribedPart(this, PageControl, "PageControl");
    FindDescribedPart(this, RichEdit1, "RichEdit1");
    FindDescribedPart(this, PlotChart, "PlotChart");
    FindDescribedPart(this, Memo1, "Memo1");
    FindDescribedPart(this, SerPort1, "SerPort1");
    FindDescribedPart(this, SerDataPacket1, "SerDataPacket1");
    FindDescribedPart(this, Timer1, "Timer1");
    FindDescribedPart(this, Timer2, "Timer2");
    FindDescribedPart(this, ZvOpenDialog1, "ZvOpenDialog1");
    FindDescribedPart(this, ZvSaveDialog1, "ZvSaveDialog1");
    FindDescribedPart(this, ZvSysInfo1, "ZvSysInfo1");
}

void TForm1::QxAppIniFileStorage1Error(TObject*, const AnsiString& Value)
{
    if (storageErrorShown_) return;
    storageErrorShown_ = true;
    MessageBox("Settings could not be saved:\n" + Value, "", MB_OK | MB_ICONWARNING);
}
