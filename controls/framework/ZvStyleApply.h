#pragma once
// How a style manager finds, merges and applies a style: the sections of an INI text hold property paths
// ("Font.Color:TColor=clRed") and values; a section "A|B" inherits from "A", every section from "(Default)".

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"

#include <set>

// The section the style work is merged into.
inline constexpr const char* ZvStyleTempSection = "...Temp";

// True for the per-state sub-styles (".focused", ".hot", ... in the name), which are no styles of their own.
bool IsStateStyleName(const AnsiString& Section);

// The section that applies StyleName to a control of class ControlClass, from the sorted style names.
AnsiString ChooseStyleSection(const TStringList& StyleNames, TClass ControlClass, const AnsiString& StyleName);

// Writes Section into the temporary section after its parents, each section once (Used).
void MergeStyleSection(TCustomIniFile& Ini, const AnsiString& Section, std::set<AnsiString>& Used);

// Sets Target's published properties from the section's keys, inside Target's update bracket. A key whose
// path, type name or value does not fit Target is skipped. Returns the number of keys applied.
Integer ApplyStyleSection(TCustomIniFile& Ini, const AnsiString& Section, TObject* Target);
