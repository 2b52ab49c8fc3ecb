/*
 * Checks font objects, how a canvas takes them up, and the measurements it then reports. The first
 * tests need no canvas: they convert sizes, count change events and use published properties. The
 * built-in font is then tested with exact numbers, because its cell is fixed. Outline fonts come
 * last and are mostly tested by relations between measurements, with a fixture that skips its
 * tests where no such font is found. Font settings reach the canvas when it is next used or its
 * handle is fetched, so the tests set the font first and measure afterwards.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "tests/platform/graphics/TextProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// Receives the event as an object and a method, the other way to bind a TNotifyEvent besides a
// lambda. The sender is ignored; what counts is how often it is called.
class TChangeCounter : public TObject {
public:
    void Changed(TObject*) { ++Count; }
    int Count = 0;
};

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch)
{
    struct TCase {
        Integer Size, Height;
    };
    // A size in points becomes a negative height of size * 96 / 72, rounded: 8 gives 10.67 and so
    // -11, 10 gives 13.33 and so -13. Going back, 13 * 72 / 96 = 9.75 rounds to 10, so these sizes
    // survive the round trip.
    for (const TCase& c : {TCase{8, -11}, TCase{9, -12}, TCase{10, -13}, TCase{12, -16}, TCase{30, -40}}) {
        SCOPED_TRACE(c.Size);
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height);
        EXPECT_EQ(font.Size(), c.Size);
    }
    TFont cell;
    cell.SetHeight(20);
    EXPECT_EQ(cell.Size(), -15) << "a cell height gives a negative size";
}

TEST(Font, DefaultsAndChangeNotification)
{
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_TRUE(font.Style().Empty());
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);

    // The handler is attached after the defaults are read, and each setter that really alters
    // something must then call it once.
    TChangeCounter counter;
    font.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    font.SetName("");
    EXPECT_EQ(font.Name(), "MS Sans Serif") << "an empty name is ignored";
    font.SetColor(clWindowText);
    EXPECT_EQ(counter.Count, 0) << "neither an empty name nor the same colour is a change";
    font.SetName("Arial");
    font.SetStyle({fsBold});
    // Orientation is in tenths of a degree, so this is a quarter turn.
    font.SetOrientation(900);
    font.SetColor(clRed);
    EXPECT_EQ(counter.Count, 4);
}

TEST(Font, AssignCopiesEveryPropertyAndReportsOneChange)
{
    TFont source;
    source.SetName("Courier New");
    source.SetHeight(-23);
    source.SetStyle({fsBold, fsUnderline});
    source.SetColor(clLime);
    source.SetPitch(fpFixed);
    // A negative angle is kept as given; the copy below must return -2700 and not an equivalent
    // positive angle.
    source.SetOrientation(-2700);
    source.SetQuality(fqNonAntialiased);
    source.SetCharset(ANSI_CHARSET);

    TFont font;
    TChangeCounter counter;
    font.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    font.Assign(&source);
    // Eight properties differ from the defaults or may do so, yet listeners hear of the copy once,
    // after a single Assign.
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(font.Name(), "Courier New");
    EXPECT_EQ(font.Height(), -23);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(font.Color(), clLime);
    EXPECT_EQ(font.Pitch(), fpFixed);
    EXPECT_EQ(font.Orientation(), -2700);
    EXPECT_EQ(font.Quality(), fqNonAntialiased);
    EXPECT_EQ(font.Charset(), ANSI_CHARSET);

    // A pen is not a source a font can copy from, and the attempt raises an error instead of being
    // ignored.
    TPen pen;
    EXPECT_THROW(font.Assign(&pen), EConvertError);
}

TEST(Font, PublishesItsPropertiesForFormDescriptions)
{
    TFont font;
    // The setters go by property name, and a set is written as its element names in brackets,
    // which is the text form used in form descriptions.
    SetSetProp(&font, "Style", "[fsBold,fsStrikeOut]");
    SetEnumProp(&font, "Pitch", "fpVariable");
    SetOrdProp(&font, "Height", -40);
    SetStrProp(&font, "Name", "Arial");
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsStrikeOut}));
    EXPECT_EQ(font.Pitch(), fpVariable);
    EXPECT_EQ(font.Height(), -40);
    EXPECT_EQ(font.Name(), "Arial");
    // Size is worked out from the height just set: 40 * 72 / 96 = 30. Storing both would record
    // the same fact twice.
    EXPECT_EQ(GetOrdProp(&font, "Size"), 30);
    EXPECT_FALSE(IsStoredProp(&font, "Size")) << "Height carries the size";
}

TEST(Font, CanvasTakesTheFontColourAsTextColour)
{
    auto bitmap = MakeTextBitmap(8, 8);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetColor(clRed);
    // Fetching the handle makes the canvas select its font, and the font's colour becomes the text
    // colour at that moment.
    canvas->Handle();
    EXPECT_EQ(canvas->TextColor(), clRed);
    canvas->SetTextColor(clBlue);
    // A second fetch must not select the unchanged font again, or the blue set directly would be
    // overwritten with the font's red.
    canvas->Handle();
    EXPECT_EQ(canvas->TextColor(), clBlue) << "the font is still selected";
    TFont other;
    other.SetColor(clGreen);
    // A different font has to be selected anew, so its colour replaces the one set by hand.
    canvas->SetFont(&other);
    canvas->Handle();
    EXPECT_EQ(canvas->TextColor(), clGreen);
}

// Gives each test its own small canvas with the built-in font. The bitmap is declared before the
// canvas pointer because members are initialised in that order and the pointer is taken from the
// bitmap.
class BuiltinMetrics : public ::testing::Test {
protected:
    std::unique_ptr<TBitmap> bitmap = MakeTextBitmap(16, 16);
    TCanvas* canvas = bitmap->Canvas();

    TTextMetric Metrics()
    {
        TTextMetric tm;
        EXPECT_TRUE(canvas->GetTextMetrics(tm));
        return tm;
    }
};

TEST_F(BuiltinMetrics, CellOfEightByThirteenScaledByWholeMultiples)
{
    // The scale is the height divided by 11 or 13, rounded to a whole number and kept between 1
    // and 93. So -16 gives 1.45 and stays at 1, -17 gives 1.55 and becomes 2, and -40 gives 3.6
    // and becomes 4. Height 0 counts as scale 1.
    struct TCase {
        Integer Height, Scale;
    };
    // Negative heights are the character height (11 per multiple), positive ones the cell (13).
    for (const TCase& c : {TCase{-11, 1}, TCase{0, 1}, TCase{-16, 1}, TCase{-17, 2}, TCase{-22, 2}, TCase{26, 2},
                           TCase{-40, 4}, TCase{1, 1}, TCase{-100000, 93}}) {
        SCOPED_TRACE(c.Height);
        canvas->Font()->SetHeight(c.Height);
        const TTextMetric tm = Metrics();
        EXPECT_EQ(tm.tmHeight, 13 * c.Scale);
        EXPECT_EQ(tm.tmAscent, 11 * c.Scale);
        EXPECT_EQ(tm.tmDescent, 2 * c.Scale);
        EXPECT_EQ(tm.tmInternalLeading, 2 * c.Scale);
        EXPECT_EQ(tm.tmExternalLeading, 0);
        EXPECT_EQ(tm.tmAveCharWidth, 8 * c.Scale);
        EXPECT_EQ(tm.tmMaxCharWidth, 8 * c.Scale);
    }
}

TEST_F(BuiltinMetrics, IsAFixedPitchBitmapFontAndReportsTheStyle)
{
    TTextMetric tm = Metrics();
    // TMPF_FIXED_PITCH has the reverse of its apparent meaning: the bit is set for a variable
    // pitch. A clear bit therefore stands for fixed pitch here.
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_FIXED_PITCH), 0);
    EXPECT_EQ(tm.tmWeight, 400);
    canvas->Font()->SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    tm = Metrics();
    EXPECT_EQ(tm.tmWeight, 700);
    EXPECT_TRUE(tm.tmItalic && tm.tmUnderlined && tm.tmStruckOut);
    EXPECT_EQ(tm.tmCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(canvas->TextWidth("iWi"), 24) << "styles keep the cell";
}

TEST_F(BuiltinMetrics, TextExtentCountsCharactersAndSpacing)
{
    // Width goes by characters, not bytes: the seven UTF-8 bytes of the third case are three
    // characters. An invalid byte such as FF counts as one, and tab, carriage return and line feed
    // take a cell each because nothing is expanded or wrapped. The split literal keeps the b out
    // of the hex escape.
    struct TCase {
        const char* Text;
        Integer Width;
    };
    for (const TCase& c : {TCase{"", 0}, TCase{"Hello", 40}, TCase{"\xC3\xA4\xC3\xB6\xE2\x82\xAC", 24},
                           TCase{"a\xFF"
                                 "b",
                                 24},
                           TCase{"a\tb\r\n", 40}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(canvas->TextExtent(c.Text), (TSize{c.Width, 13}));
    }
    // The call returns the previous spacing, which is 0 on a new canvas.
    EXPECT_EQ(canvas->SetTextCharacterExtra(3), 0);
    // Three characters of 8 + 3 give 33; spacing between characters alone would give 30.
    EXPECT_EQ(canvas->TextWidth("abc"), 33) << "the spacing follows every character";
    canvas->SetTextCharacterExtra(INT32_MAX);
    // Three times the largest spacing is far outside the range, so the width stops at the limit
    // instead of wrapping round. The smallest spacing is held in the same way at the other end.
    EXPECT_EQ(canvas->TextWidth("abc"), INT32_MAX);
    canvas->SetTextCharacterExtra(INT32_MIN);
    EXPECT_EQ(canvas->TextWidth("abc"), INT32_MIN);
}

TEST_F(BuiltinMetrics, TextExtentPointOfACountOfCharacters)
{
    const std::u16string text = u"ab\U0001F600c";  // the face is one character in two code units
    struct TCase {
        Integer Count;
        bool Ok;
        Integer Width;
    };
    // Count is in UTF-16 code units, and the text has five. Four units cover a, b and the face,
    // three characters of 8. A count beyond the text or below zero is refused.
    for (const TCase& c : {TCase{0, true, 0}, TCase{2, true, 16}, TCase{4, true, 24}, TCase{5, true, 32},
                           TCase{6, false, 0}, TCase{-1, false, 0}}) {
        SCOPED_TRACE(c.Count);
        // The start values cannot be a real result, so the case with count 0 proves that the size
        // is written: width 0, but still one line high.
        TSize size{-1, -1};
        EXPECT_EQ(canvas->GetTextExtentPoint32(text, c.Count, size), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(size, (TSize{c.Width, 13}));
        }
    }
}

TEST(BuiltinFontOnly, EveryNameSelectsTheBuiltinFont)
{
    auto bitmap = MakeBitmap(8, 8);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetName("Arial");
    canvas->Font()->SetHeight(-22);
    // The switch is not tied to this canvas, so it is turned off again straight after the
    // measurement and before the checks, to keep it from affecting later tests. Height -22 gives
    // scale 2 of the built-in cell, whatever font name is set.
    UseBuiltinFontOnly(true);
    TTextMetric tm;
    canvas->GetTextMetrics(tm);
    UseBuiltinFontOnly(false);
    EXPECT_EQ(tm.tmHeight, 26);
    EXPECT_EQ(tm.tmAveCharWidth, 16);
}

// Installed fonts: the results depend on the machine, so only their shape is checked.
class SystemFont : public ::testing::Test {
protected:
    // The metrics decide whether an outline font was really found; the built-in font leaves the
    // TrueType bit clear. Skipping here also keeps the test body from running. The clear brush
    // leaves the white bitmap untouched around the glyphs, so pixels can be counted as ink or
    // background.
    void SetUp() override
    {
        canvas->Font()->SetName("Arial");
        TTextMetric tm;
        canvas->GetTextMetrics(tm);
        if (!(tm.tmPitchAndFamily & TMPF_TRUETYPE)) GTEST_SKIP() << "no outline fonts installed";
        canvas->Font()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsClear);
    }

    TTextMetric Metrics()
    {
        TTextMetric tm;
        canvas->GetTextMetrics(tm);
        return tm;
    }

    std::unique_ptr<TBitmap> bitmap = MakeBitmap(120, 60);
    TCanvas* canvas = bitmap->Canvas();
};

TEST_F(SystemFont, MetricsFollowTheHeight)
{
    for (const Integer height : {-11, -16, -40}) {
        SCOPED_TRACE(height);
        canvas->Font()->SetHeight(height);
        const TTextMetric tm = Metrics();
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // Internal leading is the part of the cell above the em, so taking it away must leave the
        // requested character height.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height) << "a negative height is the em";
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_EQ(canvas->TextHeight("Wq"), tm.tmHeight);
    }
    canvas->Font()->SetHeight(30);
    // Scaling an outline to a given cell involves rounding, hence the tolerance of one pixel.
    EXPECT_NEAR(Metrics().tmHeight, 30, 1) << "a positive height is the cell";
}

TEST_F(SystemFont, ProportionalAndFixedPitchFamilies)
{
    // Wide and narrow letters are compared at the same count, so a difference in width can come
    // from the pitch alone.
    EXPECT_GT(canvas->TextWidth("WWWW"), canvas->TextWidth("iiii"));
    EXPECT_TRUE(Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH) << "set for a variable pitch";
    canvas->Font()->SetName("Courier New");
    EXPECT_EQ(canvas->TextWidth("WWWW"), canvas->TextWidth("iiii"));
    EXPECT_FALSE(Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH);
}

TEST_F(SystemFont, DrawsAntiAliasedInkInsideTheCell)
{
    canvas->Font()->SetHeight(-20);
    canvas->TextOut(10, 10, "Hg");
    const TSize extent = canvas->TextExtent("Hg");
    // The ink is searched on the whole bitmap, so pixels that strayed outside the cell would widen
    // the bounds and fail the checks below.
    const TRect ink = InkBounds(canvas, {0, 0, 120, 60});
    EXPECT_FALSE(IsRectEmpty(ink));
    EXPECT_GE(ink.Left, 10);
    EXPECT_GE(ink.Top, 10);
    EXPECT_LE(ink.Right, 10 + extent.cx);
    EXPECT_LE(ink.Bottom, 10 + extent.cy);
    const int black = CountPixels(canvas, ink, clBlack);
    const int white = CountPixels(canvas, ink, clWhite);
    EXPECT_GT(black, 0);
    // If black and white do not account for the whole area, the rest are in-between shades from
    // smoothing.
    EXPECT_LT(black + white, ink.Width() * ink.Height()) << "edges are blended";

    canvas->Font()->SetQuality(fqNonAntialiased);
    auto other = MakeBitmap(120, 60);
    // Assign carries the quality along with height and name, so the second bitmap differs in
    // smoothing alone. It has to be a new bitmap, since the smoothed ink is still on the first.
    other->Canvas()->Font()->Assign(canvas->Font());
    other->Canvas()->Brush()->SetStyle(bsClear);
    other->Canvas()->TextOut(10, 10, "Hg");
    const TRect monoInk = InkBounds(other->Canvas(), {0, 0, 120, 60});
    // Without smoothing a pixel is either ink or background, so the two counts must add up to the
    // full area.
    EXPECT_EQ(CountPixels(other->Canvas(), monoInk, clBlack) + CountPixels(other->Canvas(), monoInk, clWhite),
              monoInk.Width() * monoInk.Height());
}

TEST_F(SystemFont, QuarterTurnPutsTheInkAboveTheBaselinesStart)
{
    canvas->Font()->SetHeight(-16);
    canvas->Font()->SetOrientation(900);
    canvas->TextOut(20, 55, "Hello");
    // The extent is measured along the text, regardless of the turn. On the bitmap its width
    // therefore limits how far the ink rises from 55, and its height how far it extends to the
    // right of 20.
    const TSize extent = canvas->TextExtent("Hello");
    const TRect ink = InkBounds(canvas, {0, 0, 120, 60});
    EXPECT_FALSE(IsRectEmpty(ink));
    EXPECT_GE(ink.Left, 20);
    EXPECT_LE(ink.Right, 20 + extent.cy);
    EXPECT_GE(ink.Top, 55 - extent.cx);
    EXPECT_LE(ink.Bottom, 55);
    EXPECT_GT(ink.Height(), ink.Width()) << "the text runs upward";
}

TEST_F(SystemFont, BoldAndItalicFaces)
{
    canvas->Font()->SetHeight(-20);
    canvas->TextOut(2, 2, "Hello");
    // Both probed bands are 120 by 30, so their white counts can be compared directly: less white
    // means more ink.
    const int regular = CountPixels(canvas, {0, 0, 120, 30}, clWhite);
    canvas->Font()->SetStyle({fsBold});
    canvas->TextOut(2, 30, "Hello");
    const int bold = CountPixels(canvas, {0, 30, 120, 60}, clWhite);
    EXPECT_LT(bold, regular) << "bold covers more";
    EXPECT_EQ(Metrics().tmWeight, 700);

    // Even a family that does not exist must end in an outline font with usable widths, so a form
    // naming it still shows text.
    for (const char* name :
         {"Arial", "Times New Roman", "Courier New", "Tahoma", "MS Sans Serif", "Verdana", "System", "No Such Family"}) {
        SCOPED_TRACE(name);
        canvas->Font()->SetName(name);
        canvas->Font()->SetStyle({fsItalic});
        EXPECT_TRUE(Metrics().tmPitchAndFamily & TMPF_TRUETYPE);
        EXPECT_GT(canvas->TextWidth("abc"), 0);
    }
}

TEST_F(SystemFont, SystemFontIsTheSansFamily)
{
    canvas->Font()->SetHeight(-20);
    canvas->Font()->SetName("DejaVu Sans");
    // The sample mixes letters, a space and digits, so equal widths are a good sign that both
    // names lead to the same family.
    const Integer sans = canvas->TextWidth("Readout 0123");
    canvas->Font()->SetName("System");
    EXPECT_EQ(canvas->TextWidth("Readout 0123"), sans);
}

// The forms' Tahoma and MS Sans Serif are drawn in Tahoma's widths (scripts/setup installs the family), much
// narrower than the sans family that stands in without it.
TEST_F(SystemFont, TahomaAndMsSansSerifKeepTheirWidths)
{
    // The literal is split because the c after \xBC is a hex digit and would be drawn into the
    // escape.
    const char* caption = "Alarm zur\xC3\xBC" "cksetzen";
    canvas->Font()->SetHeight(-11);
    canvas->Font()->SetName("DejaVu Sans");
    // The wider family is measured first as a yardstick: if the two names below fell back to it,
    // they would give 112 instead of 105.
    EXPECT_EQ(canvas->TextWidth(caption), 112);
    for (const char* name : {"Tahoma", "MS Sans Serif"}) {
        SCOPED_TRACE(name);
        canvas->Font()->SetName(name);
        EXPECT_EQ(canvas->TextWidth(caption), 105);
    }
}

}  // namespace

// Stands outside the fixture and so is not skipped: the three families must be installed wherever
// this runs. The search is linear, so the order of the list does not matter.
TEST(Font, InstalledFamiliesIncludeTheStandIns)
{
    const std::vector<AnsiString> families = InstalledFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "Tahoma"), families.end());
}
