#pragma once
// Dragging data between controls: controls register a drop target; a drag started in the program follows
// the mouse over the targets (enter, over, leave, drop with the key state), Ctrl copies and otherwise the
// data moves, Esc cancels. Files and text dropped from other programs go to the target under the pointer
// when the backend knows it, else to the focused control's target.
//
// Dragging controls (TControl::BeginDrag, DragMode dmAutomatic) goes the same way: the control under the
// mouse hears DragOver (enter, move, leave) and, when it accepted, DragDrop; the dragged control hears
// DoStartDrag when the mouse has moved past the threshold and DoEndDrag at the end. With DragKind dkDock
// the targets are the dock sites under the mouse (DockOver), and a drop docks the control there.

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

// A control being dragged (the drag and dock events pass it as Source when OnStartDrag made none).
class TDragObject : public TObject {
public:
    explicit TDragObject(TControl* AControl) : control_(AControl) {}
    TControl* Control() const { return control_; }
    // The control under the mouse and the mouse in screen coordinates, as of the last move.
    TControl* DragTarget() const { return target_; }
    TPoint DragPos() const { return pos_; }

private:
    friend class TControlDrag;
    TControl* control_;
    TControl* target_ = nullptr;
    TPoint pos_;
};

// A control dragged to a dock site; DockRect (screen coordinates) is where a dock site would put it.
class TDragDockObject : public TDragObject {
public:
    using TDragObject::TDragObject;
    TRect DockRect;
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
// The control dragged by TControl::BeginDrag (also while it waits for the threshold), or null.
TControl* DragControl();
// A control drag or dock that the mouse has not moved far enough to start yet is pending.
void BeginControlDrag(TControl* Control, bool Immediate, Integer Threshold);
// Ends the control drag: Drop drops on the target under the mouse, else it is cancelled.
void EndControlDrag(bool Drop);
// The drag forgets a control that goes away.
void ForgetDragControl(TControl* Control);
// A drop from another program; Point null when the backend cannot tell where the pointer is. Returns
// the effect the target took.
Integer DropFromOutside(const TDropData& Data, const TPoint* ScreenPoint);
// The key state for the targets from the keyboard and mouse state.
Cardinal DragKeyState();
