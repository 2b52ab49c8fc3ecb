#pragma once
// String routines of the run-time library: UTF-8 and UTF-16 conversion, 1-based editing, trimming,
// case conversion and comparison, replacing and quoting.

#include "platform/rtl/Types.h"

#include <initializer_list>
#include <string_view>

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
AnsiString UTF8Encode(const WideString& s);
// UTF-8 to UTF-16; every ill-formed sequence (stray byte, overlong form, surrogate, value above U+10FFFF,
// cut-off sequence) becomes one U+FFFD.
WideString UTF8Decode(const AnsiString& s);

// 1-based positions. Copy treats an index below 1 as 1 and cuts the count at the end; Delete ignores an
// index outside the text; Insert puts the text at the front for an index below 1 and appends it for one
// past the end; Pos gives 0 when the text is not found or the searched text is empty.
AnsiString Copy(const AnsiString& s, Integer index, Integer count);
WideString Copy(const WideString& s, Integer index, Integer count);
Integer Pos(const AnsiString& sub, const AnsiString& s);
Integer Pos(const WideString& sub, const WideString& s);
void Delete(AnsiString& s, Integer index, Integer count);
void Delete(WideString& s, Integer index, Integer count);
void Insert(const AnsiString& sub, AnsiString& s, Integer index);
void Insert(const WideString& sub, WideString& s, Integer index);

// Remove the characters up to ' ' (blanks and control characters) at the ends.
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

// Case conversion of 'a'..'z' and 'A'..'Z' only.
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
// Unicode case conversion, one character at a time ("ß" stays "ß"); bytes that are not UTF-8 stay as they are.
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
WideString WideUpperCase(const WideString& s);
WideString WideLowerCase(const WideString& s);

// Comparisons return a negative number, 0 or a positive number.
// CompareStr compares the bytes; CompareText ignores the case of ASCII letters.
Integer CompareStr(const AnsiString& s1, const AnsiString& s2);
Integer CompareText(const AnsiString& s1, const AnsiString& s2);
bool SameText(const AnsiString& s1, const AnsiString& s2);
// Ignores the case of every letter (UTF-8 text), comparing character by character.
Integer AnsiCompareText(const AnsiString& s1, const AnsiString& s2);
bool AnsiSameText(const AnsiString& s1, const AnsiString& s2);
// Whether s starts with prefix, compared as SameText and as AnsiSameText compare.
bool StartsText(std::string_view s, std::string_view prefix);
bool AnsiStartsText(std::string_view s, std::string_view prefix);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };

// A set of TReplaceFlag: StringReplace(s, a, b, {rfReplaceAll, rfIgnoreCase}).
class TReplaceFlags {
public:
    TReplaceFlags() = default;
    TReplaceFlags(std::initializer_list<TReplaceFlag> flags);
    TReplaceFlags& operator<<(TReplaceFlag flag);
    bool Contains(TReplaceFlag flag) const { return (bits_ & Bit(flag)) != 0; }
    bool operator==(const TReplaceFlags&) const = default;

private:
    static unsigned Bit(TReplaceFlag flag) { return 1u << flag; }
    unsigned bits_ = 0;
};

// Replaces the first occurrence of oldPattern, or each one with rfReplaceAll; rfIgnoreCase compares as
// AnsiSameText does. An empty oldPattern replaces nothing.
AnsiString StringReplace(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern,
                         TReplaceFlags flags);

// The text in single quotes (or the given quote character), each quote inside doubled.
AnsiString QuotedStr(const AnsiString& s);
AnsiString AnsiQuotedStr(const AnsiString& s, char quote);
// Reads a quoted text at p: empty when p does not start with quote; otherwise the text up to the closing
// quote with doubled quotes made single, and p moves past the closing quote (or to the end when there is none).
AnsiString AnsiExtractQuotedStr(const char*& p, char quote);
AnsiString AnsiExtractQuotedStr(const AnsiString& s, char quote);

AnsiString StringOfChar(char ch, Integer count);

// Tab, vertical tab and form feed: control bytes that readers of text take as blanks.
inline bool IsBlankControl(char c)
{
    return c == '\t' || c == '\v' || c == '\f';
}

// Whether s[index] (1-based) is one of the delimiter bytes; false outside the text.
bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, Integer index);
// The 1-based position of the last byte of s that is one of the delimiters, or 0.
Integer LastDelimiter(const AnsiString& delimiters, const AnsiString& s);
