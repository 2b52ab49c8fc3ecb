#pragma once
// One parse of HTML-subset text into a TZvHTMLData: runs of text with their style, breaks, lists, images,
// rules, indents and variables; in wrap mode lines are broken at the data's MaxWidth while reading.

#include "controls/edits/ZvHTMLRender.h"
#include "controls/edits/ZvHTMLTags.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TZvHTMLParser {
public:
    TZvHTMLParser(TZvHTMLRender& Render, TZvHTMLData& Data, const WideString& Text, bool WrapMode);
    void Run();

private:
    using TAttributes = TZvHTMLAttributes;
    struct TFontRecord {
        WideString Name;
        Integer Height = 0;
        TColor Color = clNone;
        TColor BackColor = clNone;
    };

    // Characters.
    void Step();
    void ReadEntity(size_t Start);
    void ReadNumericEntity(size_t Start);
    void AddText(const WideString& Units, size_t SourceStart);
    bool RunEndsWithSpace() const;
    void CheckWrap();
    Integer LineWidthBeforeRun();

    // Tags.
    void ReadTag();
    size_t ReadAttributes(size_t From, TAttributes& Attributes) const;
    void ApplyTag(Integer Code, bool Closing, const TAttributes& A);
    void StyleTag(Integer Code, bool Closing);
    void ListStart(bool Numbered);
    void ListEnd(bool Numbered);
    void ListItem();
    void Paragraph(const TAttributes& A);
    void LineBreak();
    void Indent(const TAttributes& A);
    void Image(const TAttributes& A);
    void LinkStart(const TAttributes& A);
    void LinkEnd();
    void Rule(const TAttributes& A);
    void FontStart(const TAttributes& A);
    void FontEnd();
    void Variable(const TAttributes& A);
    void Input(const TAttributes& A);
    void Control(const TAttributes& A);
    // Appends an input or control item and makes it focusable.
    void AppendFocusable(std::unique_ptr<TZvHTMLItem> Item);
    void FontSize(const WideString& Size);

    // Items.
    std::unique_ptr<TZvHTMLItem> NewRun(const TZvHTMLItem& Style) const;
    TZvHTMLItem* Append(std::unique_ptr<TZvHTMLItem> Item, Byte Kind, const TZvHTMLItem& Style);
    TZvHTMLBreakItem* AppendBreak(Byte Kind, const TZvHTMLItem& Style);
    // Appends the run when it has a kind or text, else frees it.
    void CloseRun();
    // Closes the run and starts one with its style.
    void Restart();
    TZvHTMLItem* LastItem();
    TZvHTMLBreakItem* LastBreak();
    // The last item that Match accepts (Match sees the items from the last on), or null.
    TZvHTMLItem* FindBackward(const std::function<bool(TZvHTMLItem*)>& Match);
    void RemoveLast();
    void RemoveTrailingLineBreak();
    void RemoveBlankLine();
    void ApplyFont();
    Integer MaxCharWidth(const TZvHTMLItem& Item) { return render_.FontMetrics(Item).tmMaxCharWidth; }

    TZvHTMLRender& render_;
    TZvHTMLData& data_;
    const WideString& text_;
    bool wrap_;
    size_t pos_ = 0;
    std::unique_ptr<TZvHTMLItem> run_;
    TZvHTMLItem template_;
    TFontRecord font_;
    std::vector<TFontRecord> fontStack_;
    Integer depth_ = 0;
    size_t lastCharStart_ = 0;  // where the source of the last added character began
    size_t lastCharUnits_ = 0;  // its UTF-16 units
};
