/*
 * Reads button styles by name and answers two layout questions about them: whether the face moves
 * when pressed and how wide the frame is. The functions keep no state.
 */
#include "controls/foundation/ZvGraphicsTypes.h"

#include "platform/classes/ClassesConsts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

void ReadButtonStyle(const TFormValue& Value, TZvUserButtonStyle& Style, bool& Themed)
{
    struct TObsoleteStyle {
        const char* Name;
        TZvUserButtonStyle Style;
    };
    static constexpr TObsoleteStyle obsolete[] = {
        {"ubsWinXP", ubsWin40}, {"ubsWinXPCombo", ubsCombo}, {"ubsWinXPTool", ubsExplorer}};
    // The obsolete names are tried first because they are not members of the enumeration and the
    // lookup below would reject them.
    for (const TObsoleteStyle& entry : obsolete) {
        if (SameText(Value.Text, entry.Name)) {
            Style = entry.Style;
            Themed = true;
            return;
        }
    }
    // A value that is not an identifier becomes -1 and so ends in the same error as an unknown
    // name, before Style is written.
    const Integer value = Value.Kind == TFormValueKind::Ident
                              ? GetEnumValue(TypeInfo<TZvUserButtonStyle>(), Value.Text)
                              : -1;
    if (value < 0) throw EReadError(rtlconsts::SInvalidPropertyValue);
    Style = static_cast<TZvUserButtonStyle>(value);
}

bool ButtonStyleDrawsDown(TZvUserButtonStyle Style)
{
    switch (Style) {
    case ubsDelphi:
    case ubsDelphiFlat:
    case ubsFlat:
    case ubsNavigator:
    case ubsExplorer:
    case ubsExplorerColored:
    case ubsOffice:
    case ubsOfficeTransp:
        return true;
    default:
        return false;
    }
}

Integer ButtonStyleFrameWidth(Byte Style)
{
    // The top bit is ignored: ubsWin31 with 0x80 added still gives 3.
    switch (Style & 0x7F) {
    case ubsWin31:
        return 3;
    case ubsWin40:
    case ubsDelphi:
    case ubsDelphiFlat:
    case ubsNavigator:
    case ubsIntegrated:
    case ubsWin40Ext:
        return 2;
    default:
        return 1;
    }
}
