#pragma once
// What a fetched page yields: the text between markers, image and hyperlink addresses. Display-free; each
// scan walks the page once by positions.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Types.h"

#include <vector>

ZV_ENUM(TImageType, itAll, itGIF, itJPG, itPNG);

// The page as UTF-8: valid UTF-8 stays, anything else is read as Windows-1252.
AnsiString PageText(AnsiString bytes);

// The text after ScanFirst, then after ScanFrom, up to ScanTo (first occurrences, case-sensitive); false
// when any marker is empty or missing. Markers that are no UTF-8 are read as Windows-1252, like the page.
bool ScanMarkers(const AnsiString& text, const AnsiString& scanFirst, const AnsiString& scanFrom,
                 const AnsiString& scanTo, AnsiString& result);
// The SRC addresses of IMG tags, made absolute against base, of the given type.
std::vector<AnsiString> ScanImages(const AnsiString& text, const AnsiString& base, TImageType type);
// The HREF addresses of A tags, made absolute against base, that contain linkType (any case; empty: all). An
// address ends at the nearer of a double quote and a ">"; a tag that is not followed by both yields none.
std::vector<AnsiString> ScanHyperLinks(const AnsiString& text, const AnsiString& base, const AnsiString& linkType);

// Link made absolute against the page address Base; the scheme of Base is written in capitals.
AnsiString AbsoluteURL(const AnsiString& Base, const AnsiString& Link);
