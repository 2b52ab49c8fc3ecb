#pragma once
// An edit mask: one display position per element. "\x" is the literal x, "a" a lower-case letter, "A" an
// upper-case letter, "b" any letter, "c" a letter or digit, "0" a digit, "9" a digit 1..9, "1" 0 or 1,
// "8" a digit or blank, "#" a digit, + or -, "*" a digit 1..9, + or -, "v" + or -, "r" what a custom check
// accepts. "!" in front of an element makes its position required. Any other character stands for itself.
// Positions are 1-based.

#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

struct TZvMaskElement {
    WideChar Kind = 0;  // the element letter, '\\' for a literal, 0 beyond the mask
    WideChar Char = 0;  // the literal's character, or the element letter
    bool Required = false;
};

class TZvEditMask {
public:
    // Decides the "r" element: (position, character) -> accepted.
    using TCustomCheck = std::function<bool(Integer, WideChar)>;

    explicit TZvEditMask(const WideString& Mask = WideString());

    Integer Count() const { return static_cast<Integer>(elements_.size()); }
    TZvMaskElement MaskElementKind(Integer Position) const;
    bool IsLiteral(Integer Position) const { return MaskElementKind(Position).Kind == u'\\'; }

    // Literals where they stand, Blank at every input position.
    WideString EmptyText(WideChar Blank) const;
    // What a cleared position shows: its literal, else Blank or (ShowElement) the element's own letter.
    WideChar ClearedChar(Integer Position, WideChar Blank, bool ShowElement) const;
    // The element table alone; blanks are not accepted here.
    bool MaskCharAccepted(Integer Position, WideChar Ch, const TCustomCheck& Custom) const;
    // Not longer than the mask, and every character accepted or Blank (or, with ShowElement, the
    // element's own letter).
    bool Matches(const WideString& Text, WideChar Blank, const TCustomCheck& Custom, bool ShowElement = false) const;
    // The first required position whose character is not accepted (a missing one neither); 0 for none.
    Integer FirstMissingRequired(const WideString& Text, const TCustomCheck& Custom) const;

private:
    std::vector<TZvMaskElement> elements_;
};
