#pragma once
// The rich edit without a window: lines made of runs of text, each run with its colour, size, font name and
// style; the selection with SelText and SelAttributes as the class library's rich edit has them; Lines.
//
// Positions count UTF-16 characters and a line break as one. With an empty selection, SelAttributes are the
// attributes the next inserted text takes: those of the character before the caret until they are set, then
// the set ones until the selection moves. Appending at the end costs the same however long the text is:
//     Model.SetSelStart(Model.TextLength()); Model.SetSelAttributes(green); Model.SetSelText(line + "\r\n");
//
// Rows are the lines as shown: with WordWrap (the default), a wrap width and a measure, a line is cut where its
// text would pass the width. Rows are found when asked for, and only for lines changed since: appending wraps
// the appended lines alone.

#include "platform/graphics/Color.h"
#include "platform/rtl/TObject.h"
#include "platform/ui/models/LineRows.h"
#include "platform/ui/models/TextClipboard.h"
#include "platform/ui/models/TextLines.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

// Font styles of a run: a bit per style, in the order bold, italic, underline, strike-out (TFontStyle).
using TRunStyle = Byte;

struct TTextAttributes {
    TColor Color = clWindowText;
    Integer Size = 8;
    AnsiString Name = "MS Sans Serif";
    TRunStyle Style = 0;
    bool operator==(const TTextAttributes&) const = default;
};

// Which attributes a change of SelAttributes sets; the others stay as each run has them.
enum TTextAttributeMask : unsigned { tamColor = 1, tamSize = 2, tamName = 4, tamStyle = 8, tamAll = 15 };

struct TTextRun {
    WideString Text;
    Integer Attributes;  // index for TRichTextModel::Attributes
};

// A part of a run, as a row shows it; valid until the text changes.
struct TRunPiece {
    std::u16string_view Text;
    Integer Attributes;
};

// The width in pixels of a piece of text in the attributes of that index, for word wrapping.
using TRunWidthFunc = std::function<Integer(std::u16string_view Text, Integer Attributes)>;

class TRichTextModel : public TObject, public ILineText {
public:
    TRichTextModel();
    TRichTextModel(const TRichTextModel&) = delete;
    TRichTextModel& operator=(const TRichTextModel&) = delete;

    TStrings* Lines() { return &lines_; }
    // The plain text, lines joined by '\n'; setting it gives the text DefAttributes.
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    void Clear();

    Integer SelStart() const { return selStart_; }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return selLength_; }
    void SetSelLength(Integer Value);
    void SelectAll();
    AnsiString SelText() const;
    // Replaces the selection with Value (CR LF, CR and LF breaking lines) in SelAttributes; the caret goes behind it.
    void SetSelText(const AnsiString& Value);
    TTextAttributes SelAttributes() const;
    void SetSelAttributes(const TTextAttributes& Value, unsigned Mask = tamAll);
    // The attributes of text set through Text (the control's font).
    const TTextAttributes& DefAttributes() const { return attributes_[defAttributes_]; }
    void SetDefAttributes(const TTextAttributes& Value) { defAttributes_ = Intern(Value); }
    void CopyToClipboard(ITextClipboard& Clipboard) const;

    Integer PhysicalLineCount() const override { return static_cast<Integer>(lineData_.size()); }
    Integer LineStart(Integer Line) const override { return lineStarts_[Line]; }
    Integer LineLength(Integer Line) const override { return lineData_[Line].Length; }
    AnsiString LineText(Integer Line) const override;
    Integer TextLength() const override { return length_; }
    void ReplaceLineText(Integer Pos, Integer Count, const WideString& Text) override;

    // The runs of a line, for drawing; neighbouring runs never share their attributes.
    const std::vector<TTextRun>& LineRuns(Integer Line) const { return lineData_[Line].Runs; }
    const TTextAttributes& Attributes(Integer Index) const { return attributes_[Index]; }

    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    Integer WrapWidth() const { return wrapWidth_; }
    void SetWrapWidth(Integer Value);
    void SetMeasure(TRunWidthFunc Value);
    Integer RowCount() const;
    Integer RowStart(Integer Row) const;
    Integer RowLength(Integer Row) const;
    // The row that shows position Pos; where a wrapped row ends, the next one.
    Integer RowAt(Integer Pos) const;
    // Where End puts the caret on the row: behind its text, but before the blank a wrapped row was cut after.
    Integer RowEnd(Integer Row) const;
    std::vector<TRunPiece> RowRuns(Integer Row) const;

    // After every change of the text or its attributes.
    TNotifyEvent OnChange;

private:
    struct TLine {
        std::vector<TTextRun> Runs;
        Integer Length = 0;
    };
    struct TPlace {
        Integer Line;
        Integer Offset;
    };
    struct TAttributesLess {
        bool operator()(const TTextAttributes& a, const TTextAttributes& b) const;
    };

    Integer Intern(const TTextAttributes& Value);
    TPlace Locate(Integer Pos) const;
    Integer InsertionAttributes(Integer Pos) const;
    Integer CurrentAttributes() const;
    void Replace(Integer Pos, Integer Count, const WideString& Text, Integer Attributes);
    void Erase(Integer Pos, Integer Count);
    void Insert(Integer Pos, const WideString& Text, Integer Attributes);
    void ShiftStarts(Integer FromLine, Integer Delta);
    void Changed();
    WideString LineWideText(Integer Line) const;
    std::vector<TRunPiece> LinePieces(Integer Line, Integer From, Integer To) const;
    std::vector<Integer> FindBreaks(Integer Line) const;

    std::vector<TLine> lineData_;
    std::vector<Integer> lineStarts_;
    Integer length_ = 0;
    std::vector<TTextAttributes> attributes_;
    std::map<TTextAttributes, Integer, TAttributesLess> attributeIndex_;
    Integer defAttributes_ = 0;
    Integer selStart_ = 0;
    Integer selLength_ = 0;
    std::optional<Integer> insertAttributes_;
    TTextLines lines_{*this};
    bool wordWrap_ = true;
    Integer wrapWidth_ = 0;
    TRunWidthFunc measure_;
    TLineRows rows_{[this](Integer Line) { return FindBreaks(Line); },
                    [this](Integer Line) { return lineData_[Line].Length; }};
};
