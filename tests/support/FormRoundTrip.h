#pragma once
// A root written as a form description, as text or as a binary component stream, and read into another.

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"

#include <functional>

using TDescriptionFormat = std::function<void(TComponent* Source, TComponent* Target)>;

inline void ThroughTextDescription(TComponent* Source, TComponent* Target)
{
    ReadFormDescription(Target, FormatFormDescription(DescribeComponent(Source)), "written.txt");
}

inline void ThroughBinaryDescription(TComponent* Source, TComponent* Target)
{
    const std::vector<Byte> bytes = FormatBinaryFormDescription(DescribeComponent(Source));
    ReadFormDescription(Target, ParseBinaryFormDescription(bytes, "written.bin"), "written.bin");
}
