/*
 * Holds the drawing events outside the menu items, in one keeper shared by the program, and offers
 * the drawing helpers that use them. MenuItemDrawEvents creates an item's entry on first request,
 * while drawing and measuring only look entries up. The keeper asks each such item for a free
 * notification and drops the entry when the item goes.
 */
#include "platform/ui/stdctrls/MenuCommon.h"

#include "platform/ui/EventLoop.h"

#include <map>

namespace {

// Frees the drawing events of items as the items go.
class TDrawEventsKeeper : public TComponent {
public:
    TDrawEventsKeeper() : TComponent(nullptr) {}
    TMenuItemDrawEvents& Of(TMenuItem* Item)
    {
        // The notification is requested only when the entry is new. Map entries stay in place as
        // others are added, so a returned reference holds until its item is freed.
        auto [it, added] = events_.try_emplace(Item);
        if (added) Item->FreeNotification(this);
        return it->second;
    }
    const TMenuItemDrawEvents* Find(TMenuItem* Item) const
    {
        const auto it = events_.find(Item);
        return it == events_.end() ? nullptr : &it->second;
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // Only the address is compared, so it does not matter how much of the component is already
        // destroyed.
        if (Operation == opRemove) events_.erase(AComponent);
    }

private:
    std::map<const TComponent*, TMenuItemDrawEvents> events_;
};

TDrawEventsKeeper& DrawEvents()
{
    static TDrawEventsKeeper keeper;
    return keeper;
}

}  // namespace

TMenuItemDrawEvents& MenuItemDrawEvents(TMenuItem* Item)
{
    return DrawEvents().Of(Item);
}

namespace menucommon {

bool IsMenuLetterKey(Word Key)
{
    return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z');
}

bool OwnerDrawItem(TMenu& Menu, TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    if (!Menu.OwnerDraw()) return false;
    const TMenuItemDrawEvents* events = DrawEvents().Find(Item);
    if (!events) return false;
    // The advanced event wins when both are set. A true result means that the item is drawn, and
    // the caller must not draw over it.
    if (events->OnAdvancedDrawItem) {
        events->OnAdvancedDrawItem(Item, Canvas, Rect, State);
        return true;
    }
    if (events->OnDrawItem) {
        events->OnDrawItem(Item, Canvas, Rect, State.Contains(odSelected));
        return true;
    }
    return false;
}

void OwnerMeasureItem(TMenu& Menu, TMenuItem* Item, TCanvas* Canvas, Integer& Width, Integer& Height)
{
    if (!Menu.OwnerDraw()) return;
    const TMenuItemDrawEvents* events = DrawEvents().Find(Item);
    // Without a handler, Width and Height keep the values that the caller passed in.
    if (events && events->OnMeasureItem) events->OnMeasureItem(Item, Canvas, Width, Height);
}

void PrepareItemColors(TCanvas* Canvas, TOwnerDrawState State)
{
    const bool selected = State.Contains(odSelected);
    Canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
    // Disabled comes before selected: an item that is both gets grey text on the highlight
    // background.
    Canvas->Font()->SetColor(State.Contains(odDisabled) ? clGrayText : selected ? clHighlightText : clMenuText);
}

void FreeLater(std::unique_ptr<TMenuWindow> Window)
{
    if (!Window) return;
    Window->Hide();
    std::shared_ptr<TMenuWindow> dead(Window.release());
    // The queued function does nothing; its capture is what keeps the window alive until the queue
    // lets go of it. A shared pointer is used because a lambda holding a unique_ptr could not be
    // copied.
    EventLoop().Queue([dead] {});
}

void DrawItemBitmap(TMenuItem* Item, TCanvas* Canvas, Integer X, Integer Y, bool Enabled)
{
    TBitmap* bitmap = Item->Bitmap();
    if (bitmap->Empty()) return;
    // A temporary list with this bitmap as its only image, number 0, supplies the masking and the
    // disabled look. Its size is set first so that the bitmap goes in as one image.
    TCustomImageList glyph(nullptr);
    glyph.SetWidth(bitmap->Width());
    glyph.SetHeight(bitmap->Height());
    glyph.AddMasked(bitmap, bitmap->TransparentColor());
    glyph.Draw(Canvas, X, Y, 0, Enabled);
}

}  // namespace menucommon
