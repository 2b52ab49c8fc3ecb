// The containers, their items and waves in form descriptions: published properties, the binary
// properties "Internal" (an item's record), "Bitmap" (an image set's strips, as older descriptions wrote
// them) and "Data" (a wave), and items nested in a list joining it.
#include "controls/foundation/ZvContainers.h"

#include "platform/classes/FormReader.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/ColorTypeInfo.h"

namespace {

// Nothing reads these constants: constructing them during static initialisation is what does the
// work. In a chain, Default applies to the property named just before it, so a new Property goes
// after that Default and not in between.
const TPublished<TZvCustomContainer> customContainer =
    TPublished<TZvCustomContainer>()
        .Property("About", &TZvCustomContainer::About)
        .Property("DefaultCompressed", &TZvCustomContainer::DefaultCompressed,
                  &TZvCustomContainer::SetDefaultCompressed)
        .Default(false)
        .Property("OnChange", &TZvCustomContainer::OnChange);
// No property is added for this class here; the entry carries just the type.
const TPublished<TZvWaveList> waveList;
const TPublished<TZvStringList> stringList;

const TPublished<TZvCustomImageList> customImageList =
    TPublished<TZvCustomImageList>()
        .Property("About", &TZvCustomImageList::About)
        .Property("DefaultCompressed", &TZvCustomImageList::DefaultCompressed,
                  &TZvCustomImageList::SetDefaultCompressed)
        .Default(false)
        .Property("DefaultPixelFormat", &TZvCustomImageList::DefaultPixelFormat,
                  &TZvCustomImageList::SetDefaultPixelFormat)
        .Default(spfDefault)
        .Property("OnChange", &TZvCustomImageList::OnChange);
const TPublished<TZvBitmapList> bitmapList;
const TPublished<TZvImageList> imageList;

const TPublished<TZvContainer> container =
    TPublished<TZvContainer>().Property("About", &TZvContainer::About).Property("OnChange", &TZvContainer::OnChange);

const TPublished<TZvListItem> listItem =
    TPublished<TZvListItem>()
        .Property("Compressed", &TZvListItem::Compressed, &TZvListItem::SetCompressed)
        .Default(false)
        .Property("Description", &TZvListItem::Description, &TZvListItem::SetDescription)
        .Property("Ident", &TZvListItem::Ident, &TZvListItem::SetIdent)
        .Default(Word{0});

const TPublished<TZvBitmapListItem> bitmapItem =
    TPublished<TZvBitmapListItem>()
        .Property("PixelFormat", &TZvBitmapListItem::PixelFormat, &TZvBitmapListItem::SetPixelFormat)
        .Default(spfDefault);

const TPublished<TZvWaveListItem> waveItem =
    TPublished<TZvWaveListItem>().Property("Wave", &TZvWaveListItem::Wave, &TZvWaveListItem::SetWave);

const TPublished<TZvStringListItem> stringItem =
    TPublished<TZvStringListItem>().Property("Items", &TZvStringListItem::Items, &TZvStringListItem::SetItems);

// For BkColor and BlendColor, Type and Default both refer to the Property just above them, so the
// three calls must stay together. Type attaches the colour type information, and clNone is the
// default of both.
const TPublished<TZvImageListItem> imageItem =
    TPublished<TZvImageListItem>()
        .Property("AllocBy", &TZvImageListItem::AllocBy, &TZvImageListItem::SetAllocBy)
        .Default(4)
        .Property("BkColor", &TZvImageListItem::BkColor, &TZvImageListItem::SetBkColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("BlendColor", &TZvImageListItem::BlendColor, &TZvImageListItem::SetBlendColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("DrawingStyle", &TZvImageListItem::DrawingStyle, &TZvImageListItem::SetDrawingStyle)
        .Default(dsNormal)
        .Property("Height", &TZvImageListItem::Height, &TZvImageListItem::SetHeight)
        .Default(16)
        .Property("ImageType", &TZvImageListItem::ImageType, &TZvImageListItem::SetImageType)
        .Default(itImage)
        .Property("Masked", &TZvImageListItem::Masked, &TZvImageListItem::SetMasked)
        .Default(false)
        .Property("PixelFormat", &TZvImageListItem::PixelFormat, &TZvImageListItem::SetPixelFormat)
        .Default(spfDefault)
        .Property("ShareImages", &TZvImageListItem::ShareImages, &TZvImageListItem::SetShareImages)
        .Default(false)
        .Property("Width", &TZvImageListItem::Width, &TZvImageListItem::SetWidth)
        .Default(16);

// The data must be read to its end: anything left over is as malformed as too little.
void CheckAllRead(TStream* stream)
{
    // Position equals Size only when the reader has used up the stream, so the stream must hold
    // this one property's bytes and nothing after them. The check follows the load, so the object
    // has already taken its data when EReadError is thrown.
    if (stream->Position() != stream->Size()) throw EReadError("Invalid binary data");
}

// The lambda is called at once, during static initialisation; the bool only gives that call a
// place to run. Each handler gets a plain TObject and uses an unchecked static_cast, so it must
// stay registered under the class it casts to, or one derived from it.
const bool binaryDefined = [] {
    DefineBinaryFormProperty(ClassOf<TZvListItem>(), "Internal", [](TObject* item, TStream* stream) {
        static_cast<TZvListItem*>(item)->LoadFromStream(stream);
        CheckAllRead(stream);
    });
    DefineBinaryFormProperty(ClassOf<TZvImageListItem>(), "Bitmap", [](TObject* item, TStream* stream) {
        static_cast<TZvImageListItem*>(item)->ReadStrips(stream);
        CheckAllRead(stream);
    });
    // The data is a 4-byte signed count in the machine's own byte order, then the wave's bytes.
    // With a count of 10, LoadFromStreamSized is asked for 10 bytes, and CheckAllRead passes if
    // the stream is 14 bytes long and all of it was read.
    DefineBinaryFormProperty(ClassOf<TZvCustomWave>(), "Data", [](TObject* wave, TStream* stream) {
        Integer count = 0;
        stream->ReadBuffer(&count, 4);
        // Refused here so that a negative number never reaches LoadFromStreamSized as a size.
        if (count < 0) throw EReadError("Invalid binary data");
        static_cast<TZvCustomWave*>(wave)->LoadFromStreamSized(count, stream);
        CheckAllRead(stream);
    });
    return true;
}();

// Each list family needs its own cast to reach its store. A null pointer fails both casts and
// gives null, as does a component that is no list.
TZvItemStore* StoreOf(TComponent* list)
{
    if (auto* container = dynamic_cast<TZvCustomContainer*>(list)) return &container->Store();
    if (auto* images = dynamic_cast<TZvCustomImageList*>(list)) return &images->Store();
    return nullptr;
}

}  // namespace

void InstallZvItemJoinHook()
{
    // Without the flag a second call would take the hook installed below for the earlier one and
    // wrap it again, adding a layer per call.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Must be read before the assignment replaces it. The lambda captures it by value because it
    // outlives this function.
    TSetChildParentProc next = SetChildParentHook();
    SetChildParentHook() = [next](TComponent* Child, TComponent* Parent) {
        // An item whose parent is a list joins that list's store, and the earlier hook is not
        // called for it. Other pairs, including an item under some other parent, go on to the
        // earlier hook if there is one.
        if (auto* item = dynamic_cast<TZvListItem*>(Child)) {
            if (TZvItemStore* store = StoreOf(Parent)) return store->Join(item);
        }
        if (next) next(Child, Parent);
    };
}
