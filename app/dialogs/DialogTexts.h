#pragma once
// The settings dialog's own texts.

namespace dialogtexts {

inline constexpr const char* RunMacro = "Run Macro";
inline constexpr const char* Processing = "Processing";
inline constexpr const char* MacroCaption = " Macro";
inline constexpr const char* MacroAlarm = "Macro stopped: the controller is in alarm.";
// A macro line refused: the line, why (as a typed line is refused), then the rest.
inline constexpr const char* MacroLine = "Makro-Zeile ";
inline constexpr const char* MacroRefused = ". Das Makro wurde nicht gestartet, nichts wurde gesendet.";

}  // namespace dialogtexts
