#pragma once
// Base64 coding with the standard alphabet and "=" padding: the line-broken MIME form and a plain form.

#include "platform/rtl/Types.h"

// Lines of 57 input bytes (76 characters) separated by CR LF, none after the last; empty gives empty.
AnsiString MimeEncodeText(const AnsiString& Text);
// Skips every character outside the alphabet; a last lone character is dropped.
AnsiString MimeDecodeText(const AnsiString& Text);
// The length of MimeEncodeText's result for n bytes (n itself when n <= 0).
Integer MimeEncodedLength(Integer n);
// A buffer size big enough for the bytes decoded from n characters.
Integer MimeDecodedLength(Integer n);
// Plain base64 without line breaks.
AnsiString Base64Text(const AnsiString& Text);
