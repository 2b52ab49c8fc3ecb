#pragma once
// The console's own texts: notices on the monitor page and the texts and captions of its boxes.

namespace consoletexts {

inline constexpr const char* CRLF = "\r\n";

inline constexpr const char* ConnectionError = " Verbindungs Fehler ";
inline constexpr const char* ConnectionErrorCaption = " Serial Connection Error";
inline constexpr const char* ConnectFailed = " Serial Port Connection Error ";
inline constexpr const char* ErrorCaption = " Fehler";
inline constexpr const char* InfoCaption = " Info";
inline constexpr const char* WrongPort = "Falscher SerPort.";
inline constexpr const char* Connected =
    "Der SerPort ist jetzt aktiv.\r\n\r\nSoft-Reset + Alarm-Reset ausgef\xC3\xBChrt.\r\n"
    "Denken Sie daran den Achsen-Nullpunkt + Feed einzustellen.";
// The handshake's unlock failed: the port is open, the board stays locked and no work zero was set.
inline constexpr const char* ConnectedLocked = "Der SerPort ist jetzt aktiv.\r\n\r\n";
inline constexpr const char* NoBanner = "Nach dem Soft-Reset meldete sich der Controller nicht innerhalb von 2 s.";
inline constexpr const char* UnlockRefused = "Das Alarm-Reset nach dem Soft-Reset wurde nicht best\xC3\xA4tigt: ";
inline constexpr const char* NoReply = "keine Antwort";
inline constexpr const char* StillLocked =
    "\r\nDer Controller ist gesperrt (Alarm), der Achsen-Nullpunkt wurde nicht gesetzt.\r\n"
    "Mit \"Alarm Reset\" entsperren, dann den Achsen-Nullpunkt + Feed einstellen.";
inline constexpr const char* Disconnected =
    "Prozess gestoppt und SerPort tempor\xC3\xA4r deaktiviert.\r\n\r\n"
    "Falls doch noch eine Verarbeitung aktiv ist:\r\n"
    "Schalten Sie die Stromversorgung ab oder\r\n"
    "f\xC3\xBChren Sie einen Hard-Reset des Processors aus.";
inline constexpr const char* CheckPort = "Check Port ... ";
inline constexpr const char* StartWithoutPort = "SerPort Conection Error";
inline constexpr const char* NothingToRun = "Keine Datei geladen: der Programmlauf wurde nicht gestartet.";

inline constexpr const char* EndOfFile =
    "\r\nDas Ende des G-Code Files wurde erkannt.\r\n"
    "Befehle im Puffer werden noch verarbeitet. \r\n"
    "Bitte warten bis Anzeige \"Idle\" \r\n";
inline constexpr const char* EmergencyStopped = "Not-Stop, System-Reset. Auf Original XYZ-Null fahren mit *\r\n\r\n\r";
// A run ended by the controller: an alarm, a reset, a row the controller would cut.
inline constexpr const char* RunAborted = "Programmlauf abgebrochen: ";
inline constexpr const char* AlarmCaption = " Alarm";
inline constexpr const char* ControllerReset = "Der Controller wurde zur\xC3\xBC" "ckgesetzt.";
inline constexpr const char* AlarmRefused =
    "Der Controller meldet Alarm; es wurde nichts gesendet.\r\n"
    "Zuerst mit \"Alarm Reset\" oder Reset und $X entsperren.";
inline constexpr const char* NoReportNoRestore =
    "Nach dem Not-Stop kam kein Statusbericht:\r\n"
    "der Werkst\xC3\xBC" "ck-Nullpunkt wurde nicht wiederhergestellt.";
inline constexpr const char* Row = "Zeile ";
// Lines longer than the controller's line buffer; a row cut off in a run is shown after NotSent.
inline constexpr const char* TooLong = " ist l\xC3\xA4nger als 79 Zeichen";
inline constexpr const char* NotSent = " und wurde nicht gesendet: ";
// Lines with a byte the controller acts on at once or cannot read.
inline constexpr const char* Unsendable =
    " enth\xC3\xA4lt ein Zeichen, auf das der Controller sofort reagiert oder das er nicht lesen kann";
inline constexpr const char* RunRefused = ". Der Programmlauf wurde nicht gestartet, nichts wurde gesendet.";
inline constexpr const char* InputRefused = "Die Eingabe";
inline constexpr const char* InputRefusedRest = ". Sie wurde nicht gesendet.";
inline constexpr const char* ClipboardRefused = ". Die Zwischenablage wurde nicht \xC3\xBC" "bernommen.";
// The link watched while the poll runs.
// Around the seconds that passed, "2,5".
inline constexpr const char* BoardSilent = "Der Controller meldet sich nicht mehr: seit ";
inline constexpr const char* BoardSilentRest = " s kam keine Zeile.";
// Bytes came meanwhile that made no line of the controller's.
inline constexpr const char* BoardUnreadable = " Es kamen nur unlesbare Zeichen (falsche Baudrate?).";
inline constexpr const char* ReplyLost =
    " wurde vom Controller nicht best\xC3\xA4tigt: keine Antwort, obwohl er seit 2 s Idle meldet.";
inline constexpr const char* RunStoppedAt = " Programmlauf abgebrochen bei Zeile ";
inline constexpr const char* PortClosed = " Der SerPort wurde geschlossen.";

inline constexpr const char* ToolChangeAhead = "Werkzeugwechsel ";
inline constexpr const char* ToolChangeRest =
    " steht bevor.\r\n\n"
    "Ende der laufenden Bearbeitung (Idle) abwarten.\r\n"
    "Die aktuelle Position wird gespeichert und\r\n"
    "die Achsen k\xC3\xB6nnen \xC3\xBC" "ber das Bedienfeld verfahren werden\r\n\n"
    "Nach Werkzeugwechsel weiter mit \"Cont\"\r\n"
    "Es wird dann \xC3\xBC" "ber die gespeicherte Position fortgefahren.\r\n\n\n";

// The box that names the tool-change height field when its text is no number.
inline constexpr const char* ToolChangeHeight = " Werkzeugwechsel (Tool Change): die Z-H\xC3\xB6he \"";
inline constexpr const char* NotANumber = "\" ist keine Zahl. ";

inline constexpr const char* SetProbeFeed = " Zuerst Probe Feed in Settings mit Set \xC3\xBC" "bernehmen ";
inline constexpr const char* SetProbeFeedCaption = " Set Probe Feed";
inline constexpr const char* ProbeAsk =
    " Ist der Fr\xC3\xA4ser ca. 2-4 mm mittig \xC3\xBC" "ber der Probe platziert?\r\n\r\n"
    "Stellen Sie unbedingt sicher dass die Probe funktionsf\xC3\xA4hig ist,\r\n"
    "und die Probe-H\xC3\xB6he in Settings richtig bestimmt wurde,\r\n"
    "da der Fr\xC3\xA4ser sonst die Probe zerst\xC3\xB6rt und Unfallgefahr besteht.";
inline constexpr const char* ProbeRunning =
    "Probing l\xC3\xA4uft . . .\r\n"
    "Abwarten bis Z-Achse wieder hochgefahren.\r\n"
    "danach Probe entfernen und\r\n"
    "UP (Use Probe) benutzen um Z auf Werkst\xC3\xBC" "ck Null zu fahren ";
// A probe cycle answered with an alarm or a refusal: the line, then the rest.
inline constexpr const char* ProbeFailed = "Probing fehlgeschlagen: ";
inline constexpr const char* ProbeFailedRest = "\r\nUP (Use Probe) bleibt gesperrt.";
inline constexpr const char* UseProbeAsk =
    "Soll Z jetzt auf Werkst\xC3\xBC" "ck Null gefahren werden?\r\n"
    "Notwendig hierf\xC3\xBCr ist das vorherige Probing mit P";

inline constexpr const char* LinesPrefix = "Command       Lines = ";
inline constexpr const char* FileError = "  Datei-Fehler";
inline constexpr const char* SaveError = "  Das File konnte nicht gespeichert werden    ";
inline constexpr const char* NoClipboardText = " There is no text in the clipboard ";

}  // namespace consoletexts
