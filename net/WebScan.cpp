/*
 * Finds text and addresses in a page by plain searching, without parsing its HTML. PageText first
 * brings the bytes to UTF-8; the image and link scans then look for tags in a capitalised copy and
 * cut the addresses from the original text at the same positions. AbsoluteURL completes what they
 * find against the page's own address.
 */
#include "net/WebScan.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>

namespace {

constexpr size_t npos = AnsiString::npos;

// Only a to z change, so the bytes of other UTF-8 characters stay intact and a copy keeps every
// position.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

AnsiString AsciiUpperCopy(const AnsiString& s)
{
    AnsiString result = s;
    std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
    return result;
}

bool ContainsText(const AnsiString& s, const AnsiString& part)
{
    const auto same = [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); };
    return std::search(s.begin(), s.end(), part.begin(), part.end(), same) != s.end();
}

bool IsValidUtf8(const AnsiString& bytes)
{
    for (size_t pos = 0; pos < bytes.size();) {
        const TUnicodeChar c = ReadUnicodeChar(bytes, pos);
        if (!c.Valid) return false;
        pos += c.Length;
    }
    return true;
}

bool IsDelimiter(char c)
{
    return c == '/' || c == '\\';
}

// The next position of a pattern at or after pos, remembered so that a walk forward searches each
// stretch of the page once.
class TNextFinder {
public:
    TNextFinder(const AnsiString& text, AnsiString pattern) : text_(text), pattern_(std::move(pattern)) {}
    size_t From(size_t pos)
    {
        // The last result still holds if it lies at or after pos, or if nothing was found from an
        // earlier start. After a search from 10 that found 40, From(25) returns 40 at once and
        // From(41) searches anew. Positions must not go backwards.
        const bool known = searched_ && (found_ == npos ? pos >= searchedFrom_ : found_ >= pos);
        if (!known) {
            found_ = text_.find(pattern_, pos);
            searched_ = true;
            searchedFrom_ = pos;
        }
        return found_;
    }

private:
    // Only a reference, so the text must outlive the finder.
    const AnsiString& text_;
    AnsiString pattern_;
    size_t found_ = npos;
    size_t searchedFrom_ = 0;
    bool searched_ = false;
};

// The extension may stand anywhere in the address: "a.gif?x=1" is an itGIF, but "a.jpeg" is no
// itJPG.
bool IsImageOfType(const AnsiString& address, TImageType type)
{
    switch (type) {
        case itGIF: return ContainsText(address, ".GIF");
        case itJPG: return ContainsText(address, ".JPG");
        case itPNG: return ContainsText(address, ".PNG");
        default: return true;
    }
}

}  // namespace

AnsiString PageText(AnsiString bytes)
{
    return IsValidUtf8(bytes) ? std::move(bytes) : AnsiToUtf8(bytes);
}

// In "a<b>x=12;" with markers "<b>", "=" and ";", the first is found at 1, the second from 4 on at
// 5, and the third from 6 on at 8, giving "12". The result is left unchanged on failure; markers
// with nothing between them succeed with an empty text.
bool ScanMarkers(const AnsiString& text, const AnsiString& first, const AnsiString& from, const AnsiString& to,
                 AnsiString& result)
{
    if (first.empty() || from.empty() || to.empty()) return false;
    // Markers read like the page, so they match whole characters only.
    const AnsiString scanFirst = PageText(first), scanFrom = PageText(from), scanTo = PageText(to);
    size_t pos = text.find(scanFirst);
    if (pos == npos) return false;
    pos = text.find(scanFrom, pos + scanFirst.size());
    if (pos == npos) return false;
    pos += scanFrom.size();
    const size_t end = text.find(scanTo, pos);
    if (end == npos) return false;
    result = text.substr(pos, end - pos);
    return true;
}

std::vector<AnsiString> ScanImages(const AnsiString& text, const AnsiString& base, TImageType type)
{
    std::vector<AnsiString> images;
    const AnsiString upper = AsciiUpperCopy(text);
    TNextFinder tag(upper, "<IMG"), source(upper, "SRC=\""), quote(text, "\"");
    for (size_t pos = tag.From(0); pos != npos; pos = tag.From(pos)) {
        // Stepping on also guarantees progress when one of the tests below goes on with the next
        // tag.
        ++pos;  // behind the "<"
        const size_t src = source.From(pos);
        if (src == npos) continue;
        // Skips the five characters of the pattern. In <img src="a.gif"> it is found at 5, so the
        // address runs from 10 to the quote at 15.
        pos = src + 5;
        const size_t end = quote.From(pos);
        if (end == npos) continue;
        AnsiString address = AbsoluteURL(base, text.substr(pos, end - pos));
        if (IsImageOfType(address, type)) images.push_back(std::move(address));
    }
    return images;
}

std::vector<AnsiString> ScanHyperLinks(const AnsiString& text, const AnsiString& base, const AnsiString& linkType)
{
    std::vector<AnsiString> links;
    const AnsiString upper = AsciiUpperCopy(text);
    TNextFinder tag(upper, "<A"), href(upper, "HREF="), quote(text, "\""), close(text, ">");
    for (size_t pos = tag.From(0); pos != npos; pos = tag.From(pos)) {
        ++pos;  // behind the "<"
        if (const size_t h = href.From(pos); h != npos) pos = h + 5;
        // The opening quote is optional: in <a href=x.htm> the address begins at 8 and ends at the
        // ">" at 13.
        if (pos < text.size() && text[pos] == '"') ++pos;
        const size_t q = quote.From(pos), g = close.From(pos);
        // a link needs both a closing quote and a ">" after it; the nearer one ends it
        if (q == npos || g == npos) continue;
        const size_t end = std::min(q, g);
        AnsiString link = text.substr(pos, end - pos);
        if (link.find("://") == npos) link = AbsoluteURL(base, link);
        if (linkType.empty() || ContainsText(link, linkType)) links.push_back(std::move(link));
    }
    return links;
}

AnsiString AbsoluteURL(const AnsiString& Base, const AnsiString& Link)
{
    AnsiString host, rest = Base;
    for (const AnsiString scheme : {"HTTPS://", "HTTP://"}) {
        // Only the character from Base is capitalised, as the scheme is written in capitals
        // already.
        const auto at = std::search(Base.begin(), Base.end(), scheme.begin(), scheme.end(),
                                    [](char a, char b) { return AsciiUpper(a) == b; });
        if (at != Base.end()) {
            host = scheme;
            rest.assign(at + static_cast<std::ptrdiff_t>(scheme.size()), Base.end());
            break;
        }
    }
    // Splits host from path; without a delimiter the whole rest is host and the path is empty.
    const size_t pathStart = std::min(rest.find_first_of("/\\"), rest.size());
    host += rest.substr(0, pathStart);
    rest.erase(0, pathStart);
    if (Link.find("://") != npos || ContainsText(Link, "HTTP:")) return Link;
    if (!Link.empty() && IsDelimiter(Link[0])) return host + Link;
    const size_t lastDelimiter = rest.find_last_of("/\\");
    // Keeps the directory of the page. With Base "host/a/b.htm", the link "c.htm" gives
    // "host/a/c.htm" and "/c.htm" gives "host/c.htm"; with Base "host" alone, "c.htm" gives
    // "host/c.htm".
    rest = lastDelimiter == npos ? AnsiString("/") : rest.substr(0, lastDelimiter + 1);
    return host + rest + Link;
}
