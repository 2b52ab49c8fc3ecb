/*
 * Builds the type description on the first call and registers the two name converters with it
 * once.
 */
#include "platform/graphics/ColorTypeInfo.h"

#include "platform/graphics/Color.h"

PTypeInfo TypeInfoTColor()
{
    static const TTypeInfo info = AliasTypeInfo(TypeInfo<Integer>(), "TColor");
    static const bool registered = (RegisterIntegerConsts(&info, IdentToColor, ColorToIdent), true);
    (void)registered;
    return &info;
}
