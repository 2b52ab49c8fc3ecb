#pragma once
// The multi-column list box as form descriptions name it.

#include "controls/edits/ZvCustomListBoxExt.h"

class TZvListBoxExt : public TZvCustomListBoxExt {
public:
    explicit TZvListBoxExt(TComponent* AOwner) : TZvCustomListBoxExt(AOwner) {}
};
