#pragma once
// The extended plumbing over the string grid and over its in-place editor with a drop-down list.

#include "controls/extended/QxExControls.h"
#include "platform/ui/stdctrls/Grid.h"
#include "platform/ui/stdctrls/InplaceEditList.h"

class TQxExStringGrid : public TQxExControl<TStringGrid> {
public:
    explicit TQxExStringGrid(TComponent* AOwner) : TQxExControl<TStringGrid>(AOwner) {}
};

class TQxExInplaceEditList : public TQxExControl<TInplaceEditList> {
public:
    explicit TQxExInplaceEditList(TCustomGrid* Grid) : TQxExControl<TInplaceEditList>(Grid) {}
};

class TQxExPubInplaceEditList : public TQxExInplaceEditList {
public:
    using TQxExInplaceEditList::TQxExInplaceEditList;
};
