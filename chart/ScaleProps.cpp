/*
 * Keeps the axis settings of a chart layer consistent, copies them into an axis control, and
 * records which layers share a range. Property setters adjust or refuse unsuitable values and then
 * report through Changed, to which the owned font and date format are wired too. StoreRange
 * bypasses that path, and ApplyTo pushes a snapshot through the setters of a TScale. TJointLayers
 * keeps separate X and Y tables whose links Join holds to a single level. The tables at the end
 * publish the properties by name.
 */
#include "chart/ScaleProps.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>

#include <cmath>

namespace {

// The smallest range end accepted when logarithmic mode is switched on after loading, since zero
// and negative values have no logarithm. SetMinRange also uses it as the exclusive lower limit for
// the minimum span.
constexpr double LogFloor = 1e-100;

}  // namespace

// Font and DateFormat hand out pointers, so callers can edit these objects without going through a
// setter here. The handlers route such edits to Changed. They capture this, which is sound because
// both objects are owned by it.
TScaleProps::TScaleProps() : dateFormat_(std::make_unique<TDTLabel>()), font_(std::make_unique<TFont>())
{
    dateFormat_->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(); });
    font_->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(); });
}

TScaleProps::~TScaleProps() = default;

void TScaleProps::Changed()
{
    if (OnChange) OnChange(this);
}

// The narrowest span the range may have around A and B: MinRange, and never less than a few units in the
// last place of the larger end, so that the span never rounds to zero.
double TScaleProps::SpanFloor(double A, double B) const
{
    // Spacing between doubles grows with their size. Near 1 four steps are about 9e-16, so the
    // default minimum of 1e-10 wins; near 1e10 one step is about 1.9e-6, so the floor becomes
    // about 7.6e-6. For an infinite end there is no usable step, and the plain minimum is
    // returned.
    const double magnitude = std::fmax(std::fabs(A), std::fabs(B));
    if (!std::isfinite(magnitude)) return minRange_;
    return std::fmax(minRange_, 4 * (std::nextafter(magnitude, INFINITY) - magnitude));
}

void TScaleProps::SetRangeLow(double Value)
{
    const double floor = SpanFloor(Value, rangeHigh_);
    // The value just set wins and the other end gives way: with the high end at 1, setting the low
    // end to 1 gives 1 to 1 + 1e-10. The distance is absolute, so a low end well above the high
    // end is accepted and yields a reversed range.
    if (std::fabs(rangeHigh_ - Value) < floor) {
        rangeLow_ = Value;
        rangeHigh_ = Value + floor;
    } else if (!(logarithmic_ && Value < LogFloor)) {
        rangeLow_ = Value;
    }
    Changed();
}

void TScaleProps::SetRangeHigh(double Value)
{
    const double floor = SpanFloor(rangeLow_, Value);
    // Mirrors SetRangeLow: the new high end is kept and the low end moves below it, so with a low
    // end of 0, setting the high end to 0 gives -1e-10 to 0.
    if (std::fabs(rangeLow_ - Value) < floor) {
        rangeHigh_ = Value;
        rangeLow_ = Value - floor;
    } else if (!(logarithmic_ && Value < LogFloor)) {
        rangeHigh_ = Value;
    }
    Changed();
}

void TScaleProps::SetMinRange(double Value)
{
    // Written as a negated comparison so that NaN is refused too; a refused value is dropped
    // without an error or a notification.
    if (!(Value > LogFloor)) return;
    minRange_ = Value;
    // A range that is too narrow grows evenly around its middle: 0 to 1 with a minimum of 4
    // becomes -1.5 to 2.5. OnChange fires only in this case, not when the minimum alone changes.
    if (std::fabs(rangeHigh_ - rangeLow_) < Value) {
        const double mid = (rangeHigh_ + rangeLow_) / 2;
        rangeLow_ = mid - Value / 2;
        rangeHigh_ = mid + Value / 2;
        Changed();
    }
}

void TScaleProps::SetLogarithmic(bool Value)
{
    // Switching off is always accepted. While loading, switching on is accepted unchecked, because
    // the range and label type may not have been set yet. Afterwards an unsuitable request leaves
    // the flag as it was, yet Changed still runs, so callers must read Logarithmic to learn the
    // outcome.
    if (!Value || loading_ || (rangeLow_ >= LogFloor && rangeHigh_ >= LogFloor && labelType_ != ftDateTime))
        logarithmic_ = Value;
    Changed();
}

void TScaleProps::SetLabelType(TFigType Value)
{
    labelType_ = Value;
    // Date labels and a logarithmic axis exclude each other, and the label type wins. Time labels
    // also overwrite the decimal places, so a different number must be set after the label type.
    // Direct writes keep all this to one notification.
    if (Value == ftDateTime) logarithmic_ = false;
    if (Value == ftTime) decPlaces_ = 4;
    Changed();
}

// Out-of-range requests are limited, not refused: 20 is stored as 12 and -5 as -3.
void TScaleProps::SetDecPlaces(Integer Value) { Set(decPlaces_, std::clamp(Value, -3, 12)); }

Integer TScaleProps::ScalePos() const
{
    return scaleType_ == sctYL || scaleType_ == sctYR ? posVert_ : posHoriz_;
}

void TScaleProps::SetScalePos(Integer Value)
{
    // The conditional selects the field itself, not a copy, so Set writes to the position for the
    // current orientation. The other one survives a change of scale type and returns when the type
    // is switched back.
    Set(scaleType_ == sctYL || scaleType_ == sctYR ? posVert_ : posHoriz_, Value);
}

void TScaleProps::StoreRange(double Low, double High)
{
    // Both ends are replaced together, with neither the minimum span nor the logarithmic limit
    // applied; the caller must supply a usable pair and trigger any update itself.
    rangeLow_ = Low;
    rangeHigh_ = High;
}

void TScaleProps::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TScaleProps*>(Source);
    if (!other) return TPersistent::Assign(Source);
    // Fields are copied directly because the setters would check each value against a half-copied
    // state. OnChange and the loading flag are left out, so the target keeps its own listener and
    // load state.
    caption_ = other->caption_;
    captionPosX_ = other->captionPosX_;
    captionPosY_ = other->captionPosY_;
    captionAlignment_ = other->captionAlignment_;
    captionAnchor_ = other->captionAnchor_;
    colorScale_ = other->colorScale_;
    dateFormat_->Assign(other->dateFormat_.get());
    decPlaces_ = other->decPlaces_;
    logarithmic_ = other->logarithmic_;
    labelType_ = other->labelType_;
    font_->Assign(other->font_.get());
    minTicks_ = other->minTicks_;
    rangeLow_ = other->rangeLow_;
    rangeHigh_ = other->rangeHigh_;
    shortTicks_ = other->shortTicks_;
    scaleInscript_ = other->scaleInscript_;
    scaleType_ = other->scaleType_;
    posHoriz_ = other->posHoriz_;
    posVert_ = other->posVert_;
    minRange_ = other->minRange_;
    userTickText_ = other->userTickText_;
    visible_ = other->visible_;
    Changed();
}

void TScaleProps::ApplyTo(TScale* Scale) const
{
    // The scale receives values, not a link, so later changes here need another call. ScalePos,
    // MinRange and the loading flag are not passed on; placing the axis is left to the caller.
    Scale->SetScaleType(scaleType_);
    Scale->SetRangeLow(rangeLow_);
    Scale->SetRangeHigh(rangeHigh_);
    Scale->SetVisible(visible_);
    Scale->SetScaleCaption(caption_);
    Scale->SetCaptionPosX(captionPosX_);
    Scale->SetCaptionPosY(captionPosY_);
    Scale->SetCaptionAlignment(captionAlignment_);
    Scale->SetCaptionAnchor(captionAnchor_);
    Scale->SetColorScale(colorScale_);
    Scale->SetDecPlaces(decPlaces_);
    Scale->SetLogarithmic(logarithmic_);
    Scale->SetLabelType(labelType_);
    Scale->SetShortTicks(shortTicks_);
    Scale->SetMinTicks(minTicks_);
    Scale->SetScaleInscript(scaleInscript_);
    Scale->SetUserTickText(userTickText_);
    Scale->SetFont(font_.get());
    Scale->Font()->SetColor(font_->Color());
    Scale->SetDateFormat(dateFormat_.get());
}

// ---- Joint layers -------------------------------------------------------------------------------------

TJointLayers::TJointLayers()
{
    // A layer that refers to itself is free, so every layer starts out independent. Layers count
    // from 1, and slot 0 exists only so that layer numbers can index the array directly.
    for (Integer n = 0; n <= PlotLayerCount; ++n) xControlledBy_[n] = yControlledBy_[n] = n;
}

Integer TJointLayers::XControlledBy(Integer Layer) const
{
    return Layer >= 1 && Layer <= PlotLayerCount ? xControlledBy_[Layer] : 0;
}

Integer TJointLayers::YControlledBy(Integer Layer) const
{
    return Layer >= 1 && Layer <= PlotLayerCount ? yControlledBy_[Layer] : 0;
}

void TJointLayers::Join(std::array<Integer, PlotLayerCount + 1>& Controlled, Integer Layer, Integer Destination,
                        bool X)
{
    // An invalid layer is ignored, whereas an invalid destination raises an error. All checks come
    // before the table is written, so an exception leaves the existing links intact.
    if (Layer < 1 || Layer > PlotLayerCount) return;
    if (Destination < 1 || Destination > PlotLayerCount)
        throw EPlotChartError("Destination layer " + IntToStr(Destination) + " is out of range");
    // Joining a layer to itself releases it. This returns early, so OnJoined is not called for a
    // release.
    if (Destination == Layer) {
        Controlled[Layer] = Layer;
        return;
    }
    // Only a free layer may lead. If 2 already follows 1, joining 3 to 2 is refused; 3 has to join
    // 1 directly.
    if (Controlled[Destination] != Destination)
        throw EPlotChartError("Destination layer " + IntToStr(Destination) + " is already joined");
    AnsiString joiners;
    // A layer that leads others may not become a follower. If 3 and 5 follow 2, joining 2 to 1
    // fails and the message lists "3, 5". Together with the check above, this keeps links one
    // level deep, so one lookup finds the leader.
    for (Integer m = 1; m <= PlotLayerCount; ++m) {
        if (m == Layer || Controlled[m] != Layer) continue;
        joiners += (joiners.empty() ? "" : ", ") + IntToStr(m);
    }
    if (!joiners.empty())
        throw EPlotChartError("Layer " + IntToStr(Layer) + " is joined by other layers (" + joiners + ")");
    Controlled[Layer] = Destination;
    // Called after the table is updated, so a handler that asks for the controlling layer already
    // gets the new one.
    if (OnJoined) OnJoined(Layer, X);
}

void TJointLayers::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TJointLayers*>(Source);
    if (!other) return TPersistent::Assign(Source);
    // The tables are taken over whole, without the checks in Join and without calling OnJoined;
    // the handler itself is not copied either.
    xControlledBy_ = other->xControlledBy_;
    yControlledBy_ = other->yControlledBy_;
}

namespace {

// Taking the class as a parameter lets the horizontal and vertical variants share one list
// although each has its own ScaleLocation type. The Default values repeat the field initialisers
// of TScaleProps and must be changed along with them.
template <class C>
TPublished<C> PublishScaleProps()
{
    return TPublished<C>()
        .Property("Caption", &C::Caption, &C::SetCaption)
        .Property("CaptionPosX", &C::CaptionPosX, &C::SetCaptionPosX)
        .Property("CaptionPosY", &C::CaptionPosY, &C::SetCaptionPosY)
        .Property("CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment)
        .Default(taCenter)
        .Property("CaptionAnchor", &C::CaptionAnchor, &C::SetCaptionAnchor)
        .Default(uaSclTopLft)
        .Property("ColorScale", &C::ColorScale, &C::SetColorScale)
        .Type(TypeInfoTColor())
        .Property("OnChange", &C::OnChange)
        .Property("DateFormat", &C::DateFormat, &C::SetDateFormat)
        .Property("DecPlaces", &C::DecPlaces, &C::SetDecPlaces)
        .Default(-2)
        .Property("Logarithmic", &C::Logarithmic, &C::SetLogarithmic)
        .Default(false)
        .Property("LabelType", &C::LabelType, &C::SetLabelType)
        .Default(ftNum)
        .Property("Font", &C::Font, &C::SetFont)
        .Property("MinTicks", &C::MinTicks, &C::SetMinTicks)
        .Default(3)
        .Property("RangeLow", &C::RangeLow, &C::SetRangeLow)
        .Property("RangeHigh", &C::RangeHigh, &C::SetRangeHigh)
        .Property("ShortTicks", &C::ShortTicks, &C::SetShortTicks)
        .Default(true)
        .Property("ScaleInscript", &C::ScaleInscript, &C::SetScaleInscript)
        .Property("ScalePos", &C::ScalePos, &C::SetScalePos)
        .Property("MinRange", &C::MinRange, &C::SetMinRange)
        .Property("UserTickText", &C::UserTickText, &C::SetUserTickText)
        .Property("Visible", &C::Visible, &C::SetVisible)
        .Default(false)
        .Property("ScaleLocation", &C::ScaleLocation, &C::SetScaleLocation);
}

// The base class gets an empty list, because it has no ScaleLocation and PublishScaleProps would
// not compile for it.
const TPublished<TScaleProps> scaleProps;
const TPublished<TScalePropsHoriz> scalePropsHoriz = PublishScaleProps<TScalePropsHoriz>();
const TPublished<TScalePropsVert> scalePropsVert = PublishScaleProps<TScalePropsVert>();

TPublished<TJointLayers> PublishJointLayers()
{
    TPublished<TJointLayers> published;
    for (Integer n = 1; n <= PlotLayerCount; ++n) {
        // Numbers are padded to two digits, so layer 3 gives L03xControlledBy and layer 12 gives
        // L12xControlledBy. Index ties each name to its layer number, and the default is the layer
        // itself, matching the free state set by the constructor.
        const AnsiString layer = (n < 10 ? "L0" : "L") + IntToStr(n);
        published.Property((layer + "xControlledBy").c_str(), &TJointLayers::XControlledBy, &TJointLayers::SetXControlledBy)
            .Index(n)
            .Default(n);
        published.Property((layer + "yControlledBy").c_str(), &TJointLayers::YControlledBy, &TJointLayers::SetYControlledBy)
            .Index(n)
            .Default(n);
    }
    return published;
}

const TPublished<TJointLayers> jointLayers = PublishJointLayers();

}  // namespace
