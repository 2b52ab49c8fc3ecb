#pragma once
// Dragging data between controls: controls register a drop target; a drag started in the program follows
// the mouse over the targets (enter, over, leave, drop with the key state), Ctrl copies and otherwise the
// data moves, Esc cancels. Files and text dropped from other programs go to the target under the pointer
// when the backend knows it, else to the focused control's target.

#include "platform/ui/Controls.h"

#include <functional>
#include <vector>

using HRESULT = Integer;
inline constexpr Integer DROPEFFECT_NONE = 0;
inline constexpr Integer DROPEFFECT_COPY = 1;
inline constexpr Integer DROPEFFECT_MOVE = 2;
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;

// What is dragged: text, or a list of file names.
struct TDropData {
    bool HasText = false;
    AnsiString Text;
    std::vector<AnsiString> Files;
};

// Points are in screen coordinates; KeyState holds MK_LBUTTON, MK_SHIFT and MK_CONTROL. Enter, over and
// drop answer the effect the target takes (DROPEFFECT_NONE refuses).
class IDropTarget {
public:
    virtual ~IDropTarget() = default;
    virtual Integer DragEnter(const TDropData& Data, Cardinal KeyState, const TPoint& Point) = 0;
    virtual Integer DragOver(Cardinal KeyState, const TPoint& Point) = 0;
    virtual void DragLeave() = 0;
    virtual Integer Drop(const TDropData& Data, Cardinal KeyState, const TPoint& Point) = 0;
};

// The target stays the caller's; revoke it before it or the control goes away.
void RegisterDragDrop(TWinControl* Control, IDropTarget* Target);
void RevokeDragDrop(TWinControl* Control);
// The registered control at a screen point (the innermost one under it, or its nearest registered parent).
TWinControl* DropTargetControlAt(const TPoint& ScreenPoint);

// Result: DRAGDROP_S_DROP or DRAGDROP_S_CANCEL; Effect: what the target did.
using TDragFinished = std::function<void(HRESULT Result, Integer Effect)>;
// Starts dragging from Source, which holds the mouse capture while the left button is down: moves go to
// the targets, releasing the button drops, Esc or losing the capture cancels. Finished runs once.
void DoDragDrop(TWinControl* Source, const TDropData& Data, Integer AllowedEffects, const TDragFinished& Finished);
bool Dragging();
// A drop from another program; Point null when the backend cannot tell where the pointer is. Returns
// the effect the target took.
Integer DropFromOutside(const TDropData& Data, const TPoint* ScreenPoint);
// The key state for the targets from the keyboard and mouse state.
Cardinal DragKeyState();
