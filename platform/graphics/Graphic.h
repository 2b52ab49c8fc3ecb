#pragma once
// The base of every picture format: size, transparency, change notification, streaming and drawing.

#include "platform/graphics/Geometry.h"
#include "platform/rtl/Delegate.h"
#include "platform/rtl/Persistent.h"

class TCanvas;
class TStream;

// Message texts of the graphics classes.
namespace graphicsconsts {
inline constexpr const char* SInvalidBitmap = "Bitmap ist ungültig";
inline constexpr const char* SInvalidImageSize = "Ungültige Grafikgröße";
inline constexpr const char* SScanLine = "Scan line index out of range";
inline constexpr const char* SInvalidPixelFormat = "Invalid pixel format";
}  // namespace graphicsconsts

class TGraphic : public TPersistent {
public:
    virtual bool Empty() const = 0;
    virtual Integer Width() const = 0;
    virtual void SetWidth(Integer value) = 0;
    virtual Integer Height() const = 0;
    virtual void SetHeight(Integer value) = 0;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    // Set by every change; setting it to true reports a change.
    bool Modified() const { return modified_; }
    void SetModified(bool value);

    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    // Open errors raise the file stream's exceptions; content that cannot be read raises EInvalidGraphic.
    void LoadFromFile(const AnsiString& FileName);
    void SaveToFile(const AnsiString& FileName);

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;
    // Draws the picture stretched over Rect of ACanvas (its Draw and StretchDraw come here).
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual void Changed(TObject* Sender);

private:
    bool transparent_ = false;
    bool modified_ = false;
};
