#include "controls/styled/StyEdDD.h"

#include "controls/styled/StyEdit.h"

Integer TAEDropTarget::EffectOf(Cardinal KeyState)
{
    return (KeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

Integer TAEDropTarget::DragEnter(const TDropData& Data, Cardinal KeyState, const TPoint&)
{
    acceptable_ = Data.HasText || !Data.Files.empty();
    return acceptable_ ? EffectOf(KeyState) : DROPEFFECT_NONE;
}

Integer TAEDropTarget::DragOver(Cardinal KeyState, const TPoint& Point)
{
    if (!acceptable_) return DROPEFFECT_NONE;
    bool allow = true;
    DraggingOver(Point, allow);
    return allow ? EffectOf(KeyState) : DROPEFFECT_NONE;
}

Integer TAEDropTarget::Drop(const TDropData& Data, Cardinal KeyState, const TPoint& Point)
{
    if (!acceptable_) return DROPEFFECT_NONE;
    if (Data.HasText) TextDropped(Point, Data.Text);
    if (!Data.Files.empty()) FilesDropped(Point, Data.Files);
    return EffectOf(KeyState);
}

void TEditDropTarget::DraggingOver(const TPoint& Point, bool& Allow)
{
    Allow = true;
    edit_.MoveDropCaret(edit_.ScreenToClient(Point));
}

void TEditDropTarget::DragLeave()
{
    edit_.MoveDropCaret(std::nullopt);
}

void TEditDropTarget::TextDropped(const TPoint& Point, const AnsiString& Text)
{
    AnsiString line = Text.substr(0, Text.find('\r'));
    line = line.substr(0, line.find('\n'));
    edit_.InsertDropped(edit_.ScreenToClient(Point), line, (DragKeyState() & MK_CONTROL) != 0);
}
