#pragma once
// Type information of TColor for published properties: an Integer named "TColor" whose values are read
// from text by colour name ("clRed") as well as by number.
//
//     .Property("Color", &TCrossHair::GetColor, &TCrossHair::SetColor).Type(TypeInfoTColor())

#include "platform/classes/TypeInfo.h"

PTypeInfo TypeInfoTColor();
