#pragma once
// Drill files become a program that drills every hole at one depth.
//
// The coordinate lines are copied as they are, so they must be millimetres with a decimal point, as the
// controller reads them: a file in inches or a coordinate without a decimal point is refused, naming the line.
// The header from "M48" up to the next line that begins with "%" or "M95" is skipped, tool lines are copied
// when tool changes are wanted, and every other line is dropped.

#include "generators/Conversion.h"

struct TDrillSettings {
    TNumberField Depth{"Drill Depth mm", "3"};         // Z of the hole bottom, with its sign
    TNumberField SecureHeight{"Secure Height mm", "4"};  // Z of the moves between holes
    TNumberField Feed{"Milling Feed (mm/min)", "200"};
    bool UseToolChange = false;
    TFormatSettings Format;  // of the field texts
};

// Text is the drill file; its lines may end in CR LF, CR or LF.
TConversion ConvertDrillFile(std::string_view Text, const TDrillSettings& Settings);
