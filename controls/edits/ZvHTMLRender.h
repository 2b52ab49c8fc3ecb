#pragma once
// The renderer of the HTML subset: parses text into a TZvHTMLData (its own or one a host hands in),
// measures on a canvas over a 1 x 1 bitmap, and asks its host for pictures and variables.

#include "controls/edits/ZvHTMLItems.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Cursors.h"

#include <memory>

class TZvHookComponent;

using TZvHTMLPictureEvent = TDelegate<void(TObject* Sender, const WideString& Source, TPicture* Picture)>;
using TZvHTMLGraphicEvent = TDelegate<void(TObject* Sender, const WideString& Source, TGraphic*& Graphic)>;
using TZvHTMLVariableEvent = TDelegate<void(TObject* Sender, const WideString& Name, WideString& Value)>;
using TZvHTMLInputChangeEvent = TDelegate<void(TObject* Sender, TZvHTMLItem* Input)>;
using TZvHTMLControlEvent = TDelegate<void(TObject* Sender, TControl* Control)>;
using TZvHTMLControlPositionEvent =
    TDelegate<void(TObject* Sender, TControl* Control, Integer& TopOffset, Integer& LeftOffset, Integer UserData)>;
using TZvHTMLControlVisibleEvent =
    TDelegate<void(TObject* Sender, TControl* Control, bool& Visible, Integer UserData)>;

using TZvHTMLLinkClickEvent = TDelegate<void(TObject* Sender, const WideString& HRef)>;
using TZvHTMLImageNeededEvent = TZvHTMLPictureEvent;
using TZvHTMLVariableNeededEvent = TZvHTMLVariableEvent;

class TPopupMenu;

// Colours a host imposes on the runs that set none of their own (no ColorNesting).
struct TZvHTMLImposedColors {
    TColor SelectedBack = clNone;
    TColor SelectedText = clNone;
    TColor Back = clNone;
    TColor Text = clNone;
};

class TZvHTMLRender : public TObject {
public:
    TZvHTMLRender();
    ~TZvHTMLRender() override;
    TZvHTMLRender(const TZvHTMLRender&) = delete;
    TZvHTMLRender& operator=(const TZvHTMLRender&) = delete;

    TZvHTMLData* OwnData() const { return ownData_.get(); }
    // The data being worked on: OwnData, or the target of a parse while it runs.
    TZvHTMLData* Data() const { return data_; }

    // Clears Target and fills it from Text; WrapMode breaks lines wider than WrapWidth. Never raises the
    // library's exceptions: a failure leaves Target empty.
    void Parse(const WideString& Text, Integer WrapWidth, TZvHTMLData* Target, bool WrapMode);
    void Parse(const WideString& Text, Integer WrapWidth = 0, bool WrapMode = false)
    {
        Parse(Text, WrapWidth, ownData_.get(), WrapMode);
    }

    // The defaults of the own data from a host's font and link look, before a parse.
    void Prepare(TFont* Font, TColor LinkColor, TFontStyles LinkStyle);

    // Measures every item and sets each line's width, height and descent on its break item, and the text's
    // TextWidth and TextHeight.
    void Layout(TZvHTMLData& Target);

    // Paints Data into Rect of Canvas, scrolled by Scroll; text colours are moved away from Contrast unless
    // it is clNone. Goes through a buffer: what lies under Rect stays where nothing is painted.
    void Draw(TCanvas* Canvas, const TPoint& Scroll, TColor Contrast, const TRect& Rect)
    {
        Draw(Canvas, Scroll, Contrast, Rect, nullptr);
    }
    void Draw(TCanvas* Canvas, const TPoint& Scroll, TColor Contrast, const TRect& Rect,
              const TZvHTMLImposedColors* Imposed);
    // The item under Point (relative to Rect's origin), or null; an empty Rect means LastRect.
    TZvHTMLItem* ItemAt(const TPoint& Point, const TPoint& Scroll, const TRect& Rect);
    bool LinkAt(const TPoint& Point, const TPoint& Scroll, WideString& Link, const TRect& Rect);
    // The x where a line starts in a rectangle Width wide.
    static Integer LineStart(const TZvHTMLBreakItem& Line, Integer Width);
    // Move SelectedItem through Focusables, wrapping round.
    void FocusNext();
    void FocusPrevious();

    // Messages of Control then arrive here (keys, moves, releases); null detaches.
    void Attach(TWinControl* Control);
    TWinControl* AttachedControl() const;
    TZvHookComponent* Hook() const { return hook_.get(); }

    // The graphic event first (its graphic copied into Picture), else the picture event; failures are
    // swallowed.
    virtual void RequestPicture(const WideString& Source, TPicture* Picture);
    // Null when no handler gives one.
    virtual TGraphic* RequestGraphic(const WideString& Source);
    void RequestVariable(const WideString& Name, WideString& Value);

    // The width of an item's text in its font (right - left + 1 of its single-line extent; 0 when empty).
    Integer MeasureText(const TZvHTMLItem& Item) { return MeasureText(Item, Item.RunText); }
    Integer MeasureText(const TZvHTMLItem& Item, const WideString& Text);
    // The metrics of an item's font.
    TTextMetric FontMetrics(const TZvHTMLItem& Item);

    // The list counter of the last parse: -1 in bullet lists, the next number in numbered ones.
    Integer ListCounter = -1;
    TZvHTMLPictureEvent OnPictureRequest;
    TZvHTMLGraphicEvent OnGraphicRequest;
    TZvHTMLVariableEvent OnVariableRequest;
    // The look changed (hover, selection, an input's state): the host repaints.
    TNotifyEvent OnChange;
    TZvHTMLInputChangeEvent OnInputChange;
    TZvHTMLControlPositionEvent OnControlPosition;
    TZvHTMLControlVisibleEvent OnControlVisible;
    TZvHTMLControlEvent OnControlCreated;
    // Releasing the mouse on a link selects it.
    bool AllowLinkSelection = false;

private:
    void SelectFont(const TZvHTMLItem& Item);
    void Select(TZvHTMLItem* Item);
    void HookMessage(TObject* Sender, TMessage& Message, bool& Handled);
    void Changed();

    std::unique_ptr<TZvHTMLData> ownData_;
    TZvHTMLData* data_;
    std::unique_ptr<TBitmap> measureBitmap_;
    std::unique_ptr<TZvHookComponent> hook_;
    std::unique_ptr<TBitmap> buffer_;
};

// A right press on a link with a menu: the host lets go of the mouse, becomes the menu's popup component and
// shows the menu at the client point, when the menu pops up by itself. True when the menu took the press.
bool ZvHTMLLinkMenu(TControl* Host, TPopupMenu* Menu, TMouseButton Button, const TPoint& Point);

// The hand cursor over links: remembers the host's own cursor while the hand shows.
class TZvHTMLLinkCursor {
public:
    void Show(TControl* Host, bool OnLink);
    // The cursor shown away from links.
    TCursor Normal(const TControl* Host) const;
    void SetNormal(TControl* Host, TCursor Value);

private:
    bool onLink_ = false;
    TCursor normal_ = crDefault;
};

// Screen resolution for relative font sizes.
inline constexpr Integer ZvHTMLPixelsPerInch = 96;
