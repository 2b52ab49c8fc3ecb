#pragma once
// Plotter files (commands ending at ";" or at a line's end) become a program for a milling spindle or for a
// laser switched by the spindle output: pen up lifts (laser off), pen down plunges (laser on), absolute and
// relative plot moves become G90 and G91 moves scaled to millimetres.
//
// A command without coordinates moves nothing; pen up and pen down with coordinates move there after the
// pen's line, absolute or relative as the last plot command (PA, PR) set. Coordinates are read with a
// decimal point, whatever the user's settings, since the comma separates x from y; a line whose coordinates
// cannot be read refuses the file. A relative move leaves the controller in G91, and jogs may have left it
// there before the program starts: every Z line that could run in G91 starts with "G90 ".

#include "generators/Conversion.h"

struct TPlotterSettings {
    TNumberField Depth{"Drill Depth mm", "3"};  // plunge depth; its magnitude is written after "Z-"
    TNumberField SecureHeight{"Secure Height mm", "4"};
    TNumberField Feed{"Milling Feed (mm/min)", "200"};
    TNumberField FeedDown{"Drill Feed (mm/min)", "200"};
    TNumberField Scale{"HPGL Scale Factor /mm", "0.025"};  // millimetres per plotter unit
    bool LaserCut = false;
    TFormatSettings Format;  // of the field texts
};

// Text is the plotter file; its lines may end in CR LF, CR or LF.
TConversion ConvertPlotterFile(std::string_view Text, const TPlotterSettings& Settings);
