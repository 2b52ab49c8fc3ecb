/*
 * Drives a parse and layout into a chosen TZvHTMLData, and serves the host that shows the result.
 * While a parse runs, data_ points at the target, and the parser calls back here for font metrics,
 * pictures and variables; afterwards data_ is what it was before. Measuring selects an item's font
 * into one shared canvas, so every measurement sets its font first. Messages of an attached
 * control come in through the hook and change the selected or hovered item, after which the host
 * is told through OnChange.
 */
#include "controls/edits/ZvHTMLRender.h"

#include "controls/edits/ZvHTMLParser.h"
#include "controls/foundation/ZvTextDraw.h"
#include "controls/framework/ZvHookComponent.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Menus.h"

#include <algorithm>
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

TZvHTMLRender::TZvHTMLRender()
    : ownData_(std::make_unique<TZvHTMLData>()), data_(ownData_.get()), measureBitmap_(std::make_unique<TBitmap>()),
      hook_(std::make_unique<TZvHookComponent>(nullptr)), buffer_(std::make_unique<TBitmap>())
{
    ownData_->Render = this;
    measureBitmap_->SetSize(1, 1);
    // The hook stays inactive until Attach gives it a control.
    hook_->SetActive(false);
    hook_->OnMessage = TZvHookEvent(this, &TZvHTMLRender::HookMessage);
}

void TZvHTMLRender::Prepare(TFont* Font, TColor LinkColor, TFontStyles LinkStyle)
{
    TZvHTMLData& data = *ownData_;
    data.DefaultStyle = Font->Style();
    data.DefaultHeight = Font->Height();
    data.DefaultFont = UTF8Decode(Font->Name());
    data.Charset = Font->Charset();
    data.LinkColor = LinkColor;
    data.LinkStyle = LinkStyle;
}

// With AutoPopup off nothing is shown, but the press still counts as taken.
bool ZvHTMLLinkMenu(TControl* Host, TPopupMenu* Menu, TMouseButton Button, const TPoint& Point)
{
    if (Button != mbRight || !Menu) return false;
    if (Menu->AutoPopup()) {
        Host->SetMouseCapture(false);
        Menu->SetPopupComponent(Host);
        const TPoint screen = Host->ClientToScreen(Point);
        Menu->Popup(screen.X, screen.Y);
    }
    return true;
}

void TZvHTMLLinkCursor::Show(TControl* Host, bool OnLink)
{
    // Without this a second call on the same link would save the hand itself as the normal cursor.
    if (OnLink == onLink_) return;
    onLink_ = OnLink;
    if (OnLink) {
        normal_ = Host->Cursor();
        Host->SetCursor(crHandPoint);
    } else {
        Host->SetCursor(normal_);
    }
}

TCursor TZvHTMLLinkCursor::Normal(const TControl* Host) const
{
    return onLink_ ? normal_ : Host->Cursor();
}

void TZvHTMLLinkCursor::SetNormal(TControl* Host, TCursor Value)
{
    normal_ = Value;
    // Over a link the new cursor is only remembered; Show sets it once the mouse leaves.
    if (!onLink_) Host->SetCursor(Value);
}

void TZvHTMLRender::Attach(TWinControl* Control)
{
    // The hook is inactive while its control changes, and stays so for null.
    hook_->SetActive(false);
    hook_->SetControl(Control);
    if (Control) hook_->SetActive(true);
}

TWinControl* TZvHTMLRender::AttachedControl() const
{
    return dynamic_cast<TWinControl*>(hook_->Control());
}

void TZvHTMLRender::Changed()
{
    if (OnChange) OnChange(this);
}

void TZvHTMLRender::Select(TZvHTMLItem* Item)
{
    data_->SelectedItem = Item;
    // An embedded control gets the real focus too; other items are only marked as selected.
    if (Item && Item->Kind == hkControl) Item->FocusControl();
}

void TZvHTMLRender::FocusNext()
{
    const std::vector<TZvHTMLItem*>& items = data_->Focusables;
    if (items.empty()) return;
    auto at = std::find(items.begin(), items.end(), data_->SelectedItem);
    // Nothing selected, or a selection that is not focusable, starts at the front; so does the
    // step after the last item.
    Select(at == items.end() || at + 1 == items.end() ? items.front() : *(at + 1));
}

void TZvHTMLRender::FocusPrevious()
{
    const std::vector<TZvHTMLItem*>& items = data_->Focusables;
    if (items.empty()) return;
    auto at = std::find(items.begin(), items.end(), data_->SelectedItem);
    Select(at == items.end() || at == items.begin() ? items.back() : *(at - 1));
}

void TZvHTMLRender::HookMessage(TObject*, TMessage& Message, bool&)
{
    if (!data_ || data_->Items.Count() == 0) return;
    // The mouse position is packed as two signed 16-bit halves, x in the low one. The casts keep
    // the sign: 0xFFFF is -1, a point left of the control.
    const TPoint point{static_cast<SmallInt>(Message.LParam & 0xFFFF), static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF)};
    switch (Message.Msg) {
    case WM_KEYDOWN: {
        const TShiftState shift = KeyboardStateToShiftState() * TShiftState{ssShift, ssAlt, ssCtrl};
        // Only plain Tab and Shift+Tab move the selection. Tab with Ctrl or Alt goes to the
        // selected item like any other key.
        if (Message.WParam == VK_TAB && (shift.Empty() || shift == TShiftState{ssShift})) {
            if (shift.Empty()) FocusNext();
            else FocusPrevious();
            Changed();
        } else if (data_->SelectedItem) {
            data_->SelectedItem->KeyPress(static_cast<WideChar>(Message.WParam));
        }
        return;
    }
    case WM_MOUSEMOVE: {
        TZvHTMLItem* item = ItemAt(point, TPoint{0, 0}, TRect{0, 0, 0, 0});
        // Hovering is tracked for inputs only, and the host is notified just when the hovered item
        // changes, not on each move.
        if (item && item->Kind != hkInput) item = nullptr;
        if (item == data_->ActiveItem) return;
        data_->ActiveItem = item;
        Changed();
        return;
    }
    case WM_LBUTTONUP: {
        // Cleared first, so a release beside any input or selectable link deselects.
        data_->SelectedItem = nullptr;
        TZvHTMLItem* item = ItemAt(point, TPoint{0, 0}, TRect{0, 0, 0, 0});
        if (item && item->Kind == hkInput) {
            Select(item);
            item->Click();
        } else if (item && AllowLinkSelection && (item->ItemFlags & hfLink)) {
            Select(item);
        }
        Changed();
        return;
    }
    default: return;
    }
}

// Defined here because the header only declares TZvHookComponent, and deleting it needs the full
// type.
TZvHTMLRender::~TZvHTMLRender() = default;

// Redirects data_ to Target so that handlers asking for Data() see the data being filled.
// Exceptions of the library's type end in an empty Target; others pass on to the caller, after
// data_ is restored.
void TZvHTMLRender::Parse(const WideString& Text, Integer WrapWidth, TZvHTMLData* Target, bool WrapMode)
{
    TZvHTMLData* previous = data_;
    data_ = Target;
    Target->Render = this;
    Target->Clear();
    Target->MaxWidth = WrapWidth;
    try {
        TZvHTMLParser(*this, *Target, Text, WrapMode).Run();
        Layout(*Target);
    } catch (const Exception&) {
        Target->Clear();
    } catch (...) {
        data_ = previous;
        throw;
    }
    data_ = previous;
}

void TZvHTMLRender::RequestPicture(const WideString& Source, TPicture* Picture)
{
    if (TGraphic* graphic = RequestGraphic(Source)) {
        Picture->SetGraphic(graphic);
        return;
    }
    if (!OnPictureRequest) return;
    try {
        OnPictureRequest(this, Source, Picture);
    } catch (const Exception&) {
    }
}

TGraphic* TZvHTMLRender::RequestGraphic(const WideString& Source)
{
    TGraphic* graphic = nullptr;
    if (!OnGraphicRequest) return nullptr;
    try {
        OnGraphicRequest(this, Source, graphic);
    } catch (const Exception&) {
        // A graphic the handler set before it raised is not used.
        return nullptr;
    }
    return graphic;
}

void TZvHTMLRender::RequestVariable(const WideString& Name, WideString& Value)
{
    // Exceptions are not caught here, unlike those for pictures: one raised during a parse reaches
    // Parse, and a library exception there empties the whole result.
    if (OnVariableRequest) OnVariableRequest(this, Name, Value);
}

void TZvHTMLRender::SelectFont(const TZvHTMLItem& Item)
{
    Item.AssignFont(measureBitmap_->Canvas()->Font());
}

Integer TZvHTMLRender::MeasureText(const TZvHTMLItem& Item, const WideString& Text)
{
    // Returns 0 before the extra pixel is added, so empty text takes no room.
    if (Text.empty()) return 0;
    SelectFont(Item);
    return TextWidthWide(measureBitmap_->Canvas(), Text) + 1;
}

TTextMetric TZvHTMLRender::FontMetrics(const TZvHTMLItem& Item)
{
    SelectFont(Item);
    TTextMetric metrics;
    measureBitmap_->Canvas()->GetTextMetrics(metrics);
    return metrics;
}
