/*
 * Keeps the ordered items of one class for a container and copies, saves and loads them. Each item
 * is created with, or moved to, the container's component as owner, while items_ holds the order,
 * so both must be kept in step: Add enters an item in both, and Forget drops one from the list
 * when it is destroyed elsewhere. Changes are announced through the callback after the list has
 * been updated; copying and loading announce once at the end, besides the call Clear makes.
 */
#include "controls/foundation/ZvItemStore.h"

#include "controls/foundation/ZvListFile.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>

namespace {

Int64 Remaining(TStream* stream)
{
    return stream->Size() - stream->Position();
}

// The cast is unchecked, so the class given to the store must descend from TZvListItem.
TZvListItem* NewItem(TClass itemClass, TComponent* owner)
{
    return static_cast<TZvListItem*>(itemClass->CreateInstance(owner));
}

}  // namespace

// Changed is called without a test, so it must hold a callable function.
TZvItemStore::TZvItemStore(TComponent* Owner, Integer Kind, TClass ItemClass, std::function<void()> Changed)
    : owner_(Owner), kind_(Kind), itemClass_(ItemClass), changed_(std::move(Changed))
{
}

TZvItemStore::~TZvItemStore() = default;

TZvListItem* TZvItemStore::Items(Integer Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return items_[Index];
}

Integer TZvItemStore::IndexOf(const TZvListItem* Item) const
{
    const auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

Integer TZvItemStore::Add(TZvListItem* Item)
{
    if (!Item) {
        Item = NewItem(itemClass_, owner_);
    } else if (Item->Owner() != owner_) {
        // A component has one owner, so the item leaves the old one before it joins this one. An
        // item that owner_ already owns is just listed.
        if (Item->Owner()) Item->Owner()->RemoveComponent(Item);
        owner_->InsertComponent(Item);
    }
    items_.push_back(Item);
    changed_();
    return Count() - 1;
}

void TZvItemStore::Join(TZvListItem* Item)
{
    // Keeps the list to one class; descendants of it pass.
    if (!Item->InheritsFrom(itemClass_))
        throw EReadError(Item->ClassName() + " is no item of " + owner_->ClassName());
    Add(Item);
}

void TZvItemStore::Clear()
{
    // The list is emptied before the items are freed, so a Forget call during a delete finds
    // nothing and cannot disturb the loop. The last item goes first.
    std::vector<TZvListItem*> items;
    items.swap(items_);
    for (auto it = items.rbegin(); it != items.rend(); ++it) delete *it;
    changed_();
}

void TZvItemStore::Forget(const TComponent* Item)
{
    // Item may be half destroyed, so the listed items are converted to the base type and only
    // addresses are compared. An unknown item changes nothing, and no change is announced.
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [Item](TZvListItem* item) { return static_cast<const TComponent*>(item) == Item; });
    if (it != items_.end()) items_.erase(it);
}

void TZvItemStore::AddFrom(const TZvItemStore& Other)
{
    for (TZvListItem* source : Other.items_) {
        TZvListItem* item = NewItem(itemClass_, owner_);
        // Listed before Assign, so the item remains reachable for Clear if Assign raises.
        items_.push_back(item);
        item->Assign(source);
    }
    changed_();
}

// Clears before copying, so Other must be a different store.
void TZvItemStore::AssignFrom(const TZvItemStore& Other)
{
    Clear();
    DefaultCompressed = Other.DefaultCompressed;
    AddFrom(Other);
}

void TZvItemStore::SaveToStream(TStream* Stream, bool WithOffsets)
{
    const Integer count = Count();
    Stream->WriteBuffer(&count, 4);
    const Int64 table = Stream->Position();
    std::vector<Integer> offsets(static_cast<size_t>(count));
    // Writes zeros to reserve the table, since positions are known only once the records are
    // written. In a stream starting at 0, two items put the count at 0, the table at 4 and the
    // first record at 12.
    if (WithOffsets && count > 0) Stream->WriteBuffer(offsets.data(), 4 * count);
    for (Integer i = 0; i < count; ++i) {
        offsets[i] = static_cast<Integer>(Stream->Position());
        items_[i]->SaveToStream(Stream);
    }
    if (!WithOffsets || count == 0) return;
    const Int64 end = Stream->Position();
    Stream->SetPosition(table);
    Stream->WriteBuffer(offsets.data(), 4 * count);
    // Back behind the last record, so that the caller can go on writing.
    Stream->SetPosition(end);
}

void TZvItemStore::LoadFromStream(TStream* Stream, bool WithOffsets)
{
    // The old items are gone even if the load then fails.
    Clear();
    Integer count = 0;
    Stream->ReadBuffer(&count, 4);
    // Every record takes at least its flags byte, every offset four bytes.
    if (count < 0 || count > Remaining(Stream) / (WithOffsets ? 5 : 1)) throw EReadError("Invalid item count");
    // The check above comes before this allocation: with offsets and 20 bytes left, a count above
    // 4 has already raised.
    std::vector<Integer> offsets(static_cast<size_t>(count));
    if (WithOffsets && count > 0) Stream->ReadBuffer(offsets.data(), 4 * count);
    // All offsets are checked before the first item is created.
    for (Integer offset : offsets)
        if (WithOffsets && (offset < 0 || offset >= Stream->Size())) throw EReadError("Invalid item offset");
    for (Integer i = 0; i < count; ++i) {
        // Without offsets the records follow one another, so each item must read exactly what it
        // wrote.
        if (WithOffsets) Stream->SetPosition(offsets[i]);
        TZvListItem* item = NewItem(itemClass_, owner_);
        items_.push_back(item);
        item->LoadFromStream(Stream);
    }
    changed_();
}

void TZvItemStore::LoadItemSource(TZvBitmapListItem* Item)
{
    const AnsiString ident = IntToStr(Item->Ident());
    switch (SourceKind) {
    case 1:
        // Here the identifier serves as the zero-based record index in the list file.
        LoadBitmapFromListFile(PathPrefixFolder(PathPrefix, true) + FileName, Item->Ident(), Item->Bitmap());
        break;
    case 2: {
        TResourceStream resource(ident);
        Item->Bitmap()->LoadFromStream(&resource);
        break;
    }
    case 4: {
        // With ppFixed, "C:\img\Buttons.bmp" and identifier 12 load "C:\img\But12.bmp"; other
        // prefixes replace the folder.
        const AnsiString folder =
            PathPrefix == ppFixed ? ExtractFilePath(FileName) : PathPrefixFolder(PathPrefix, true);
        Item->Bitmap()->LoadFromFile(folder + ExtractFileName(FileName).substr(0, 3) + ident + ".bmp");
        break;
    }
    // Any other source kind leaves the bitmap as it is.
    default:
        break;
    }
}
