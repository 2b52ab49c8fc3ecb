/*
 * Implements the parts that make up a menu's look: gradient bars, glyphs, the caption and the side
 * bar. Most parts derive from TGradientBar, which holds a colour pair and a direction, and add
 * their own colours, borders or fonts. The indexed colour setters store a value and then call
 * Changed, which passes the news to the styler if there is one. Assign copies the fields of the
 * derived class first and then calls its base class, so the notification follows the copying. The
 * tables at the end describe the properties of each class by name, accessors, index, type and
 * default.
 */
#include "controls/styled/StyMenuParts.h"

#include "controls/styled/StyMenus.h"
#include "platform/rtl/Streams.h"

namespace {

// Gives the caller a private copy of the shared menu font, so changing a part's font leaves
// MenuFont() alone. It is a snapshot: later changes to the menu font do not reach it. The copied
// colour is always replaced by Color, even when the caller passes none.
std::unique_ptr<TFont> MenuFontCopy(Integer SizeDelta = 0, TColor Color = clWindowText)
{
    auto font = std::make_unique<TFont>();
    font->Assign(MenuFont());
    // SizeDelta is relative to the copied size: with -2, a menu font of size 9 gives 7. Zero skips
    // the call and leaves the size exactly as assigned.
    if (SizeDelta) font->SetSize(font->Size() + SizeDelta);
    font->SetColor(Color);
    return font;
}

// A monochrome glyph of the library's resources (white is its transparent colour).
std::unique_ptr<TBitmap> Glyph(const char* Name)
{
    // The stream lives only until this function returns, so the bitmap has to be loaded completely
    // here. The caller owns the result.
    auto bitmap = std::make_unique<TBitmap>();
    TResourceStream stream(Name);
    bitmap->LoadFromStream(&stream);
    return bitmap;
}

}  // namespace

// A part without a styler, for instance while it is still being constructed, changes silently.
// Code in this file that alters a part's state should end here, or the styler will not hear of it.
void TStyMenuPart::Changed()
{
    if (styler_) styler_->PartChanged();
}

TGradientBar::TGradientBar(TColor Color, TColor ColorTo, TGradientDirection Direction)
    : colors_({Color, ColorTo}), direction_(Direction)
{
}

// Index 0 is the start colour and 1 the end colour, matching the Color and ColorTo entries in the
// property tables. There is no test for an unchanged value, so setting the same colour again still
// notifies the styler.
void TGradientBar::SetColor(Integer Index, TColor Value)
{
    colors_.Set(Index, Value);
    Changed();
}

void TGradientBar::Assign(TPersistent* Source)
{
    // The cast accepts any class derived from TGradientBar, so a separator can take its gradient
    // from an icon bar, for example. A null or unrelated source gives null and goes to the
    // inherited Assign, without reaching Changed here.
    auto* other = dynamic_cast<TGradientBar*>(Source);
    if (!other) return TStyMenuPart::Assign(Source);
    colors_ = other->colors_;
    direction_ = other->direction_;
    Changed();
}

// TColor values are laid out as 0xBBGGRR, so 0xBBA0A1 means blue BB, green A0 and red A1. The same
// two colours and direction are declared as defaults in the iconBar table; change both places
// together.
TIconBar::TIconBar() : TGradientBar(0xFFF9F9, 0xBBA0A1, gdHorizontal) {}

void TIconBar::SetCheckColor(Integer Index, TColor Value)
{
    check_.Set(Index, Value);
    Changed();
}

void TIconBar::SetRadioColor(Integer Index, TColor Value)
{
    radio_.Set(Index, Value);
    Changed();
}

void TIconBar::Assign(TPersistent* Source)
{
    // A source that is some other kind of gradient bar skips this block, and only its gradient is
    // copied by the base call below. When the cast succeeds, the base cast must succeed too, so
    // the fields copied here are never left without the closing notification.
    if (auto* other = dynamic_cast<TIconBar*>(Source)) {
        check_ = other->check_;
        radio_ = other->radio_;
        checkBorder_ = other->checkBorder_;
        checkDirection_ = other->checkDirection_;
        radioBorder_ = other->radioBorder_;
        radioDirection_ = other->radioDirection_;
        separatorColor_ = other->separatorColor_;
        size_ = other->size_;
    }
    TGradientBar::Assign(Source);
}

// Both fonts start from the menu font, with the notes font two sizes smaller. Each is a separate
// object owned by this part, so they can be changed independently.
TSelectedItem::TSelectedItem()
    : TGradientBar(0xC2EEFF, clNone, gdVertical), font_(MenuFontCopy()), notesFont_(MenuFontCopy(-2))
{
}

// The mirror colours are a second pair beside the inherited one, with their own indices 0 and 1.
// TRootItem does it differently and keeps its mirror colours at indices 2 and 3 of a single set.
void TSelectedItem::SetMirrorColor(Integer Index, TColor Value)
{
    mirror_.Set(Index, Value);
    Changed();
}

void TSelectedItem::SetCheckColor(Integer Index, TColor Value)
{
    check_.Set(Index, Value);
    Changed();
}

void TSelectedItem::SetRadioColor(Integer Index, TColor Value)
{
    radio_.Set(Index, Value);
    Changed();
}

void TSelectedItem::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TSelectedItem*>(Source)) {
        mirror_ = other->mirror_;
        check_ = other->check_;
        radio_ = other->radio_;
        borderColor_ = other->borderColor_;
        checkBorder_ = other->checkBorder_;
        radioBorder_ = other->radioBorder_;
        checkDirection_ = other->checkDirection_;
        radioDirection_ = other->radioDirection_;
        // Copies the font's contents into the existing object instead of sharing the pointer. Both
        // parts keep their own fonts, and pointers to this part's font stay valid.
        font_->Assign(other->font_.get());
        notesFont_->Assign(other->notesFont_.get());
        useSystemFont_ = other->useSystemFont_;
    }
    // Must come last: it copies the gradient and calls Changed, at which point the styler should
    // find all the fields above already updated.
    TGradientBar::Assign(Source);
}

TRootItem::TRootItem() : TGradientBar(0xE5D7D7, 0xF7F2F2, gdHorizontal), font_(MenuFontCopy()) {}

// Index runs from 0 to 3: 0 and 1 are the selected gradient, 2 and 3 its mirror gradient. For
// example, SetSelectedColor(2, c) changes what is published as SelectedColorMirror.
void TRootItem::SetSelectedColor(Integer Index, TColor Value)
{
    selected_.Set(Index, Value);
    Changed();
}

// Uses the same four-slot layout as the selected colours: the main pair at 0 and 1, the mirror
// pair at 2 and 3.
void TRootItem::SetHoverColor(Integer Index, TColor Value)
{
    hover_.Set(Index, Value);
    Changed();
}

void TRootItem::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TRootItem*>(Source)) {
        selected_ = other->selected_;
        hover_ = other->hover_;
        selectedDirection_ = other->selectedDirection_;
        hoverDirection_ = other->hoverDirection_;
        selectedBorder_ = other->selectedBorder_;
        selectedText_ = other->selectedText_;
        hoverBorder_ = other->hoverBorder_;
        hoverText_ = other->hoverText_;
        font_->Assign(other->font_.get());
        useSystemFont_ = other->useSystemFont_;
    }
    TGradientBar::Assign(Source);
}

TBackground::TBackground() : TGradientBar(0xFFFAFD, clNone, gdVertical) {}

// The picture is created on first use, so callers never get null, but merely asking for it
// allocates one. Use HasImage to find out whether there is something to draw.
TPicture* TBackground::Image()
{
    if (!image_) image_ = std::make_unique<TPicture>();
    return image_.get();
}

bool TBackground::HasImage() const
{
    // Tests the pointer directly instead of calling Image(), which would create a picture and
    // could not be used from a const method. A picture without a graphic, or with an empty one,
    // counts as no image.
    return image_ && image_->Graphic() && !image_->Graphic()->Empty();
}

void TBackground::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TBackground*>(Source)) {
        if (other->image_) Image()->Assign(other->image_.get());
        position_ = other->position_;
        marginX_ = other->marginX_;
        marginY_ = other->marginY_;
        offsetX_ = other->offsetX_;
        offsetY_ = other->offsetY_;
    }
    TGradientBar::Assign(Source);
}

TSeparator::TSeparator() : TGradientBar(0x8F6D6E, clNone, gdHorizontal) {}

void TSeparator::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TSeparator*>(Source)) {
        width_ = other->width_;
        type_ = other->type_;
        gradientWidth_ = other->gradientWidth_;
        margin_ = other->margin_;
    }
    TGradientBar::Assign(Source);
}

// Each instance loads its own three bitmaps from the resources, so replacing the contents of one
// glyph does not affect other instances.
TMenuGlyphs::TMenuGlyphs()
    : subMenu_(Glyph("ADVSUBMENUITEM")), check_(Glyph("ADVCHECKITEM")), radio_(Glyph("ADVRADIOITEM"))
{
}

void TMenuGlyphs::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TMenuGlyphs*>(Source);
    if (!other) return TStyMenuPart::Assign(Source);
    // Copies into the bitmaps created by the constructor; neither object gives up or shares
    // ownership.
    subMenu_->Assign(other->subMenu_.get());
    check_->Assign(other->check_.get());
    radio_->Assign(other->radio_.get());
    Changed();
}

// Unlike the item parts, the caption does not start from the menu font but builds its own, a
// white, bold italic one.
TBarCaption::TBarCaption() : font_(std::make_unique<TFont>())
{
    font_->SetName("Tahoma");
    font_->SetSize(14);
    font_->SetColor(clWhite);
    font_->SetStyle({fsBold, fsItalic});
}

void TBarCaption::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TBarCaption*>(Source);
    if (!other) return TStyMenuPart::Assign(Source);
    caption_ = other->caption_;
    font_->Assign(other->font_.get());
    alignment_ = other->alignment_;
    shadowColor_ = other->shadowColor_;
    depth_ = other->depth_;
    direction_ = other->direction_;
    Changed();
}

// Both members are complete TBackground parts with their own gradient and image settings. They
// exist from construction on, so Assign can write into them without a null check.
TSideBar::TSideBar() : image_(std::make_unique<TBackground>()), background_(std::make_unique<TBackground>()) {}

void TSideBar::SetSplitterColor(Integer Index, TColor Value)
{
    splitter_.Set(Index, Value);
    Changed();
}

void TSideBar::Assign(TPersistent* Source)
{
    // A plain TBarCaption as source skips this block and transfers only the caption settings
    // through the base call.
    if (auto* other = dynamic_cast<TSideBar*>(Source)) {
        visible_ = other->visible_;
        visibleIn_ = other->visibleIn_;
        size_ = other->size_;
        splitter_ = other->splitter_;
        splitterWidth_ = other->splitterWidth_;
        splitterMargin_ = other->splitterMargin_;
        splitterGradientWidth_ = other->splitterGradientWidth_;
        splitterGradientType_ = other->splitterGradientType_;
        borderColor_ = other->borderColor_;
        // The nested parts are copied through their own Assign, which also calls Changed on them.
        // The side bar's own notification follows later, from TBarCaption::Assign.
        image_->Assign(other->image_.get());
        background_->Assign(other->background_.get());
    }
    TBarCaption::Assign(Source);
}

namespace {

// Adds the three properties common to all gradient parts and returns the table, so that callers
// can go on chaining. Index, Type and Default each refer to the Property just before them. Color
// and ColorTo share one pair of accessors and differ only in the index, 0 or 1.
template <class C>
TPublished<C> GradientProperties(TPublished<C> P, TColor Color, TColor ColorTo, TGradientDirection Direction)
{
    return P.Property("Color", &C::GetColor, &C::SetColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(Color)
        .Property("ColorTo", &C::GetColor, &C::SetColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(ColorTo)
        .Property("GradientDirection", &C::GradientDirection, &C::SetGradientDirection)
        .Default(Direction);
}

// By Delphi convention a declared default does not set anything; it is the value a property may
// have without being saved. It therefore has to equal what a newly constructed part holds, here
// and in the tables below.
const TPublished<TGradientBar> gradientBar = GradientProperties(TPublished<TGradientBar>(), 0xD8BDAF, clNone, gdVertical);

// Check and radio marks have separate accessors and indices but the same default colours, so a
// change to one default usually calls for the same change to the other.
const TPublished<TIconBar> iconBar =
    GradientProperties(TPublished<TIconBar>(), 0xFFF9F9, 0xBBA0A1, gdHorizontal)
        .Property("CheckColor", &TIconBar::GetCheckColor, &TIconBar::SetCheckColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0x6FC0FF)
        .Property("CheckColorTo", &TIconBar::GetCheckColor, &TIconBar::SetCheckColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("CheckBorder", &TIconBar::CheckBorder, &TIconBar::SetCheckBorder)
        .Type(TypeInfoTColor())
        .Default(0x6F4B4B)
        .Property("CheckGradientDirection", &TIconBar::CheckGradientDirection, &TIconBar::SetCheckGradientDirection)
        .Default(gdVertical)
        .Property("RadioColor", &TIconBar::GetRadioColor, &TIconBar::SetRadioColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0x6FC0FF)
        .Property("RadioColorTo", &TIconBar::GetRadioColor, &TIconBar::SetRadioColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("RadioBorder", &TIconBar::RadioBorder, &TIconBar::SetRadioBorder)
        .Type(TypeInfoTColor())
        .Default(0x6F4B4B)
        .Property("RadioGradientDirection", &TIconBar::RadioGradientDirection, &TIconBar::SetRadioGradientDirection)
        .Default(gdVertical)
        .Property("SeparatorColor", &TIconBar::SeparatorColor, &TIconBar::SetSeparatorColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("Size", &TIconBar::Size, &TIconBar::SetSize)
        .Default(24);

// The fonts are objects and are listed without a default, unlike the plain values around them. The
// check and radio colours differ from those of the icon bar: 0x3E80FE is red FE, green 80, blue
// 3E, a stronger orange than 0x6FC0FF.
const TPublished<TSelectedItem> selectedItem =
    GradientProperties(TPublished<TSelectedItem>(), 0xC2EEFF, clNone, gdVertical)
        .Property("ColorMirror", &TSelectedItem::GetMirrorColor, &TSelectedItem::SetMirrorColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("ColorMirrorTo", &TSelectedItem::GetMirrorColor, &TSelectedItem::SetMirrorColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("BorderColor", &TSelectedItem::BorderColor, &TSelectedItem::SetBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x6F4B4B)
        .Property("Font", &TSelectedItem::Font, &TSelectedItem::SetFont)
        .Property("NotesFont", &TSelectedItem::NotesFont, &TSelectedItem::SetNotesFont)
        .Property("UseSystemFont", &TSelectedItem::UseSystemFont, &TSelectedItem::SetUseSystemFont)
        .Default(true)
        .Property("CheckColor", &TSelectedItem::GetCheckColor, &TSelectedItem::SetCheckColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0x3E80FE)
        .Property("CheckColorTo", &TSelectedItem::GetCheckColor, &TSelectedItem::SetCheckColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("CheckBorder", &TSelectedItem::CheckBorder, &TSelectedItem::SetCheckBorder)
        .Type(TypeInfoTColor())
        .Default(0x6F4B4B)
        .Property("CheckGradientDirection", &TSelectedItem::CheckGradientDirection,
                  &TSelectedItem::SetCheckGradientDirection)
        .Default(gdVertical)
        .Property("RadioColor", &TSelectedItem::GetRadioColor, &TSelectedItem::SetRadioColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0x3E80FE)
        .Property("RadioColorTo", &TSelectedItem::GetRadioColor, &TSelectedItem::SetRadioColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("RadioBorder", &TSelectedItem::RadioBorder, &TSelectedItem::SetRadioBorder)
        .Type(TypeInfoTColor())
        .Default(0x6F4B4B)
        .Property("RadioGradientDirection", &TSelectedItem::RadioGradientDirection,
                  &TSelectedItem::SetRadioGradientDirection)
        .Default(gdVertical);

// Four published names map to one accessor pair for the selected colours, and four more to another
// for the hover colours. The index alone tells them apart, so a wrong number would silently
// redirect a property to a different colour.
const TPublished<TRootItem> rootItem =
    GradientProperties(TPublished<TRootItem>(), 0xE5D7D7, 0xF7F2F2, gdHorizontal)
        .Property("Font", &TRootItem::Font, &TRootItem::SetFont)
        .Property("UseSystemFont", &TRootItem::UseSystemFont, &TRootItem::SetUseSystemFont)
        .Default(true)
        .Property("SelectedColor", &TRootItem::GetSelectedColor, &TRootItem::SetSelectedColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0xF2E8E8)
        .Property("SelectedColorTo", &TRootItem::GetSelectedColor, &TRootItem::SetSelectedColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(0xCDB8B9)
        .Property("SelectedColorMirror", &TRootItem::GetSelectedColor, &TRootItem::SetSelectedColor)
        .Index(2)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("SelectedColorMirrorTo", &TRootItem::GetSelectedColor, &TRootItem::SetSelectedColor)
        .Index(3)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("SelectedGradientDirection", &TRootItem::SelectedGradientDirection,
                  &TRootItem::SetSelectedGradientDirection)
        .Default(gdVertical)
        .Property("HoverGradientDirection", &TRootItem::HoverGradientDirection, &TRootItem::SetHoverGradientDirection)
        .Default(gdVertical)
        .Property("SelectedBorderColor", &TRootItem::SelectedBorderColor, &TRootItem::SetSelectedBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x947C7C)
        .Property("SelectedTextColor", &TRootItem::SelectedTextColor, &TRootItem::SetSelectedTextColor)
        .Type(TypeInfoTColor())
        .Default(clWindowText)
        .Property("HoverColor", &TRootItem::GetHoverColor, &TRootItem::SetHoverColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0xCFF6FF)
        .Property("HoverColorTo", &TRootItem::GetHoverColor, &TRootItem::SetHoverColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(0x9DD8FF)
        .Property("HoverColorMirror", &TRootItem::GetHoverColor, &TRootItem::SetHoverColor)
        .Index(2)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("HoverColorMirrorTo", &TRootItem::GetHoverColor, &TRootItem::SetHoverColor)
        .Index(3)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("HoverBorderColor", &TRootItem::HoverBorderColor, &TRootItem::SetHoverBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x6F4B4B)
        .Property("HoverTextColor", &TRootItem::HoverTextColor, &TRootItem::SetHoverTextColor)
        .Type(TypeInfoTColor())
        .Default(clWindowText);

// Image is read through the getter that creates the picture on demand, so reading this property
// allocates one for a background that had none.
const TPublished<TBackground> background =
    GradientProperties(TPublished<TBackground>(), 0xFFFAFD, clNone, gdVertical)
        .Property("Image", &TBackground::Image, &TBackground::SetImage)
        .Property("Position", &TBackground::Position, &TBackground::SetPosition)
        .Default(bpCenter)
        .Property("MarginX", &TBackground::MarginX, &TBackground::SetMarginX)
        .Default(0)
        .Property("MarginY", &TBackground::MarginY, &TBackground::SetMarginY)
        .Default(0)
        .Property("OffsetX", &TBackground::OffsetX, &TBackground::SetOffsetX)
        .Default(0)
        .Property("OffsetY", &TBackground::OffsetY, &TBackground::SetOffsetY)
        .Default(0);

// The gradient defaults repeat those of the TSeparator constructor, including the horizontal
// direction, where the plain gradient bar uses vertical.
const TPublished<TSeparator> separator = GradientProperties(TPublished<TSeparator>(), 0x8F6D6E, clNone, gdHorizontal)
                                             .Property("Width", &TSeparator::Width, &TSeparator::SetWidth)
                                             .Default(1)
                                             .Property("GradientType", &TSeparator::GradientType,
                                                       &TSeparator::SetGradientType)
                                             .Default(gtBoth)
                                             .Property("GradientWidth", &TSeparator::GradientWidth,
                                                       &TSeparator::SetGradientWidth)
                                             .Default(0)
                                             .Property("Margin", &TSeparator::Margin, &TSeparator::SetMargin)
                                             .Default(2);

const TPublished<TMenuGlyphs> glyphs = TPublished<TMenuGlyphs>()
                                           .Property("SubMenu", &TMenuGlyphs::SubMenu, &TMenuGlyphs::SetSubMenu)
                                           .Property("Check", &TMenuGlyphs::Check, &TMenuGlyphs::SetCheck)
                                           .Property("Radio", &TMenuGlyphs::Radio, &TMenuGlyphs::SetRadio);

const TPublished<TBarCaption> barCaption =
    TPublished<TBarCaption>()
        .Property("Caption", &TBarCaption::Caption, &TBarCaption::SetCaption)
        .Property("Font", &TBarCaption::Font, &TBarCaption::SetFont)
        .Property("Alignment", &TBarCaption::Alignment, &TBarCaption::SetAlignment)
        .Default(taLeftJustify)
        .Property("ShadowColor", &TBarCaption::ShadowColor, &TBarCaption::SetShadowColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("Depth", &TBarCaption::Depth, &TBarCaption::SetDepth)
        .Default(1)
        .Property("Direction", &TBarCaption::Direction, &TBarCaption::SetDirection)
        .Default(dDownToUp);

// Image and Background are nested parts whose own properties come from the background table.
// SplitterColor and SplitterColorTo are indices 0 and 1 of the splitter pair set by
// SetSplitterColor.
const TPublished<TSideBar> sideBar =
    TPublished<TSideBar>()
        .Property("Visible", &TSideBar::Visible, &TSideBar::SetVisible)
        .Default(false)
        .Property("VisibleIn", &TSideBar::VisibleIn, &TSideBar::SetVisibleIn)
        .Default(viFirstVisible)
        .Property("Image", &TSideBar::Image, &TSideBar::SetImage)
        .Property("Background", &TSideBar::Background, &TSideBar::SetBackground)
        .Property("Size", &TSideBar::Size, &TSideBar::SetSize)
        .Default(24)
        .Property("SplitterColor", &TSideBar::GetSplitterColor, &TSideBar::SetSplitterColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(0x808080)
        .Property("SplitterColorTo", &TSideBar::GetSplitterColor, &TSideBar::SetSplitterColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("SplitterWidth", &TSideBar::SplitterWidth, &TSideBar::SetSplitterWidth)
        .Default(1)
        .Property("SplitterMargin", &TSideBar::SplitterMargin, &TSideBar::SetSplitterMargin)
        .Default(0)
        .Property("SplitterGradientWidth", &TSideBar::SplitterGradientWidth, &TSideBar::SetSplitterGradientWidth)
        .Default(0)
        .Property("SplitterGradientType", &TSideBar::SplitterGradientType, &TSideBar::SetSplitterGradientType)
        .Default(gtBoth)
        .Property("BorderColor", &TSideBar::BorderColor, &TSideBar::SetBorderColor)
        .Type(TypeInfoTColor())
        .Default(0xA19D9D);

}  // namespace
