#pragma once
// The run-time library's exception classes. Each can be made from a message or, like CreateFmt,
// from a format and its arguments: throw EConvertError(SInvalidInteger, {text}).

#include "platform/rtl/Format.h"
#include "platform/rtl/TObject.h"

#include <exception>

class Exception : public TObject, public std::exception {
public:
    explicit Exception(const AnsiString& message) : message_(message) {}
    Exception(const AnsiString& format, TVarRecs args) : message_(::Format(format, args)) {}

    static Exception CreateFmt(const AnsiString& format, TVarRecs args) { return Exception(format, args); }

    const AnsiString& Message() const { return message_; }
    void SetMessage(const AnsiString& message) { message_ = message; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

#define ZV_EXCEPTION_CLASS(Name, Base)                                                              \
    class Name : public Base {                                                                      \
    public:                                                                                         \
        using Base::Base;                                                                           \
        static Name CreateFmt(const AnsiString& format, TVarRecs args) { return Name(format, args); } \
    }

// Silent: the event loop drops it without a message.
ZV_EXCEPTION_CLASS(EAbort, Exception);
ZV_EXCEPTION_CLASS(EConvertError, Exception);
ZV_EXCEPTION_CLASS(EMathError, Exception);
ZV_EXCEPTION_CLASS(EInvalidOp, EMathError);
ZV_EXCEPTION_CLASS(EListError, Exception);
ZV_EXCEPTION_CLASS(EStringListError, Exception);
ZV_EXCEPTION_CLASS(EInvalidOperation, Exception);
ZV_EXCEPTION_CLASS(EInvalidPointer, Exception);
ZV_EXCEPTION_CLASS(EOutOfResources, Exception);
ZV_EXCEPTION_CLASS(EStreamError, Exception);
ZV_EXCEPTION_CLASS(EReadError, EStreamError);
ZV_EXCEPTION_CLASS(EWriteError, EStreamError);
ZV_EXCEPTION_CLASS(EFilerError, EStreamError);
ZV_EXCEPTION_CLASS(EFOpenError, EStreamError);
ZV_EXCEPTION_CLASS(EFCreateError, EStreamError);
ZV_EXCEPTION_CLASS(EInvalidGraphic, Exception);
ZV_EXCEPTION_CLASS(EInvalidGraphicOperation, Exception);
ZV_EXCEPTION_CLASS(EComponentError, Exception);
ZV_EXCEPTION_CLASS(EPropertyError, Exception);
ZV_EXCEPTION_CLASS(EClassNotFound, EFilerError);
ZV_EXCEPTION_CLASS(EIniFileException, Exception);
ZV_EXCEPTION_CLASS(EResNotFound, Exception);
// A failed assertion; the message names the unit and line ("%s (%s, line %d)").
ZV_EXCEPTION_CLASS(EAssertionFailed, Exception);

// An operating-system error with its code (errno) and the system's text for it.
class EOSError : public Exception {
public:
    EOSError(const AnsiString& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

// Raises EOSError for errno (or the given code) with the class library's message.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(int errorCode);
AnsiString SysErrorMessage(int errorCode);
// The message of EOSError for a code: the class library's text with the system's.
AnsiString OSErrorMessage(int errorCode);

// Message texts of the class library that the program quotes.
namespace rtlconsts {
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidDate = "'%s' is not a valid date";
inline constexpr const char* SInvalidTime = "'%s' is not a valid time";
inline constexpr const char* SInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* SInvalidOp = "Invalid floating point operation";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* SDuplicateString = "In der Stringliste sind Duplikate nicht erlaubt";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* SOutOfResources = "Nicht genügend Timer verfügbar";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr const char* SOSError = "System Error.  Code: %d.\n%s";
inline constexpr const char* SUnkOSError = "A call to an OS function failed";
inline constexpr const char* SResNotFound = "Resource %s not found";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "''%s'' is not a valid component name";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SAssertError = "%s (%s, line %d)";
}  // namespace rtlconsts
