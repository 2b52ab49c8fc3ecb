#pragma once
// What the windowed and the graphic control bases share: the theme mode a control asks for, and its image
// list with the image and set indexes, the change link, free notification and the stored reference to a
// global list ("Internal").

#include "controls/foundation/ZvThemeServices.h"
#include "platform/classes/Component.h"
#include "platform/graphics/ImageList.h"

#include <functional>
#include <memory>

class TZvThemeChoice {
public:
    // Changed runs when the mode in force may have changed.
    TZvThemeChoice(TZvThemeMode Mode, std::function<void()> Changed);

    TZvThemeMode Mode() const { return mode_; }
    // Changed runs unless the application's mode is followed.
    void SetMode(TZvThemeMode Value);
    bool Global() const { return global_; }
    void SetGlobal(bool Value);
    // The application's mode when Global, else Mode, as the theme services resolve it.
    TZvThemeMode Active() const;

private:
    TZvThemeMode mode_;
    bool global_ = false;
    std::function<void()> changed_;
};

class TZvImageListLink {
public:
    // Owner asks for free notification of the list; Changed hears every change of list, index or images.
    // ImageIndex values below LowestImage are ignored, ListIndex values below 0.
    TZvImageListLink(TComponent* Owner, Integer LowestImage, TNotifyEvent Changed);
    ~TZvImageListLink();
    TZvImageListLink(const TZvImageListLink&) = delete;
    TZvImageListLink& operator=(const TZvImageListLink&) = delete;

    TCustomImageList* List() const { return list_; }
    void SetList(TCustomImageList* Value);
    // Which 0 ImageIndex, 1 ListIndex.
    Integer Index(Integer Which) const { return indexes_[Which & 1]; }
    void SetIndex(Integer Which, Integer Value);
    // Whether the list names an image at (ListIndex, ImageIndex).
    bool ImageValid() const;
    // Clears the list when Component is it.
    void Removed(TComponent* Component);
    // After loading: a global list was read by its marker, so its images are taken now.
    void Loaded();

private:
    TComponent* owner_;
    Integer lowestImage_;
    TCustomImageList* list_ = nullptr;
    TComponent* listComponent_ = nullptr;  // the same list, compared with removed components
    Integer indexes_[2] = {0, 0};
    std::unique_ptr<TChangeLink> link_;
};

// Registers the stored "Internal" of C (ImageList and SetImageList): written only for one of the global
// container's lists, as its marker ("ZvBML30", "ZvIML30"); read back into the image list (another marker
// gives none).
void DefineGlobalListRef(TClass AClass, std::function<TCustomImageList*(TObject*)> Get,
                         std::function<void(TObject*, TCustomImageList*)> Set);
template <class C>
int DefineGlobalListRef()
{
    DefineGlobalListRef(
        ClassOf<C>(), [](TObject* Instance) -> TCustomImageList* { return static_cast<C*>(Instance)->ImageList(); },
        [](TObject* Instance, TCustomImageList* List) { static_cast<C*>(Instance)->SetImageList(List); });
    return 0;
}

// Registers the legacy "CtlXP" of C (ThemeMode and SetThemeMode), read and never written: True gives
// ttmPlatform, False ttmNone; the mode is left alone when it already matches.
void DefineLegacyCtlXP(TClass AClass, std::function<TZvThemeMode(TObject*)> Get,
                       std::function<void(TObject*, TZvThemeMode)> Set);
template <class C>
int DefineLegacyCtlXP()
{
    DefineLegacyCtlXP(
        ClassOf<C>(), [](TObject* Instance) { return static_cast<C*>(Instance)->ThemeMode(); },
        [](TObject* Instance, TZvThemeMode Mode) { static_cast<C*>(Instance)->SetThemeMode(Mode); });
    return 0;
}
// The mode a stored "CtlXP" asks for, given the mode now.
inline TZvThemeMode CtlXPMode(bool Themed, TZvThemeMode Current)
{
    if (Themed == (Current == ttmPlatform)) return Current;
    return Themed ? ttmPlatform : ttmNone;
}
