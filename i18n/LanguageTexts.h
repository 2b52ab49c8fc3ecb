#pragma once
// Texts by key: a string list of keys, each with its text as an object the list owns, kept in order of the
// keys without case, so that the keys sharing a prefix form one block. A key may be there more than once;
// equal keys keep the order in which they came.
//
// Loading appends (Append) and puts the list in order once (SortKeys); merging (Merge) replaces the
// values of keys that are there and collects new ones, which EndMerge puts in their places. So a load
// costs one sort, whatever the number of keys.

#include "platform/rtl/StringList.h"

#include <string>
#include <unordered_map>
#include <vector>

class TLanguageTexts : public TStringList {
public:
    TLanguageTexts();
    ~TLanguageTexts() override;

    // The value stored with the key at Index.
    const AnsiString& ValueAt(Integer Index) const;
    // Adds Key with Value at the end, whether or not the key is there.
    void Append(AnsiString Key, AnsiString Value);
    // Sorts by key, without case; equal keys keep their order.
    void SortKeys();
    // On a sorted list: every entry of Key takes Value; a key that is not there is added by EndMerge (once,
    // with the last value merged).
    void Merge(const AnsiString& Key, AnsiString Value);
    void EndMerge();

    // The index of the first key that begins with Prefix (compared without case), or -1.
    Integer FirstWithPrefix(const AnsiString& Prefix) const;
    bool HasPrefix(Integer Index, const AnsiString& Prefix) const;

    void Delete(Integer Index) override;
    void Clear() override;

private:
    struct TPending {
        AnsiString Key;
        AnsiString Value;
    };
    std::vector<TPending> pending_;
    std::unordered_map<std::u32string, size_t> pendingIndex_;  // folded key -> entry of pending_
};
