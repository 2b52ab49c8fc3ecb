#pragma once
// Routines the storage components and the extended controls share: a component reference kept with free
// notification, the text height of a canvas, a picture that also reads raw bitmap bytes from a form
// description, and graphics made from a stream by the signature of its first bytes.

#include "platform/classes/Component.h"
#include "platform/graphics/Picture.h"

#include <memory>
#include <vector>

class TCanvas;
class TStream;

// When NewValue differs from Reference and Owner is given: Owner's free notification moves from the old
// component to the new one, Reference takes NewValue, and the result is true. Otherwise nothing changes.
template <class T>
bool ReplaceComponentReference(TComponent* Owner, T* NewValue, T*& Reference)
{
    if (NewValue == Reference || !Owner) return false;
    if (Reference) static_cast<TComponent*>(Reference)->RemoveFreeNotification(Owner);
    Reference = NewValue;
    if (NewValue) static_cast<TComponent*>(NewValue)->FreeNotification(Owner);
    return true;
}

// The height of the canvas's current font.
Integer CanvasTextHeight(TCanvas* Canvas);

// One entry of the signature table: the bytes a graphic file carries at Offset, and the class that reads it.
struct TGraphicSignature {
    AnsiString Signature;
    Integer Offset = 0;
    TClass GraphicClass = nullptr;
};

// Appends an entry, tested after the default ones ("BM" a bitmap, 00 00 01 00 an icon, D7 CD and 01 00
// metafiles, "JFIF" or "Exif" at byte 6 a JPEG picture). An empty signature, a negative offset or no class
// raises EQxException "Bad Graphic Signature".
void RegisterGraphicSignature(const AnsiString& Signature, Integer Offset, TClass GraphicClass);
void RegisterGraphicSignature(const std::vector<Byte>& Signature, Integer Offset, TClass GraphicClass);
// The class of the first entry whose bytes the stream has, from its position; the position is put back.
TClass GetGraphicClass(TStream* Stream);

// May replace the class found for a memory stream before the graphic is made.
using TGraphicClassCallback = void (*)(void* UserData, Integer Context, TStream* Stream, TClass& GraphicClass);
// A new graphic of the class GetGraphicClass gives (or the callback chose), loaded from the stream; null
// without a class or for a class that is no graphic.
std::unique_ptr<TGraphic> LoadGraphicFromStream(TStream* Stream, Integer Context = 0,
                                                TGraphicClassCallback Callback = nullptr, void* UserData = nullptr);

// The cursor identifiers 368, 369, 370 and 371 as the screen's multi-drag, drag, multi-drag and multi-drag
// cursors; once per screen, when the screen and the backend exist (the storage components ask when made).
void RegisterQxCursors();

// A picture whose form-description data may also be the raw bytes of a bitmap file ("BM...").
class TQxPicture : public TPicture {};
