#pragma once
// The main window's parts in one place: each component of its description that the code reaches, and each
// handler the description names. The window's fields and handler declarations (MainForm.h), its table of
// published handlers and the look-up of its components (MainForm.cpp) are made from these two lists.

// X(class, name): a component of the description.
#define ZV_FORM1_COMPONENTS(X)                     \
    /* the window and the console */               \
    X(TZvGroupBox, GroupBoxMonitor)                \
    X(TZvGroupBox, GroupBoxManualProcessing)       \
    X(TZvGroupBox, GroupBoxGCode)                  \
    X(TZvSimpleLabel, labelXwDisplay)              \
    X(TZvSimpleLabel, labelYwDisplay)              \
    X(TZvSimpleLabel, labelZwDisplay)              \
    X(TZvSimpleLabel, labelStatus1)                \
    X(TSerComboBox, SerComboBox1)                  \
    X(TSerComboBox, SerComboBox2)                  \
    X(TSerLed, SerLed1)                            \
    X(TQxXPButton, btnComConnect)                  \
    X(TQxXPButton, btnStop2)                       \
    X(TInsRockerSwitch, btnStart)                  \
    X(TInsOpHourCounter, StopUhr)                  \
    X(TQxXPButton, btnGoHome)                      \
    X(TQxXPButton, btnRecoverZeroPos)              \
    X(TQxXPButton, btnUseProbe)                    \
    X(TQxXPButton, btnHalt)                        \
    X(TQxXPButton, btnCont)                        \
    X(TQxXPButton, btnHalt2)                       \
    X(TQxXPButton, btnCont2)                       \
    X(TQxXPButton, btnterminalClear)               \
    X(TStySpinEdit, editManualmm)                  \
    X(TStySpinEdit, editFeed)                      \
    X(TStySpinEdit, EditSpindel)                   \
    X(TStySpinEdit, EditOffsZ0)                    \
    X(TStyEdit, EditManualInput)                   \
    X(TStyEdit, editToolChangeWaitPos)             \
    X(TQxXPCheckbox, checkBoxKeybEnable)           \
    X(TQxXPCheckbox, checkBoxUseToolChange)        \
    X(TQxXPCheckbox, ckBoxCross)                   \
    X(TLabel, lblProbeVal)                         \
    X(TLabel, Label6)                              \
    X(TQxStringGrid, QxStringGrid1)                \
    X(TStyPageControl, PageControl)                \
    X(TRichEdit, RichEdit1)                        \
    X(TPlotChart, PlotChart)                       \
    X(TMemo, Memo1)                                \
    X(TSerPort, SerPort1)                          \
    X(TSerDataPacket, SerDataPacket1)              \
    X(TTimer, Timer1)                              \
    X(TTimer, Timer2)                              \
    X(TZvOpenDialog, ZvOpenDialog1)                \
    X(TZvSaveDialog, ZvSaveDialog1)                \
    X(TZvSysInfo, ZvSysInfo1)                      \
    X(TZvOneInstance, ZvOneInstance1)              \
    X(TQxAppIniFileStorage, QxAppIniFileStorage1)  \
    X(TQxFormStorage, QxFormStorage1)              \
    /* the shell */                                \
    X(TQxXPButton, btnMakroAufrufen)               \
    X(TStyMenuStyler, StyMenuStyler1)              \
    X(TMenuItem, CheckfornewVersion1)              \
    X(TMenuItem, VisitWebSite1)                    \
    X(TWebData, WebData1)                          \
    /* the camera page */                          \
    X(TVidCap, VidCap1)                            \
    X(TQxImage, QxImage1)                          \
    X(TScrollBar, ScrollBarKreis)                  \
    X(TStySpinEdit, SpinEditStrich)                \
    X(TZvComboBox, ComboVideoColor)                \
    X(TQxXPButton, btnStartVideo)                  \
    X(TQxXPButton, btnCalVideo)                    \
    X(TQxXPButton, btnCalUse)                      \
    X(TLabel, lblCalX)                             \
    X(TLabel, lblCalY)                             \
    X(TTimer, TimerVideo)

// X(name, parameters): a published handler.
#define ZV_FORM1_HANDLERS(X)                                                    \
    /* the window and the console (MainForm*.cpp) */                           \
    X(SerDataPacket1Packet, TObject* Sender, const AnsiString& Str)            \
    X(SerPort1Error, TObject* Sender, TSerErrors Errors)                       \
    X(Timer1Timer, TObject* Sender)                                            \
    X(Timer2Timer, TObject* Sender)                                            \
    X(FormKeyDown, TObject* Sender, Word& Key, TShiftState Shift)              \
    X(EditManualInputKeyDown, TObject* Sender, Word& Key, TShiftState Shift)   \
    X(btnConnectPortClick, TObject* Sender)                                    \
    X(btnStartProcessClick, TObject* Sender)                                   \
    X(btnHaltClick, TObject* Sender)                                           \
    X(btnContClick, TObject* Sender)                                           \
    X(btnHalt2Click, TObject* Sender)                                          \
    X(btnCont2Click, TObject* Sender)                                          \
    X(btnSoftResetClick, TObject* Sender)                                      \
    X(btnStop1Click, TObject* Sender)                                          \
    X(btnManXplusClick, TObject* Sender)                                       \
    X(btnManXminusClick, TObject* Sender)                                      \
    X(btnYplusClick, TObject* Sender)                                          \
    X(btnYminusClick, TObject* Sender)                                         \
    X(btnManZplusClick, TObject* Sender)                                       \
    X(btnManZminusClick, TObject* Sender)                                      \
    X(btnSetX0Click, TObject* Sender)                                          \
    X(btnSetY0Click, TObject* Sender)                                          \
    X(btnSetZ0Click, TObject* Sender)                                          \
    X(btnSetZeroClick, TObject* Sender)                                        \
    X(btnGoHomeClick, TObject* Sender)                                         \
    X(btnRecoverZeroPosClick, TObject* Sender)                                 \
    X(btnManDollarClick, TObject* Sender)                                      \
    X(btnManDollarDollarClick, TObject* Sender)                                \
    X(btnSendHClick, TObject* Sender)                                          \
    X(btnCodeTestClick, TObject* Sender)                                       \
    X(btnSendXClick, TObject* Sender)                                          \
    X(btnMotorRechtsClick, TObject* Sender)                                    \
    X(btnMotorLinksClick, TObject* Sender)                                     \
    X(btnMotorStopClick, TObject* Sender)                                      \
    X(btnSetFeedClick, TObject* Sender)                                        \
    X(QxXPButton1Click, TObject* Sender)                                       \
    X(btnIncStep001Click, TObject* Sender)                                     \
    X(btnIncSteps01Click, TObject* Sender)                                     \
    X(btnIncSteps1Click, TObject* Sender)                                      \
    X(btnIncSteps10Click, TObject* Sender)                                     \
    X(checkBoxKeybEnableClick, TObject* Sender)                                \
    X(checkBoxUseToolChangeClick, TObject* Sender)                             \
    X(btnManProbeClick, TObject* Sender)                                       \
    X(btnUseProbeClick, TObject* Sender)                                       \
    X(ckBoxCrossClick, TObject* Sender)                                        \
    X(btnterminalClearClick, TObject* Sender)                                  \
    X(btnLoadFromFileClick, TObject* Sender)                                   \
    X(Speichernunter1Click, TObject* Sender)                                   \
    X(LoadClipboardClick, TObject* Sender)                                     \
    X(LoadExcellonFileClick, TObject* Sender)                                  \
    X(LoadHPGLFileClick, TObject* Sender)                                      \
    X(btnClearGridClick, TObject* Sender)                                      \
    X(btnClrRespClick, TObject* Sender)                                        \
    X(btnGridTopClick, TObject* Sender)                                        \
    X(btnGridZeileEinfuegenClick, TObject* Sender)                             \
    X(btnGridZeileLoeschenClick, TObject* Sender)                              \
    X(QxAppIniFileStorage1Error, TObject* Sender, const AnsiString& Value)     \
    X(SerComboBox1Click, TObject* Sender)                                      \
    /* the shell (MainFormShell.cpp) */                                        \
    X(FormShow, TObject* Sender)                                               \
    X(FormCloseQuery, TObject* Sender, bool& CanClose)                         \
    X(FormClose, TObject* Sender, TCloseAction& Action)                        \
    X(Beenden1Click, TObject* Sender)                                          \
    X(Einstellungen1Click, TObject* Sender)                                    \
    X(btnMakroAufrufenClick, TObject* Sender)                                  \
    X(Job1Click, TObject* Sender)                                              \
    X(English1Click, TObject* Sender)                                          \
    X(German1Click, TObject* Sender)                                           \
    X(HilfeAnzeigenClick, TObject* Sender)                                     \
    X(InfoClick, TObject* Sender)                                              \
    X(CheckfornewVersion1Click, TObject* Sender)                               \
    X(WebData1CollectError, TObject* Sender, Integer iItem, Integer errcode)   \
    X(VisitWebSite1Click, TObject* Sender)                                     \
    /* the camera page (MainFormCamera.cpp) */                                 \
    X(PageControlChange, TObject* Sender)                                      \
    X(btnStartVideoClick, TObject* Sender)                                     \
    X(VidCap1Connected, TObject* Sender, bool status)                          \
    X(TimerVideoTimer, TObject* Sender)                                        \
    X(btnCalVideoClick, TObject* Sender)                                       \
    X(btnCalUseClick, TObject* Sender)                                         \
    X(QxImage1Click, TObject* Sender)
