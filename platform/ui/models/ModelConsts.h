/*
 * Holds the message texts apart from the code that raises them; the menu items pass theirs to
 * EMenuError.
 */
#pragma once
// Message texts of the class library's grids, menus and masked edits.

namespace rtlconsts {
// The constants are inline, so many source files can include them and still share one definition
// of each.
inline constexpr const char* SIndexOutOfRange = "Grid index out of range";
inline constexpr const char* SFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* SFixedRowTooBig = "Fixed row count must be less than row count";
inline constexpr const char* SInvalidStringGridOp = "Cannot insert or delete rows from grid";
inline constexpr const char* SMenuIndexError = "Menu index out of range";
inline constexpr const char* SMenuReinserted = "Menu inserted twice";
inline constexpr const char* SMenuNotFound = "Sub-menu is not in menu";
inline constexpr const char* SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";
inline constexpr const char* SCannotDisableActiveTab = "Can not disable active tab.";
}  // namespace rtlconsts
