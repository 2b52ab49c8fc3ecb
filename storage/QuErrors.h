#pragma once
// The exceptions of the storage's support routines.

#include "platform/rtl/Exceptions.h"

ZV_EXCEPTION_CLASS(EQuError, Exception);
ZV_EXCEPTION_CLASS(EQuFileUtilsError, EQuError);
ZV_EXCEPTION_CLASS(EQuFileVersionInfoError, EQuError);
ZV_EXCEPTION_CLASS(EQuStringError, EQuError);
ZV_EXCEPTION_CLASS(EQuWin32Error, EQuError);
ZV_EXCEPTION_CLASS(EQuMutexError, EQuWin32Error);
ZV_EXCEPTION_CLASS(ESharedMemError, EQuError);
ZV_EXCEPTION_CLASS(EQuRTTIError, EQuError);
