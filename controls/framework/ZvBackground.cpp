/*
 * Finds who supplies the background behind a control and answers questions about it.
 * ParentBackground makes the choice for the bitmap, the test and the point mapping: a form is
 * represented by one of its components, any other parent by itself. RefreshBackgroundClients goes
 * the other way, from a background to the controls it lists. Border hit testing and the choice of
 * theme mode stand apart from this.
 */
#include "controls/framework/ZvBackground.h"

#include "controls/foundation/ZvApplication.h"
#include "platform/ui/Forms.h"

#include <algorithm>

IZvBackground* FindFormBackground(TCustomForm* Form)
{
    if (!Form) return nullptr;
    for (Integer i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* component = Form->Components(i);
        // Visual controls are passed over even if they offer the interface; they are backgrounds
        // for their own children, not for the form.
        if (dynamic_cast<TControl*>(component)) continue;
        if (auto* background = dynamic_cast<IZvBackground*>(component)) return background;
    }
    return nullptr;
}

namespace {

// The background the control's parent offers: the form's component or the parent itself.
IZvBackground* ParentBackground(TControl* Control, bool& FormParent)
{
    // A null control or one without a parent ends as null, since dynamic_cast of null gives null.
    TWinControl* parent = Control ? Control->Parent() : nullptr;
    auto* form = dynamic_cast<TCustomForm*>(parent);
    FormParent = form != nullptr;
    if (form) return FindFormBackground(form);
    return dynamic_cast<IZvBackground*>(parent);
}

}  // namespace

TBitmap* GetParentBackBitmap(TControl* Control)
{
    bool formParent = false;
    IZvBackground* background = ParentBackground(Control, formParent);
    return background ? background->GetBackBitmap() : nullptr;
}

bool HasParentBackBitmap(TControl* Control)
{
    auto* own = dynamic_cast<IZvBackground*>(Control);
    if (!own) return false;
    bool formParent = false;
    IZvBackground* background = ParentBackground(Control, formParent);
    if (!background) return false;
    // Under a form the control's own transparency is not asked.
    if (formParent) return background->HasBackBitmap();
    return own->GetTransparent() && background->HasBackBitmap();
}

TPoint MapToParentBackground(TControl* Control, const TPoint& Point)
{
    bool formParent = false;
    IZvBackground* background = ParentBackground(Control, formParent);
    if (!background) return Point;
    // A control at (10, 20) turns its point (3, 4) into (13, 24) of the parent. A form's
    // background uses that as it is; another parent maps it on into its bitmap.
    const TPoint moved{Point.X + Control->Left(), Point.Y + Control->Top()};
    return formParent ? moved : background->GetBackOffset(moved);
}

Cardinal GetParentBackPalette(TControl* Control)
{
    // No palettes exist on a 32-bit screen; the bitmap's palette is 0.
    return 0;
}

void RefreshBackgroundClients(TObject* Sender, TControl* Control)
{
    auto* background = dynamic_cast<IZvBackground*>(Control);
    if (!background) background = dynamic_cast<IZvBackground*>(Sender);
    if (!background) return;
    for (Integer i = 0; i < background->GetBackControlCount(); ++i) {
        TControl* client = background->GetBackControl(i);
        // Skipping Sender keeps a control that calls this while refreshing from being refreshed
        // again.
        if (client == Sender) continue;
        if (auto* shared = dynamic_cast<IZvBackground*>(client)) shared->RefreshBackground();
    }
}

Integer BorderHitTest(const TPoint& P, const TRect& R, Integer Border)
{
    // For R (0, 0, 100, 50) and Border 4 the inner part is (4, 4, 96, 46): (97, 48) gives
    // HTBOTTOMRIGHT, (50, 20) gives 0. Points beyond R also get a border code.
    const TRect inner{R.Left + Border, R.Top + Border, R.Right - Border, R.Bottom - Border};
    const Integer column = P.X >= inner.Right ? 1 : (P.X < inner.Left ? -1 : 0);
    if (P.Y >= inner.Bottom) return column > 0 ? HTBOTTOMRIGHT : (column < 0 ? HTBOTTOMLEFT : HTBOTTOM);
    if (P.Y < inner.Top) return column > 0 ? HTTOPRIGHT : (column < 0 ? HTTOPLEFT : HTTOP);
    return column > 0 ? HTRIGHT : (column < 0 ? HTLEFT : 0);
}

TZvThemeMode ActiveThemeMode(TZvThemeMode Requested, bool Global)
{
    // With Global the caller's Requested is ignored; the clamp keeps the application's number
    // within 0 to 2 before the cast.
    if (Global) Requested = static_cast<TZvThemeMode>(std::clamp<Integer>(ZvApplication()->ThemeMode(), 0, 2));
    return GetZvThemeServices()->ResolveMode(Requested);
}
