#pragma once
// The tables of the HTML subset: tag names to codes, input types, entity names to characters, and the
// colour values of attributes.

#include "platform/graphics/Color.h"
#include "platform/rtl/Types.h"

#include <utility>
#include <vector>

// A tag's attributes in text order: lower-case names, values as written (quotes kept).
using TZvHTMLAttributes = std::vector<std::pair<WideString, WideString>>;
// A value without its quotes: a leading quote goes, and the last character when it is the same quote.
WideString ZvHTMLUnquote(const WideString& Value);
// The value of the attribute without its quotes; empty when it is not there.
WideString ZvHTMLAttr(const TZvHTMLAttributes& A, const WideString& Name);
bool ZvHTMLHasAttr(const TZvHTMLAttributes& A, const WideString& Name);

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
