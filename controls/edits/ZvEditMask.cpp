/*
 * Parses a mask into one element per display position and checks characters and whole texts
 * against them. The constructor fills elements_, and the other methods only read it, mostly
 * through MaskElementKind, which also answers for positions beyond the mask. Matches lets blanks
 * pass so that a half-filled text is valid, while FirstMissingRequired finds what still has to be
 * filled in.
 */
#include "controls/edits/ZvEditMask.h"

#include "platform/rtl/Unicode.h"

namespace {

bool IsDigitChar(WideChar C)
{
    return C >= u'0' && C <= u'9';
}

bool IsNonZeroDigit(WideChar C)
{
    return C >= u'1' && C <= u'9';
}

bool IsSign(WideChar C)
{
    return C == u'+' || C == u'-';
}

bool IsElementLetter(WideChar C)
{
    return WideString(u"aAbc0918#*vr").find(C) != WideString::npos;
}

}  // namespace

TZvEditMask::TZvEditMask(const WideString& Mask)
{
    bool required = false;
    for (size_t i = 0; i < Mask.size(); ++i) {
        const WideChar c = Mask[i];
        if (c == u'!') {
            // The mark takes no position of its own; it waits for the next element, which uses it
            // up. So "!0-" gives two positions, a required digit and an optional literal.
            required = true;
            continue;
        }
        TZvMaskElement element;
        element.Required = required;
        // A backslash at the very end has nothing to escape and falls through to the last branch
        // as a literal backslash.
        if (c == u'\\' && i + 1 < Mask.size()) {
            element.Kind = u'\\';
            element.Char = Mask[++i];
        } else if (IsElementLetter(c)) {
            element.Kind = c;
            element.Char = c;
        } else {
            element.Kind = u'\\';
            element.Char = c;
        }
        elements_.push_back(element);
        required = false;
    }
}

TZvMaskElement TZvEditMask::MaskElementKind(Integer Position) const
{
    // Kind 0 marks a position outside the mask; MaskCharAccepted refuses every character there.
    if (Position < 1 || Position > Count()) return {};
    return elements_[static_cast<size_t>(Position) - 1];
}

WideString TZvEditMask::EmptyText(WideChar Blank) const
{
    WideString text;
    for (Integer i = 1; i <= Count(); ++i) text += ClearedChar(i, Blank, false);
    return text;
}

WideChar TZvEditMask::ClearedChar(Integer Position, WideChar Blank, bool ShowElement) const
{
    const TZvMaskElement element = MaskElementKind(Position);
    if (element.Kind == u'\\') return element.Char;
    return ShowElement && element.Kind != 0 ? element.Char : Blank;
}

bool TZvEditMask::MaskCharAccepted(Integer Position, WideChar Ch, const TCustomCheck& Custom) const
{
    const TZvMaskElement element = MaskElementKind(Position);
    switch (element.Kind) {
    case u'\\': return Ch == element.Char;
    case u'a': return IsUnicodeLower(Ch);
    case u'A': return IsUnicodeUpper(Ch);
    case u'b': return IsUnicodeLetter(Ch);
    case u'c': return IsUnicodeLetter(Ch) || IsUnicodeDigit(Ch);
    case u'0': return IsDigitChar(Ch);
    case u'9': return IsNonZeroDigit(Ch);
    case u'1': return Ch == u'0' || Ch == u'1';
    case u'8': return IsDigitChar(Ch) || Ch == u' ';
    case u'#': return IsDigitChar(Ch) || IsSign(Ch);
    case u'*': return IsNonZeroDigit(Ch) || IsSign(Ch);
    case u'v': return IsSign(Ch);
    // Without a custom check an "r" position accepts nothing.
    case u'r': return Custom && Custom(Position, Ch);
    default: return false;
    }
}

bool TZvEditMask::Matches(const WideString& Text, WideChar Blank, const TCustomCheck& Custom, bool ShowElement) const
{
    if (static_cast<Integer>(Text.size()) > Count()) return false;
    for (Integer i = 1; i <= static_cast<Integer>(Text.size()); ++i) {
        const WideChar c = Text[static_cast<size_t>(i) - 1];
        // A blank passes at any position, even a literal or required one.
        if (c == Blank || (ShowElement && c == ClearedChar(i, Blank, true))) continue;
        if (!MaskCharAccepted(i, c, Custom)) return false;
    }
    return true;
}

Integer TZvEditMask::FirstMissingRequired(const WideString& Text, const TCustomCheck& Custom) const
{
    for (Integer i = 1; i <= Count(); ++i) {
        if (!elements_[static_cast<size_t>(i) - 1].Required) continue;
        // A blank left at a required "0" counts as missing, but a space satisfies a required "8".
        if (i > static_cast<Integer>(Text.size()) || !MaskCharAccepted(i, Text[static_cast<size_t>(i) - 1], Custom))
            return i;
    }
    return 0;
}
