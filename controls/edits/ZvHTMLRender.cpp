#include "controls/edits/ZvHTMLRender.h"

#include "controls/edits/ZvHTMLParser.h"
#include "controls/foundation/ZvTextDraw.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

TZvHTMLRender::TZvHTMLRender()
    : ownData_(std::make_unique<TZvHTMLData>()), data_(ownData_.get()), measureBitmap_(std::make_unique<TBitmap>())
{
    ownData_->Render = this;
    measureBitmap_->SetSize(1, 1);
}

TZvHTMLRender::~TZvHTMLRender() = default;

void TZvHTMLRender::Parse(const WideString& Text, Integer WrapWidth, TZvHTMLData* Target, bool WrapMode)
{
    TZvHTMLData* previous = data_;
    data_ = Target;
    Target->Render = this;
    Target->Clear();
    Target->MaxWidth = WrapWidth;
    try {
        TZvHTMLParser(*this, *Target, Text, WrapMode).Run();
    } catch (const Exception&) {
        Target->Clear();
    } catch (...) {
        data_ = previous;
        throw;
    }
    data_ = previous;
}

void TZvHTMLRender::RequestPicture(const WideString& Source, TPicture* Picture)
{
    if (TGraphic* graphic = RequestGraphic(Source)) {
        Picture->SetGraphic(graphic);
        return;
    }
    if (!OnPictureRequest) return;
    try {
        OnPictureRequest(this, Source, Picture);
    } catch (const Exception&) {
    }
}

TGraphic* TZvHTMLRender::RequestGraphic(const WideString& Source)
{
    TGraphic* graphic = nullptr;
    if (!OnGraphicRequest) return nullptr;
    try {
        OnGraphicRequest(this, Source, graphic);
    } catch (const Exception&) {
        return nullptr;
    }
    return graphic;
}

void TZvHTMLRender::RequestVariable(const WideString& Name, WideString& Value)
{
    if (OnVariableRequest) OnVariableRequest(this, Name, Value);
}

void TZvHTMLRender::SelectFont(const TZvHTMLItem& Item)
{
    TFont* font = measureBitmap_->Canvas()->Font();
    font->SetName(UTF8Encode(Item.FaceName));
    font->SetHeight(Item.MeasureFontHeight());
    font->SetStyle(Item.Style);
    font->SetCharset(Item.Owner ? Item.Owner->Charset : 0);
}

Integer TZvHTMLRender::MeasureText(const TZvHTMLItem& Item)
{
    if (Item.RunText.empty()) return 0;
    SelectFont(Item);
    return TextWidthWide(measureBitmap_->Canvas(), Item.RunText) + 1;
}

TTextMetric TZvHTMLRender::FontMetrics(const TZvHTMLItem& Item)
{
    SelectFont(Item);
    TTextMetric metrics;
    measureBitmap_->Canvas()->GetTextMetrics(metrics);
    return metrics;
}
