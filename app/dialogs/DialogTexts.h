#pragma once
// The settings dialog's own texts.

namespace dialogtexts {

inline constexpr const char* RunMacro = "Run Macro";
inline constexpr const char* Processing = "Processing";
inline constexpr const char* MacroCaption = " Macro";
inline constexpr const char* MacroAlarm = "Macro stopped: the controller is in alarm.";
inline constexpr const char* MacroSilent = "Macro stopped: the controller does not answer.";

}  // namespace dialogtexts
