/*
 * Keeps shared waves, strings, bitmaps and image sets in item stores and serves them to controls.
 * A change in a store or an item reaches its list, which holds it back while an update is open.
 * The image lists are asked by set and image number, give neutral results for numbers that do not
 * exist, and paint through a temporary copy of the image. The functions at the end let a control
 * treat these lists and plain platform image lists alike, and turn references to the global lists
 * into text and back.
 */
#include "controls/foundation/ZvContainers.h"

#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvListFile.h"

#include <memory>

// ---- TZvCustomContainer ----

TZvCustomContainer::TZvCustomContainer(TComponent* AOwner, Integer Kind, TClass ItemClass)
    : TZvBaseController(AOwner), store_(this, Kind, ItemClass, [this] { NotifyChange(); })
{
    InstallZvItemJoinHook();
}

TZvCustomContainer::~TZvCustomContainer()
{
    // This update is not closed again, so ItemChanged stays quiet while the store is emptied.
    BeginUpdate();
    store_.Clear();
}

// EndUpdate is called on both ways out, with false when loading raised and true when it finished;
// without the call in the handler the container would stay in its update and ItemChanged would
// remain silent.
void TZvCustomContainer::LoadFromStream(TStream* Stream, bool WithOffsets)
{
    BeginUpdate();
    try {
        store_.LoadFromStream(Stream, WithOffsets);
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TZvCustomContainer::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TZvCustomContainer*>(Source);
    // The kind test keeps waves out of a string list, for instance. A nil source, or one of
    // another class or kind, goes to the inherited Assign.
    if (!other || other->store_.Kind() != store_.Kind()) {
        TZvBaseController::Assign(Source);
        return;
    }
    if (other == this) return;
    BeginUpdate();
    store_.AssignFrom(other->store_);
    EndUpdate(true);
}

void TZvCustomContainer::ItemChanged(TZvListItem* Item)
{
    if (!IsUpdating() && OnChange) OnChange(Item);
}

void TZvCustomContainer::LoadItemSource(TZvListItem* Item)
{
    if (auto* bitmap = dynamic_cast<TZvBitmapListItem*>(Item)) store_.LoadItemSource(bitmap);
}

void TZvCustomContainer::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvBaseController::Notification(AComponent, Operation);
    if (Operation == opRemove) store_.Forget(AComponent);
}

TZvWaveList::TZvWaveList(TComponent* AOwner) : TZvCustomContainer(AOwner, ZvListKindWave, ClassOf<TZvWaveListItem>())
{
}

TZvStringList::TZvStringList(TComponent* AOwner)
    : TZvCustomContainer(AOwner, ZvListKindString, ClassOf<TZvStringListItem>())
{
}

// ---- TZvCustomImageList ----

TZvCustomImageList::TZvCustomImageList(TComponent* AOwner, Integer Kind, TClass ItemClass)
    : TCustomImageList(AOwner), store_(this, Kind, ItemClass, [this] { Change(); })
{
    InstallZvItemJoinHook();
}

TZvCustomImageList::~TZvCustomImageList()
{
    // The raised count makes Change and ItemChanged return early while Clear empties the store, so
    // no handler is called from a half-destroyed list.
    ++updateCount_;
    store_.Clear();
}

// Updates nest, and just the outermost end reports: after two BeginUpdate calls the first
// EndUpdate lowers the count to 1 silently, the second reaches 0 and calls Change. A surplus call
// finds 0 and leaves it there.
void TZvCustomImageList::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0) Change();
}

void TZvCustomImageList::Change()
{
    if (updateCount_ > 0 || ComponentState().Contains(csDestroying)) return;
    TCustomImageList::Change();
}

void TZvCustomImageList::LoadFromStream(TStream* Stream, bool WithOffsets)
{
    BeginUpdate();
    try {
        store_.LoadFromStream(Stream, WithOffsets);
    } catch (...) {
        // The count is lowered directly instead of through EndUpdate, so a failed load closes its
        // update without a Change, while the caller still gets the exception.
        --updateCount_;
        throw;
    }
    EndUpdate();
}

void TZvCustomImageList::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TZvCustomImageList*>(Source);
    if (!other || other->store_.Kind() != store_.Kind()) {
        TCustomImageList::Assign(Source);
        return;
    }
    // Assigning a list to itself leaves before the update opens, so the store is not asked to copy
    // itself and no Change fires.
    if (other == this) return;
    BeginUpdate();
    store_.AssignFrom(other->store_);
    defaultPixelFormat_ = other->defaultPixelFormat_;
    EndUpdate();
}

void TZvCustomImageList::ItemChanged(TZvListItem* Item)
{
    if (updateCount_ == 0 && OnChange) OnChange(Item);
}

void TZvCustomImageList::LoadItemSource(TZvListItem* Item)
{
    if (auto* bitmap = dynamic_cast<TZvBitmapListItem*>(Item)) store_.LoadItemSource(bitmap);
}

void TZvCustomImageList::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomImageList::Notification(AComponent, Operation);
    if (Operation == opRemove) store_.Forget(AComponent);
}

// ---- TZvBitmapList ----

TZvBitmapList::TZvBitmapList(TComponent* AOwner)
    : TZvCustomImageList(AOwner, ZvListKindBitmap, ClassOf<TZvBitmapListItem>())
{
}

// An empty bitmap counts as missing, just like a set number out of range, so ImageCount gives 0
// and IndexValid gives False in both cases.
TBitmap* TZvBitmapList::SetBitmap(Integer Set) const
{
    if (Set < 0 || Set >= ItemCount()) return nullptr;
    TBitmap* bitmap = Items(Set)->GetBitmap();
    return bitmap->Empty() ? nullptr : bitmap;
}

Integer TZvBitmapList::ImageCount(Integer Set) const
{
    // The image number is not looked at anywhere in this class: image 5 of an existing set is the
    // same bitmap as image 0.
    return SetBitmap(Set) ? 1 : 0;
}

Integer TZvBitmapList::Dimension(Integer Set, Integer Which) const
{
    TBitmap* bitmap = SetBitmap(Set);
    if (!bitmap) return 0;
    return Which == 0 ? bitmap->Width() : bitmap->Height();
}

TRect TZvBitmapList::ImageRect(Integer Set, Integer) const
{
    return Rect(0, 0, Dimension(Set, 0), Dimension(Set, 1));
}

void TZvBitmapList::CopyImage(Integer Set, Integer, TBitmap* Bitmap) const
{
    if (TBitmap* bitmap = SetBitmap(Set)) Bitmap->Assign(bitmap);
}

TColor TZvBitmapList::TransparentColor(Integer Set, Integer) const
{
    TBitmap* bitmap = SetBitmap(Set);
    return bitmap ? bitmap->TransparentColor() : clNone;
}

TColor TZvBitmapList::Pixel(const TPoint& Point, Integer Set, Integer) const
{
    TBitmap* bitmap = SetBitmap(Set);
    return bitmap ? bitmap->Canvas()->Pixels(Point.X, Point.Y) : CLR_INVALID;
}

void TZvBitmapList::DrawImage(TCanvas* Canvas, Integer X, Integer Y, Integer Set, Integer) const
{
    if (TBitmap* bitmap = SetBitmap(Set)) Canvas->Draw(X, Y, bitmap);
}

// ---- TZvImageList ----

TZvImageList::TZvImageList(TComponent* AOwner)
    : TZvCustomImageList(AOwner, ZvListKindImage, ClassOf<TZvImageListItem>())
{
}

void TZvImageList::Assign(TPersistent* Source)
{
    TZvCustomImageList::Assign(Source);
    // The old number may lie past the sets just copied, so it goes back to 0; the source's own
    // current set is not taken over. This also happens when the list is assigned to itself,
    // although the inherited method then returns early.
    if (dynamic_cast<TZvImageList*>(Source)) current_ = 0;
}

TZvImageListItem* TZvImageList::SetAt(Integer Set) const
{
    return Set >= 0 && Set < ItemCount() ? Items(Set) : nullptr;
}

Integer TZvImageList::ImageCount(Integer Set) const
{
    const TZvImageListItem* set = SetAt(Set);
    return set ? set->Count() : -1;
}

bool TZvImageList::IndexValid(Integer Set, Integer Image) const
{
    const TZvImageListItem* set = SetAt(Set);
    return set && set->IndexValid(Image);
}

Integer TZvImageList::Dimension(Integer Set, Integer Which) const
{
    const TZvImageListItem* set = SetAt(Set);
    if (!set) return 0;
    return Which == 0 ? set->Width() : set->Height();
}

TRect TZvImageList::ImageRect(Integer Set, Integer Image) const
{
    // IndexValid checks set and image together, so Items(Set) is reached only for a set that
    // exists. CopyImage, TransparentColor, Pixel and DrawImage keep the same order.
    return IndexValid(Set, Image) ? Items(Set)->GetImageRect(Image) : TRect{};
}

void TZvImageList::CopyImage(Integer Set, Integer Image, TBitmap* Bitmap) const
{
    if (IndexValid(Set, Image)) Items(Set)->CopyImage(Image, Bitmap);
}

bool TZvImageList::SetMasked(Integer Set) const
{
    const TZvImageListItem* set = SetAt(Set);
    return set && set->Masked();
}

TColor TZvImageList::TransparentColor(Integer Set, Integer Image) const
{
    return IndexValid(Set, Image) ? Items(Set)->GetTransparentColor(Image) : clNone;
}

TColor TZvImageList::Pixel(const TPoint& Point, Integer Set, Integer Image) const
{
    return IndexValid(Set, Image) ? Items(Set)->Pixel(Point, Image) : CLR_INVALID;
}

void TZvImageList::DrawImage(TCanvas* Canvas, Integer X, Integer Y, Integer Set, Integer Image) const
{
    if (IndexValid(Set, Image)) Items(Set)->Draw(Canvas, X, Y, Image);
}

// ---- TZvContainer ----

TZvContainer::TZvContainer(TComponent* AOwner)
    : TZvBaseController(AOwner),
      bitmaps_(new TZvBitmapList(this)),
      images_(new TZvImageList(this)),
      strings_(new TZvStringList(this)),
      waves_(new TZvWaveList(this))
{
}

TZvContainer* ZvGlobalContainer()
{
    // A local static is set up once, even if several threads make the first call together. The
    // container has no owner component, so this pointer frees it, and its four lists go with it as
    // components it owns.
    static const std::unique_ptr<TZvContainer> container = std::make_unique<TZvContainer>(nullptr);
    return container.get();
}

bool IsGlobalImageList(const TCustomImageList* List)
{
    // The test of List comes first, so asking about nil does not create the global container.
    return List && (List == ZvGlobalContainer()->BitmapList() || List == ZvGlobalContainer()->ImageList());
}

AnsiString WriteGlobalListRef(const TCustomImageList* List)
{
    if (!List) return "";
    if (List == ZvGlobalContainer()->BitmapList()) return ListFileMarker(ZvListKindBitmap);
    if (List == ZvGlobalContainer()->ImageList()) return ListFileMarker(ZvListKindImage);
    return "";
}

TCustomImageList* ReadGlobalListRef(const AnsiString& Ref)
{
    if (Ref == ListFileMarker(ZvListKindBitmap)) return ZvGlobalContainer()->BitmapList();
    if (Ref == ListFileMarker(ZvListKindImage)) return ZvGlobalContainer()->ImageList();
    return nullptr;
}

namespace {

// The image copied out, and the painter's source rectangle of it; an empty rectangle for an invalid image.
TRect CopiedImage(const TZvCustomImageList* List, Integer Set, Integer Image, TBitmap& Bitmap)
{
    if (!List->IndexValid(Set, Image)) return TRect{};
    List->CopyImage(Set, Image, &Bitmap);
    return TRect{0, 0, Bitmap.Width(), Bitmap.Height()};
}

}  // namespace

void TZvCustomImageList::PaintImage(TCanvas* Canvas, const TRect& Rect, TRect& Painted, Integer Set, Integer Image,
                                    Cardinal Flags) const
{
    TBitmap bitmap;
    const TRect source = CopiedImage(this, Set, Image, bitmap);
    // Painted is cleared before the early return, so a caller sees an empty rectangle, not an old
    // one, when there is nothing to draw.
    Painted = TRect{};
    if (IsRectEmpty(source)) return;
    // No mask goes along, so pbMasked is taken out of the flags whatever the caller asked for;
    // see-through areas come from the transparent colour.
    PaintBitmap(Canvas, Rect, bitmap.Canvas(), Painted, &bitmap, 0, TransparentColor(Set, Image), Flags & ~pbMasked,
                source);
}

void TZvCustomImageList::PaintImageClipped(TCanvas* Canvas, const TRect& Rect, Integer Set, Integer Image,
                                           Cardinal ClipOffset, Cardinal Flags) const
{
    TBitmap bitmap;
    const TRect source = CopiedImage(this, Set, Image, bitmap);
    if (IsRectEmpty(source)) return;
    DrawBitmapClipped(Canvas, Rect, bitmap.Canvas(), &bitmap, TransparentColor(Set, Image), ClipOffset,
                      Flags & ~pbMasked, source);
}

void DrawImageListImage(TCanvas* Canvas, const TRect& Rect, Cardinal Flags, Integer ListIndex, Integer ImageIndex,
                        TCustomImageList* List, TRect& Painted)
{
    Painted = TRect{};
    if (!List) return;
    if (auto* zv = dynamic_cast<const TZvCustomImageList*>(List)) {
        zv->PaintImage(Canvas, Rect, Painted, ListIndex, ImageIndex, Flags);
        return;
    }
    TBitmap bitmap;
    // ListIndex has no effect on a plain list. The range test stands first so that GetBitmap is
    // not called with a number outside the list.
    if (!IsImageIndexValid(List, ListIndex, ImageIndex) || !List->GetBitmap(ImageIndex, &bitmap)) return;
    PaintBitmap(Canvas, Rect, bitmap.Canvas(), Painted, &bitmap, 0, bitmap.TransparentColor(), Flags & ~pbMasked,
                TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

bool IsImageIndexValid(const TCustomImageList* List, Integer ListIndex, Integer ImageIndex)
{
    if (!List) return false;
    if (auto* zv = dynamic_cast<const TZvCustomImageList*>(List)) return zv->IndexValid(ListIndex, ImageIndex);
    return ImageIndex >= 0 && ImageIndex < List->Count();
}

void GetImageListBitmap(TCustomImageList* List, Integer ListIndex, Integer ImageIndex, TBitmap* Bitmap)
{
    if (!List || !Bitmap) return;
    if (auto* zv = dynamic_cast<const TZvCustomImageList*>(List))
        zv->CopyImage(ListIndex, ImageIndex, Bitmap);
    else
        List->GetBitmap(ImageIndex, Bitmap);
}

Integer GetImageListWidth(const TCustomImageList* List, Integer ListIndex)
{
    if (!List) return 0;
    auto* zv = dynamic_cast<const TZvCustomImageList*>(List);
    return zv ? zv->Dimension(ListIndex, 0) : List->Width();
}

Integer GetImageListHeight(const TCustomImageList* List, Integer ListIndex)
{
    if (!List) return 0;
    auto* zv = dynamic_cast<const TZvCustomImageList*>(List);
    return zv ? zv->Dimension(ListIndex, 1) : List->Height();
}

Integer GetImageListCount(const TCustomImageList* List, Integer ListIndex)
{
    if (!List) return 0;
    // With three sets of which set 1 holds five images, ListIndex -1 gives 3, 1 gives 5 and 7
    // gives -1, so callers must expect a negative count. A bitmap list ignores ListIndex and
    // counts its items, those with an empty bitmap included.
    if (auto* sets = dynamic_cast<const TZvImageList*>(List))
        return ListIndex == -1 ? sets->ItemCount() : sets->ImageCount(ListIndex);
    if (auto* bitmaps = dynamic_cast<const TZvBitmapList*>(List)) return bitmaps->ItemCount();
    return List->Count();
}

bool IsSingleSetImageList(const TCustomImageList* List)
{
    return !dynamic_cast<const TZvImageList*>(List);
}
