// Every caption of the program's windows, made as the program makes them, in English and in German: each
// label, button, check box, radio button, group box, tab, attached label and column title measured with the
// font it is drawn in fits where its control writes it (on one line, or in the lines and height of a control
// that wraps), and no caption runs into a sibling or over its parent's frame. The windows' fonts are the
// installed families (scripts/setup installs them), as the user sees them.

#include "app/ProgramWindows.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvCustomGroupBox.h"
#include "controls/framework/ZvCustomSheetControl.h"
#include "controls/framework/ZvCustomSimpleLabel.h"
#include "controls/styled/StyPageControl.h"
#include "i18n/LanguageManager.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/models/Accelerators.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Where a caption is written and where it must stay, in its parent's client coordinates.
struct TPlacedCaption {
    TRect Text;
    TRect Room;
    bool Neighbours = true;  // checked against the siblings and the parent's frame
};

class TMeasure {
public:
    explicit TMeasure(TFont* Font) { bitmap_.Canvas()->Font()->Assign(Font); }
    TSize Line(const AnsiString& Text) { return bitmap_.Canvas()->TextExtent(Text); }
    // The text broken into lines at Width: the widest word and the lines' height.
    TSize Wrapped(const AnsiString& Text, Integer Width)
    {
        TRect r{0, 0, Width, 0};
        bitmap_.Canvas()->DrawText(Text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        Integer widest = 0;
        AnsiString::size_type start = 0;
        while (start < Text.size()) {
            const AnsiString::size_type end = std::min(Text.find_first_of(" \r\n", start), Text.size());
            widest = std::max(widest, bitmap_.Canvas()->TextWidth(Text.substr(start, end - start)));
            start = end + 1;
        }
        return {std::max<Integer>(widest, r.Width()), r.Height()};
    }

private:
    TBitmap bitmap_;
};

TRect Placed(const TRect& Bounds, TAlignment Alignment, const TSize& Size, bool Centred)
{
    Integer left = Bounds.Left;
    if (Alignment == taRightJustify) left = Bounds.Right - Size.cx;
    if (Alignment == taCenter) left = Bounds.Left + (Bounds.Width() - Size.cx) / 2;
    const Integer top = Centred ? Bounds.Top + (Bounds.Height() - Size.cy) / 2 : Bounds.Top;
    return {left, top, left + Size.cx, top + Size.cy};
}

// A caption broken into lines, the lines centred on the room's height.
TPlacedCaption WrappedIn(TFont* Font, const AnsiString& Text, const TRect& Room, TAlignment Alignment)
{
    const TSize size = TMeasure(Font).Wrapped(Text, Room.Width());
    return {Placed(Room, Alignment, size, true), Room};
}

// The box of a check box, the circle of a radio button: before the caption.
constexpr Integer MarkSize = 13;

// The caption of a control as the control writes it, or nothing for controls without one.
std::optional<TPlacedCaption> CaptionOf(TControl* Control)
{
    const TRect b = Control->BoundsRect();
    const AnsiString caption = StripHotkey(Control->Caption());
    if (Trim(caption).empty()) return std::nullopt;
    if (auto* label = dynamic_cast<TCustomLabel*>(Control)) {
        if (label->WordWrap()) return WrappedIn(label->Font(), caption, b, label->Alignment());
        return TPlacedCaption{Placed(b, label->Alignment(), TMeasure(label->Font()).Line(caption), false), b};
    }
    if (auto* label = dynamic_cast<TZvCustomSimpleLabel*>(Control))
        return TPlacedCaption{Placed(b, taCenter, TMeasure(label->Font()).Line(Control->Caption()), true), b};
    if (auto* button = dynamic_cast<TQxXPCustomButton*>(Control)) {
        // Inside the focus frame.
        const TRect room{b.Left + 3, b.Top + 3, b.Right - 3, b.Bottom - 3};
        TPlacedCaption placed =
            button->WordWrap()
                ? WrappedIn(button->Font(), caption, room, taCenter)
                : TPlacedCaption{Placed(room, taCenter, TMeasure(button->Font()).Line(caption), true), room};
        placed.Neighbours = false;
        return placed;
    }
    if (auto* check = dynamic_cast<TQxXPCustomCheckControl*>(Control)) {
        const TRect room{b.Left + MarkSize + check->Spacing() + 4, b.Top, b.Right, b.Bottom};
        return WrappedIn(check->Font(), caption, room, taLeftJustify);
    }
    if (auto* radio = dynamic_cast<TRadioButton*>(Control)) {
        const TRect room{b.Left + MarkSize + 4, b.Top, b.Right, b.Bottom};
        return TPlacedCaption{Placed(room, taLeftJustify, TMeasure(radio->Font()).Line(caption), true), room};
    }
    if (auto* group = dynamic_cast<TZvCustomGroupBox*>(Control)) {
        const TRect room{b.Left + 4, b.Top, b.Right - 4, b.Bottom};
        return TPlacedCaption{Placed(room, taCenter, TMeasure(group->CaptionFont()).Line(caption), false), room, false};
    }
    return std::nullopt;
}

// Where a child may write without covering its parent's frame.
TRect Inside(const TWinControl* Parent)
{
    TRect inner = Parent->ClientRect();
    if (auto* panel = dynamic_cast<const TZvCustomBevelPanel*>(Parent))
        panel->Bevel()->GetClientRect(Parent->ClientRect(), inner);
    return inner;
}

bool Contains(const TRect& Outer, const TRect& Inner)
{
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
           Inner.Bottom <= Outer.Bottom;
}

bool IsSheet(const TControl* Control)
{
    return dynamic_cast<const TStyTabSheet*>(Control) || dynamic_cast<const TZvCustomSheet*>(Control);
}

class TCaptionCheck {
public:
    std::vector<AnsiString> Found;

    void Window(TWinControl* Window)
    {
        window_ = Window->Name();
        Walk(Window);
    }

private:
    void Report(const TControl* Control, const AnsiString& Caption, const AnsiString& Why)
    {
        Found.push_back(window_ + " \"" + Caption + "\" (" + NameOf(Control) + "): " + Why);
    }
    static AnsiString NameOf(const TControl* Control)
    {
        return Control->Name().empty() ? "label of a control on " + Control->Parent()->Name() : Control->Name();
    }

    void Walk(TWinControl* Parent)
    {
        for (Integer i = 0; i < Parent->ControlCount(); ++i) {
            TControl* control = Parent->Controls(i);
            if (!control->Visible() && !IsSheet(control)) continue;
            if (auto* inner = dynamic_cast<TWinControl*>(control)) Walk(inner);
            if (auto* pages = dynamic_cast<TStyPageControl*>(control)) Tabs(pages);
            if (auto* grid = dynamic_cast<TQxStringGrid*>(control)) Titles(grid);
            if (const std::optional<TPlacedCaption> placed = CaptionOf(control)) Check(control, *placed);
        }
    }

    void Check(TControl* Control, const TPlacedCaption& Placed)
    {
        const AnsiString caption = Control->Caption();
        if (!Contains(Placed.Room, Placed.Text)) {
            Report(Control, caption,
                   Format("needs %d x %d, has %d x %d",
                          {Placed.Text.Width(), Placed.Text.Height(), Placed.Room.Width(), Placed.Room.Height()}));
        }
        if (!Placed.Neighbours) return;
        const TWinControl* parent = Control->Parent();
        if (!Contains(Inside(parent), Placed.Text)) Report(Control, caption, "over the frame of " + parent->Name());
        for (Integer i = 0; i < parent->ControlCount(); ++i) {
            const TControl* sibling = parent->Controls(i);
            if (sibling == Control || !sibling->Visible() || IsSheet(sibling)) continue;
            TRect overlap{};
            if (IntersectRect(overlap, Placed.Text, sibling->BoundsRect()))
                Report(Control, caption, "runs into " + NameOf(sibling));
        }
    }

    // Each tab's caption, written from 4 pixels into the tab, ends before the tab's right outline; every page
    // in turn is the active one, whose caption is written in the active font.
    void Tabs(TStyPageControl* Pages)
    {
        const Integer active = Pages->ActivePageIndex();
        for (Integer a = 0; a < Pages->PageCount(); ++a) {
            if (!Pages->Pages(a)->TabEnable()) continue;
            Pages->SetActivePageIndex(a);
            for (Integer p = 0; p < Pages->PageCount(); ++p) {
                TStyTabSheet* sheet = Pages->Pages(p);
                const Integer tab = sheet->TabIndex();
                if (tab < 0) continue;
                TFont* font = sheet == Pages->ActivePage() ? Pages->ActiveFont() : Pages->Font();
                const TRect t = Pages->TabRect(tab);
                const Integer width = TMeasure(font).Line(TrimRight(sheet->Caption())).cx;
                if (t.Left + 4 + width > t.Right - 1) {
                    Report(Pages, sheet->Caption(),
                           Format("tab of %s, %s: needs %d, has %d",
                                  {sheet->Name(), sheet == Pages->ActivePage() ? "active" : "inactive", width,
                                   t.Width() - 5}));
                }
            }
        }
        Pages->SetActivePageIndex(active);
    }

    AnsiString window_;

    void Titles(TQxStringGrid* Grid)
    {
        if (Grid->FixedRows() == 0) return;
        for (Integer c = 0; c < Grid->ColCount(); ++c) {
            const Integer width = TMeasure(Grid->FixedFont()).Line(Grid->Cells(c, 0)).cx;
            if (width > Grid->ColWidths(c) - 4)
                Report(Grid, Grid->Cells(c, 0),
                       Format("column %d: needs %d, has %d", {c, width, Grid->ColWidths(c) - 4}));
        }
    }
};

class CaptionFit : public testing::Test {
protected:
    CaptionFit() { UseSourceLanguageFiles(); }
    ~CaptionFit() override
    {
        windows.Free();
        LanguageManager()->SetLanguageCode("en");
    }

    // The windows as the user sees them in the language; the converter in both of its modes.
    std::vector<AnsiString> Misfits(void (TForm1::*Choose)(TObject*))
    {
        TCaptionCheck check;
        (windows.Form1->*Choose)(windows.Form1);
        for (TForm* window : windows.All()) {
            window->Show();
            Application->ProcessMessages();
            if (window == windows.FormExcellon) {
                for (const TConverterMode mode : {cmDrill, cmPlotter}) {
                    windows.FormExcellon->Prepare(mode);
                    check.Window(window);
                }
            } else {
                check.Window(window);
            }
            window->Hide();
        }
        return check.Found;
    }

    TScriptedMessageBox boxes;
    TProgramWindows windows;
};

TEST_F(CaptionFit, EveryCaptionFitsInEnglishAndGerman)
{
    windows.Create();
    ASSERT_NE(windows.FormJob, nullptr) << "the main window took itself for a second copy";
    EXPECT_EQ(Misfits(&TForm1::English1Click), std::vector<AnsiString>{});
    EXPECT_EQ(Misfits(&TForm1::German1Click), std::vector<AnsiString>{});
}

}  // namespace
