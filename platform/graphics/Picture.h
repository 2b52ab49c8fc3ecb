#pragma once
// A picture holds one graphic of any registered format and reports its changes. Files and streams are read
// by the format whose signature matches their first bytes, whatever the file's name says.

#include "platform/graphics/Graphic.h"

#include <functional>
#include <memory>
#include <span>

class TBitmap;

namespace graphicsconsts {
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* SInvalidImage = "Invalid image";
}  // namespace graphicsconsts

// Tells whether the first bytes of a stream (up to TPicture::SignatureBytes of them) are of a format.
using TGraphicSignatureTest = std::function<bool(std::span<const Byte> Head)>;

class TPicture : public TPersistent {
public:
    static constexpr Integer SignatureBytes = 64;

    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Null when the picture is empty.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Keeps a copy of Value, a new graphic of its class; null empties the picture.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap: a picture that holds something else gets a new empty bitmap in its place.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);
    Integer Width() const;
    Integer Height() const;

    // The format is the registered one whose signature the content matches. Unknown content raises
    // EInvalidGraphic: "Unknown picture file extension (.%s)" with the file's extension, or "Invalid image"
    // for a stream. A failed load leaves the picture as it was.
    void LoadFromFile(const AnsiString& FileName);
    void LoadFromStream(TStream* Stream);
    // Writes the graphic in its own format; an empty picture writes nothing.
    void SaveToFile(const AnsiString& FileName);
    void SaveToStream(TStream* Stream);

    // From another picture, a graphic (copied) or null (emptied).
    void Assign(TPersistent* Source) override;

    // The picture as stored in form descriptions (binary property "Data"): the graphic's class name as a length byte
    // and that many characters, then the graphic in its own format. An empty name, or a class that no format
    // registered, reads as an empty picture.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    // Registers a format: the usual file extension (without the dot), a description, a graphic class that
    // can be created from its class reference, and the test of a stream's first bytes. The latest
    // registration is tried first. Raises EInvalidOperation for a class that is no creatable graphic.
    static void RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description, TClass GraphicClass,
                                   TGraphicSignatureTest Signature);
    // Removes every format of that class.
    static void UnregisterGraphicClass(TClass AClass);
    // The class whose signature the stream's next bytes match, or null; the position is left as it was.
    static TClass FindGraphicClass(TStream* Stream);

    TNotifyEvent OnChange;

protected:
    // Copies the graphic into a graphic Dest.
    void AssignTo(TPersistent* Dest) override;
    virtual void Changed(TObject* Sender);

private:
    void Replace(std::unique_ptr<TGraphic> graphic);
    void GraphicChanged(TObject* Sender) { Changed(Sender); }

    std::unique_ptr<TGraphic> graphic_;
};
