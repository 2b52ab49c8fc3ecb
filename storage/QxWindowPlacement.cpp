/*
 * Saves a form's window placement to a settings store and applies it again. Writing takes the
 * placement from the window system and stores the parts the options ask for, the two position
 * texts both for this desktop size and under a plain key. Reading starts from the window's present
 * placement, replaces the wanted parts with stored ones, checks the rectangle, brings it onto a
 * monitor and applies it, and sets the show state last. With the active control as the only option
 * both directions do nothing.
 */
#include "storage/QxWindowPlacement.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "storage/QuStrings.h"
#include "storage/QxAppStorage.h"

#include <algorithm>

namespace {

const char* const WordDelimiters = " ,";

AnsiString Key(const AnsiString& Path, const AnsiString& Name)
{
    return TQxCustomAppStorage::JoinPaths({Path, Name});
}

Integer Word(const AnsiString& Text, Integer N, Integer Default)
{
    Integer value = 0;
    const AnsiString word = ExtractWordN(N, Text, WordDelimiters);
    // A missing word and an unreadable one differ: for "10,abc" word 3 gives Default, while word 2
    // gives 0.
    if (word.empty()) return Default;
    return TryStrToInt(word, value) ? value : 0;
}

// The rectangle moved onto the work area of the monitor nearest to it, its size kept.
TRect OntoNearestMonitor(const TRect& Rect)
{
    const TRect work = Screen->MonitorFromPoint(Rect.TopLeft(), mdNearest)->WorkareaRect();
    // With a work area from 0 to 1920, a rectangle 800 wide at 2500 goes to 1120. One 2000 wide
    // gives min(2500, -80), which max lifts to 0, so an oversized window keeps its left edge in
    // view.
    const Integer left = std::max(work.Left, std::min(Rect.Left, work.Right - Rect.Width()));
    const Integer top = std::max(work.Top, std::min(Rect.Top, work.Bottom - Rect.Height()));
    return Bounds(left, top, Rect.Width(), Rect.Height());
}

void ChangePosition(TCustomForm* Form, const TPlacementOptions& Options)
{
    const bool size = Options.Contains(fpSize), location = Options.Contains(fpLocation);
    const TPosition position = Form->Position();
    // Under the default positions the system picks place or size itself, which would override the
    // restored values. Only the restored half is taken from it: with location alone, poDefault
    // becomes poDefaultSizeOnly.
    if (size && location) Form->SetPosition(poDesigned);
    else if (location) Form->SetPosition(position == poDefault ? poDefaultSizeOnly : poDesigned);
    else if (size && position == poDefault) Form->SetPosition(poDefaultPosOnly);
}

// Reads the rectangle and positions into Placement; true when a stored one should be applied.
bool ReadRectangle(TCustomForm* Form, TQxCustomAppStorage* Storage, const AnsiString& Path,
                   const TPlacementOptions& Options, TWindowPlacement& Placement)
{
    const bool size = Options.Contains(fpSize), location = Options.Contains(fpLocation);
    Placement.flags = static_cast<Cardinal>(Storage->ReadInteger(Key(Path, "Flags"), Placement.flags));
    bool found = false;
    const AnsiString minMax = ReadDesktopString(Storage, Path, "MinMaxPos");
    if (!minMax.empty()) {
        found = true;
        // The minimised position belongs to the location option and the maximised one to the size
        // option; the half not asked for keeps the window's present value.
        if (location) Placement.ptMinPosition = {Word(minMax, 1, 0), Word(minMax, 2, 0)};
        if (size) Placement.ptMaxPosition = {Word(minMax, 3, 0), Word(minMax, 4, 0)};
    }
    const AnsiString norm = ReadDesktopString(Storage, Path, "NormPos");
    if (!norm.empty()) {
        found = true;
        TRect& r = Placement.rcNormalPosition;
        r.Left = location ? Word(norm, 1, Form->Left()) : Form->Left();
        r.Top = location ? Word(norm, 2, Form->Top()) : Form->Top();
        if (size) {
            // The stored text holds edges, so the stored width is carried over to the chosen left
            // edge. For "100,50,500,350" and size only, a form at Left 20 gets Right 500 + 20 -
            // 100 = 420, still 400 wide.
            r.Right = Word(norm, 3, Form->Width()) + r.Left - Word(norm, 1, Form->Left());
            r.Bottom = Word(norm, 4, Form->Height()) + r.Top - Word(norm, 2, Form->Top());
        } else {
            r.Right = r.Left + Form->Width();
            r.Bottom = r.Top + Form->Height();
        }
    }
    // A store without this value counts as written at the present resolution.
    const Integer ppi = Storage->ReadInteger(Key(Path, "PixelsPerInch"), Screen->PixelsPerInch());
    const TRect& r = Placement.rcNormalPosition;
    return found && ppi == Screen->PixelsPerInch() && r.Left < r.Right && r.Top < r.Bottom;
}

void ReadState(TCustomForm* Form, TQxCustomAppStorage* Storage, const AnsiString& Path, Cardinal ShownCmd)
{
    TForm* main = Application ? Application->MainForm() : nullptr;
    const bool isMain = !main || main == Form;
    // This state holds only when the stored show command is in none of the lists below, for
    // example 0.
    TWindowState state = isMain && (Form->FormStyle() == fsMDIForm ||
                                    (Form->FormStyle() == fsNormal && Form->Position() == poDefault))
                             ? wsMaximized
                             : wsNormal;
    const Integer show = Storage->ReadInteger(Key(Path, "ShowCmd"), static_cast<Integer>(ShownCmd));
    if (show == 1 || show == 5 || show == 9) state = wsNormal;
    else if (show == 2 || show == 6 || show == 7) state = wsMinimized;
    else if (show == 3) state = wsMaximized;
    if (state == wsMinimized && isMain) {
        // The application minimises itself once the window is up.
        Form->SetWindowState(wsNormal);
        if (Application) PostMessage(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    }
    Form->SetWindowState(state);
}

bool ApplicationMinimized()
{
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->WindowState() == wsMinimized;
}

}  // namespace

AnsiString DesktopSizeSuffix()
{
    const TRect desktop = Screen->DesktopRect();
    return Format("(%dx%d)", {desktop.Width(), desktop.Height()});
}

void WriteDesktopString(TQxCustomAppStorage* Storage, const AnsiString& Path, const AnsiString& Name,
                        const AnsiString& Text)
{
    Storage->WriteString(Key(Path, Name + DesktopSizeSuffix()), Text);
    // The plain key is overwritten on every desktop, so it holds the latest placement and serves
    // desktop sizes that have none of their own.
    Storage->WriteString(Key(Path, Name), Text);
}

AnsiString ReadDesktopString(TQxCustomAppStorage* Storage, const AnsiString& Path, const AnsiString& Name)
{
    const AnsiString sized = Key(Path, Name + DesktopSizeSuffix());
    // The test is for the key, not for its text: an empty text stored for this size is returned as
    // it is.
    return Storage->ValueStored(sized) ? Storage->ReadString(sized) : Storage->ReadString(Key(Path, Name));
}

bool RectOnMonitor(const TRect& Rect)
{
    const auto onMonitor = [](const TPoint& Point) { return Screen->MonitorFromPoint(Point, mdNull) != nullptr; };
    // Right and bottom lie just outside the rectangle. One filling a 1920x1080 monitor at the
    // origin is tested at 1919,1079, since 1920,1080 would already be off it.
    return onMonitor(Rect.TopLeft()) && onMonitor(TPoint{Rect.Right - 1, Rect.Bottom - 1});
}

void WriteWindowPlacement(TCustomForm* Form, TQxCustomAppStorage* Storage, const AnsiString& Path,
                          const TPlacementOptions& Options)
{
    if (Options == TPlacementOptions{fpActiveControl}) return;
    TUpdateBracket<TQxCustomAppStorage> update(Storage);
    TWindowPlacement placement;
    GetWindowPlacement(Form, &placement);
    // The form's own state says minimised here, and that is stored whatever command the window
    // system reports for the window.
    if (Application && Form == Application->MainForm() && ApplicationMinimized()) placement.showCmd = 2;
    if (Options.Contains(fpState)) Storage->WriteInteger(Key(Path, "ShowCmd"), static_cast<Integer>(placement.showCmd));
    if (!Options.Contains(fpSize) && !Options.Contains(fpLocation)) return;
    Storage->WriteInteger(Key(Path, "Flags"), static_cast<Integer>(placement.flags));
    Storage->WriteInteger(Key(Path, "PixelsPerInch"), Screen->PixelsPerInch());
    const TPoint& mn = placement.ptMinPosition;
    const TPoint& mx = placement.ptMaxPosition;
    WriteDesktopString(Storage, Path, "MinMaxPos", Format("%d,%d,%d,%d", {mn.X, mn.Y, mx.X, mx.Y}));
    const TRect& r = placement.rcNormalPosition;
    WriteDesktopString(Storage, Path, "NormPos", Format("%d,%d,%d,%d", {r.Left, r.Top, r.Right, r.Bottom}));
}

void ReadWindowPlacement(TCustomForm* Form, TQxCustomAppStorage* Storage, const AnsiString& Path,
                         const TPlacementOptions& Options)
{
    if (Options == TPlacementOptions{fpActiveControl}) return;
    TUpdateBracket<TQxCustomAppStorage> update(Storage);
    TWindowPlacement placement;
    // Starting from the live placement keeps every part that is not stored or not asked for
    // unchanged.
    GetWindowPlacement(Form, &placement);
    const Cardinal shownCmd = placement.showCmd;
    placement.showCmd = 0;  // the state is applied below, and only by the state option
    if ((Options.Contains(fpSize) || Options.Contains(fpLocation)) &&
        ReadRectangle(Form, Storage, Path, Options, placement)) {
        TRect& r = placement.rcNormalPosition;
        // This has to come before the placement is applied, or a window saved on a monitor since
        // removed would open out of sight.
        if (!RectOnMonitor(r)) r = OntoNearestMonitor(r);
        if (!Form->ComponentState().Contains(csDesigning)) ChangePosition(Form, Options);
        SetWindowPlacement(Form, &placement);
    }
    // The command noted before it was cleared is the fallback when the store has no show state.
    if (Options.Contains(fpState)) ReadState(Form, Storage, Path, shownCmd);
    Form->Invalidate();
}
