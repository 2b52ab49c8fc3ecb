#pragma once
// Components holding shared resources for controls: lists of waves and string lists (on the controller
// base), lists of bitmaps and image sets (on the platform's image list, so they go wherever an image list
// is expected), and the container bundling one of each. One global container serves the whole process.

#include "controls/foundation/ZvController.h"
#include "controls/foundation/ZvImageListItem.h"
#include "controls/foundation/ZvItemStore.h"
#include "platform/graphics/ImageList.h"

class TZvCustomContainer : public TZvBaseController, public TZvItemOwner {
public:
    ~TZvCustomContainer() override;

    Integer Count() const { return store_.Count(); }
    bool IsEmpty() const { return store_.IsEmpty(); }
    TZvListItem* Items(Integer Index) const { return store_.Items(Index); }
    Integer Add(TZvListItem* Item) { return store_.Add(Item); }
    void Clear() { store_.Clear(); }
    void AddFrom(TZvCustomContainer* Other) { store_.AddFrom(Other->store_); }
    void LoadFromStream(TStream* Stream, bool WithOffsets);
    void SaveToStream(TStream* Stream, bool WithOffsets) { store_.SaveToStream(Stream, WithOffsets); }
    // From a container of the same list kind: DefaultCompressed and the items, in one update.
    void Assign(TPersistent* Source) override;

    TZvItemStore& Store() { return store_; }
    bool DefaultCompressed() const { return store_.DefaultCompressed; }
    void SetDefaultCompressed(bool Value) { store_.DefaultCompressed = Value; }

    // An item's change fires OnChange with the item as sender.
    void ItemChanged(TZvListItem* Item) override;
    void LoadItemSource(TZvListItem* Item) override;

protected:
    TZvCustomContainer(TComponent* AOwner, Integer Kind, TClass ItemClass);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZvItemStore store_;
};

class TZvWaveList : public TZvCustomContainer {
public:
    explicit TZvWaveList(TComponent* AOwner);
    TZvWaveListItem* Items(Integer Index) const
    {
        return static_cast<TZvWaveListItem*>(TZvCustomContainer::Items(Index));
    }
};

class TZvStringList : public TZvCustomContainer {
public:
    explicit TZvStringList(TComponent* AOwner);
    TZvStringListItem* Items(Integer Index) const
    {
        return static_cast<TZvStringListItem*>(TZvCustomContainer::Items(Index));
    }
};

// A "set" is an item: one bitmap of a bitmap list, one image set of an image list.
class TZvCustomImageList : public TCustomImageList, public TZvItemOwner {
public:
    ~TZvCustomImageList() override;

    Integer ItemCount() const { return store_.Count(); }
    bool IsEmpty() const { return store_.IsEmpty(); }
    TZvListItem* Items(Integer Index) const { return store_.Items(Index); }
    Integer Add(TZvListItem* Item) { return store_.Add(Item); }
    void Clear() { store_.Clear(); }
    void AddFrom(TZvCustomImageList* Other) { store_.AddFrom(Other->store_); }
    void LoadFromStream(TStream* Stream, bool WithOffsets);
    void SaveToStream(TStream* Stream, bool WithOffsets) { store_.SaveToStream(Stream, WithOffsets); }
    void Assign(TPersistent* Source) override;

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    TZvItemStore& Store() { return store_; }
    bool DefaultCompressed() const { return store_.DefaultCompressed; }
    void SetDefaultCompressed(bool Value) { store_.DefaultCompressed = Value; }
    TZvSavePixelFormat DefaultPixelFormat() const { return defaultPixelFormat_; }
    void SetDefaultPixelFormat(TZvSavePixelFormat Value) { defaultPixelFormat_ = Value; }

    // Per set: the images it holds (-1 for a missing set of an image list), whether an image exists, its
    // size (Which 0 width, 1 height), a copy of it, its mask, transparent colour and pixels, and drawing it.
    virtual Integer ImageCount(Integer Set) const = 0;
    virtual bool IndexValid(Integer Set, Integer Image) const = 0;
    virtual Integer Dimension(Integer Set, Integer Which) const = 0;
    virtual TRect ImageRect(Integer Set, Integer Image) const = 0;
    virtual void CopyImage(Integer Set, Integer Image, TBitmap* Bitmap) const = 0;
    virtual bool SetMasked(Integer Set) const = 0;
    virtual TColor TransparentColor(Integer Set, Integer Image) const = 0;
    virtual TColor Pixel(const TPoint& Point, Integer Set, Integer Image) const = 0;
    virtual void DrawImage(TCanvas* Canvas, Integer X, Integer Y, Integer Set, Integer Image) const = 0;
    // The image through the bitmap painter (painter flags; the image's transparent colour, no mask), into
    // Rect or, with pbClip, clipped to Rect shifted by ClipOffset. Nothing for an invalid image.
    void PaintImage(TCanvas* Canvas, const TRect& Rect, TRect& Painted, Integer Set, Integer Image,
                    Cardinal Flags) const;
    void PaintImageClipped(TCanvas* Canvas, const TRect& Rect, Integer Set, Integer Image, Cardinal ClipOffset,
                           Cardinal Flags) const;

    void ItemChanged(TZvListItem* Item) override;
    void LoadItemSource(TZvListItem* Item) override;
    // The platform's image data are neither read nor written: the items carry everything.
    void ReadData(TStream*) override {}
    void WriteData(TStream*) override {}

    TZvAboutVar About;

protected:
    TZvCustomImageList(TComponent* AOwner, Integer Kind, TClass ItemClass);
    // Nothing while updating or being destroyed.
    void Change() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZvItemStore store_;
    TZvSavePixelFormat defaultPixelFormat_ = spfDefault;
    Integer updateCount_ = 0;
};

class TZvBitmapList : public TZvCustomImageList {
public:
    explicit TZvBitmapList(TComponent* AOwner);
    TZvBitmapListItem* Items(Integer Index) const
    {
        return static_cast<TZvBitmapListItem*>(TZvCustomImageList::Items(Index));
    }

    Integer ImageCount(Integer Set) const override;
    bool IndexValid(Integer Set, Integer Image) const override { return ImageCount(Set) > 0; }
    Integer Dimension(Integer Set, Integer Which) const override;
    TRect ImageRect(Integer Set, Integer Image) const override;
    void CopyImage(Integer Set, Integer Image, TBitmap* Bitmap) const override;
    bool SetMasked(Integer Set) const override { return false; }
    TColor TransparentColor(Integer Set, Integer Image) const override;
    TColor Pixel(const TPoint& Point, Integer Set, Integer Image) const override;
    void DrawImage(TCanvas* Canvas, Integer X, Integer Y, Integer Set, Integer Image) const override;

private:
    // The set's bitmap, or null for a bad set.
    TBitmap* SetBitmap(Integer Set) const;
};

class TZvImageList : public TZvCustomImageList {
public:
    explicit TZvImageList(TComponent* AOwner);
    TZvImageListItem* Items(Integer Index) const
    {
        return static_cast<TZvImageListItem*>(TZvCustomImageList::Items(Index));
    }
    // Also resets the current set to 0.
    void Assign(TPersistent* Source) override;
    Integer CurrentSet() const { return current_; }
    void SetCurrentSet(Integer Value) { current_ = Value; }

    Integer ImageCount(Integer Set) const override;
    bool IndexValid(Integer Set, Integer Image) const override;
    Integer Dimension(Integer Set, Integer Which) const override;
    TRect ImageRect(Integer Set, Integer Image) const override;
    void CopyImage(Integer Set, Integer Image, TBitmap* Bitmap) const override;
    bool SetMasked(Integer Set) const override;
    TColor TransparentColor(Integer Set, Integer Image) const override;
    TColor Pixel(const TPoint& Point, Integer Set, Integer Image) const override;
    void DrawImage(TCanvas* Canvas, Integer X, Integer Y, Integer Set, Integer Image) const override;

private:
    TZvImageListItem* SetAt(Integer Set) const;
    Integer current_ = 0;
};

class TZvContainer : public TZvBaseController {
public:
    explicit TZvContainer(TComponent* AOwner);

    TZvBitmapList* BitmapList() const { return bitmaps_; }
    TZvImageList* ImageList() const { return images_; }
    TZvStringList* StringList() const { return strings_; }
    TZvWaveList* WaveList() const { return waves_; }

private:
    TZvBitmapList* bitmaps_;
    TZvImageList* images_;
    TZvStringList* strings_;
    TZvWaveList* waves_;
};

// Makes items that a form description nests in a list join it; the lists install it when first made.
void InstallZvItemJoinHook();

// The process's container, made on first use and freed at exit.
TZvContainer* ZvGlobalContainer();
// Whether List is the global container's bitmap or image list.
bool IsGlobalImageList(const TCustomImageList* List);
// "ZvBML30" or "ZvIML30" for the global container's lists, else empty; and back (anything else is nil).
AnsiString WriteGlobalListRef(const TCustomImageList* List);
TCustomImageList* ReadGlobalListRef(const AnsiString& Ref);

// Access for controls that take any image list. ListIndex picks the set of a Zv list (other lists have one).
// Nil lists give False, 0 or nothing.
// A Zv list paints its own image; another list's image is copied out and goes through the bitmap painter.
void DrawImageListImage(TCanvas* Canvas, const TRect& Rect, Cardinal Flags, Integer ListIndex, Integer ImageIndex,
                        TCustomImageList* List, TRect& Painted);
// No palettes exist: always 0.
inline Cardinal GetImageListPalette(const TCustomImageList*, Integer)
{
    return 0;
}
bool IsImageIndexValid(const TCustomImageList* List, Integer ListIndex, Integer ImageIndex);
void GetImageListBitmap(TCustomImageList* List, Integer ListIndex, Integer ImageIndex, TBitmap* Bitmap);
Integer GetImageListWidth(const TCustomImageList* List, Integer ListIndex);
Integer GetImageListHeight(const TCustomImageList* List, Integer ListIndex);
// For an image list of sets: the sets with ListIndex -1, else the images of that set.
Integer GetImageListCount(const TCustomImageList* List, Integer ListIndex);
// False only for an image list of sets.
bool IsSingleSetImageList(const TCustomImageList* List);
// No list class is registered for design-time copying here.
inline bool IsRegisteredListClass(const TCustomImageList*)
{
    return false;
}
