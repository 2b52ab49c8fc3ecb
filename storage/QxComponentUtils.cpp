#include "storage/QxComponentUtils.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Streams.h"

#include <string_view>

namespace {

struct TGraphicSignature {
    std::string_view Signature;
    Int64 Offset;
    TClass GraphicClass;  // null: a format that is recognised but not read
};

const TGraphicSignature* Signatures(size_t& Count)
{
    using namespace std::string_view_literals;
    static const TGraphicSignature table[] = {
        {"BM"sv, 0, ClassOf<TBitmap>()},
        {"\x00\x00\x01\x00"sv, 0, ClassOf<TIcon>()},
        {"\xD7\xCD"sv, 0, nullptr},  // placeable metafile
        {"\x01\x00"sv, 0, nullptr},  // enhanced metafile
        {"JFIF"sv, 6, ClassOf<TJPEGImage>()},
        {"Exif"sv, 6, ClassOf<TJPEGImage>()},
    };
    Count = std::size(table);
    return table;
}

bool Matches(TStream* Stream, Int64 Start, const TGraphicSignature& Entry)
{
    try {
        AnsiString head(Entry.Signature.size(), '\0');
        Stream->SetPosition(Start + Entry.Offset);
        return Stream->Read(head.data(), static_cast<Int64>(head.size())) == static_cast<Int64>(head.size()) &&
               head == Entry.Signature;
    } catch (const Exception&) {
        return false;
    }
}

// The class of the first entry the stream matches; the stream's position is put back.
TClass GetGraphicClass(TStream* Stream)
{
    const Int64 start = Stream->Position();
    size_t count = 0;
    const TGraphicSignature* table = Signatures(count);
    TClass found = nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (Matches(Stream, start, table[i])) {
            found = table[i].GraphicClass;
            break;
        }
    }
    Stream->SetPosition(start);
    return found;
}

// Raw bitmap bytes start with "BM" (0x42); the picture's own form starts with the length of a class name,
// which is never above 63.
void ReadPictureData(TObject* Instance, TStream* Stream)
{
    auto* picture = static_cast<TQxPicture*>(Instance);
    Byte first = 0;
    if (Stream->Read(&first, 1) == 1 && first > 63) {
        Stream->SetPosition(0);
        picture->Bitmap()->LoadFromStream(Stream);
        return;
    }
    Stream->SetPosition(0);
    picture->ReadData(Stream);
}

const bool dataDefined = (DefineBinaryFormProperty(ClassOf<TQxPicture>(), "Data", ReadPictureData), true);

}  // namespace

Integer CanvasTextHeight(TCanvas* Canvas)
{
    TTextMetric metrics;
    Canvas->GetTextMetrics(metrics);
    return metrics.tmHeight;
}

std::unique_ptr<TGraphic> LoadGraphicFromStream(TStream* Stream)
{
    const TClass graphicClass = GetGraphicClass(Stream);
    if (!graphicClass) return nullptr;
    std::unique_ptr<TObject> object(graphicClass->CreateInstance());
    auto graphic = std::unique_ptr<TGraphic>(dynamic_cast<TGraphic*>(object.release()));
    graphic->LoadFromStream(Stream);
    return graphic;
}
