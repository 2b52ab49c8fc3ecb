#pragma once
// The root of the class hierarchy.

#include "platform/rtl/Types.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    // The class name as declared, without namespace.
    AnsiString ClassName() const;
};
