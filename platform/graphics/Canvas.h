#pragma once
// A drawing surface with pen, brush and the device-context calls, on a software raster.
// Rules: LineTo leaves out its end point; rectangles and ellipses leave out their right and bottom edge
// (with a clear pen the filled area is one pixel smaller still); polygons fill by the alternate rule;
// pens of width 1 are dashed by their style along lines, polylines, polygons and rectangles (other
// outlines are solid), wider pens are solid with round ends; no anti-aliasing.
// Coordinates are logical: device = logical - window origin + viewport origin, clamped to ±MaxCoordinate.

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Delegate.h"
#include "platform/rtl/Persistent.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class TCanvas;
class TGraphic;
class TBitmap;

// A device context is its canvas.
using HDC = TCanvas*;

inline constexpr Integer MaxCoordinate = 1 << 26;
// Pens draw at most this wide.
inline constexpr Integer MaxPenWidth = 1 << 16;

// Ternary raster operations of the blits.
inline constexpr Cardinal SRCCOPY = 0x00CC0020;
inline constexpr Cardinal SRCPAINT = 0x00EE0086;
inline constexpr Cardinal SRCAND = 0x008800C6;
inline constexpr Cardinal SRCINVERT = 0x00660046;
inline constexpr Cardinal SRCERASE = 0x00440328;
inline constexpr Cardinal NOTSRCCOPY = 0x00330008;
inline constexpr Cardinal NOTSRCERASE = 0x001100A6;
inline constexpr Cardinal MERGECOPY = 0x00C000CA;
inline constexpr Cardinal MERGEPAINT = 0x00BB0226;
inline constexpr Cardinal PATCOPY = 0x00F00021;
inline constexpr Cardinal PATPAINT = 0x00FB0A09;
inline constexpr Cardinal PATINVERT = 0x005A0049;
inline constexpr Cardinal DSTINVERT = 0x00550009;
inline constexpr Cardinal BLACKNESS = 0x00000042;
inline constexpr Cardinal WHITENESS = 0x00FF0062;
// Masking operations: destination AND NOT source; pattern where the source is set, else destination
// (and the reverse).
inline constexpr Cardinal DSna = 0x00220326;
inline constexpr Cardinal DSPDxax = 0x00E20746;
inline constexpr Cardinal PSDPxax = 0x00B8074A;

using TCopyMode = Integer;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmMergeCopy = MERGECOPY;
inline constexpr TCopyMode cmMergePaint = MERGEPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmPatInvert = PATINVERT;
inline constexpr TCopyMode cmPatPaint = PATPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcErase = SRCERASE;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

// Background modes: whether gaps of dashed pens and hatch backgrounds are painted in the background colour.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// The colour Pixels reports outside the surface or the clip region.
inline constexpr TColor CLR_INVALID = -1;

enum TFillStyle { fsSurface, fsBorder };

inline constexpr Byte AC_SRC_OVER = 0;
inline constexpr Byte AC_SRC_ALPHA = 1;

struct BLENDFUNCTION {
    Byte BlendOp = AC_SRC_OVER;
    Byte BlendFlags = 0;
    Byte SourceConstantAlpha = 255;
    Byte AlphaFormat = 0;  // AC_SRC_ALPHA: the source's fourth byte is its (premultiplied) alpha
};

// A gradient corner; colour channels 0..0xFF00.
struct TRIVERTEX {
    Integer x = 0;
    Integer y = 0;
    Word Red = 0;
    Word Green = 0;
    Word Blue = 0;
    Word Alpha = 0;
};

struct GRADIENT_RECT {
    Cardinal UpperLeft = 0;
    Cardinal LowerRight = 1;
};

inline constexpr Cardinal GRADIENT_FILL_RECT_H = 0;
inline constexpr Cardinal GRADIENT_FILL_RECT_V = 1;

namespace raster {
class TPainter;
class TPattern;
class TColorCodec;
struct TLineStyle;
}  // namespace raster

namespace text {
class TFontFace;
}

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The canvas as a device context, with its pen and brush made current.
    HDC Handle();

    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* value) { pen_->Assign(value); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* value) { brush_->Assign(value); }
    // Selecting the font makes its colour the text colour.
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* value) { font_->Assign(value); }
    // The raster operation of CopyRect and of drawing bitmaps.
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode value) { copyMode_ = value; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
    // The clip box in logical coordinates; the whole surface when nothing clips.
    TRect ClipRect();
    // CLR_INVALID outside the surface or the clip region.
    TColor Pixels(Integer X, Integer Y);
    void SetPixels(Integer X, Integer Y, TColor Value);

    void MoveTo(Integer X, Integer Y);
    void LineTo(Integer X, Integer Y);
    void Polyline(std::span<const TPoint> Points);
    void Polygon(std::span<const TPoint> Points);
    // Cubic curves: a start point, then three points (two controls and an end) per curve.
    void PolyBezier(std::span<const TPoint> Points);
    void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    // Parts of the ellipse in (X1, Y1, X2, Y2), counter-clockwise from the ray towards (X3, Y3) to the ray
    // towards (X4, Y4); the same ray twice means the whole ellipse.
    void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
    void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
    void Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
    // Fills with the brush, whatever the pen mode.
    void FillRect(const TRect& Rect);
    // Fills with another brush, leaving the canvas's own untouched.
    void FillRect(const TRect& Rect, const TBrush& ABrush);
    void FrameRect(const TRect& Rect);
    // Inverts every other pixel of the outline; drawing it twice restores the picture.
    void DrawFocusRect(const TRect& Rect);
    void InvertRect(const TRect& Rect);
    // fsSurface fills the area of Color around (X, Y); fsBorder fills up to a border of Color.
    void FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle);
    void Draw(Integer X, Integer Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of Bitmap onto Dest with the pixels of Color replaced by the brush.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    // Text in the font, UTF-8. TextOut writes at the point the text alignment names and moves the pen
    // position to X + the text's width; TextRect clips to Rect and fills it unless the brush is clear.
    void TextOut(Integer X, Integer Y, std::string_view Text);
    void TextRect(const TRect& Rect, Integer X, Integer Y, std::string_view Text);
    Integer TextWidth(std::string_view Text);
    Integer TextHeight(std::string_view Text);
    TSize TextExtent(std::string_view Text);

    // Device-context text calls. ExtTextOut fills Rect with the background colour (ETO_OPAQUE) and clips to
    // it (ETO_CLIPPED); in the OPAQUE background mode the text's cell is filled too.
    bool ExtTextOut(Integer X, Integer Y, Cardinal Options, const TRect* Rect, std::string_view Text);
    bool ExtTextOut(Integer X, Integer Y, Cardinal Options, const TRect* Rect, std::u16string_view Text);
    // Lays out and draws text in Rect by the DT_ flags; returns the height of the text. DT_CALCRECT only
    // measures: Right becomes Left + the widest line and Bottom the foot of the last line. Draws without
    // turning the text by the font's orientation.
    Integer DrawText(std::string_view Text, TRect& Rect, Cardinal Format);
    Integer DrawText(std::u16string_view Text, TRect& Rect, Cardinal Format);
    // The size of the first Count characters (UTF-16 code units); false for a Count outside the text.
    bool GetTextExtentPoint32(std::u16string_view Text, Integer Count, TSize& Size);
    bool GetTextMetrics(TTextMetric& Metrics);
    Cardinal GetTextAlign() const { return textAlign_; }
    // Returns the previous alignment.
    Cardinal SetTextAlign(Cardinal Align);
    // Pixels added after every character; returns the previous value.
    Integer GetTextCharacterExtra() const { return charExtra_; }
    Integer SetTextCharacterExtra(Integer Extra);

    // Device-context calls. Blits between a monochrome and a colour surface follow the classic rules:
    // colour to mono gives 1 where the source pixel has the source's background colour; mono to colour
    // maps 0 to the text colour and 1 to the background colour of this canvas.
    bool BitBlt(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc, Integer YSrc,
                Cardinal Rop);
    // Samples the nearest source pixel; opposite signs of the widths (or heights) mirror the picture. A
    // negative width covers X + Width + 1 .. X.
    bool StretchBlt(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc, Integer YSrc,
                    Integer WidthSrc, Integer HeightSrc, Cardinal Rop);
    bool PatBlt(Integer X, Integer Y, Integer Width, Integer Height, Cardinal Rop);
    // Copies the source without its pixels of the colour Transparent.
    bool TransparentBlt(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc,
                        Integer YSrc, Integer WidthSrc, Integer HeightSrc, TColor Transparent);
    // Blends the source over this canvas; with AC_SRC_ALPHA the source must have 32 bits per pixel.
    bool AlphaBlend(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc, Integer YSrc,
                    Integer WidthSrc, Integer HeightSrc, BLENDFUNCTION Blend);
    // Rectangles shaded from their upper-left to their lower-right vertex, GRADIENT_FILL_RECT_H or _V.
    bool GradientFill(std::span<const TRIVERTEX> Vertices, std::span<const GRADIENT_RECT> Rects, Cardinal Mode);

    TColor TextColor() const { return textColor_; }
    // Each returns the previous value.
    TColor SetTextColor(TColor Color);
    TColor BkColor() const { return bkColor_; }
    TColor SetBkColor(TColor Color);
    int BkMode() const { return bkMode_; }
    int SetBkMode(int Mode);

    // Clipping; regions are in device coordinates, rectangles in logical ones. Each returns the kind of
    // the new clip region (NULLREGION, SIMPLEREGION or COMPLEXREGION).
    int SelectClipRgn(const TRegion* Region);
    int ExtSelectClipRgn(const TRegion* Region, int Mode);
    // 1 and the clip region, or 0 when nothing clips.
    int GetClipRgn(TRegion& Region) const;
    int IntersectClipRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
    int ExcludeClipRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
    int GetClipBox(TRect& Rect);

    // Saves clip region, origins, colours, background mode, text alignment and spacing and pen position;
    // returns the new depth.
    int SaveDC();
    // A positive level restores that save; a negative one counts back from the latest (-1).
    bool RestoreDC(int SavedDC);

    bool SetWindowOrgEx(Integer X, Integer Y, TPoint* Old = nullptr);
    bool SetViewportOrgEx(Integer X, Integer Y, TPoint* Old = nullptr);
    TPoint WindowOrg() const { return windowOrg_; }
    TPoint ViewportOrg() const { return viewportOrg_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // The pixels this canvas draws on; an empty surface draws nothing.
    virtual TRasterSurface Surface() { return {}; }
    virtual void Changing();
    virtual void Changed();

private:
    struct TDCState {
        std::optional<TRegion> Clip;
        TPoint WindowOrg, ViewportOrg, PenPos;
        TColor TextColor, BkColor;
        int BkMode;
        Cardinal TextAlign;
        Integer CharExtra;
    };
    void BrushChanged(TObject* Sender);
    void FontChanged(TObject* Sender);
    // Makes the font's colour the text colour and the brush's background colour and mode current, as
    // selecting a font and a brush does.
    void RequireState();
    // Before any drawing: reports the coming change and makes the state current.
    void BeginDraw();
    TPoint ToDevice(Integer X, Integer Y) const;
    TRect ToDevice(const TRect& r) const;
    TRect ToLogical(const TRect& r) const;
    Integer PenWidth() const;
    TRect SurfaceRect();
    raster::TPainter MakePainter(const TRasterSurface& surface) const;
    raster::TPattern BrushPattern(const TBrush& brush, const raster::TColorCodec& codec) const;
    raster::TLineStyle LineStyle(const raster::TColorCodec& codec) const;
    bool CosmeticPen() const;
    // Draws the pen along device points; a dashed pen starts its pattern afresh.
    void StrokeDevicePath(const std::vector<TPoint>& points, bool closed);
    // Fills device spans with the brush, through the pen mode when useRop is set, else as a copy.
    void FillDeviceSpans(const std::vector<TSpan>& spans, const TBrush& brush, bool useRop);
    void FillPenSpans(std::vector<TSpan>& spans);
    // Shape(bounds, fromRow, toRow) gives the rows of the figure that fits bounds.
    template <class ShapeFunction>
    void DrawShape(Integer X1, Integer Y1, Integer X2, Integer Y2, ShapeFunction Shape);
    void DrawArcShape(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4,
                      int kind);
    int SetClip(std::optional<TRegion> clip);
    int ClipWithRect(Integer Left, Integer Top, Integer Right, Integer Bottom, int mode);
    std::shared_ptr<text::TFontFace> Face() const;
    bool DrawTextRun(Integer X, Integer Y, Cardinal Options, const TRect* Rect, std::u32string_view Text);
    Integer DrawTextBlock(std::u32string_view Text, TRect& Rect, Cardinal Format);

    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    bool brushValid_ = false;
    std::unique_ptr<TFont> font_;
    bool fontValid_ = false;
    Cardinal textAlign_ = TA_LEFT | TA_TOP;
    Integer charExtra_ = 0;
    TCopyMode copyMode_ = cmSrcCopy;
    TPoint penPos_;
    Int64 dashPosition_ = 0;
    TColor textColor_ = clBlack;
    TColor bkColor_ = clWhite;
    int bkMode_ = OPAQUE;
    std::optional<TRegion> clip_;
    TPoint windowOrg_;
    TPoint viewportOrg_;
    std::vector<TDCState> saved_;
};
