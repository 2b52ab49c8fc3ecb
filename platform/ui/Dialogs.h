#pragma once
// Message boxes: modal windows of our own with an icon, the text and a row of buttons. A program (or a
// test) may put a handler in their place that answers them.

#include "platform/ui/Forms.h"

#include <functional>
#include <vector>

// Buttons.
inline constexpr Integer MB_OK = 0x00000000;
inline constexpr Integer MB_OKCANCEL = 0x00000001;
inline constexpr Integer MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr Integer MB_YESNOCANCEL = 0x00000003;
inline constexpr Integer MB_YESNO = 0x00000004;
inline constexpr Integer MB_RETRYCANCEL = 0x00000005;
inline constexpr Integer MB_TYPEMASK = 0x0000000F;
// Icons.
inline constexpr Integer MB_ICONHAND = 0x00000010;
inline constexpr Integer MB_ICONERROR = MB_ICONHAND;
inline constexpr Integer MB_ICONSTOP = MB_ICONHAND;
inline constexpr Integer MB_ICONQUESTION = 0x00000020;
inline constexpr Integer MB_ICONEXCLAMATION = 0x00000030;
inline constexpr Integer MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr Integer MB_ICONASTERISK = 0x00000040;
inline constexpr Integer MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr Integer MB_ICONMASK = 0x000000F0;
// The default button.
inline constexpr Integer MB_DEFBUTTON1 = 0x00000000;
inline constexpr Integer MB_DEFBUTTON2 = 0x00000100;
inline constexpr Integer MB_DEFBUTTON3 = 0x00000200;
inline constexpr Integer MB_DEFBUTTON4 = 0x00000300;
inline constexpr Integer MB_DEFMASK = 0x00000F00;
// Modality and placement.
inline constexpr Integer MB_APPLMODAL = 0x00000000;
inline constexpr Integer MB_SYSTEMMODAL = 0x00001000;
inline constexpr Integer MB_TASKMODAL = 0x00002000;
inline constexpr Integer MB_SETFOREGROUND = 0x00010000;
inline constexpr Integer MB_TOPMOST = 0x00040000;

// Answers.
inline constexpr Integer IDOK = 1;
inline constexpr Integer IDCANCEL = 2;
inline constexpr Integer IDABORT = 3;
inline constexpr Integer IDRETRY = 4;
inline constexpr Integer IDIGNORE = 5;
inline constexpr Integer IDYES = 6;
inline constexpr Integer IDNO = 7;

ZV_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
ZV_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp);
using TMsgDlgButtons = Set<TMsgDlgBtn, mbYes, mbHelp>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// One box as it is asked for: the answers of its buttons in order (IDOK... equal mrOk...), the one Enter
// chooses and the one Escape or closing chooses (0: the box cannot be closed that way).
struct TMessageBoxRequest {
    AnsiString Text;
    AnsiString Caption;
    Integer Flags = MB_OK;  // the MB_ flags; MessageDlg gives the icon and the nearest button set
    std::vector<Integer> Buttons;
    Integer DefaultAnswer = IDOK;
    Integer CancelAnswer = IDOK;
};

// Shows the box modally (or asks the installed handler) and returns the answer.
Integer ShowMessageBox(const TMessageBoxRequest& Request);
Integer ShowMessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags);
// The class library's dialogs: captions "Warning", "Error", "Information", "Confirm" or the application
// title; the result is mrOk, mrCancel, mrYes...
Integer MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);
// An OK box with the application's title.
void ShowMessage(const AnsiString& Msg);
// Sounds the backend's warning tone (the kind of sound is not told apart).
bool MessageBeep(UINT Type);

// A handler that answers every box in place of the window (tests); an empty one restores the window.
// Returns the handler that was installed.
using TMessageBoxHandler = std::function<Integer(const TMessageBoxRequest& Request)>;
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler);
