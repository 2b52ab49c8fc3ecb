#pragma once
// Texts by key: a string list of keys, each with its text as an object the list owns, each key once and
// kept sorted without case, so that the keys sharing a prefix form one block.

#include "platform/rtl/StringList.h"

class TLanguageTexts : public TStringList {
public:
    TLanguageTexts();
    ~TLanguageTexts() override;

    // The value stored with the key at Index.
    const AnsiString& ValueAt(Integer Index) const;
    // Stores Value under Key; a key that is there already takes the new value.
    void Store(const AnsiString& Key, const AnsiString& Value);
    // The index of the first key that begins with Prefix (compared without case), or -1.
    Integer FirstWithPrefix(const AnsiString& Prefix) const;
    bool HasPrefix(Integer Index, const AnsiString& Prefix) const;

    void Delete(Integer Index) override;
    void Clear() override;
};
