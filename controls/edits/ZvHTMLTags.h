#pragma once
// The tables of the HTML subset: tag names to codes, input types, entity names to characters, and the
// colour values of attributes.

#include "platform/graphics/Color.h"
#include "platform/rtl/Types.h"

enum TZvHTMLTag : Integer {
    htSub = 0, htSup, htBold, htItalic, htBoldItalic, htStrikeOut, htUnderline,
    htBulletList, htBulletListEnd, htNumberList, htNumberListEnd, htListItem, htParagraph, htBreak,
    htIndent, htImage, htLink, htLinkEnd, htIgnored, htRule, htFontEnd, htFont, htInput, htControl,
    htVariable,
};

// The code of a lower-case tag name, -1 for an unknown one.
Integer ZvHTMLTagCode(const WideString& Name);
// "checkbox" 1, "radio" 2, else 0.
Integer ZvHTMLInputType(const WideString& Name);
// The character of a lower-case entity name; false for an unknown one. "nbsp" is a plain space.
bool ZvHTMLEntity(const WideString& Name, WideChar& Char);

enum class TZvHTMLColorRead { Color, BadHex, Unknown };
// "#" and hexadecimal digits RRGGBB, or a colour name with or without its "cl" prefix.
TZvHTMLColorRead ZvReadHTMLColor(const WideString& Text, TColor& Color);
