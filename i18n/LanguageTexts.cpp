/*
 * Attaches each key's text to its line as a heap object, so that the index of a key also leads to
 * its value. Loading appends in any order and sorts once at the end; lookups and merges then rely
 * on that order. A merge overwrites known texts in place and sets unknown keys aside, so the new
 * ones cannot be found until EndMerge has added and sorted them.
 */
#include "i18n/LanguageTexts.h"

#include "i18n/LanguageFiles.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

class TLanguageText : public TObject {
public:
    explicit TLanguageText(AnsiString Text) : Text(std::move(Text)) {}
    AnsiString Text;
};

}  // namespace

TLanguageTexts::TLanguageTexts() = default;

TLanguageTexts::~TLanguageTexts()
{
    // Must run here: in the base destructor the virtual Clear no longer reaches this class, so the
    // texts would not be deleted by it.
    Clear();
}

const AnsiString& TLanguageTexts::ValueAt(Integer Index) const
{
    return static_cast<TLanguageText*>(Objects(Index))->Text;
}

void TLanguageTexts::Append(AnsiString Key, AnsiString Value)
{
    AddObject(std::move(Key), new TLanguageText(std::move(Value)));
}

void TLanguageTexts::SortKeys()
{
    std::vector<std::pair<AnsiString, TObject*>> entries;
    entries.reserve(static_cast<size_t>(Count()));
    for (Integer i = 0; i < Count(); ++i) entries.emplace_back(Strings(i), Objects(i));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    // The base version, because this class's own Clear would delete the text objects that entries
    // still points to.
    TStringList::Clear();
    SetCapacity(static_cast<Integer>(entries.size()));
    for (auto& [key, text] : entries) AddObject(std::move(key), text);
}

void TLanguageTexts::Merge(const AnsiString& Key, AnsiString Value)
{
    Integer index = 0;
    if (Find(Key, index)) {
        // The value is copied, not moved, since several equal keys may take it.
        for (; index < Count() && CompareStrings(Strings(index), Key) == 0; ++index)
            static_cast<TLanguageText*>(Objects(index))->Text = Value;
        return;
    }
    // The index holds a position, not a pointer, because pending_ may move its entries as it
    // grows.
    const auto [place, added] = pendingIndex_.try_emplace(FoldedText(Key), pending_.size());
    if (added) {
        pending_.push_back({Key, std::move(Value)});
    } else {
        pending_[place->second].Value = std::move(Value);
    }
}

void TLanguageTexts::EndMerge()
{
    // Replacing values moves no key, so without new keys the order still holds and the sort is
    // saved.
    if (pending_.empty()) return;
    for (TPending& entry : pending_) Append(std::move(entry.Key), std::move(entry.Value));
    pending_.clear();
    pendingIndex_.clear();
    SortKeys();
}

Integer TLanguageTexts::FirstWithPrefix(const AnsiString& Prefix) const
{
    Integer index = 0;
    Find(Prefix, index);  // the place where the prefix would stand: the block begins there when it exists
    return index < Count() && HasPrefix(index, Prefix) ? index : -1;
}

bool TLanguageTexts::HasPrefix(Integer Index, const AnsiString& Prefix) const
{
    return AnsiStartsText(Strings(Index), Prefix);
}

void TLanguageTexts::Delete(Integer Index)
{
    delete Objects(Index);
    TStringList::Delete(Index);
}

void TLanguageTexts::Clear()
{
    for (Integer i = 0; i < Count(); ++i) delete Objects(i);
    TStringList::Clear();
    pending_.clear();
    pendingIndex_.clear();
}
