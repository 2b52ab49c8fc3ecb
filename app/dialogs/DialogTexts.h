#pragma once
// The settings dialog's own texts.

namespace dialogtexts {

inline constexpr const char* RunMacro = "Run Macro";
inline constexpr const char* Processing = "Processing";
inline constexpr const char* MacroCaption = " Macro";
inline constexpr const char* MacroAlarm = "Macro stopped: the controller is in alarm.";
inline constexpr const char* MacroLine = "Macro line ";
inline constexpr const char* MacroLineRefused =
    " holds a character that the controller would act on at once or cannot read; nothing was sent.";

}  // namespace dialogtexts
