/*
 * Shared state of the picture formats: Changed marks the picture modified and then calls OnChange,
 * and the file methods wrap the stream methods.
 */
#include "platform/graphics/Graphic.h"

#include "platform/rtl/Streams.h"

void TGraphic::SetTransparent(bool value)
{
    if (value == transparent_) return;
    transparent_ = value;
    Changed(this);
}

// Clearing the flag is silent; setting it notifies even when it is already set.
void TGraphic::SetModified(bool value)
{
    if (value) {
        Changed(this);
    } else {
        modified_ = false;
    }
}

void TGraphic::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const AnsiString& FileName)
{
    SaveWholeFile(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

void TGraphic::Changed(TObject* Sender)
{
    modified_ = true;
    if (OnChange) OnChange(this);
}
