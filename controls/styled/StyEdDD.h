#pragma once
// Drop targets for the typed edit: a base that accepts text and file lists (Ctrl copies, else the data
// moves) and hands them to four virtual operations, and the edit's own target.

#include "platform/ui/DragDrop.h"

#include <vector>

class TAEDropTarget : public IDropTarget {
public:
    Integer DragEnter(const TDropData& Data, Cardinal KeyState, const TPoint& Point) override;
    Integer DragOver(Cardinal KeyState, const TPoint& Point) override;
    void DragLeave() override {}
    Integer Drop(const TDropData& Data, Cardinal KeyState, const TPoint& Point) override;

protected:
    virtual void TextDropped(const TPoint& Point, const AnsiString& Text) {}
    // Rich text is never offered here; kept for targets that want it.
    virtual void RichTextDropped(const TPoint& Point, const AnsiString& Text) {}
    virtual void FilesDropped(const TPoint& Point, const std::vector<AnsiString>& Files) {}
    virtual void DraggingOver(const TPoint& Point, bool& Allow) { Allow = true; }

private:
    static Integer EffectOf(Cardinal KeyState);
    bool acceptable_ = false;
};

class TStyEdit;

class TEditDropTarget : public TAEDropTarget {
public:
    explicit TEditDropTarget(TStyEdit& Edit) : edit_(Edit) {}
    void DragLeave() override;

protected:
    void TextDropped(const TPoint& Point, const AnsiString& Text) override;
    void DraggingOver(const TPoint& Point, bool& Allow) override;

private:
    TStyEdit& edit_;
};
