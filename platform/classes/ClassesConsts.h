#pragma once
// Message texts of the class library's component, collection and type-information routines.

namespace rtlconsts {
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SInvalidPropertyType = "Invalid property type: %s";
inline constexpr const char* SInvalidPropertyElement = "Invalid property element: %s";
inline constexpr const char* SReadOnlyProperty = "Property is read-only";
inline constexpr const char* SDuplicateClass = "A class named %s already exists";
inline constexpr const char* SInvalidHandlerSignature = "Method %s does not match the type of event %s";
inline constexpr const char* SMethodNotFound = "Method %s not found";
}  // namespace rtlconsts
