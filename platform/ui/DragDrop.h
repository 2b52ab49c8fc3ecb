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

#include "platform/classes/Interfaces.h"
#include "platform/ui/Controls.h"

#include <functional>
#include <vector>

using HRESULT = Integer;
inline constexpr Integer DROPEFFECT_NONE = 0;
inline constexpr Integer DROPEFFECT_COPY = 1;
inline constexpr Integer DROPEFFECT_MOVE = 2;
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);

// Data formats: the standard ones, and those RegisterClipboardFormat hands out by name.
inline constexpr Word CF_TEXT = 1;
inline constexpr Word CF_UNICODETEXT = 13;
inline constexpr Word CF_HDROP = 15;
inline constexpr Cardinal DVASPECT_CONTENT = 1;
inline constexpr Cardinal TYMED_HGLOBAL = 1;
inline constexpr Cardinal DATADIR_GET = 1;
inline constexpr Cardinal DATADIR_SET = 2;
// The same name gives the same id (from 0xC000 up); an empty name gives 0.
Word RegisterClipboardFormat(const AnsiString& Name);

struct TFormatEtc {
    Word cfFormat = 0;
    void* ptd = nullptr;
    Cardinal dwAspect = DVASPECT_CONTENT;
    Integer lindex = -1;
    Cardinal tymed = TYMED_HGLOBAL;
};

// A block of data handed over; hGlobal holds the bytes.
struct TStgMedium {
    Cardinal tymed = 0;
    std::vector<char> hGlobal;
    IInterface* pUnkForRelease = nullptr;
};

class IEnumFormatEtc : public virtual IInterface {
public:
    // Fetched is how many were given; S_OK only when all Count were.
    virtual HRESULT Next(Integer Count, TFormatEtc* Formats, Integer* Fetched) = 0;
    virtual HRESULT Skip(Integer Count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(TInterfaceRef<IEnumFormatEtc>& Enum) = 0;
};

class IDataObject : public virtual IInterface {
public:
    virtual HRESULT GetData(const TFormatEtc& Format, TStgMedium& Medium) = 0;
    virtual HRESULT GetDataHere(const TFormatEtc& Format, TStgMedium& Medium) = 0;
    virtual HRESULT QueryGetData(const TFormatEtc& Format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const TFormatEtc& In, TFormatEtc& Out) = 0;
    virtual HRESULT SetData(const TFormatEtc& Format, const TStgMedium& Medium, bool Release) = 0;
    virtual HRESULT EnumFormatEtc(Cardinal Direction, TInterfaceRef<IEnumFormatEtc>& Enum) = 0;
    virtual HRESULT DAdvise(const TFormatEtc& Format, Cardinal Advf, IInterface* Sink, Cardinal& Connection) = 0;
    virtual HRESULT DUnadvise(Cardinal Connection) = 0;
    virtual HRESULT EnumDAdvise(TInterfaceRef<IInterface>& Enum) = 0;
};

// The dragging side: whether to go on (S_OK), drop or cancel, and the cursor for the effect.
class IDropSource : public virtual IInterface {
public:
    virtual HRESULT QueryContinueDrag(bool EscapePressed, Cardinal KeyState) = 0;
    // DRAGDROP_S_USEDEFAULTCURSORS lets the drag show its cursors; anything else leaves the cursor be.
    virtual HRESULT GiveFeedback(Integer Effect) = 0;
};

// What is dragged: text, or a list of file names; a drag started in the program may also carry the
// source's data object, which the targets can read in its formats.
struct TDropData {
    bool HasText = false;
    AnsiString Text;
    std::vector<AnsiString> Files;
    TInterfaceRef<IDataObject> Object;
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
// The same, asking DropSource whether to go on on Esc and when the button comes up, and telling it the
// effect after each move.
void DoDragDrop(TWinControl* Source, const TDropData& Data, TInterfaceRef<IDropSource> DropSource,
                Integer AllowedEffects, const TDragFinished& Finished);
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
