#pragma once
// The renderer of the HTML subset: parses text into a TZvHTMLData (its own or one a host hands in),
// measures on a canvas over a 1 x 1 bitmap, and asks its host for pictures and variables.

#include "controls/edits/ZvHTMLItems.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

#include <memory>

using TZvHTMLPictureEvent = TDelegate<void(TObject* Sender, const WideString& Source, TPicture* Picture)>;
using TZvHTMLGraphicEvent = TDelegate<void(TObject* Sender, const WideString& Source, TGraphic*& Graphic)>;
using TZvHTMLVariableEvent = TDelegate<void(TObject* Sender, const WideString& Name, WideString& Value)>;

class TZvHTMLRender : public TObject {
public:
    TZvHTMLRender();
    ~TZvHTMLRender() override;
    TZvHTMLRender(const TZvHTMLRender&) = delete;
    TZvHTMLRender& operator=(const TZvHTMLRender&) = delete;

    TZvHTMLData* OwnData() const { return ownData_.get(); }
    // The data being worked on: OwnData, or the target of a parse while it runs.
    TZvHTMLData* Data() const { return data_; }

    // Clears Target and fills it from Text; WrapMode breaks lines wider than WrapWidth. Never raises the
    // library's exceptions: a failure leaves Target empty.
    void Parse(const WideString& Text, Integer WrapWidth, TZvHTMLData* Target, bool WrapMode);
    void Parse(const WideString& Text, Integer WrapWidth = 0, bool WrapMode = false)
    {
        Parse(Text, WrapWidth, ownData_.get(), WrapMode);
    }

    // The graphic event first (its graphic copied into Picture), else the picture event; failures are
    // swallowed.
    virtual void RequestPicture(const WideString& Source, TPicture* Picture);
    // Null when no handler gives one.
    virtual TGraphic* RequestGraphic(const WideString& Source);
    void RequestVariable(const WideString& Name, WideString& Value);

    // The width of an item's text in its font (right - left + 1 of its single-line extent; 0 when empty).
    Integer MeasureText(const TZvHTMLItem& Item);
    // The metrics of an item's font.
    TTextMetric FontMetrics(const TZvHTMLItem& Item);

    // The list counter of the last parse: -1 in bullet lists, the next number in numbered ones.
    Integer ListCounter = -1;
    TZvHTMLPictureEvent OnPictureRequest;
    TZvHTMLGraphicEvent OnGraphicRequest;
    TZvHTMLVariableEvent OnVariableRequest;

private:
    void SelectFont(const TZvHTMLItem& Item);

    std::unique_ptr<TZvHTMLData> ownData_;
    TZvHTMLData* data_;
    std::unique_ptr<TBitmap> measureBitmap_;
};

// Screen resolution for relative font sizes.
inline constexpr Integer ZvHTMLPixelsPerInch = 96;
