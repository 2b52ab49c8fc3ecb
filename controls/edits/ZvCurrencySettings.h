#pragma once
// Currency amounts (64-bit values scaled by 10000) to text and back through a positive and a negative
// template: "1,1" stands for the grouped number, "¤" (U+00A4) for the symbol, every other character stands
// as it is. In system mode the templates, symbol, digits and separators come from the locale.

#include "controls/foundation/ZvObject.h"
#include "platform/rtl/FormatSettings.h"

ZV_ENUM(TZvCurrencyMode, cmSystem, cmUser);

class TZvCurrencySettings : public TZvObject {
public:
    explicit TZvCurrencySettings(TPersistent* Owner, const TFormatSettings& Settings = FormatSettings());

    // The locale the system mode reads.
    const TFormatSettings& Settings() const { return settings_; }
    void SetSettings(const TFormatSettings& Value);

    TZvCurrencyMode SystemDefaults() const { return mode_; }
    void SetSystemDefaults(TZvCurrencyMode Value);
    const WideString& PositiveFormatStr() const { return positive_; }
    void SetPositiveFormatStr(const WideString& Value) { ChangeField(positive_, Value); }
    const WideString& NegativeFormatStr() const { return negative_; }
    void SetNegativeFormatStr(const WideString& Value);
    const WideString& Symbol() const { return symbol_; }
    void SetSymbol(const WideString& Value);
    // 0 groups nothing.
    Byte GroupSize = 3;
    Byte CurrencyDigits = 2;
    // 0 groups nothing.
    WideChar ThousandSeparator = u',';
    WideChar DecimalSeparator = u'.';
    // The negative template without its number, the symbol in place of "¤".
    const WideString& NegativeResidue() const { return residue_; }
    bool NegativeHasMinus() const { return hasMinus_; }

    void LoadSystemDefaults();
    void Assign(TPersistent* Source) override;

    // The zero value goes through the negative template when NegativeZero is set.
    WideString FormatCurrency(Int64 Value, bool NegativeZero = false) const;
    // 0 for an empty text or one that is no number (or too large for the scaled value).
    Int64 ParseCurrency(const WideString& Text) const;
    // The 1-based position of the number in the template for Value's sign, 0 when there is none.
    Integer NumberPosition(Int64 Value) const;
    // The grouped absolute value with CurrencyDigits decimals.
    WideString FormatGroupedNumber(Int64 Value) const;
    // Without its number (and its "-" when the negative template has none) the text is the residue.
    bool MatchesNegativeResidue(const WideString& Text) const;
    // The sign ParseCurrency gives Text, a zero's too: the negative residue, turned over by each "-".
    bool ReadsNegative(const WideString& Text) const;

private:
    WideString WithoutSymbol(WideString Text) const;
    void UpdateNegativeResidue();
    bool IsNumberChar(WideChar C) const;

    TFormatSettings settings_;
    TZvCurrencyMode mode_ = cmSystem;
    WideString positive_;
    WideString negative_;
    WideString symbol_;
    WideString residue_;
    bool hasMinus_ = true;
};
