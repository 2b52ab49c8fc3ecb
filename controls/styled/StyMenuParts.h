/*
 * Holds the colours, sizes, fonts and pictures that describe how a menu is painted. Setters of
 * plain fields, apart from SetDrawnHeight, go through TStyMenuPart::Store, which hands the field,
 * the new value and a callback to Changed() to AssignAndNotify. Colours that belong together sit
 * in a TColorGroup, whose index check runs on reads as well as writes. Fonts, bitmaps and pictures
 * are owned by their part, and the setters copy into the owned object instead of taking over the
 * caller's pointer.
 */
#pragma once
// The style objects of the styled menu: one per part of a menu (icon column, selected item, menu bar,
// glyphs, side bar, background, separator). Each reports a change to the styler it belongs to.

#include "controls/styled/StyGradient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/stdctrls/Captions.h"

#include <array>
#include <memory>

ZV_EXCEPTION_CLASS(EInvalidPropertyIndex, Exception);

// In DrawEdgeGradient these pick the end of the band that fades. For a horizontal band gtLeft is
// the left end and gtRight the right end; for a vertical band gtLeft is the bottom end and gtRight
// the top end. With gtLeft and gtRight the body of the band is ColorTo and the tip starts from
// Color, while with gtBoth the middle is Color and both tips run to ColorTo.
ZV_ENUM(TGradientType, gtLeft, gtRight, gtBoth);
ZV_ENUM(TSideBarVisibleIn, viFirstVisible, viFirstLevel, viAnyLevel);
ZV_ENUM(TDirection, dDownToUp, dUpToDown);
// DrawBackground treats bpXY like bpTopLeft: neither adds an alignment, so the picture lands at
// the offsets alone. bpTiled and bpStretched ignore the offsets; the other values add them to the
// aligned place.
ZV_ENUM(TBackgroundPosition, bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTopCenter, bpBottomCenter,
        bpTiled, bpStretched, bpCenter, bpXY);

class TCustomStyMenuStyler;

// A group of colours read and written by index; another index raises EInvalidPropertyIndex.
template <size_t N>
class TColorGroup {
public:
    explicit TColorGroup(std::array<TColor, N> Values) : values_(Values) {}
    TColor Get(Integer Index) const { return values_[Checked(Index)]; }
    void Set(Integer Index, TColor Value) { values_[Checked(Index)] = Value; }

private:
    // Both limits are tested while Index is still signed, so -1 is caught before the cast to
    // size_t could turn it into a huge subscript. For N = 2 the indexes 0 and 1 pass and 2 throws.
    static size_t Checked(Integer Index)
    {
        if (Index < 0 || Index >= Integer(N)) throw EInvalidPropertyIndex("Invalid property index %d.", {Index});
        return size_t(Index);
    }
    std::array<TColor, N> values_;
};

class TStyMenuPart : public TPersistent {
public:
    // The pointer is not owned and stays null until this is called. The function is not virtual
    // and sets this object alone, so a call on a TSideBar does not reach the two TBackground
    // objects inside it.
    void SetStyler(TCustomStyMenuStyler* Value) { styler_ = Value; }

protected:
    void Changed();
    template <class T>
    void Store(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] { Changed(); });
    }

private:
    TCustomStyMenuStyler* styler_ = nullptr;
};

// Base for parts with a two-colour fill, index 0 being the start colour and index 1 the end
// colour. GradientFillPart paints a solid area when the end colour is clNone and nothing when the
// start colour is clNone.
class TGradientBar : public TStyMenuPart {
public:
    TGradientBar(TColor Color, TColor ColorTo, TGradientDirection Direction);
    TColor GetColor(Integer Index) const { return colors_.Get(Index); }
    void SetColor(Integer Index, TColor Value);
    TColor Color() const { return colors_.Get(0); }
    TColor ColorTo() const { return colors_.Get(1); }
    TGradientDirection GradientDirection() const { return direction_; }
    void SetGradientDirection(TGradientDirection Value) { Store(direction_, Value); }
    void Assign(TPersistent* Source) override;

private:
    TColorGroup<2> colors_;
    TGradientDirection direction_;
};

// The colours of a check or radio box: colour, colour to, border, direction.
struct TBoxColors {
    // Check() and Radio() fill this struct by position, and three neighbouring members share the
    // type TColor, so a changed order would still compile and silently swap colours.
    TColor Color;
    TColor ColorTo;
    TColor Border;
    TGradientDirection Direction;
};

class TIconBar : public TGradientBar {
public:
    TIconBar();
    TColor GetCheckColor(Integer Index) const { return check_.Get(Index); }
    void SetCheckColor(Integer Index, TColor Value);
    TColor GetRadioColor(Integer Index) const { return radio_.Get(Index); }
    void SetRadioColor(Integer Index, TColor Value);
    TColor CheckBorder() const { return checkBorder_; }
    void SetCheckBorder(TColor Value) { Store(checkBorder_, Value); }
    TGradientDirection CheckGradientDirection() const { return checkDirection_; }
    void SetCheckGradientDirection(TGradientDirection Value) { Store(checkDirection_, Value); }
    TColor RadioBorder() const { return radioBorder_; }
    void SetRadioBorder(TColor Value) { Store(radioBorder_, Value); }
    TGradientDirection RadioGradientDirection() const { return radioDirection_; }
    void SetRadioGradientDirection(TGradientDirection Value) { Store(radioDirection_, Value); }
    TColor SeparatorColor() const { return separatorColor_; }
    void SetSeparatorColor(TColor Value) { Store(separatorColor_, Value); }
    Integer Size() const { return size_; }
    // At least 16.
    void SetSize(Integer Value) { Store(size_, std::max(Value, 16)); }
    // Returned by value, so the result is a snapshot: later setter calls do not alter it, and
    // writing to it neither changes the part nor calls Changed().
    TBoxColors Check() const { return {check_.Get(0), check_.Get(1), checkBorder_, checkDirection_}; }
    TBoxColors Radio() const { return {radio_.Get(0), radio_.Get(1), radioBorder_, radioDirection_}; }
    void Assign(TPersistent* Source) override;

private:
    TColorGroup<2> check_{{0x6FC0FF, clNone}};
    TColorGroup<2> radio_{{0x6FC0FF, clNone}};
    TColor checkBorder_ = 0x6F4B4B;
    TGradientDirection checkDirection_ = gdVertical;
    TColor radioBorder_ = 0x6F4B4B;
    TGradientDirection radioDirection_ = gdVertical;
    TColor separatorColor_ = clNone;
    // The initialiser bypasses SetSize, so a new default has to respect the minimum of 16 by
    // itself.
    Integer size_ = 24;
};

class TSelectedItem : public TGradientBar {
public:
    TSelectedItem();
    TColor GetMirrorColor(Integer Index) const { return mirror_.Get(Index); }
    void SetMirrorColor(Integer Index, TColor Value);
    TColor GetCheckColor(Integer Index) const { return check_.Get(Index); }
    void SetCheckColor(Integer Index, TColor Value);
    TColor GetRadioColor(Integer Index) const { return radio_.Get(Index); }
    void SetRadioColor(Integer Index, TColor Value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value) { Store(borderColor_, Value); }
    TColor CheckBorder() const { return checkBorder_; }
    void SetCheckBorder(TColor Value) { Store(checkBorder_, Value); }
    TColor RadioBorder() const { return radioBorder_; }
    void SetRadioBorder(TColor Value) { Store(radioBorder_, Value); }
    TGradientDirection CheckGradientDirection() const { return checkDirection_; }
    void SetCheckGradientDirection(TGradientDirection Value) { Store(checkDirection_, Value); }
    TGradientDirection RadioGradientDirection() const { return radioDirection_; }
    void SetRadioGradientDirection(TGradientDirection Value) { Store(radioDirection_, Value); }
    TFont* Font() const { return font_.get(); }
    // Copies into the existing font, so the caller keeps its own object and this call does not
    // replace the one handed out by Font(). font_ is dereferenced without a check and must have
    // been created by the constructor.
    void SetFont(TFont* Value) { font_->Assign(Value); }
    TFont* NotesFont() const { return notesFont_.get(); }
    void SetNotesFont(TFont* Value) { notesFont_->Assign(Value); }
    bool UseSystemFont() const { return useSystemFont_; }
    void SetUseSystemFont(bool Value) { Store(useSystemFont_, Value); }
    TBoxColors Check() const { return {check_.Get(0), check_.Get(1), checkBorder_, checkDirection_}; }
    TBoxColors Radio() const { return {radio_.Get(0), radio_.Get(1), radioBorder_, radioDirection_}; }
    void Assign(TPersistent* Source) override;

private:
    // DrawMirrorBox takes a first mirror colour of clNone to mean no mirror and then paints the
    // whole box with one gradient; the second mirror colour counts only when the first is set.
    TColorGroup<2> mirror_{{clNone, clNone}};
    TColorGroup<2> check_{{0x3E80FE, clNone}};
    TColorGroup<2> radio_{{0x3E80FE, clNone}};
    TColor borderColor_ = 0x6F4B4B;
    TColor checkBorder_ = 0x6F4B4B;
    TColor radioBorder_ = 0x6F4B4B;
    TGradientDirection checkDirection_ = gdVertical;
    TGradientDirection radioDirection_ = gdVertical;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TFont> notesFont_;
    bool useSystemFont_ = true;
};

// Keeps two looks side by side, selected and hover, each with four colours, a direction, a border
// and a text colour, besides the inherited gradient.
class TRootItem : public TGradientBar {
public:
    TRootItem();
    // Colour, colour to, mirror, mirror to.
    TColor GetSelectedColor(Integer Index) const { return selected_.Get(Index); }
    void SetSelectedColor(Integer Index, TColor Value);
    TColor GetHoverColor(Integer Index) const { return hover_.Get(Index); }
    void SetHoverColor(Integer Index, TColor Value);
    TGradientDirection SelectedGradientDirection() const { return selectedDirection_; }
    void SetSelectedGradientDirection(TGradientDirection Value) { Store(selectedDirection_, Value); }
    TGradientDirection HoverGradientDirection() const { return hoverDirection_; }
    void SetHoverGradientDirection(TGradientDirection Value) { Store(hoverDirection_, Value); }
    TColor SelectedBorderColor() const { return selectedBorder_; }
    void SetSelectedBorderColor(TColor Value) { Store(selectedBorder_, Value); }
    TColor SelectedTextColor() const { return selectedText_; }
    void SetSelectedTextColor(TColor Value) { Store(selectedText_, Value); }
    TColor HoverBorderColor() const { return hoverBorder_; }
    void SetHoverBorderColor(TColor Value) { Store(hoverBorder_, Value); }
    TColor HoverTextColor() const { return hoverText_; }
    void SetHoverTextColor(TColor Value) { Store(hoverText_, Value); }
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    bool UseSystemFont() const { return useSystemFont_; }
    void SetUseSystemFont(bool Value) { Store(useSystemFont_, Value); }
    void Assign(TPersistent* Source) override;

private:
    // The mirror pair in entries 2 and 3 starts as clNone. Indexes 0 to 3 are valid here, against
    // 0 and 1 in the groups of two.
    TColorGroup<4> selected_{{0xF2E8E8, 0xCDB8B9, clNone, clNone}};
    TColorGroup<4> hover_{{0xCFF6FF, 0x9DD8FF, clNone, clNone}};
    TGradientDirection selectedDirection_ = gdVertical;
    TGradientDirection hoverDirection_ = gdVertical;
    TColor selectedBorder_ = 0x947C7C;
    TColor selectedText_ = clWindowText;
    TColor hoverBorder_ = 0x6F4B4B;
    TColor hoverText_ = clWindowText;
    std::unique_ptr<TFont> font_;
    bool useSystemFont_ = true;
};

// A gradient with an optional picture on it. DrawBackground takes the margins off the rectangle
// first, then fills the rest, then places the picture in it.
class TBackground : public TGradientBar {
public:
    TBackground();
    // Made on first use.
    TPicture* Image();
    void SetImage(TPicture* Value) { Image()->Assign(Value); }
    // Lets a caller test for a picture without calling Image(), which would create one as a side
    // effect. DrawBackground asks here first and calls Image() only after a true result.
    bool HasImage() const;
    TBackgroundPosition Position() const { return position_; }
    void SetPosition(TBackgroundPosition Value) { Store(position_, Value); }
    Integer MarginX() const { return marginX_; }
    // Taken off both sides: a width of 100 with MarginX 10 leaves 80. If nothing is left in either
    // direction, DrawBackground draws neither gradient nor picture.
    void SetMarginX(Integer Value) { Store(marginX_, Value); }
    Integer MarginY() const { return marginY_; }
    void SetMarginY(Integer Value) { Store(marginY_, Value); }
    Integer OffsetX() const { return offsetX_; }
    // Added after the alignment and not limited in range, so a negative value moves the picture
    // left; whatever falls outside the margins is clipped by DrawBackground.
    void SetOffsetX(Integer Value) { Store(offsetX_, Value); }
    Integer OffsetY() const { return offsetY_; }
    void SetOffsetY(Integer Value) { Store(offsetY_, Value); }
    void Assign(TPersistent* Source) override;

private:
    std::unique_ptr<TPicture> image_;
    TBackgroundPosition position_ = bpCenter;
    Integer offsetX_ = 0;
    Integer offsetY_ = 0;
    Integer marginX_ = 0;
    Integer marginY_ = 0;
};

class TSeparator : public TGradientBar {
public:
    TSeparator();
    Integer Width() const { return width_; }
    void SetWidth(Integer Value) { Store(width_, Value); }
    TGradientType GradientType() const { return type_; }
    void SetGradientType(TGradientType Value) { Store(type_, Value); }
    Integer GradientWidth() const { return gradientWidth_; }
    void SetGradientWidth(Integer Value) { Store(gradientWidth_, Value); }
    Integer Margin() const { return margin_; }
    void SetMargin(Integer Value) { Store(margin_, Value); }
    void Assign(TPersistent* Source) override;

private:
    Integer width_ = 1;
    TGradientType type_ = gtBoth;
    // A gradient width of 0 makes DrawEdgeGradient paint no fading tips: with gtBoth the band is
    // then solid Color, with gtLeft or gtRight solid ColorTo.
    Integer gradientWidth_ = 0;
    Integer margin_ = 2;
};

// Owns the three glyph bitmaps. The setters dereference them directly, so the constructor must
// have made all three; the caller's bitmap stays with the caller.
class TMenuGlyphs : public TStyMenuPart {
public:
    TMenuGlyphs();
    TBitmap* SubMenu() const { return subMenu_.get(); }
    void SetSubMenu(TBitmap* Value) { subMenu_->Assign(Value); }
    TBitmap* Check() const { return check_.get(); }
    void SetCheck(TBitmap* Value) { check_->Assign(Value); }
    TBitmap* Radio() const { return radio_.get(); }
    void SetRadio(TBitmap* Value) { radio_->Assign(Value); }
    void Assign(TPersistent* Source) override;

private:
    std::unique_ptr<TBitmap> subMenu_;
    std::unique_ptr<TBitmap> check_;
    std::unique_ptr<TBitmap> radio_;
};

// A caption written across a bar: rotated text with optional shadow and highlight copies.
class TBarCaption : public TStyMenuPart {
public:
    TBarCaption();
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& Value) { Store(caption_, Value); }
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value) { Store(alignment_, Value); }
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value) { Store(shadowColor_, Value); }
    // Offset of the shadow and highlight copies.
    Integer Depth() const { return depth_; }
    void SetDepth(Integer Value) { Store(depth_, Value); }
    TDirection Direction() const { return direction_; }
    void SetDirection(TDirection Value) { Store(direction_, Value); }
    TColor HighlightColor() const { return highlightColor_; }
    void Assign(TPersistent* Source) override;

private:
    AnsiString caption_;
    std::unique_ptr<TFont> font_;
    TAlignment alignment_ = taLeftJustify;
    TColor shadowColor_ = clNone;
    Integer depth_ = 1;
    TDirection direction_ = dDownToUp;
    TColor highlightColor_ = clNone;
};

// Combines a caption with a splitter and two separate TBackground objects. It derives from
// TBarCaption and not from TGradientBar, so it has no Color() or ColorTo() of its own; those
// belong to the nested objects.
class TSideBar : public TBarCaption {
public:
    TSideBar();
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { Store(visible_, Value); }
    TSideBarVisibleIn VisibleIn() const { return visibleIn_; }
    void SetVisibleIn(TSideBarVisibleIn Value) { Store(visibleIn_, Value); }
    Integer Size() const { return size_; }
    void SetSize(Integer Value) { Store(size_, Value); }
    TColor GetSplitterColor(Integer Index) const { return splitter_.Get(Index); }
    void SetSplitterColor(Integer Index, TColor Value);
    Integer SplitterWidth() const { return splitterWidth_; }
    void SetSplitterWidth(Integer Value) { Store(splitterWidth_, Value); }
    Integer SplitterMargin() const { return splitterMargin_; }
    void SetSplitterMargin(Integer Value) { Store(splitterMargin_, Value); }
    Integer SplitterGradientWidth() const { return splitterGradientWidth_; }
    void SetSplitterGradientWidth(Integer Value) { Store(splitterGradientWidth_, Value); }
    TGradientType SplitterGradientType() const { return splitterGradientType_; }
    void SetSplitterGradientType(TGradientType Value) { Store(splitterGradientType_, Value); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value) { Store(borderColor_, Value); }
    TBackground* Image() const { return image_.get(); }
    void SetImage(TBackground* Value) { image_->Assign(Value); }
    TBackground* Background() const { return background_.get(); }
    void SetBackground(TBackground* Value) { background_->Assign(Value); }
    // The height of the drop-down it was last drawn in.
    Integer DrawnHeight() const { return drawnHeight_; }
    // Writes the field directly and not through Store, so recording a height during a draw does
    // not call Changed() and is not reported as a change of style.
    void SetDrawnHeight(Integer Value) { drawnHeight_ = Value; }
    void Assign(TPersistent* Source) override;

private:
    bool visible_ = false;
    TSideBarVisibleIn visibleIn_ = viFirstVisible;
    Integer size_ = 24;
    TColorGroup<2> splitter_{{0x808080, clNone}};
    Integer splitterWidth_ = 1;
    Integer splitterMargin_ = 0;
    Integer splitterGradientWidth_ = 0;
    TGradientType splitterGradientType_ = gtBoth;
    TColor borderColor_ = 0xA19D9D;
    std::unique_ptr<TBackground> image_;
    std::unique_ptr<TBackground> background_;
    Integer drawnHeight_ = 0;
};
