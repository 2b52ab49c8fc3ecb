/*
 * Recognises graphics by their leading bytes and creates the matching object, and supplies the
 * picture reader, cursors and text height that the storage controls share. GetGraphicClass walks
 * one signature table in order, and LoadGraphicFromStream creates an object of the class found and
 * loads it. Registration appends to that same table, so an entry counts only for streams examined
 * after it was added.
 */
#include "storage/QxComponentUtils.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Forms.h"
#include "storage/QuStrings.h"
#include "storage/QxAppStorage.h"

#include <utility>
#include <vector>

namespace {

// The table of signatures, with the default entries first.
std::vector<TGraphicSignature>& Signatures()
{
    // Built on the first call, so a registration made during static initialisation finds the table
    // ready. The helper passes a length because these signatures may hold zero bytes: as a plain C
    // string, the icon's 00 00 01 00 would be empty.
    static std::vector<TGraphicSignature> table = [] {
        const auto text = [](const char* Bytes, size_t Size) { return AnsiString(Bytes, Size); };
        return std::vector<TGraphicSignature>{
            {"BM", 0, ClassOf<TBitmap>()},
            {text("\x00\x00\x01\x00", 4), 0, ClassOf<TIcon>()},
            {text("\xD7\xCD", 2), 0, ClassOf<TMetafile>()},  // placeable metafile
            {text("\x01\x00", 2), 0, ClassOf<TMetafile>()},  // enhanced metafile (record 1)
            {"JFIF", 6, ClassOf<TJPEGImage>()},
            {"Exif", 6, ClassOf<TJPEGImage>()},
        };
    }();
    return table;
}

// A stream too short for the entry gives a smaller count and so no match, as does one that raises.
// The position is left moved; GetGraphicClass puts it back.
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

// Raw bitmap bytes start with "BM" (0x42); the picture's own form starts with the length of a class name,
// which is never above 63.
void ReadPictureData(TObject* Instance, TStream* Stream)
{
    auto* picture = static_cast<TQxPicture*>(Instance);
    Byte first = 0;
    // 'B' is 66, above the limit of 63. The test may have consumed a byte, so both branches rewind
    // to 0; an empty stream takes the second one.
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

void RegisterQxCursors()
{
    static TScreen* registeredFor = nullptr;
    if (!Screen || !BackendAssigned() || registeredFor == Screen) return;
    // Set before the cursors are made, so a failure is not tried again for this screen.
    registeredFor = Screen;
    const std::pair<TCursor, TCursor> cursors[] = {{368, crMultiDrag}, {369, crDrag}, {370, crMultiDrag}, {371, crMultiDrag}};
    try {
        for (const auto& [id, shape] : cursors) Screen->SetCursors(id, Backend().CreateStandardCursor(shape));
    } catch (const Exception&) {
        // a screen without cursors keeps its default one
    }
}

Integer CanvasTextHeight(TCanvas* Canvas)
{
    TTextMetric metrics;
    Canvas->GetTextMetrics(metrics);
    return metrics.tmHeight;
}

// The first match wins, so a new entry cannot override an earlier one: "BM6" at offset 0 would
// never be reached, as "BM" already matches.
void RegisterGraphicSignature(const AnsiString& Signature, Integer Offset, TClass GraphicClass)
{
    if (Signature.empty() || Offset < 0 || !GraphicClass) throw EQxException("Bad Graphic Signature");
    Signatures().push_back({Signature, Offset, GraphicClass});
}

void RegisterGraphicSignature(const std::vector<Byte>& Signature, Integer Offset, TClass GraphicClass)
{
    // BufferToText takes the index of the last byte.
    RegisterGraphicSignature(BufferToText(Signature.data(), Integer(Signature.size()) - 1), Offset, GraphicClass);
}

TClass GetGraphicClass(TStream* Stream)
{
    const Int64 start = Stream->Position();
    TClass found = nullptr;
    for (const TGraphicSignature& entry : Signatures()) {
        if (Matches(Stream, start, entry)) {
            found = entry.GraphicClass;
            break;
        }
    }
    Stream->SetPosition(start);
    return found;
}

std::unique_ptr<TGraphic> LoadGraphicFromStream(TStream* Stream, Integer Context, TGraphicClassCallback Callback,
                                                void* UserData)
{
    TClass graphicClass = GetGraphicClass(Stream);
    // Runs even when no class was found, so the callback can supply one through the reference.
    if (Callback && dynamic_cast<TCustomMemoryStream*>(Stream)) Callback(UserData, Context, Stream, graphicClass);
    if (!graphicClass) return nullptr;
    std::unique_ptr<TObject> object(graphicClass->CreateInstance());
    if (!dynamic_cast<TGraphic*>(object.get())) return nullptr;  // a registered class that is no graphic
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(object.release()));
    // If loading raises, the unique_ptr frees the graphic.
    graphic->LoadFromStream(Stream);
    return graphic;
}
