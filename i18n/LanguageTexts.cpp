#include "i18n/LanguageTexts.h"

#include "platform/rtl/Strings.h"

namespace {

class TLanguageText : public TObject {
public:
    explicit TLanguageText(AnsiString Text) : Text(std::move(Text)) {}
    AnsiString Text;
};

}  // namespace

TLanguageTexts::TLanguageTexts()
{
    SetSorted(true);
}

TLanguageTexts::~TLanguageTexts()
{
    Clear();
}

const AnsiString& TLanguageTexts::ValueAt(Integer Index) const
{
    return static_cast<TLanguageText*>(Objects(Index))->Text;
}

void TLanguageTexts::Store(const AnsiString& Key, const AnsiString& Value)
{
    Integer index = 0;
    if (Find(Key, index)) {
        static_cast<TLanguageText*>(Objects(index))->Text = Value;
    } else {
        AddObject(Key, new TLanguageText(Value));
    }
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
}
