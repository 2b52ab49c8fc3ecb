/*
 * Keeps the lists of forms and data modules, the current focus state, and caches of monitors and
 * cursor handles. Forms enter through AddForm and leave through RemoveForm, and SetFocusState
 * moves the focused one to the front, so recently focused forms come first. Monitor queries pass
 * through UpdateMonitors, which compares the cache with the backend's answer before it is used.
 * Cursor handles live in a map that owns them until they are replaced or the screen is destroyed.
 * The free functions at the end turn a bitmap into a cursor.
 */
#include "platform/ui/Forms.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>

namespace {

TRect ToRect(const TBackendRect& r)
{
    return Bounds(r.Left, r.Top, r.Width, r.Height);
}

template <class T>
void MoveToFrontOf(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Rotating only the range up to the item keeps the others in order: with A B C D and item C
    // the result is C A B D.
    std::rotate(list.begin(), it, it + 1);
}

template <class T>
T* ItemAt(const std::vector<T*>& list, Integer Index)
{
    if (Index < 0 || Index >= static_cast<Integer>(list.size())) throw EListError(rtlconsts::SListIndexError, {Index});
    return list[Index];
}

}  // namespace

TRect TMonitor::BoundsRect() const
{
    return ToRect(info_.Bounds);
}

TRect TMonitor::WorkareaRect() const
{
    return ToRect(info_.WorkArea);
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen()
{
    // ExistingDesktop may return null, in which case there is no backend left to give the handles
    // back to.
    TDesktop* desktop = ExistingDesktop();
    if (!desktop) return;
    for (const auto& [index, handle] : cursors_) desktop->Backend().DestroyCursor(handle);
}

Integer TScreen::FormCount() const
{
    return static_cast<Integer>(std::count_if(customForms_.begin(), customForms_.end(),
                                              [](TCustomForm* f) { return dynamic_cast<TForm*>(f) != nullptr; }));
}

TForm* TScreen::Forms(Integer Index) const
{
    // Counts down over the entries that are TForm, so Index skips other custom forms. With a plain
    // custom form first and two TForms after it, Index 1 gives the third entry. A negative Index
    // matches nothing and ends in the exception.
    Integer rest = Index;
    for (TCustomForm* form : customForms_) {
        auto* f = dynamic_cast<TForm*>(form);
        if (f && rest-- == 0) return f;
    }
    throw EListError(rtlconsts::SListIndexError, {Index});
}

TCustomForm* TScreen::CustomForms(Integer Index) const
{
    return ItemAt(customForms_, Index);
}

TComponent* TScreen::DataModules(Integer Index) const
{
    return ItemAt(dataModules_, Index);
}

void TScreen::AddDataModule(TComponent* DataModule)
{
    dataModules_.push_back(DataModule);
}

void TScreen::RemoveDataModule(TComponent* DataModule)
{
    dataModules_.erase(std::remove(dataModules_.begin(), dataModules_.end(), DataModule), dataModules_.end());
}

void TScreen::AddForm(TCustomForm* Form)
{
    customForms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form)
{
    customForms_.erase(std::remove(customForms_.begin(), customForms_.end(), Form), customForms_.end());
    // Clears each focus pointer that refers to the form, so that none dangles once the form is
    // gone. ContainsControl walks up the parents of the active control, so that control must still
    // be alive here.
    if (activeCustomForm_ == Form) activeCustomForm_ = nullptr;
    if (activeForm_ == Form) activeForm_ = nullptr;
    if (focusedForm_ == Form) focusedForm_ = nullptr;
    if (activeControl_ && Form->ContainsControl(activeControl_)) activeControl_ = nullptr;
}

void TScreen::SetFocusState(TCustomForm* Form, TWinControl* Control)
{
    // The comparisons are made before the fields change and the events fire after all of them are
    // set, so a handler that reads the screen sees the new state. A null Form clears both form
    // pointers and leaves the list order alone.
    const bool controlChanged = activeControl_ != Control;
    const bool formChanged = activeCustomForm_ != Form;
    activeControl_ = Control;
    activeCustomForm_ = Form;
    MoveToFrontOf(customForms_, Form);
    activeForm_ = dynamic_cast<TForm*>(Form);
    if (controlChanged && OnActiveControlChange) OnActiveControlChange(this);
    if (formChanged && OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::UpdateMonitors() const
{
    const std::vector<TMonitorInfo> infos = Desktop().Backend().Monitors();
    bool same = infos.size() == monitors_.size();
    for (size_t i = 0; same && i < infos.size(); ++i) {
        same = monitors_[i]->BoundsRect() == ToRect(infos[i].Bounds) &&
               monitors_[i]->WorkareaRect() == ToRect(infos[i].WorkArea);
    }
    // An unchanged layout keeps the TMonitor objects, so pointers handed out earlier stay valid. A
    // changed one destroys them all, and callers must not hold a TMonitor pointer across such a
    // change.
    if (same) return;
    monitors_.clear();
    for (size_t i = 0; i < infos.size(); ++i)
        monitors_.push_back(std::make_unique<TMonitor>(static_cast<Integer>(i), infos[i]));
}

Integer TScreen::MonitorCount() const
{
    UpdateMonitors();
    return static_cast<Integer>(monitors_.size());
}

TMonitor* TScreen::Monitors(Integer Index) const
{
    UpdateMonitors();
    if (Index < 0 || Index >= static_cast<Integer>(monitors_.size()))
        throw EListError(rtlconsts::SListIndexError, {Index});
    return monitors_[Index].get();
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& Point, TMonitorDefaultTo MonitorDefault) const
{
    UpdateMonitors();
    for (const auto& monitor : monitors_) {
        if (PtInRect(monitor->BoundsRect(), Point)) return monitor.get();
    }
    if (MonitorDefault == mdNull) return nullptr;
    // Monitor 0 serves as the primary one, here as in Width, Height and WorkAreaRect.
    if (MonitorDefault == mdPrimary) return Monitors(0);
    TMonitor* nearest = nullptr;
    Int64 best = 0;
    for (const auto& monitor : monitors_) {
        const TRect r = monitor->BoundsRect();
        // The distance to the nearest pixel inside. Right and Bottom lie just outside the
        // rectangle, hence the added 1: with Right at 1920, a point at X 1920 is 1 away and one at
        // 1919 is 0 away. Squared distances are enough for comparing, and on a tie the earlier
        // monitor wins.
        const Int64 dx = Point.X < r.Left ? r.Left - Point.X : Point.X >= r.Right ? Point.X - r.Right + 1 : 0;
        const Int64 dy = Point.Y < r.Top ? r.Top - Point.Y : Point.Y >= r.Bottom ? Point.Y - r.Bottom + 1 : 0;
        if (!nearest || dx * dx + dy * dy < best) {
            nearest = monitor.get();
            best = dx * dx + dy * dy;
        }
    }
    return nearest;
}

Integer TScreen::Width() const
{
    return Monitors(0)->Width();
}

Integer TScreen::Height() const
{
    return Monitors(0)->Height();
}

TRect TScreen::DesktopRect() const
{
    TRect result;
    for (Integer i = 0; i < MonitorCount(); ++i) UnionRect(result, result, Monitors(i)->BoundsRect());
    return result;
}

TRect TScreen::WorkAreaRect() const
{
    return Monitors(0)->WorkareaRect();
}

void TScreen::SetCursor(TCursor Value)
{
    if (cursor_ == Value) return;
    cursor_ = Value;
    if (TDesktop* desktop = ExistingDesktop()) desktop->UpdateCursor();
}

HCURSOR TScreen::Cursors(TCursor Index)
{
    auto it = cursors_.find(Index);
    if (it != cursors_.end()) return it->second;
    // An index that is neither registered nor standard falls back to the handle of crDefault and
    // is not cached itself, so a later SetCursors for it takes effect.
    if (Index < crFirstStandard || Index > crLastStandard) return Cursors(crDefault);
    const HCURSOR handle = Desktop().Backend().CreateStandardCursor(Index);
    cursors_[Index] = handle;
    return handle;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    auto it = cursors_.find(Index);
    if (it != cursors_.end()) {
        // Setting the same handle again must stop here, since the code below would destroy the
        // handle and then store it.
        if (it->second == Handle) return;
        Desktop().Backend().DestroyCursor(it->second);
        cursors_.erase(it);
    }
    // A null Handle just removes the entry; for a standard index the next Cursors call creates the
    // standard cursor again.
    if (Handle) cursors_[Index] = Handle;
}

TBackendImage CursorImageOfBitmap(TBitmap* Image)
{
    TBackendImage result;
    result.Width = Image->Width();
    result.Height = Image->Height();
    // Four bytes a pixel, so a 32 by 32 bitmap takes 4096. The cast makes the product a size_t
    // before it can overflow an Integer.
    result.Pixels.resize(static_cast<size_t>(result.Width) * result.Height * 4);
    const TColor transparent = ColorToRGB(Image->TransparentColor());
    TCanvas* canvas = Image->Canvas();
    Byte* out = result.Pixels.data();
    for (Integer y = 0; y < result.Height; ++y) {
        for (Integer x = 0; x < result.Width; ++x, out += 4) {
            const TColor c = canvas->Pixels(x, y);
            // The bytes go out as blue, green, red, alpha. Alpha is either 0 or 255: a pixel equal
            // to the transparent colour keeps its colour bytes but becomes invisible.
            out[0] = GetBValue(c);
            out[1] = GetGValue(c);
            out[2] = GetRValue(c);
            out[3] = c == transparent ? 0 : 255;
        }
    }
    return result;
}

HCURSOR CreateBitmapCursor(TBitmap* Image, const TPoint& HotSpot)
{
    return Desktop().Backend().CreateImageCursor(CursorImageOfBitmap(Image), {HotSpot.X, HotSpot.Y});
}
