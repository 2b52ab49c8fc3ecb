#pragma once
// The main menu's three glyphs (the sub-menu arrow, the check mark and the radio dot), drawn here in black on
// white, the menu's transparent colour.

class TCustomStyMenuStyler;

// Puts them into the styler's glyphs; its menu shows them.
void DrawMenuGlyphs(TCustomStyMenuStyler& Styler);
