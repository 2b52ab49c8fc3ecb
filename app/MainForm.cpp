// The window's parts from their table, the console started on the serial line, and the settings file's
// errors.

#include "app/MainForm.h"
#include "app/MenuGlyphs.h"
#include "app/console/SerialConsolePort.h"
#include "chart/PlotChart.h"
#include "controls/edits/ZvComboBox.h"
#include "controls/extended/QxImage.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/foundation/ZvOneInstance.h"
#include "controls/foundation/ZvSysInfo.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyMenus.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "instruments/OpHourCounter.h"
#include "instruments/RockerSwitch.h"
#include "net/WebData.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/models/MenuModel.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "platform/ui/stdctrls/ScrollBar.h"
#include "serial/SerComboBox.h"
#include "serial/SerDataPacket.h"
#include "serial/SerLed.h"
#include "serial/SerPort.h"
#include "storage/QuFileVersionInfo.h"
#include "storage/QxAppIniFileStorage.h"
#include "storage/QxFormStorage.h"
#include "video/VidCap.h"

const TPublished<TForm1> TForm1::Published = TPublished<TForm1>()
#define ZV_PUBLISH_HANDLER(Name, ...) .Method(#Name, &TForm1::Name)
    ZV_FORM1_HANDLERS(ZV_PUBLISH_HANDLER)
#undef ZV_PUBLISH_HANDLER
    ;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

// The console goes before the components it acts on.
TForm1::~TForm1()
{
    // The storage's last flush comes after this window's part is gone: it reports to no one.
    if (QxAppIniFileStorage1) QxAppIniFileStorage1->OnError = TQxAppStorageErrorEvent();
    EventLoop().RemoveQueuedEvents(this);
    shell_.reset();
    console_.reset();
    serialPort_.reset();
}

void TForm1::AfterConstruction()
{
    TForm::AfterConstruction();
    FindComponents();
    DrawMenuGlyphs(*StyMenuStyler1);
    if (EndsAtOnce()) KeepSettings();
    shell_ = std::make_unique<TMainShell>(static_cast<TShellView&>(*this), *WebData1);
    serialPort_ = std::make_unique<TSerialConsolePort>(*SerPort1, *SerDataPacket1);
    StartConsole(*serialPort_);
    ResetGridColumns();
    SetCaption(Caption() + " " + ProgramVersionInfo().StringValue("ProductVersion"));
}

// The program ends before this window shows (a second copy, whose ZvOneInstance1 has brought the first to the
// front): the settings file is the first copy's, so neither the placement nor the file is written.
bool TForm1::EndsAtOnce() const
{
    return ZvOneInstance1->EndedProgram();
}

bool TForm1::FirstCopyAnswered() const
{
    return ZvOneInstance1->FirstAnswered();
}

void TForm1::KeepSettings()
{
    QxFormStorage1->Active = false;
    QxAppIniFileStorage1->SetFlushOnDestroy(false);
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
#define ZV_FIND_COMPONENT(Class, Name) FindDescribedPart(this, Name, #Name);
    ZV_FORM1_COMPONENTS(ZV_FIND_COMPONENT)
#undef ZV_FIND_COMPONENT
}

// The port box keeps its own list; a choice only repaints it.
void TForm1::SerComboBox1Click(TObject*) { SerComboBox1->Repaint(); }

void TForm1::QxAppIniFileStorage1Error(TObject* Sender, const AnsiString& Value)
{
    auto* storage = dynamic_cast<TQxCustomAppMemoryFileStorage*>(Sender);
    if (storage && storage->Reloading()) {
        // At start the box waits for the window, so that it shows in front of it.
        const AnsiString text = "Settings could not be read:\n" + Value;
        if (Showing()) {
            MessageBox(text, "", MB_OK | MB_ICONWARNING);
        } else {
            pendingReadError_ = text;
        }
        return;
    }
    if (storageErrorShown_) return;
    storageErrorShown_ = true;
    MessageBox("Settings could not be saved:\n" + Value, "", MB_OK | MB_ICONWARNING);
}
