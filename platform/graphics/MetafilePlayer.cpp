/*
 * Replays the records of a metafile layout on a canvas, with the picture's frame stretched over a
 * target rectangle. Play sets the canvas's tools aside and runs a TPlayer, which wraps each
 * record's parameters in a TParams and passes them to the 16-bit or the enhanced branch. Each
 * branch tries state records first, then object records, then drawing. State and object records
 * change state_ and objects_, and drawing records map their coordinates through that state, so
 * records must be played in file order. Record types that are not known do nothing, and the rest
 * of the picture still plays.
 */
#include "platform/graphics/MetafilePlayer.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace metafile {

namespace {

// The parameters of one record, read with bounds checks: a read past the end gives 0 and marks the
// record short, so that it is skipped.
class TParams {
public:
    TParams(std::span<const Byte> bytes) : bytes_(bytes) {}
    // Written as a subtraction because offset + count could wrap; the first test makes sure the
    // subtraction cannot.
    bool Has(size_t offset, size_t count) const { return offset <= bytes_.size() && count <= bytes_.size() - offset; }
    Integer S16(size_t at) { return Has(at, 2) ? static_cast<int16_t>(Little16(&bytes_[at])) : Short(); }
    Cardinal U16(size_t at) { return Has(at, 2) ? Little16(&bytes_[at]) : Short(); }
    Integer S32(size_t at) { return Has(at, 4) ? static_cast<Integer>(Little32(&bytes_[at])) : Short(); }
    Cardinal U32(size_t at) { return Has(at, 4) ? Little32(&bytes_[at]) : Short(); }
    // Gives an empty span when the range does not fit; as an empty range is also valid, only
    // Complete tells the two apart.
    std::span<const Byte> Bytes(size_t at, size_t count)
    {
        if (Has(at, count)) return bytes_.subspan(at, count);
        Short();
        return {};
    }
    // Speaks only for the reads made so far, so it has to be asked after the last read that
    // matters.
    bool Complete() const { return !short_; }

private:
    Integer Short()
    {
        short_ = true;
        return 0;
    }
    std::span<const Byte> bytes_;
    bool short_ = false;
};

// The width stays in logical units until Apply maps it, where the default 0 ends up as one pixel.
struct TPenSpec {
    TPenStyle Style = psSolid;
    Integer Width = 0;
    TColor Color = clBlack;
};

struct TBrushSpec {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
};

// An entry of the object table; objects the player does not draw with still take their place.
enum class TObjectKind { Free, Pen, Brush, Font, Other };

// Kind says which of the other members counts; Select copies that one and ignores the rest.
struct TObjectSpec {
    TObjectKind Kind = TObjectKind::Free;
    TPenSpec Pen;
    TBrushSpec Brush;
    Integer FontHeight = 0;
};

// Everything a save record must keep, held by value so that saving and restoring are plain copies.
// Selected objects are copied in as well, so deleting a table entry does not disturb the pen or
// brush in use. Coordinates here are logical, not yet mapped.
struct TState {
    TPoint WindowOrg, WindowExt{1, 1}, ViewportOrg, ViewportExt{1, 1};
    bool Scaled = false;  // the extents apply (anisotropic mapping)
    TPenSpec Pen;
    TBrushSpec Brush;
    Integer FontHeight = 0;
    TColor TextColor = clBlack;
    TColor BkColor = clWhite;
    int BkMode = OPAQUE;
    Cardinal TextAlign = TA_LEFT | TA_TOP;
    TPoint Position;
};

TColor ColorOf(Cardinal colorRef)
{
    // The top byte of a colour reference can hold palette flags, so 0x020000FF is taken as plain
    // red, 0x0000FF.
    return static_cast<TColor>(colorRef & 0xFFFFFF);
}

TPenStyle PenStyleOf(Cardinal style)
{
    // The bits above the lowest four hold caps, joins and the pen type: 0x10201 gives style 1. The
    // cast below relies on TPenStyle counting its styles in the same order as the records.
    style &= 0xF;
    return style <= static_cast<Cardinal>(psInsideFrame) ? static_cast<TPenStyle>(style) : psSolid;
}

TBrushStyle BrushStyleOf(Cardinal style, Cardinal hatch)
{
    if (style == 1) return bsClear;
    // The hatch number is an offset from bsHorizontal, so the six hatched styles must follow each
    // other in the records' order: hatch 0 is bsHorizontal, hatch 5 the last one. Other brush
    // styles, such as patterns, are drawn solid in the recorded colour.
    if (style == 2 && hatch <= 5) return static_cast<TBrushStyle>(bsHorizontal + hatch);
    return bsSolid;
}

TObjectSpec PenObject(Cardinal style, Integer width, Cardinal color)
{
    TObjectSpec object;
    object.Kind = TObjectKind::Pen;
    object.Pen = {PenStyleOf(style), width, ColorOf(color)};
    return object;
}

TObjectSpec BrushObject(Cardinal style, Cardinal hatch, Cardinal color)
{
    TObjectSpec object;
    object.Kind = TObjectKind::Brush;
    object.Brush = {BrushStyleOf(style, hatch), ColorOf(color)};
    return object;
}

// Of a font only the height is kept, so text is drawn with the typeface the canvas already has.
TObjectSpec FontObject(Integer height)
{
    TObjectSpec object;
    object.Kind = TObjectKind::Font;
    object.FontHeight = height;
    return object;
}

// The stock objects of enhanced metafiles, by number.
std::optional<TObjectSpec> StockObject(Cardinal number)
{
    static constexpr TColor grays[5] = {clWhite, static_cast<TColor>(0xC0C0C0), static_cast<TColor>(0x808080),
                                        static_cast<TColor>(0x404040), clBlack};
    TObjectSpec object;
    // Numbers 0 to 4 index the greys directly, from white down to black.
    if (number <= 4) {
        object.Kind = TObjectKind::Brush;
        object.Brush.Color = grays[number];
    } else if (number == 5) {
        object.Kind = TObjectKind::Brush;
        object.Brush.Style = bsClear;
    } else if (number >= 6 && number <= 8) {
        object.Kind = TObjectKind::Pen;
        // Number 6 is the white pen, 7 the black one and 8 the pen that draws nothing.
        object.Pen.Color = number == 6 ? clWhite : clBlack;
        object.Pen.Style = number == 8 ? psClear : psSolid;
    } else {
        // Other stock numbers give no object, and the caller then keeps what is selected.
        return std::nullopt;
    }
    return object;
}

// Plays one layout once. It keeps references to the layout and the canvas and a view of the bytes,
// so all three must outlive it.
class TPlayer {
public:
    // The object table gets its full size here and does not grow later; each entry starts as Free.
    TPlayer(std::span<const Byte> bytes, const TLayout& layout, TCanvas& canvas, const TRect& rect)
        : bytes_(bytes), layout_(layout), canvas_(canvas), rect_(rect), objects_(static_cast<size_t>(layout.Handles))
    {
        if (layout.Format == TFormat::Placeable) {
            // The bounding box is the window onto the whole picture.
            const TPoint size{layout.Frame.Right - layout.Frame.Left, layout.Frame.Bottom - layout.Frame.Top};
            state_.WindowOrg = state_.ViewportOrg = layout.Frame.TopLeft();
            // With window and viewport equal the scale starts at one. If a record then sets a
            // window extent of 1000 on a frame 500 wide starting at 0, x = 1000 lands on 500, the
            // frame's right edge.
            state_.WindowExt = state_.ViewportExt = size;
            state_.Scaled = true;
        }
    }

    void Run()
    {
        // Gives the canvas the default pen and brush before the first record, so the picture does
        // not depend on what the caller had selected.
        Apply();
        for (const TRecord& record : layout_.Records) {
            // The range was checked when the layout was read, so Layout and Bytes must belong
            // together.
            TParams params(bytes_.subspan(record.Offset, record.Size));
            if (layout_.Format == TFormat::Placeable) {
                PlayWmf(record.Type, params);
            } else {
                PlayEmf(record.Type, params);
            }
        }
    }

private:
    void PlayWmf(Cardinal type, TParams& p);
    bool PlayWmfState(Cardinal type, TParams& p);
    bool PlayWmfObject(Cardinal type, TParams& p);
    void PlayWmfText(Cardinal type, TParams& p);
    void PlayEmf(Cardinal type, TParams& p);
    bool PlayEmfState(Cardinal type, TParams& p);
    bool PlayEmfObject(Cardinal type, TParams& p);
    void PlayEmfText(TParams& p);
    void PlayEmfBitmap(TParams& p);

    TPoint Map(Integer x, Integer y) const;
    TRect MapRect(Integer left, Integer top, Integer right, Integer bottom) const;
    Integer MapLength(Integer length) const;
    // Points of pointSize bytes (16-bit or 32-bit pairs) from offset.
    std::vector<TPoint> Points(TParams& p, size_t offset, size_t count, bool wide);

    void Apply();
    void Select(const TObjectSpec& object);
    void Create(size_t index, const TObjectSpec& object);
    void CreateInFreeSlot(const TObjectSpec& object);
    void Delete(size_t index);
    void Restore(Integer level);
    void Line(Integer x, Integer y);
    void Shape(TParams& p, Cardinal type, bool ellipse);
    void Poly(std::vector<TPoint> points, bool closed);
    void PolyPolygon(TParams& p, bool wmf, bool wide);
    void Text(Integer x, Integer y, const std::u16string& text);

    std::span<const Byte> bytes_;
    const TLayout& layout_;
    TCanvas& canvas_;
    TRect rect_;
    std::vector<TObjectSpec> objects_;
    TState state_;
    // Save records append to this stack, and Restore cuts it back.
    std::vector<TState> saved_;
};

// Works in two steps for each axis: logical units go through window and viewport into the frame's
// coordinates, then the frame is stretched onto the target rectangle. With a frame from 0 to 200,
// a target from 10 to 110 and no scaling, x = 50 gives 10 + 50 * 100 / 200 = 35.
TPoint TPlayer::Map(Integer x, Integer y) const
{
    auto axis = [](double value, Integer windowOrg, Integer windowExt, Integer viewportOrg, Integer viewportExt,
                   bool scaled, Integer frameLow, Integer frameHigh, Integer low, Integer high) {
        double reference = value - windowOrg;
        // A window extent of 0 cannot be divided by, so such a window is taken as unscaled.
        if (scaled && windowExt != 0) reference = reference * viewportExt / windowExt;
        reference += viewportOrg;
        // The frame's extent is never 0 here, because the layout readers refuse an empty frame.
        const double device = low + (reference - frameLow) * (double(high) - low) / (double(frameHigh) - frameLow);
        // Clamping comes before rounding, as the double may lie far outside what an Integer holds.
        return static_cast<Integer>(std::lround(std::clamp(device, double{-MaxCoordinate}, double{MaxCoordinate})));
    };
    const TState& s = state_;
    const TRect& f = layout_.Frame;
    return TPoint{axis(x, s.WindowOrg.X, s.WindowExt.X, s.ViewportOrg.X, s.ViewportExt.X, s.Scaled, f.Left, f.Right,
                       rect_.Left, rect_.Right),
                  axis(y, s.WindowOrg.Y, s.WindowExt.Y, s.ViewportOrg.Y, s.ViewportExt.Y, s.Scaled, f.Top, f.Bottom,
                       rect_.Top, rect_.Bottom)};
}

TRect TPlayer::MapRect(Integer left, Integer top, Integer right, Integer bottom) const
{
    const TPoint a = Map(left, top);
    const TPoint b = Map(right, bottom);
    // Extents of opposite sign mirror the picture, so the mapped corners are sorted again to keep
    // left below right and top below bottom.
    return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Measures between two mapped points, which cancels the origins, and takes the larger axis. With
// origins at 0 and scales of 0.5 across and 2 down, a length of 10 gives 20.
Integer TPlayer::MapLength(Integer length) const
{
    const TPoint origin = Map(0, 0);
    const TPoint end = Map(length, length);
    return std::max(std::abs(end.X - origin.X), std::abs(end.Y - origin.Y));
}

std::vector<TPoint> TPlayer::Points(TParams& p, size_t offset, size_t count, bool wide)
{
    const size_t pointSize = wide ? 8 : 4;
    std::vector<TPoint> points;
    // The list is all or nothing: a count that does not fit gives no points. The second test
    // covers a product that wraps where size_t has 32 bits (0x20000000 * 8 is 0 there), since a
    // real list has fewer points than the file has bytes.
    if (!p.Has(offset, count * pointSize) || count > layout_.Length) return points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = offset + i * pointSize;
        points.push_back(wide ? Map(p.S32(at), p.S32(at + 4)) : Map(p.S16(at), p.S16(at + 2)));
    }
    return points;
}

void TPlayer::Apply()
{
    TPen* pen = canvas_.Pen();
    pen->SetStyle(state_.Pen.Style);
    pen->SetColor(state_.Pen.Color);
    // Uses the mapping in force at this call. The lower limit keeps thin pens visible when the
    // picture is shrunk.
    pen->SetWidth(std::clamp(MapLength(state_.Pen.Width), 1, MaxPenWidth));
    canvas_.Brush()->SetColor(state_.Brush.Color);
    canvas_.Brush()->SetStyle(state_.Brush.Style);
}

// Copies the object into the state and passes it on to the canvas. Free and Other entries match
// none of the tests, so selecting them leaves pen, brush and font as they are.
void TPlayer::Select(const TObjectSpec& object)
{
    if (object.Kind == TObjectKind::Pen) state_.Pen = object.Pen;
    if (object.Kind == TObjectKind::Brush) state_.Brush = object.Brush;
    if (object.Kind == TObjectKind::Font) state_.FontHeight = object.FontHeight;
    Apply();
}

void TPlayer::Create(size_t index, const TObjectSpec& object)
{
    // An index outside the table is ignored, which keeps the table at the size the header gave.
    if (index < objects_.size()) objects_[index] = object;
}

// The 16-bit create records carry no index: the object goes into the lowest free entry, and later
// records count on that. If entries 0 to 3 are taken and 1 is deleted, the next object becomes
// number 1.
void TPlayer::CreateInFreeSlot(const TObjectSpec& object)
{
    const auto free = std::find_if(objects_.begin(), objects_.end(),
                                   [](const TObjectSpec& o) { return o.Kind == TObjectKind::Free; });
    if (free != objects_.end()) *free = object;
}

void TPlayer::Delete(size_t index)
{
    if (index < objects_.size()) objects_[index] = TObjectSpec{};
}

// A negative level counts back from the latest save, a positive one names it.
void TPlayer::Restore(Integer level)
{
    // With three saves, level -1 gives index 2, the latest, and level 1 gives index 0, the first.
    // Level 0 gives -1 and is ignored, as is a level beyond the saves.
    const Int64 keep = level < 0 ? Int64(saved_.size()) + level : Int64{level} - 1;
    if (keep < 0 || keep >= Int64(saved_.size())) return;
    state_ = saved_[static_cast<size_t>(keep)];
    // Drops the restored save together with the later ones, so each save can be returned to once.
    saved_.resize(static_cast<size_t>(keep));
    Apply();
}

void TPlayer::Line(Integer x, Integer y)
{
    // The position is kept in logical units and mapped anew here, so a change of mapping between
    // two records applies to both ends of the line.
    const TPoint from = Map(state_.Position.X, state_.Position.Y);
    const TPoint to = Map(x, y);
    canvas_.MoveTo(from.X, from.Y);
    canvas_.LineTo(to.X, to.Y);
    state_.Position = TPoint{x, y};
}

// Type is the width of the coordinates in bits, 16 or 32, and not a record number.
void TPlayer::Shape(TParams& p, Cardinal type, bool ellipse)
{
    // 16-bit records give bottom, right, top, left; enhanced ones left, top, right, bottom.
    const TRect box = type == 16 ? MapRect(p.S16(6), p.S16(4), p.S16(2), p.S16(0))
                                 : MapRect(p.S32(0), p.S32(4), p.S32(8), p.S32(12));
    // Asked only after the box has read its four values; a short record would otherwise draw a box
    // with zeros in it.
    if (!p.Complete()) return;
    if (ellipse) {
        canvas_.Ellipse(box);
    } else {
        canvas_.Rectangle(box);
    }
}

void TPlayer::Poly(std::vector<TPoint> points, bool closed)
{
    // Points returns an empty list for a count that does not fit, and such a record ends here.
    if (points.empty()) return;
    if (closed) {
        canvas_.Polygon(points);
    } else {
        canvas_.Polyline(points);
    }
}

// 16-bit: the polygon count, the counts, the points; enhanced: bounds, polygon count, point total, counts,
// points.
void TPlayer::PolyPolygon(TParams& p, bool wmf, bool wide)
{
    const size_t polygons = wmf ? p.U16(0) : p.U32(16);
    size_t countAt = wmf ? 2 : 24;
    const size_t countSize = wmf ? 2 : 4;
    if (!p.Has(countAt, polygons * countSize)) return;
    // Two 16-bit polygons of 3 and 4 points have their counts at 2 and 4 and their points from 6;
    // the second polygon starts at 6 + 3 * 4 = 18.
    size_t pointAt = countAt + polygons * countSize;
    for (size_t i = 0; i < polygons; ++i, countAt += countSize) {
        const size_t count = wmf ? p.U16(countAt) : p.U32(countAt);
        std::vector<TPoint> points = Points(p, pointAt, count, wide);
        // Fewer points than counted means the list runs past the record, so the polygons after it
        // cannot be located either. A count of 0 passes and draws nothing.
        if (points.size() != count) return;
        Poly(std::move(points), true);
        pointAt += count * (wide ? 8 : 4);
    }
}

void TPlayer::Text(Integer x, Integer y, const std::u16string& text)
{
    const TPoint at = Map(x, y);
    TFont* font = canvas_.Font();
    // Without a selected font the canvas font keeps its height.
    if (state_.FontHeight != 0) {
        // The magnitude is taken in 64 bits, because the lowest 32-bit value has no positive
        // counterpart.
        const Integer size = static_cast<Integer>(std::min<Int64>(std::abs(Int64{state_.FontHeight}), MaxCoordinate));
        const Integer height = std::clamp(MapLength(size), 1, 2048);
        // The sign is put back after mapping, as it carries meaning: negative heights measure the
        // characters, positive ones the whole cell.
        font->SetHeight(state_.FontHeight < 0 ? -height : height);
    }
    font->SetColor(state_.TextColor);
    canvas_.Handle();
    canvas_.SetTextColor(state_.TextColor);
    canvas_.SetBkColor(state_.BkColor);
    canvas_.SetBkMode(state_.BkMode);
    canvas_.SetTextAlign(state_.TextAlign);
    canvas_.ExtTextOut(at.X, at.Y, 0, nullptr, text);
}

// 16-bit records.
constexpr Cardinal META_SETBKCOLOR = 0x0201, META_SETBKMODE = 0x0102, META_SETTEXTCOLOR = 0x0209,
                   META_SETTEXTALIGN = 0x012E, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
                   META_SAVEDC = 0x001E, META_RESTOREDC = 0x0127, META_MOVETO = 0x0214, META_LINETO = 0x0213,
                   META_POLYGON = 0x0324, META_POLYLINE = 0x0325, META_POLYPOLYGON = 0x0538,
                   META_RECTANGLE = 0x041B, META_ELLIPSE = 0x0418, META_TEXTOUT = 0x0521,
                   META_EXTTEXTOUT = 0x0A32, META_CREATEPENINDIRECT = 0x02FA, META_CREATEBRUSHINDIRECT = 0x02FC,
                   META_CREATEFONTINDIRECT = 0x02FB, META_CREATEPALETTE = 0x00F7, META_CREATEPATTERNBRUSH = 0x01F9,
                   META_DIBCREATEPATTERNBRUSH = 0x0142, META_CREATEREGION = 0x06FF, META_SELECTOBJECT = 0x012D,
                   META_DELETEOBJECT = 0x01F0;

// Returns true when the record was a state record, which ends its handling in PlayWmf. Coordinate
// pairs are stored with y first, so x is read from offset 2.
bool TPlayer::PlayWmfState(Cardinal type, TParams& p)
{
    switch (type) {
        case META_SETBKCOLOR: state_.BkColor = ColorOf(p.U32(0)); return true;
        // Values other than TRANSPARENT count as opaque.
        case META_SETBKMODE: state_.BkMode = p.U16(0) == TRANSPARENT ? TRANSPARENT : OPAQUE; return true;
        case META_SETTEXTCOLOR: state_.TextColor = ColorOf(p.U32(0)); return true;
        case META_SETTEXTALIGN: state_.TextAlign = p.U16(0); return true;
        case META_SETWINDOWORG: state_.WindowOrg = TPoint{p.S16(2), p.S16(0)}; return true;
        case META_SETWINDOWEXT: state_.WindowExt = TPoint{p.S16(2), p.S16(0)}; return true;
        case META_SAVEDC: saved_.push_back(state_); return true;
        case META_RESTOREDC: Restore(p.S16(0)); return true;
        case META_MOVETO: state_.Position = TPoint{p.S16(2), p.S16(0)}; return true;
        default: return false;
    }
}

bool TPlayer::PlayWmfObject(Cardinal type, TParams& p)
{
    TObjectSpec object;
    switch (type) {
        // The width is stored as a point of two 16-bit values; only its x is used, and the colour
        // follows at offset 6.
        case META_CREATEPENINDIRECT: object = PenObject(p.U16(0), p.S16(2), p.U32(6)); break;
        // The colour sits between the style and the hatch, at offset 2.
        case META_CREATEBRUSHINDIRECT: object = BrushObject(p.U16(0), p.U16(6), p.U32(2)); break;
        case META_CREATEFONTINDIRECT: object = FontObject(p.S16(0)); break;
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_DIBCREATEPATTERNBRUSH:
        // These kinds are not drawn with, but they must fill an entry, or the numbers of the
        // objects after them would shift.
        case META_CREATEREGION: object.Kind = TObjectKind::Other; break;
        case META_SELECTOBJECT:
            if (p.U16(0) < objects_.size()) Select(objects_[p.U16(0)]);
            return true;
        case META_DELETEOBJECT: Delete(p.U16(0)); return true;
        default: return false;
    }
    // A create record too short for its object still takes a slot, as the indices that follow count it.
    CreateInFreeSlot(object);
    return true;
}

void TPlayer::PlayWmfText(Cardinal type, TParams& p)
{
    const bool ext = type == META_EXTTEXTOUT;
    const size_t count = ext ? p.U16(4) : p.U16(0);
    // The rectangle of four 16-bit values is present only with one of these options, which moves
    // the text from offset 8 to 16.
    const bool withRect = ext && (p.U16(6) & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    const size_t textAt = ext ? (withRect ? 16 : 8) : 2;
    const std::span<const Byte> text = p.Bytes(textAt, count);
    // The text is padded to whole words: 5 characters from offset 2 take 6 bytes, so the position
    // follows at offset 8.
    const size_t after = textAt + (count + 1) / 2 * 2;
    const Integer y = ext ? p.S16(0) : p.S16(after);
    const Integer x = ext ? p.S16(2) : p.S16(after + 2);
    if (!p.Complete()) return;
    // Single-byte text of the western code page: each byte is its code point.
    Text(x, y, std::u16string(text.begin(), text.end()));
}

void TPlayer::PlayWmf(Cardinal type, TParams& p)
{
    // Each helper tells whether it took the record, so drawing is reached only by types that
    // neither of them knows.
    if (PlayWmfState(type, p) || PlayWmfObject(type, p)) return;
    switch (type) {
        case META_LINETO: Line(p.S16(2), p.S16(0)); break;
        case META_POLYGON:
        // The count comes first, then the points as 16-bit pairs from offset 2.
        case META_POLYLINE: Poly(Points(p, 2, p.U16(0), false), type == META_POLYGON); break;
        case META_POLYPOLYGON: PolyPolygon(p, true, false); break;
        case META_RECTANGLE:
        // The 16 selects the coordinate width and order in Shape.
        case META_ELLIPSE: Shape(p, 16, type == META_ELLIPSE); break;
        case META_TEXTOUT:
        case META_EXTTEXTOUT: PlayWmfText(type, p); break;
        default: break;
    }
}

// Enhanced records.
constexpr Cardinal EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
                   EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12,
                   EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24,
                   EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
                   EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40,
                   EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_LINETO = 54, EMR_STRETCHDIBITS = 81,
                   EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_POLYGON16 = 86,
                   EMR_POLYLINE16 = 87, EMR_POLYPOLYGON16 = 91, EMR_EXTCREATEPEN = 95;
// Marks an object number as a stock object: 0x80000005 means stock object 5, not entry 5 of the
// table.
constexpr Cardinal StockObjectFlag = 0x80000000;
// The two mapping modes in which the extents apply; in the others Map uses only the origins.
constexpr Integer MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

bool TPlayer::PlayEmfState(Cardinal type, TParams& p)
{
    // Read ahead for all types, even those with a single 4-byte value. For such records the second
    // read fails, giving 0 and marking p short, so the cases below must not depend on Complete.
    const TPoint point{p.S32(0), p.S32(4)};
    switch (type) {
        case EMR_SETWINDOWEXTEX: state_.WindowExt = point; return true;
        case EMR_SETWINDOWORGEX: state_.WindowOrg = point; return true;
        case EMR_SETVIEWPORTEXTEX: state_.ViewportExt = point; return true;
        case EMR_SETVIEWPORTORGEX: state_.ViewportOrg = point; return true;
        case EMR_SETMAPMODE: state_.Scaled = point.X == MM_ISOTROPIC || point.X == MM_ANISOTROPIC; return true;
        case EMR_SETBKMODE: state_.BkMode = point.X == TRANSPARENT ? TRANSPARENT : OPAQUE; return true;
        case EMR_SETTEXTALIGN: state_.TextAlign = static_cast<Cardinal>(point.X); return true;
        case EMR_SETTEXTCOLOR: state_.TextColor = ColorOf(p.U32(0)); return true;
        case EMR_SETBKCOLOR: state_.BkColor = ColorOf(p.U32(0)); return true;
        case EMR_MOVETOEX: state_.Position = point; return true;
        case EMR_SAVEDC: saved_.push_back(state_); return true;
        case EMR_RESTOREDC: Restore(point.X); return true;
        default: return false;
    }
}

// Enhanced object records name their table entry in the first value, unlike the 16-bit ones, which
// take the next free entry.
bool TPlayer::PlayEmfObject(Cardinal type, TParams& p)
{
    const Cardinal index = p.U32(0);
    TObjectSpec object;
    switch (type) {
        case EMR_CREATEPEN: object = PenObject(p.U32(4), p.S32(8), p.U32(16)); break;
        // The pen description starts after the entry number and four bitmap fields, so the style
        // is at offset 20, the width at 24 and the colour at 32.
        case EMR_EXTCREATEPEN: object = PenObject(p.U32(20), p.S32(24), p.U32(32)); break;
        case EMR_CREATEBRUSHINDIRECT: object = BrushObject(p.U32(4), p.U32(12), p.U32(8)); break;
        case EMR_EXTCREATEFONTINDIRECTW: object = FontObject(p.S32(4)); break;
        case EMR_SELECTOBJECT:
            if (index & StockObjectFlag) {
                // The flag is removed before the lookup, and an unknown stock number leaves the
                // selection as it is.
                if (const auto stock = StockObject(index & ~StockObjectFlag)) Select(*stock);
            } else if (index < objects_.size()) {
                Select(objects_[index]);
            }
            // Returns without asking Complete, since a select record has a single value and
            // PlayEmfState has already marked it short.
            return true;
        case EMR_DELETEOBJECT: Delete(index); return true;
        default: return false;
    }
    // A short record can be dropped here because the entry number is explicit, so leaving one out
    // does not shift the others.
    if (p.Complete()) Create(index, object);
    return true;
}

// The text record: bounds, graphics mode, scales, then the reference point, character count, offset of the
// UTF-16 string from the record's start, options, rectangle and offset of the spacing.
void TPlayer::PlayEmfText(TParams& p)
{
    const Integer x = p.S32(28);
    const Integer y = p.S32(32);
    const size_t count = p.U32(36);
    const size_t offset = p.U32(40);
    // Offsets count from the record's start but p begins 8 bytes later, so a smaller offset would
    // point into the record's type and size. The limit on the count comes before count * 2 is
    // formed and the string is allocated.
    if (!p.Complete() || offset < 8 || count > layout_.Length) return;
    // An offset of 76 in the record is offset 68 in the parameters.
    const std::span<const Byte> text = p.Bytes(offset - 8, count * 2);
    if (!p.Complete()) return;
    std::u16string units(count, u'\0');
    // Units are put together from single bytes, so the string needs no alignment in the file.
    for (size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(Little16(&text[2 * i]));
    Text(x, y, units);
}

// A device-independent bitmap stretched onto a rectangle: bounds, destination, source rectangle, offsets and
// sizes of the header and bits from the record's start, usage, raster operation, destination size.
void TPlayer::PlayEmfBitmap(TParams& p)
{
    const size_t headerAt = p.U32(40), headerSize = p.U32(44), bitsAt = p.U32(48), bitsSize = p.U32(52);
    // An offset below 8 wraps to a huge value here, which Bytes refuses with an empty span; the
    // check after both reads then ends the record.
    const std::span<const Byte> header = p.Bytes(headerAt - 8, headerSize);
    const std::span<const Byte> bits = p.Bytes(bitsAt - 8, bitsSize);
    if (!p.Complete() || headerAt < 8 || bitsAt < 8 || headerSize < 12) return;
    // Builds a complete bitmap file in memory so that ReadBmp can do the decoding. The 14-byte
    // file header goes first, then the bitmap header, then the bits. A 40-byte header with 16
    // bytes of bits gives a file of 70 bytes whose bits start at 54.
    std::vector<Byte> file{'B', 'M'};
    Put32(file, static_cast<Cardinal>(14 + headerSize + bitsSize));
    Put32(file, 0);
    Put32(file, static_cast<Cardinal>(14 + headerSize));
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), bits.begin(), bits.end());
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), static_cast<Int64>(file.size()));
    // Writing left the position at the end, and reading has to start at the file header.
    stream.SetPosition(0);
    TBitmap bitmap;
    try {
        ReadBmp(stream, bitmap);
    } catch (const EInvalidGraphic&) {
        return;  // a bitmap that does not read is left out
    }
    // Held in 64 bits so that the sums in the next test cannot overflow; a source rectangle
    // reaching outside the bitmap is not drawn.
    const Int64 sourceX = p.S32(24), sourceY = p.S32(28), sourceWidth = p.S32(32), sourceHeight = p.S32(36);
    if (sourceX < 0 || sourceY < 0 || sourceWidth <= 0 || sourceHeight <= 0 || sourceX + sourceWidth > bitmap.Width() ||
        sourceY + sourceHeight > bitmap.Height()) {
        return;
    }
    // The source rectangle counts from the bottom of a bottom-up bitmap.
    const bool bottomUp = static_cast<Integer>(Little32(&header[4])) > 0;
    const Int64 top = bottomUp ? bitmap.Height() - sourceY - sourceHeight : sourceY;
    const Int64 x = p.S32(16), y = p.S32(20);
    // The far corner is position plus size and may exceed 32 bits, so it is clamped before MapRect
    // takes it.
    const auto far = [](Int64 value) { return static_cast<Integer>(std::clamp<Int64>(value, INT32_MIN, INT32_MAX)); };
    const TRect dest = MapRect(far(x), far(y), far(x + p.S32(64)), far(y + p.S32(68)));
    canvas_.StretchBlt(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top, bitmap.Canvas(),
                       static_cast<Integer>(sourceX), static_cast<Integer>(top), static_cast<Integer>(sourceWidth),
                       static_cast<Integer>(sourceHeight), p.U32(60));
}

void TPlayer::PlayEmf(Cardinal type, TParams& p)
{
    if (PlayEmfState(type, p) || PlayEmfObject(type, p)) return;
    switch (type) {
        case EMR_LINETO: Line(p.S32(0), p.S32(4)); break;
        case EMR_POLYGON:
        // The bounds fill the first 16 bytes, then come the count and, from offset 20, the points.
        case EMR_POLYLINE: Poly(Points(p, 20, p.U32(16), true), type == EMR_POLYGON); break;
        case EMR_POLYGON16:
        // The same layout as above, with points of 4 bytes instead of 8.
        case EMR_POLYLINE16: Poly(Points(p, 20, p.U32(16), false), type == EMR_POLYGON16); break;
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16: PolyPolygon(p, false, type == EMR_POLYPOLYGON); break;
        case EMR_RECTANGLE:
        // Any width other than 16 makes Shape read 32-bit values with left first.
        case EMR_ELLIPSE: Shape(p, 32, type == EMR_ELLIPSE); break;
        case EMR_EXTTEXTOUTW: PlayEmfText(p); break;
        case EMR_STRETCHDIBITS: PlayEmfBitmap(p); break;
        default: break;
    }
}

}  // namespace

// Plays the whole layout and gives the canvas back its pen, brush and font afterwards. Bytes must
// be the ones Layout was read from.
void Play(std::span<const Byte> Bytes, const TLayout& Layout, TCanvas& Canvas, const TRect& Rect)
{
    TPen pen;
    TBrush brush;
    TFont font;
    // Copies are needed because the player changes the canvas's own pen, brush and font objects in
    // place.
    pen.Assign(Canvas.Pen());
    brush.Assign(Canvas.Brush());
    font.Assign(Canvas.Font());
    // Covers what the copies do not: text colours, background mode and alignment are set on the
    // canvas directly.
    Canvas.SaveDC();
    TPlayer player(Bytes, Layout, Canvas, Rect);
    player.Run();
    Canvas.SetPen(&pen);
    Canvas.SetBrush(&brush);
    Canvas.SetFont(&font);
    // The level -1 names the latest save, the one made before playing.
    Canvas.RestoreDC(-1);
}

}  // namespace metafile
