#pragma once
// Routines the storage components and the extended controls share: a component reference kept with free
// notification, the text height of a canvas, a picture that also reads raw bitmap bytes from a form
// description, and graphics made from a stream by the signature of its first bytes.

#include "platform/classes/Component.h"
#include "platform/graphics/Picture.h"

#include <memory>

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

// A new graphic of the class whose signature the stream's first bytes carry, loaded from the stream; null
// for unknown bytes (and for metafiles, which are not read here). The signatures: "BM" a bitmap,
// 00 00 01 00 an icon, "JFIF" or "Exif" at byte 6 a JPEG picture.
std::unique_ptr<TGraphic> LoadGraphicFromStream(TStream* Stream);

// A picture whose form-description data may also be the raw bytes of a bitmap file ("BM...").
class TQxPicture : public TPicture {};
