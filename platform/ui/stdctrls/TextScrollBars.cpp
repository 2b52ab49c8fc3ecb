#include "platform/ui/stdctrls/TextScrollBars.h"

#include "platform/ui/stdctrls/ScrollBarParts.h"

#include <algorithm>

namespace {

constexpr Integer MinThumb = 8;

// The thumb shows the page within the range; there is none when everything fits.
TScrollBarParts Parts(const TTextScrollBar& Bar)
{
    TScrollBarParts parts{Bar.Bounds, Bar.Vertical};
    const Integer trough = parts.Trough();
    if (Bar.Range <= Bar.Page || trough <= MinThumb) return parts;
    const Integer size = std::max(MinThumb, static_cast<Integer>(Int64(trough) * Bar.Page / Bar.Range));
    parts.PlaceThumb(size, Bar.Position, Bar.Range - Bar.Page);
    return parts;
}

}  // namespace

void PaintTextScrollBar(TCanvas& Canvas, const TTextScrollBar& Bar)
{
    PaintScrollBarParts(Canvas, Parts(Bar), {clScrollBar, sbpNone, Bar.Range <= Bar.Page});
}

TTextScrollHit TextScrollBarHit(const TTextScrollBar& Bar, const TPoint& Point)
{
    switch (Parts(Bar).PartAt(Point)) {
        case sbpLineBack:
            return tshLineBack;
        case sbpPageBack:
            return tshPageBack;
        case sbpThumb:
            return tshThumb;
        case sbpPageForward:
            return tshPageForward;
        case sbpLineForward:
            return tshLineForward;
        default:
            // A bar without a thumb still takes a click on its trough.
            return PtInRect(Bar.Bounds, Point) ? tshPageForward : tshNone;
    }
}

Integer TextScrollBarTarget(const TTextScrollBar& Bar, TTextScrollHit Hit, Integer Line)
{
    Integer target = Bar.Position;
    switch (Hit) {
        case tshLineBack:
            target -= Line;
            break;
        case tshLineForward:
            target += Line;
            break;
        case tshPageBack:
            target -= std::max(1, Bar.Page);
            break;
        case tshPageForward:
            target += std::max(1, Bar.Page);
            break;
        default:
            break;
    }
    return std::clamp(target, 0, std::max(0, Bar.Range - Bar.Page));
}

void TTextScrollPress::Press(std::function<TTextScrollBar()> Bar, TTextScrollHit Hit, Integer Line,
                             std::function<void(Integer)> ScrollTo)
{
    ScrollTo(TextScrollBarTarget(Bar(), Hit, Line));
    repeat_.Start([=](const TPoint& Point) {
        const TTextScrollBar bar = Bar();
        if (TextScrollBarHit(bar, Point) == Hit) ScrollTo(TextScrollBarTarget(bar, Hit, Line));
    });
}
