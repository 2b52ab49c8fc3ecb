#pragma once
// The header control of the framework: the platform's header, which it paints unchanged unless a theme is
// in force, with the section under the mouse tracked as the hot section (updated on moves and presses,
// cleared on leaving), so that descendants can react to it. Themed, every section and the empty area
// beside them are drawn through the theme services, the hot one hot and, on a button-style header, the
// pressed one pressed. Section positions here (hot, drawn, rectangles) are display positions when the
// header reorders by dragging, section indices otherwise.

#include "controls/foundation/ZvThemeServices.h"
#include "controls/framework/ZvControlLinks.h"
#include "platform/ui/stdctrls/HeaderControl.h"

class TZvHeaderControl : public THeaderControl {
public:
    explicit TZvHeaderControl(TComponent* AOwner) : THeaderControl(AOwner) {}

    // -1 for none.
    Integer HotSection() const { return hot_; }
    Integer PreviousHotSection() const { return previousHot_; }
    // From a left press on a section (not on a divider) of a button-style header until the release.
    bool Pressing() const { return pressing_; }
    // A press moves over a header that reorders: the hot section stays.
    bool Reordering() const { return reordering_; }
    // The last press began on a divider (resizing): no pressed or hot look until the release.
    bool PressedLookOff() const { return pressedLookOff_; }
    // The mouse was last over a divider.
    bool OnDivider() const { return onDivider_; }

    Integer GetSectionWidth(Integer Index) const { return Sections()->Items(Index)->Width(); }
    // In client coordinates, the header's height high.
    TRect GetSectionRect(Integer Index) const;
    // The section shown at Index.
    THeaderSection* DisplayedSection(Integer Index) const;

    TZvThemeMode ThemeMode() const { return theme_.Mode(); }
    void SetThemeMode(TZvThemeMode Value) { theme_.SetMode(Value); }
    bool ThemeGlobalMode() const { return theme_.Global(); }
    void SetThemeGlobalMode(bool Value) { theme_.SetGlobal(Value); }
    TZvThemeMode GetActiveThemeMode() const { return theme_.Active(); }
    bool IsThemed() const { return GetActiveThemeMode() != ttmNone; }

    void WndProc(TMessage& Message) override;

protected:
    virtual void ThemeChanged() { Invalidate(); }
    // Draws the section at Index themed; Rect receives its rectangle.
    virtual void DrawSectionAt(TCanvas* Canvas, Integer Index, TRect& Rect, bool Pressed, bool Hot);
    virtual void DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect, bool Pressed,
                                   bool Hot);
    // The themed item face alone: pressed or hot unless a divider drag turned those looks off.
    // Returns the state drawn.
    Integer DrawThemedFace(TCanvas* Canvas, const TRect& Rect, bool Pressed, bool Hot);
    // The first section whose rectangle holds the point becomes hot, else none; themed, a change redraws.
    virtual void UpdateHotSection(Integer X, Integer Y, bool Redraw);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;

private:
    void PaintThemed();
    void InvalidateSection(Integer Index);

    Integer hot_ = -1;
    Integer previousHot_ = -1;
    bool pressing_ = false;
    bool reordering_ = false;
    bool pressedLookOff_ = false;
    bool onDivider_ = false;
    TZvThemeChoice theme_{ttmPlatform, [this] { ThemeChanged(); }};
};
