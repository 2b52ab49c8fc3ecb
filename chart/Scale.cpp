/*
 * Draws a chart axis with ticks, labels, base line and caption, either in its own window or on a
 * canvas supplied by the owner. Setters that affect geometry store the value, call UpdateMapping
 * to derive factor_ and offset_, and then Changed to repaint. Paint leads through Draw to
 * DrawTicks, which picks a date, duration, logarithmic or linear tick routine from the label type
 * and range. These routines place everything with ValueToPixel and refill ticks_, which TickValue
 * reads afterwards. While loading_ is set, mapping and painting are skipped, and Loaded makes up
 * for both.
 */
#include "chart/Scale.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>

// ---- TScale: settings ----------------------------------------------------------------------------------

TScale::TScale(TComponent* AOwner) : TCustomControl(AOwner), dateFormat_(std::make_unique<TDTLabel>())
{
    // Edits made directly on the date format object repaint the scale without passing through a
    // setter of the scale.
    dateFormat_->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(); });
    SetBounds(0, 0, 400, 400);
}

TScale::~TScale() = default;

// The two ends must differ, since the mapping divides by their distance. On a scale from 0 to 10,
// setting the low end to 10 moves the high end to 11.
void TScale::SetRangeLow(double Value)
{
    rangeLow_ = Value;
    if (rangeLow_ == rangeHigh_) rangeHigh_ = Value + 1;
    UpdateMapping();
    Changed();
}

// Mirrors SetRangeLow by moving the other end to Value + 1. Setting the high end of a 0 to 10
// scale to 0 gives low 1 and high 0, a descending scale, which the mapping handles.
void TScale::SetRangeHigh(double Value)
{
    rangeHigh_ = Value;
    if (rangeLow_ == rangeHigh_) rangeLow_ = Value + 1;
    UpdateMapping();
    Changed();
}

void TScale::SetLogarithmic(bool Value)
{
    // A logarithmic axis needs both ends at 1e-100 or more and cannot show dates; otherwise the
    // request is silently dropped. The negated test also refuses NaN ends. During loading the
    // value is accepted unchecked, because the range and label type may not have been read yet.
    // Switching off always succeeds.
    if (Value && !loading_ && !(rangeLow_ >= 1e-100 && rangeHigh_ >= 1e-100 && labelType_ != ftDateTime)) return;
    logarithmic_ = Value;
    UpdateMapping();
    Changed();
}

void TScale::SetLabelType(TFigType Value)
{
    labelType_ = Value;
    // Upholds the rule of SetLogarithmic from the other side: choosing dates drops a logarithmic
    // axis back to linear.
    if (Value == ftDateTime) logarithmic_ = false;
    // Overwrites any earlier choice of decimals, so set DecPlaces after the label type. The field
    // is written directly because Changed follows below.
    if (Value == ftTime) decPlaces_ = 4;
    UpdateMapping();
    Changed();
}

// Negative values are modes rather than counts: -2 selects automatic decimals on linear and
// logarithmic ticks, -3 does so on linear ticks only.
void TScale::SetDecPlaces(Integer Value) { Set(decPlaces_, std::clamp(Value, -3, 12)); }

// Zero and negative input is stored as 0, and everything else is limited to 2 to 10, so 1 becomes
// 2 and 25 becomes 10.
void TScale::SetMinTicks(Integer Value) { Set(minTicks_, Value <= 0 ? 0 : std::clamp(Value, 2, 10)); }

void TScale::SetScaleType(TScaleType Value)
{
    scaleType_ = Value;
    // The side decides whether width or height and which margins enter the mapping, so it has to
    // be derived again.
    UpdateMapping();
    Changed();
}

// Field is a reference to the margin being changed. Negative margins become 0.
void TScale::SetMargin(Integer& Field, Integer Value)
{
    Field = std::max(Value, 0);
    UpdateMapping();
    Changed();
}

void TScale::SetColorScheme(TColorScheme Value)
{
    colorScheme_ = Value;
    // Entries 1 and 2 are the two edge colours Paint passes to DrawFrame. Schemes other than
    // csSystem share the fixed pair.
    frameColors_[1] = Value == csSystem ? clBtnShadow : 0x808080;
    frameColors_[2] = Value == csSystem ? clBtnHighlight : 0xFFFFFF;
    Changed();
}

void TScale::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The base call comes first because UpdateMapping reads the new Width and Height.
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateMapping();
}

void TScale::SetTargetCanvas(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    // Only the pointer is kept, so the canvas must outlive its use here or be replaced by null,
    // which sends painting back to the control's own canvas. Nothing is repainted by this call.
    target_ = Canvas;
    targetOffset_ = {OffsetX, OffsetY};
}

void TScale::SetPaintSuppressed(bool Value)
{
    paintSuppressed_ = Value;
    // Changes made during suppression were stored but not painted, so lifting it triggers one
    // repaint.
    if (!Value) Changed();
}

void TScale::Loaded()
{
    // A scale without a parent draws on a target canvas and never becomes a window of its own.
    if (Parent()) {
        TCustomControl::Loaded();
    } else {
        TComponent::Loaded();
    }
    // Must be cleared before the next two calls, since UpdateMapping and Paint both return at once
    // while it is set.
    loading_ = false;
    UpdateMapping();
    Changed();
}

void TScale::VisibleChanged()
{
    // Follows the rule given in Loaded: without a parent there is no window whose visibility has
    // to be updated.
    if (Parent()) TCustomControl::VisibleChanged();
}

void TScale::CreateWnd()
{
    TCustomControl::CreateWnd();
    // A new window starts with painting enabled, whatever was set before it existed.
    paintSuppressed_ = false;
}

void TScale::Changed()
{
    // An opaque scale covers its whole area, so it can repaint on the spot, as an embedded one
    // does. A transparent one does not erase its old ticks, so it asks for a regular window
    // repaint instead. Without a window and not embedded, it does nothing.
    if (embedded_ || !transparent_) {
        Paint();
    } else if (HandleAllocated()) {
        Invalidate();
    }
}

void TScale::AssignTo(TPersistent* Dest)
{
    auto* dest = dynamic_cast<TScale*>(Dest);
    if (!dest) return TCustomControl::AssignTo(Dest);
    dest->frameStyle_ = frameStyle_;
    dest->colorScale_ = colorScale_;
    dest->colorBackGnd_ = colorBackGnd_;
    dest->colorScheme_ = colorScheme_;
    std::copy(std::begin(frameColors_), std::end(frameColors_), dest->frameColors_);
    dest->OnScaleTickDrawn = OnScaleTickDrawn;
    dest->OnBeforeTickLabel = OnBeforeTickLabel;
    dest->OnBeforeScaleRendered = OnBeforeScaleRendered;
    dest->OnAfterScaleRendered = OnAfterScaleRendered;
    dest->logarithmic_ = logarithmic_;
    // The mapping is copied, not derived again, so the destination places values at the same
    // pixels until one of its own changes calls UpdateMapping.
    dest->factor_ = factor_;
    dest->offset_ = offset_;
    dest->rangeLow_ = rangeLow_;
    dest->rangeHigh_ = rangeHigh_;
    dest->shortTicks_ = shortTicks_;
    dest->showBaseLine_ = showBaseLine_;
    dest->minTicks_ = minTicks_;
    dest->labelType_ = labelType_;
    dest->decPlaces_ = decPlaces_;
    // Copies the content, so each scale keeps its own format object and the binding made in its
    // constructor.
    dest->dateFormat_->Assign(dateFormat_.get());
    dest->caption_ = caption_;
    dest->captionPosX_ = captionPosX_;
    dest->captionPosY_ = captionPosY_;
    dest->captionAlignment_ = captionAlignment_;
    dest->captionAnchor_ = captionAnchor_;
    dest->userTickText_ = userTickText_;
    dest->scaleInscript_ = scaleInscript_;
    dest->ticks_ = ticks_;
    // Both scales now refer to the same canvas; neither owns it.
    dest->target_ = target_;
    dest->targetOffset_ = targetOffset_;
    dest->scaleType_ = scaleType_;
    // Copied before Changed, so a suppressed source yields a copy that stays unpainted too.
    dest->paintSuppressed_ = paintSuppressed_;
    dest->Changed();
}

// ---- Mapping ----------------------------------------------------------------------------------------

void TScale::UpdateMapping()
{
    // Equal ends have no usable factor, so the previous mapping stays in force.
    if (loading_ || rangeLow_ == rangeHigh_) return;
    const bool horizontal = Horizontal();
    // Distance between the first and last axis pixel. With a width of 400 and margins of 20 it is
    // 359, and the axis covers pixels 20 to 379.
    const double c = horizontal ? Width() - margins_.Left - margins_.Right - 1
                                : Height() - margins_.Top - margins_.Bottom - 1;
    // The margins leave no room. A zero factor sends each value of a linear scale to the middle of
    // the control and avoids a reversed axis.
    if (c <= 0) {
        factor_ = 0;
        offset_ = (horizontal ? Width() : Height()) / 2.0;
        return;
    }
    double lo = rangeLow_, hi = rangeHigh_;
    // The mapping is linear in the natural logarithm, which ValueToPixel must therefore use as
    // well.
    if (logarithmic_) {
        if (lo <= 0 || hi <= 0) return;
        lo = std::log(lo);
        hi = std::log(hi);
    }
    // Pixels grow downwards, so a vertical factor has the opposite sign. For 0 to 100 over 359
    // pixels with margins of 20, horizontal gives 3.59 and offset 20, so 100 lands on 379.
    // Vertical gives -3.59 and offset 379, so 0 lands on 379 and 100 on 20.
    const double factor = horizontal ? c / (hi - lo) : c / (lo - hi);
    // Extreme or nearly equal ends can overflow the division; the last usable mapping is kept
    // then.
    if (!std::isfinite(factor)) return;
    factor_ = factor;
    offset_ = horizontal ? margins_.Left - lo * factor_ : margins_.Top - hi * factor_;
}

Integer TScale::ValueToPixel(double X) const
{
    long double v;
    // factor_ and offset_ fit either plain values or logarithms, so this test must agree with the
    // one in UpdateMapping. On a logarithmic 1 to 1000 axis over pixels 20 to 379, the value 10
    // lies one third along, at about 139.7.
    if (!logarithmic_) {
        v = static_cast<long double>(factor_) * X + offset_;
    } else if (X > 1e-100) {
        v = static_cast<long double>(factor_) * std::log(X) + offset_;
    } else {
        v = rangeHigh_ >= rangeLow_ ? 0 : Width();
    }
    return RoundClamped(v);
}

double TScale::TickValue(Integer Index) const
{
    // Index counts from 1, and an index outside the list gives 0. The values are those of the
    // latest drawing, not ones computed from the current range.
    if (Index < 1 || Index > NumTicks()) return 0;
    return ticks_[Index - 1];
}

// ---- Painting ---------------------------------------------------------------------------------------

void TScale::RenderNow()
{
    // Forces one painting through a suppression and then restores the earlier state. The other
    // conditions in Paint, such as visibility and loading, still apply.
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = false;
    Paint();
    paintSuppressed_ = suppressed;
}

void TScale::Paint()
{
    // Painting needs somewhere to go: either a target canvas or an existing window handle.
    if (!Visible() || loading_ || paintSuppressed_ || (!target_ && !HandleAllocated())) return;
    TCanvas* canvas = target_ ? target_ : Canvas();
    const TPoint offset = target_ ? targetOffset_ : TPoint{0, 0};
    canvas->SetFont(Font());
    if (OnBeforeScaleRendered) OnBeforeScaleRendered(this, canvas);
    // Transparent scales draw straight onto the destination, with no background fill and no frame,
    // so that what lies beneath stays visible.
    if (transparent_) {
        Draw(canvas, offset.X, offset.Y);
        if (OnAfterScaleRendered) OnAfterScaleRendered(this, canvas);
        return;
    }
    // An opaque scale is composed off screen and copied in one step, so the half-drawn state is
    // not seen. Drawing inside the bitmap starts at 0, 0, and the target offset is applied only in
    // the final copy.
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    TCanvas* b = bitmap.Canvas();
    b->SetFont(Font());
    b->Brush()->SetColor(colorBackGnd_);
    b->FillRect(Rect(0, 0, Width(), Height()));
    Draw(b, 0, 0);
    // The handler gets the bitmap's canvas here, with coordinates relative to the scale. In the
    // transparent branch it gets the destination canvas, where the offset is not included. The
    // frame comes afterwards and covers what the handler drew at the edge.
    if (OnAfterScaleRendered) OnAfterScaleRendered(this, b);
    DrawFrame(b, frameStyle_, clBlack, frameColors_[1], frameColors_[2], 12632256, Rect(0, 0, Width(), Height()));
    canvas->Draw(offset.X, offset.Y, &bitmap);
}

// Position of the axis line across its own direction: a y for horizontal scales, an x for vertical
// ones. The -1 makes it the last pixel inside the margin, so a height of 400 with a bottom margin
// of 20 gives 379.
Integer TScale::AxisPos() const
{
    switch (scaleType_) {
        case sctXB: return Height() - margins_.Bottom - 1;
        case sctXT: return margins_.Top;
        case sctYL: return margins_.Left;
        case sctYR: return Width() - margins_.Right - 1;
    }
    return 0;
}

// Point on the axis line in the scale's own coordinates; callers add the origin when they draw.
TPoint TScale::TickPoint(double Value) const
{
    const Integer along = ValueToPixel(Value);
    return Horizontal() ? TPoint{along, AxisPos()} : TPoint{AxisPos(), along};
}

void TScale::Draw(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    const TPoint origin{OffsetX, OffsetY};
    // Sets the full pen and brush state, because the canvas may be shared and a handler may just
    // have changed it.
    Canvas->Pen()->SetColor(colorScale_);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Brush()->SetColor(colorBackGnd_);
    Canvas->Brush()->SetStyle(transparent_ ? bsClear : bsSolid);
    // Replaces the font's own colour, so labels and caption appear in the colour of the scale.
    Canvas->Font()->SetColor(colorScale_);
    DrawTicks(Canvas, origin);
    if (showBaseLine_) {
        const Integer a = AxisPos();
        if (Horizontal()) {
            Canvas->MoveTo(origin.X + margins_.Left, origin.Y + a);
            // The end is one pixel past the axis, 380 in the example of UpdateMapping, because a
            // GDI line does not paint its end point.
            Canvas->LineTo(origin.X + Width() - margins_.Right, origin.Y + a);
        } else {
            Canvas->MoveTo(origin.X + a, origin.Y + margins_.Top);
            Canvas->LineTo(origin.X + a, origin.Y + Height() - margins_.Bottom);
        }
    }
    DrawCaption(Canvas, origin);
}

void TScale::RecordTick(double Value)
{
    // Ticks beyond the limit are still drawn by the callers but are missing from the recorded
    // list.
    if (NumTicks() < MaxScaleTicks) ticks_.push_back(Value);
}

void TScale::DrawTicks(TCanvas* Canvas, TPoint Origin)
{
    // Cleared before the range check, so a scale that draws no ticks does not report those of an
    // earlier range.
    ticks_.clear();
    ticks_.reserve(MaxScaleTicks);
    if (!std::isfinite(rangeLow_) || !std::isfinite(rangeHigh_)) return;
    std::vector<TTimeTick> timeTicks;
    // Dates are tried first and leave through each listed result: the ticks themselves or a
    // message in their place.
    if (labelType_ == ftDateTime) {
        switch (DateTimeTicks(rangeLow_, rangeHigh_, minTicks_, *dateFormat_, timeTicks)) {
            case dtrOk: return DrawTimeTicks(Canvas, Origin, timeTicks);
            case dtrInvalid: return DrawMessage(Canvas, Origin, {"invalid", "DateTime", "scale"});
            case dtrBelowOneSecond: return DrawMessage(Canvas, Origin, {"DateTime", "range is", "below 1", "second"});
        }
    }
    // If no duration ticks can be made, drawing goes on to linear ticks, since the next test
    // excludes ftTime.
    if (labelType_ == ftTime && DurationTicks(rangeLow_, rangeHigh_, minTicks_, timeTicks))
        return DrawTimeTicks(Canvas, Origin, timeTicks);
    // Logarithmic ticks need a range of at least one decade. For 2 to 15 the ratio 7.5 gives about
    // 0.88, so linear tick values are used, though ValueToPixel still spaces them logarithmically.
    if (logarithmic_ && labelType_ != ftTime && std::fabs(std::log10(rangeHigh_ / rangeLow_)) >= 1)
        return DrawLogTicks(Canvas, Origin);
    DrawLinearTicks(Canvas, Origin);
}

void TScale::DrawTimeTicks(TCanvas* Canvas, TPoint Origin, const std::vector<TTimeTick>& Ticks)
{
    for (const TTimeTick& tick : Ticks) {
        RecordTick(tick.Value);
        DrawTick(Canvas, Origin, tick.Value, Horizontal() ? 7 : 6);
        DrawLabel(Canvas, Origin, tick.Value, tick.Label);
        // Called after the label, so the handler can draw over both tick and text.
        TickDrawn(Canvas, tick.Value);
    }
}

// A message in place of the labels: on one line under a horizontal axis, word by word beside a vertical one.
void TScale::DrawMessage(TCanvas* Canvas, TPoint Origin, std::initializer_list<const char*> Words)
{
    const Integer h = Canvas->TextHeight("0");
    const Integer axis = AxisPos();
    if (Horizontal()) {
        AnsiString text;
        // Puts a space before each word except the first.
        for (const char* word : Words) text += (text.empty() ? "" : " ") + AnsiString(word);
        // Centres the text between the margins: a width of 400, margins of 20 and a text of 100
        // pixels give 20 + (360 - 100) / 2 = 150.
        const Integer x = margins_.Left + (Width() - margins_.Left - margins_.Right - Canvas->TextWidth(text)) / 2;
        Canvas->TextOut(Origin.X + x, Origin.Y + (scaleType_ == sctXT ? axis + 7 : axis - h - 7), text);
        return;
    }
    Integer y = margins_.Top;
    for (const char* word : Words) {
        // On the right-hand axis the words end 8 pixels left of the line; on the left-hand axis
        // they start 8 pixels right of it.
        const Integer x = scaleType_ == sctYR ? axis - 8 - Canvas->TextWidth(word) : axis + 8;
        Canvas->TextOut(Origin.X + x, Origin.Y + y, word);
        y += h;
    }
}

void TScale::DrawTick(TCanvas* Canvas, TPoint Origin, double Value, Integer Length)
{
    const TPoint p = TickPoint(Value);
    TPoint end = p;
    // Ticks point from the axis line into the control, towards the side where DrawLabel puts the
    // text.
    switch (scaleType_) {
        case sctXT: end.Y += Length; break;
        case sctXB: end.Y -= Length; break;
        case sctYL: end.X += Length; break;
        case sctYR: end.X -= Length; break;
    }
    Canvas->MoveTo(Origin.X + p.X, Origin.Y + p.Y);
    Canvas->LineTo(Origin.X + end.X, Origin.Y + end.Y);
}

void TScale::TickDrawn(TCanvas* Canvas, double Value)
{
    const TPoint p = TickPoint(Value);
    // The handler receives the point relative to the scale, without the origin, so on a target
    // canvas it has to allow for the offset itself.
    if (OnScaleTickDrawn) OnScaleTickDrawn(this, Canvas, scaleType_, Value, p.X, p.Y);
}

void TScale::DrawLinearTicks(TCanvas* Canvas, TPoint Origin)
{
    const double span = std::fabs(rangeHigh_ - rangeLow_);
    // Derived once from the whole span, so that the labels of one scale share the same number of
    // decimals.
    const Integer decimals = decPlaces_ == -2 || decPlaces_ == -3 ? AutoDecimals(span) : decPlaces_;
    for (const TTickMark& tick : LinearTicks(minTicks_, rangeLow_, rangeHigh_, shortTicks_)) {
        if (!tick.Long) {
            RecordTick(tick.Value);
            DrawTick(Canvas, Origin, tick.Value, 4);
            TickDrawn(Canvas, tick.Value);
            continue;
        }
        // With short ticks enabled only their values are recorded, so the long ticks are drawn but
        // do not appear in TickValue.
        if (!shortTicks_) RecordTick(tick.Value);
        DrawTick(Canvas, Origin, tick.Value, Horizontal() ? 7 : 6);
        if (labelType_ != ftNoFigs) {
            AnsiString number = TickNumberText(tick.Value, rangeLow_, rangeHigh_, decimals, decPlaces_ == 0);
            DrawLabel(Canvas, Origin, tick.Value,
                      labelType_ == ftUserText ? UserTickItem(userTickText_, tick.Index + 1)
                                               : ApplyInscript(scaleInscript_, number));
        }
        TickDrawn(Canvas, tick.Value);
    }
}

void TScale::DrawLogTicks(TCanvas* Canvas, TPoint Origin)
{
    // The ends are sorted for choosing the decimals, as the range may descend; LogTicks gets them
    // in their original order.
    const double lo = std::fmin(rangeLow_, rangeHigh_), hi = std::fmax(rangeLow_, rangeHigh_);
    // Only -2 is automatic here. Other settings, -3 included, are passed on to the formatter.
    const Integer decimals = decPlaces_ == -2 ? AutoLogDecimals(lo, hi) : decPlaces_;
    for (const TLogTick& tick : LogTicks(minTicks_, rangeLow_, rangeHigh_)) {
        RecordTick(tick.Value);
        DrawTick(Canvas, Origin, tick.Value, tick.Labelled ? (Horizontal() ? 7 : 6) : 4);
        // Unlike in the linear and time routines, the handler runs before the label is drawn.
        TickDrawn(Canvas, tick.Value);
        if (tick.Labelled && labelType_ != ftNoFigs) {
            AnsiString number = FormatTickValue(1, decimals, tick.Value);
            // Limits the number itself to 14 characters, before ApplyInscript, so the text that
            // adds is not cut.
            if (number.size() > 14) number.resize(14);
            DrawLabel(Canvas, Origin, tick.Value, ApplyInscript(scaleInscript_, number));
        }
    }
}

void TScale::DrawLabel(TCanvas* Canvas, TPoint Origin, double Value, AnsiString Text)
{
    if (OnBeforeTickLabel) OnBeforeTickLabel(this, scaleType_, Value, Text);
    // Tested after the handler has run, so a label that is empty by then is skipped while its tick
    // remains.
    if (Text.empty()) return;
    const TPoint p = TickPoint(Value);
    const TSize size = Canvas->TextExtent(Text);
    Integer x = 0, y = 0;
    if (Horizontal()) {
        y = scaleType_ == sctXT ? p.Y + 7 : p.Y - size.cy - 7;
        // Centres the text on the tick but keeps it 2 pixels from the left edge. The next test
        // does the same on the right: a 60 pixel text at 379 in a width of 400 would reach 409, so
        // it starts at 338. If both limits apply, the right one wins.
        x = std::max(p.X - size.cx / 2, 2);
        if (p.X + size.cx / 2 >= Width() - 2) x = Width() - 2 - size.cx;
    } else {
        x = scaleType_ == sctYL ? p.X + 8 : p.X - size.cx - 8;
        // Uses the height of a digit, not of the text, so the first line stays level with the tick
        // even if the label has more lines.
        y = p.Y - Canvas->TextHeight("0") / 2;
    }
    Canvas->TextOut(Origin.X + x, Origin.Y + y, Text);
}

void TScale::DrawCaption(TCanvas* Canvas, TPoint Origin)
{
    if (caption_.empty()) return;
    Integer x = captionPosX_, y = captionPosY_;
    if (Horizontal()) {
        // captionAnchor_ is used directly as the index, so its values must stay within 0 to 2 and
        // in the order start, middle, end. A width of 400 with margins of 20 gives 20, 200 and
        // 380.
        const Integer anchors[] = {margins_.Left, margins_.Left + (Width() - margins_.Left - margins_.Right) / 2,
                                   Width() - margins_.Right};
        x += anchors[captionAnchor_];
        y += AxisPos();
    } else {
        const Integer anchors[] = {margins_.Top, margins_.Top + (Height() - margins_.Top - margins_.Bottom) / 2,
                                   Height() - margins_.Bottom};
        // Here the x offset counts from the axis line and the y offset from the anchor, the
        // reverse of the horizontal case.
        x += AxisPos();
        y += anchors[captionAnchor_];
    }
    const Integer w = Canvas->TextWidth(caption_);
    // Alignment shifts the text sideways for vertical scales as well. Centred text of 50 pixels
    // with x at 204 starts at 179; left-justified text stays at x.
    if (captionAlignment_ == taRightJustify) x -= w;
    if (captionAlignment_ == taCenter) x -= w / 2;
    Canvas->TextOut(Origin.X + x, Origin.Y + y, caption_);
}

namespace {

// Each Default and Type belongs to the Property before it. NumTicks has no setter because it
// results from drawing. Caption is bound to the ScaleCaption accessors.
const TPublished<TScale> scale =
    TPublished<TScale>()
        .Property("RangeLow", &TScale::RangeLow, &TScale::SetRangeLow)
        .Property("RangeHigh", &TScale::RangeHigh, &TScale::SetRangeHigh)
        .Property("Logarithmic", &TScale::Logarithmic, &TScale::SetLogarithmic).Default(false)
        .Property("LabelType", &TScale::LabelType, &TScale::SetLabelType).Default(ftNum)
        .Property("DecPlaces", &TScale::DecPlaces, &TScale::SetDecPlaces).Default(-2)
        .Property("MinTicks", &TScale::MinTicks, &TScale::SetMinTicks).Default(3)
        .Property("NumTicks", &TScale::NumTicks)
        .Property("ShortTicks", &TScale::ShortTicks, &TScale::SetShortTicks).Default(true)
        .Property("ShowBaseLine", &TScale::ShowBaseLine, &TScale::SetShowBaseLine).Default(true)
        .Property("UserTickText", &TScale::UserTickText, &TScale::SetUserTickText)
        .Property("ScaleInscript", &TScale::ScaleInscript, &TScale::SetScaleInscript)
        .Property("ScaleType", &TScale::ScaleType, &TScale::SetScaleType).Default(sctXB)
        .Property("MarginTop", &TScale::MarginTop, &TScale::SetMarginTop).Default(20)
        .Property("MarginBottom", &TScale::MarginBottom, &TScale::SetMarginBottom).Default(20)
        .Property("MarginLeft", &TScale::MarginLeft, &TScale::SetMarginLeft).Default(20)
        .Property("MarginRight", &TScale::MarginRight, &TScale::SetMarginRight).Default(20)
        .Property("Caption", &TScale::ScaleCaption, &TScale::SetScaleCaption)
        .Property("CaptionPosX", &TScale::CaptionPosX, &TScale::SetCaptionPosX).Default(4)
        .Property("CaptionPosY", &TScale::CaptionPosY, &TScale::SetCaptionPosY).Default(4)
        .Property("CaptionAlignment", &TScale::CaptionAlignment, &TScale::SetCaptionAlignment).Default(taCenter)
        .Property("CaptionAnchor", &TScale::CaptionAnchor, &TScale::SetCaptionAnchor).Default(uaSclTopLft)
        .Property("ColorScale", &TScale::ColorScale, &TScale::SetColorScale).Type(TypeInfoTColor()).Default(clBlack)
        .Property("ColorBackGnd", &TScale::ColorBackGnd, &TScale::SetColorBackGnd)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("ColorScheme", &TScale::ColorScheme, &TScale::SetColorScheme).Default(csBWG)
        .Property("FrameStyle", &TScale::FrameStyle, &TScale::SetFrameStyle).Default(fsLowered)
        .Property("Transparent", &TScale::Transparent, &TScale::SetTransparent).Default(false)
        .Property("DateFormat", &TScale::DateFormat, &TScale::SetDateFormat)
        .Property("OnScaleTickDrawn", &TScale::OnScaleTickDrawn)
        .Property("OnBeforeTickLabel", &TScale::OnBeforeTickLabel)
        .Property("OnBeforeScaleRendered", &TScale::OnBeforeScaleRendered)
        .Property("OnAfterScaleRendered", &TScale::OnAfterScaleRendered);

}  // namespace
