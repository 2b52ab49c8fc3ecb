#pragma once
// The text model of the HTML subset: a flat, ordered list of items (runs of text and inline objects, with
// break items that start lines) in a TZvHTMLData, as the parser fills it.

#include "controls/foundation/ZvWideStrings.h"
#include "controls/framework/ZvList.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

class TZvHTMLData;
class TZvHTMLRender;

enum TZvHTMLItemKind : Byte {
    hkText = 0,
    hkSoftBreak = 1,
    hkLineBreak = 2,
    hkParagraph = 3,
    hkImage = 4,
    hkRule = 5,
    hkListItem = 6,
    hkBulletList = 7,
    hkNumberList = 8,
    hkIndent = 9,
    hkInput = 10,
    hkControl = 11,
    hkVariable = 12,
};

// ItemFlags bits.
inline constexpr Cardinal hfLink = 0x1;
inline constexpr Cardinal hfSubscript = 0x2;
inline constexpr Cardinal hfSuperscript = 0x4;
inline constexpr Cardinal hfAbsoluteIndent = 0x8;

inline constexpr Word hmNotMeasured = 0xFFFF;

class TZvHTMLItem : public TObject {
public:
    explicit TZvHTMLItem(TZvHTMLData* AOwner) : Owner(AOwner) {}

    // The tag text that recreates an input or control item; nothing for other items.
    virtual void GetTagText(WideString& Text) {}
    // The width in pixels: the run's text in its font (cached), else ItemWidth.
    virtual Integer MeasureWidth();
    // The height in pixels (a run's character cell, else ItemHeight for images, inputs and controls, else 0)
    // plus the data's LineGap; Descent gets the run font's descent.
    virtual Integer MeasureHeight(Integer& Descent);
    // Input items: the user clicks or types a key; control items: their control takes the focus.
    virtual void Click() {}
    virtual void KeyPress(WideChar Key) {}
    virtual void FocusControl() {}

    bool IsBreak() const { return Kind == hkSoftBreak || Kind == hkLineBreak || Kind == hkParagraph || IsListBreak(); }
    bool IsListBreak() const { return Kind == hkListItem || Kind == hkBulletList || Kind == hkNumberList; }
    // Style, font, colours, link target, indent, colour nesting and flags; not the kind, text or sizes.
    void CopyStyle(const TZvHTMLItem& Source);
    void SetRunText(const WideString& Text)
    {
        RunText = Text;
        MeasuredWidth = hmNotMeasured;
    }
    // The measuring font: sub- and superscript runs are 2 pixels smaller.
    Integer MeasureFontHeight() const;
    // Face, style, height (as measured) and the data's character set.
    void AssignFont(TFont* Font) const;

    TZvHTMLData* Owner;
    Byte Kind = hkText;
    WideString RunText;
    TFontStyles Style;
    Integer FontSize = 0;
    TColor BackColor = clNone;
    TColor ForeColor = clWindowText;
    WideString LinkTarget;
    WideString FaceName;
    Integer ColorNesting = 0;
    Word MeasuredWidth = hmNotMeasured;
    Word ItemWidth = 0;
    Word ItemHeight = 0;
    Integer IndentX = 0;
    Cardinal ItemFlags = 0;
    bool ImageTransparent = false;
    Integer GroupNumber = 0;
};

// Starts a line: its alignment (0 left, 1 centre, 2 right) in the low half of LineParams, the line's
// largest descent in the high half; ListNumber below 1 is a bullet.
class TZvHTMLBreakItem : public TZvHTMLItem {
public:
    using TZvHTMLItem::TZvHTMLItem;
    // List starts: the font's widest character; list items: its average character; other breaks 0.
    Integer MeasureWidth() override;
    // The font's cell height when EmptyLine (the last item, or a break follows) for soft, line and list-item
    // breaks, else 0; raised to LineSpacing when set; LineGap added.
    Integer MeasureBreakHeight(bool EmptyLine);

    Word Alignment() const { return static_cast<Word>(LineParams & 0xFFFF); }
    void SetAlignment(Word Value) { LineParams = (LineParams & 0xFFFF0000u) | Value; }
    Integer Descent() const { return static_cast<int16_t>(LineParams >> 16); }
    void SetDescent(Integer Value) { LineParams = (LineParams & 0xFFFF) | (Cardinal(Word(Value)) << 16); }

    Cardinal LineParams = 0;
    Integer ListLevel = 0;
    Integer ListNumber = 0;
};

class TZvHTMLData : public TObject {
public:
    TZvHTMLData();
    ~TZvHTMLData() override;
    TZvHTMLData(const TZvHTMLData&) = delete;
    TZvHTMLData& operator=(const TZvHTMLData&) = delete;

    // Frees every item, empties Focusables and RadioGroups, forgets ActiveItem.
    void Clear();
    // Items in order, 0-based, for reading.
    std::vector<TZvHTMLItem*> ItemVector();

    // Owns its items.
    TZvList Items;
    // Link runs, input and control items in text order; not owned.
    std::vector<TZvHTMLItem*> Focusables;
    TZvWideStringList RadioGroups;
    TZvHTMLRender* Render = nullptr;
    TColor LinkColor = clBlue;
    TColor DefaultColor = clWindowText;
    TFontStyles LinkStyle{fsUnderline};
    TFontStyles DefaultStyle;
    Integer DefaultHeight = -11;
    Byte Charset = 0;
    WideString DefaultFont = u"MS Sans Serif";
    Integer LineSpacing = 0;
    Integer LineGap = 0;
    Integer MaxWidth = 0;
    TColor DefaultBackColor = clNone;
    TColor HotBackColor = 0;
    TColor HotTextColor = 0;
    TZvHTMLItem* SelectedItem = nullptr;
    TRect LastRect{0, 0, 0, 0};
    Integer TextWidth = 0;
    Integer TextHeight = 0;
    TZvHTMLItem* ActiveItem = nullptr;
    Integer ControlOffsetX = 0;
    Integer ControlOffsetY = 0;
    Integer UserData = 0;
};
