/*
 * Table-driven checks of the web page scanner: one resolves links against a base address, the
 * other two scan page text for image sources and hyperlinks, optionally narrowed by type. Rows are
 * compared with the exact result, so order and letter case count as well as content.
 */
#include "net/WebScan.h"

#include <gtest/gtest.h>

namespace {

TEST(WebScan, AbsoluteURL)
{
    struct TCase {
        const char *Base, *Link, *Result;
    };
    const TCase cases[] = {
        {"http://host/dir/page.html", "img/a.gif", "HTTP://host/dir/img/a.gif"},
        {"http://host/dir/page.html", "/x.gif", "HTTP://host/x.gif"},
        {"https://host/dir/page.html", "/x.gif", "HTTPS://host/x.gif"},
        {"https://host/dir/page.html", "img/a.gif", "HTTPS://host/dir/img/a.gif"},
        {"http://host/dir/page.html", "https://other/b.png", "https://other/b.png"},
        {"https://host/page", "http://other/b.png", "http://other/b.png"},
        {"http://host", "a.gif", "HTTP://host/a.gif"},
    };
    for (const TCase& c : cases) EXPECT_EQ(AbsoluteURL(c.Base, c.Link), c.Result) << c.Base << " " << c.Link;
}

TEST(WebScan, ImageTypes)
{
    // The last tag has no src and must add nothing. Tags and extensions match in either case, but
    // the results keep the page's spelling.
    const AnsiString page = "<IMG SRC=\"a.GIF\"><img alt=x src=\"b.jpg\"><img src=\"c.Png\"><img>";
    struct TCase {
        TImageType Type;
        std::vector<AnsiString> Images;
    };
    const TCase cases[] = {
        {itAll, {"HTTP://h/a.GIF", "HTTP://h/b.jpg", "HTTP://h/c.Png"}},
        {itGIF, {"HTTP://h/a.GIF"}},
        {itJPG, {"HTTP://h/b.jpg"}},
        {itPNG, {"HTTP://h/c.Png"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ScanImages(page, "http://h/p", c.Type), c.Images) << int(c.Type);
}

TEST(WebScan, HyperLinks)
{
    struct TCase {
        const char *Page, *Type;
        std::vector<AnsiString> Links;
    };
    // The ".pdf" row matches Doc.PDF, so the type filter ignores case too. Links cut off by the
    // end of the page are left out.
    const TCase cases[] = {
        {"<a href=\"x.html\">x</a>", "", {"HTTP://h/d/x.html"}},
        {"<A HREF=http://o/y>y</A> \"", "", {"http://o/y"}},
        {"<a href=\"one\" ><a href=two>\"", "", {"HTTP://h/d/one", "HTTP://h/d/two"}},
        {"<a href=foo.html>foo</a>", "", {}},  // no double quote after it: nothing
        {"<a href=\"one\"><a href=two>", "", {"HTTP://h/d/one"}},
        {"<a href=\"http://o/Doc.PDF\"><a href=\"z.html\">", ".pdf", {"http://o/Doc.PDF"}},
        {"<a href=open", "", {}},
        {"<a href=\"cut.html", "", {}},
        {"<a href=\"x.html\"><a href=\"cut.html\" title", "", {"HTTP://h/d/x.html"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ScanHyperLinks(c.Page, "http://h/d/p", c.Type), c.Links) << c.Page;
}

}  // namespace
