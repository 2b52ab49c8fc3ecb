/*
 * Keeps one owned graphic and swaps it as a whole. Loading picks a class from the format table, by
 * signature for files and streams or by class name for form data, creates an instance, fills it
 * and only then hands it to Replace. Replace is where the held graphic changes: it hooks the new
 * graphic's OnChange and notifies, so an exception while loading or copying leaves the old graphic
 * in place.
 */
#include "platform/graphics/Picture.h"

#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

struct TFileFormat {
    AnsiString Extension;
    AnsiString Description;
    TClass GraphicClass;
    TGraphicSignatureTest Signature;
};

bool StartsWith(std::span<const Byte> head, std::initializer_list<Byte> signature)
{
    // The size test comes first, since std::equal would otherwise read past a short head.
    return head.size() >= signature.size() && std::equal(signature.begin(), signature.end(), head.begin());
}

// Newest first, so a later registration wins.
std::vector<TFileFormat>& Formats()
{
    // Built on the first call, so a registration made during static initialisation also finds the
    // table ready.
    static std::vector<TFileFormat> formats{
        {"ico", "Icons", ClassOf<TIcon>(),
         // reserved 0, type 1 (icon), at least one image
         [](std::span<const Byte> head) {
             // StartsWith vouches for four bytes only, hence the size test before bytes 4 and 5,
             // the image count, are read.
             return StartsWith(head, {0, 0, 1, 0}) && head.size() >= 6 && (head[4] | head[5]);
         }},
        {"jpg", "JPEG Image File", ClassOf<TJPEGImage>(),
         [](std::span<const Byte> head) {
             return StartsWith(head, {0xFF, 0xD8, 0xFF});
         }},
        {"bmp", "Bitmaps", ClassOf<TBitmap>(),
         [](std::span<const Byte> head) {
             return StartsWith(head, {'B', 'M'});
         }},
    };
    return formats;
}

bool IsGraphicClass(TClass AClass)
{
    return AClass && AClass->InheritsFrom(ClassOf<TGraphic>()) && AClass->Creatable();
}

std::unique_ptr<TGraphic> NewGraphic(TClass AClass)
{
    // The object stays owned through the cast, so it is freed if the exception is thrown;
    // ownership moves over only once the cast has succeeded.
    std::unique_ptr<TObject> object(AClass->CreateInstance());
    auto* graphic = dynamic_cast<TGraphic*>(object.get());
    if (!graphic) throw EInvalidOperation("%s is not a graphic class", {AClass->ClassName()});
    object.release();
    return std::unique_ptr<TGraphic>(graphic);
}

// The comma expression runs the definition for its effect during static initialisation; the
// constant itself just holds true.
const bool dataDefined = (DefineBinaryFormProperty(ClassOf<TPicture>(), "Data",
                                                   [](TObject* picture, TStream* stream) {
                                                       static_cast<TPicture*>(picture)->ReadData(stream);
                                                   }),
                          true);

TClass FindFormatByClassName(const AnsiString& name)
{
    for (const TFileFormat& format : Formats()) {
        if (SameText(format.GraphicClass->ClassName(), name)) return format.GraphicClass;
    }
    return nullptr;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description, TClass GraphicClass,
                                  TGraphicSignatureTest Signature)
{
    // An empty Signature is refused here because calling it later in FindGraphicClass would throw.
    if (!IsGraphicClass(GraphicClass) || !Signature) {
        throw EInvalidOperation("%s is not a graphic class", {GraphicClass ? GraphicClass->ClassName() : "nil"});
    }
    Formats().insert(Formats().begin(), {Extension, Description, GraphicClass, std::move(Signature)});
}

void TPicture::UnregisterGraphicClass(TClass AClass)
{
    // Compares for the exact class, so formats of descendants stay, as do graphics that pictures
    // already hold.
    std::erase_if(Formats(), [AClass](const TFileFormat& format) { return format.GraphicClass == AClass; });
}

TClass TPicture::FindGraphicClass(TStream* Stream)
{
    const Int64 position = Stream->Position();
    Byte head[SignatureBytes];
    // A short stream yields a shorter head and a negative result counts as no bytes, so each
    // signature test must check the size itself.
    const Int64 got = std::max<Int64>(Stream->Read(head, SignatureBytes), 0);
    // Rewinds so that the graphic's own loader starts at the signature again; the stream must
    // therefore be seekable.
    Stream->Seek(position, soBeginning);
    const std::span<const Byte> bytes(head, static_cast<size_t>(got));
    for (const TFileFormat& format : Formats()) {
        if (format.Signature(bytes)) return format.GraphicClass;
    }
    return nullptr;
}

void TPicture::SetGraphic(TGraphic* Value)
{
    // Setting the graphic already held, or null on an empty picture, makes no copy and sends no
    // notification.
    if (Value == graphic_.get()) return;
    if (!Value) return Replace(nullptr);
    std::unique_ptr<TGraphic> copy = NewGraphic(Value->ClassType());
    copy->Assign(Value);
    Replace(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    // Asking for the bitmap can thus discard an icon or JPEG and notify. The result belongs to the
    // picture and is valid until the next Replace.
    if (!dynamic_cast<TBitmap*>(graphic_.get())) Replace(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::SetBitmap(TBitmap* Value)
{
    SetGraphic(Value);
}

Integer TPicture::Width() const
{
    return graphic_ ? graphic_->Width() : 0;
}

Integer TPicture::Height() const
{
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    // Checked here only so that the message can name the extension; LoadFromStream repeats the
    // search from the same position.
    if (!FindGraphicClass(&stream)) {
        const AnsiString extension = ExtractFileExt(FileName);
        // The message has its own dot, so the extension's is cut off: photo.xyz is reported as
        // (.xyz).
        throw EInvalidGraphic(graphicsconsts::SUnknownExtension, {extension.empty() ? extension : extension.substr(1)});
    }
    LoadFromStream(&stream);
}

void TPicture::LoadFromStream(TStream* Stream)
{
    const TClass graphicClass = FindGraphicClass(Stream);
    if (!graphicClass) throw EInvalidGraphic(graphicsconsts::SInvalidImage);
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    graphic->LoadFromStream(Stream);
    Replace(std::move(graphic));
}

void TPicture::SaveToFile(const AnsiString& FileName)
{
    if (graphic_) graphic_->SaveToFile(FileName);
}

void TPicture::SaveToStream(TStream* Stream)
{
    if (graphic_) graphic_->SaveToStream(Stream);
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) return SetGraphic(nullptr);
    // An empty source picture passes null on and so empties this one; assigning a picture to
    // itself ends at the pointer test in SetGraphic.
    if (auto* picture = dynamic_cast<TPicture*>(Source)) return SetGraphic(picture->Graphic());
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) return SetGraphic(graphic);
    TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest)
{
    auto* graphic = dynamic_cast<TGraphic*>(Dest);
    if (!graphic) return TPersistent::AssignTo(Dest);
    graphic->Assign(graphic_.get());
}

void TPicture::ReadData(TStream* Stream)
{
    Byte length = 0;
    Stream->ReadBuffer(&length, 1);
    AnsiString name(length, '\0');
    Stream->ReadBuffer(name.data(), length);
    // The stored name is looked up among the registered formats, so form data cannot create any
    // other class. For an unknown name the rest of the data stays unread.
    const TClass graphicClass = FindFormatByClassName(name);
    if (!graphicClass) return Replace(nullptr);
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    graphic->LoadFromStream(Stream);
    Replace(std::move(graphic));
}

void TPicture::WriteData(TStream* Stream)
{
    const AnsiString name = graphic_ ? graphic_->ClassName() : AnsiString();
    // The length must fit one byte, so class names may have at most 255 characters. An empty
    // picture is stored as a single zero byte.
    const Byte length = static_cast<Byte>(name.size());
    Stream->WriteBuffer(&length, 1);
    Stream->WriteBuffer(name.data(), length);
    if (graphic_) graphic_->SaveToStream(Stream);
}

void TPicture::Changed(TObject* Sender)
{
    // Handlers receive the picture as sender, even when the change came from the graphic inside
    // it.
    if (OnChange) OnChange(this);
}

void TPicture::Replace(std::unique_ptr<TGraphic> graphic)
{
    // Destroys the previous graphic, so pointers obtained from Graphic or Bitmap are invalid from
    // here on.
    graphic_ = std::move(graphic);
    if (graphic_) graphic_->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    Changed(this);
}
