#pragma once
// Files compiled into the program, looked up by name. The build (zv_resources) generates one
// TResourceRegistration per file; TResourceStream reads them back.

#include "platform/rtl/Types.h"

#include <cstddef>

struct TResourceData {
    const Byte* Data = nullptr;
    std::size_t Size = 0;
};

// Registers Data (Size bytes, which must outlive the program) under Name when constructed. Names compare
// without regard to ASCII case; when two files share a name the first registered stays.
struct TResourceRegistration {
    TResourceRegistration(const char* Name, const void* Data, std::size_t Size);
};

// The resource called Name; raises EResNotFound "Resource %s not found" when there is none.
TResourceData FindResourceData(const AnsiString& Name);
