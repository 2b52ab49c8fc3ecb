/*
 * Runs TWebData against an HTTP server on the loopback address and checks what it fetches, finds
 * and reports. An item names an address and three markers; a pass fetches the page, cuts the text
 * out between the markers and raises progress, data or error events. The fixture logs these events
 * as lines, so that tests compare their order as well as their content. Several tests hold a reply
 * half sent to act during a fetch, and many look for leftover files at the end.
 */
#include "net/VersionCheck.h"
#include "net/WebData.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Files.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// With the default markers of AddItem the result is " 1.2.3 ", blanks included. That is why the
// expected log line has two blanks after the item number.
const AnsiString Page = "<html>first<b>from: 1.2.3 :to</b><img src=\"a.gif\"><a href=\"/x.html\">x</a></html>";

class WebDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Proxy settings of the machine would send the loopback requests elsewhere, and a version
        // address from the environment would override the one under test.
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                 "ALL_PROXY", "NO_PROXY", "ZV_VERSION_URL"}) {
            unsetenv(name);
        }
        setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        // Keeps the cases short in which the server stays silent; they have to run into this
        // limit.
        web_.HttpOptions().IdleTimeoutMs = 1000;
        web_.OnProgress = TWebDataProgressEvent::Bind([this](TObject*, Integer i) { Log("progress " + std::to_string(i)); });
        web_.OnData = TWebDataDataEvent::Bind(
            [this](TObject*, Integer i, const AnsiString& data) { Log("data " + std::to_string(i) + " " + data); });
        web_.OnCollectError = TCollectErrorEvent::Bind([this](TObject*, Integer i, Integer code) {
            Log("error " + std::to_string(i) + " " + std::to_string(code));
        });
    }
    void Log(const AnsiString& line) { events_.push_back(line); }
    TWebDataItem* AddItem(const AnsiString& url, const AnsiString& first = "first", const AnsiString& from = "from:",
                          const AnsiString& to = ":to")
    {
        TWebDataItem* item = web_.Data()->Add();
        item->SetURL(url);
        item->SetScanFirst(first);
        item->SetScanFrom(from);
        item->SetScanTo(to);
        return item;
    }
    std::vector<AnsiString> PrivateFiles() const
    {
        std::vector<AnsiString> files;
        // The iterator throws when the folder does not exist, so GetHandOverFolder has to return
        // one that does.
        for (const auto& entry : std::filesystem::directory_iterator(GetHandOverFolder())) files.push_back(entry.path());
        return files;
    }

    // Members are destroyed in reverse order, so web_ goes before the server and the folders it
    // works with.
    TTempFolder runtime_, config_;
    TLoopbackHttpServer server_;
    TWebData web_{nullptr};
    std::vector<AnsiString> events_;
};

TEST_F(WebDataTest, FetchesAndScansPage)
{
    server_.Reply("/page", {200, {}, Page});
    AddItem(server_.URL("/page"));
    EXPECT_TRUE(web_.Execute());
    // An item that succeeds reports progress first and then its data.
    EXPECT_EQ(events_, (std::vector<AnsiString>{"progress 0", "data 0  1.2.3 "}));
    EXPECT_TRUE(web_.Data()->Items(0)->Found);
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].Header("User-Agent"), "WebData");
    // Relative links are completed with the server's address, written with an upper-case scheme,
    // and each ends with a line break.
    EXPECT_EQ(web_.ImageLinks()->Text(), "HTTP://127.0.0.1:" + std::to_string(server_.Port()) + "/a.gif\n");
    EXPECT_EQ(web_.HyperLinks()->Text(), "HTTP://127.0.0.1:" + std::to_string(server_.Port()) + "/x.html\n");
    // AutoDelete is on by default, so the downloaded page is gone once the pass is over.
    EXPECT_TRUE(PrivateFiles().empty());
}

TEST_F(WebDataTest, ServerAnswersAndFailures)
{
    struct TCase {
        const char* Name;
        THttpReply Reply;
        AnsiString Path;
        std::vector<AnsiString> Events;
        bool Result;
    };
    const AnsiString loop = "Location: /loop";
    // Code -1 marks a failure without a usable HTTP answer, such as a refused redirect or a
    // timeout, while 404 is passed on as it is. A 500 reply with a body is scanned like a normal
    // page. The 5 MiB body exceeds the size limit.
    const TCase cases[] = {
        {"redirect", {301, {"Location: /page"}, ""}, "/moved", {"progress 0", "data 0  1.2.3 "}, true},
        {"redirect to file", {301, {"Location: file:///etc/passwd"}, ""}, "/tofile", {"error 0 -1"}, false},
        {"redirect to ftp", {301, {"Location: ftp://127.0.0.1/x"}, ""}, "/toftp", {"error 0 -1"}, false},
        {"redirect loop", {301, {loop}, ""}, "/loop", {"error 0 -1"}, false},
        {"not found", {404, {}, Page}, "/missing", {"error 0 404"}, false},
        {"server error", {500, {}, Page}, "/broken", {"progress 0", "data 0  1.2.3 "}, true},
        {"never answers", {.Silent = true}, "/silent", {"error 0 -1"}, false},
        {"too large", {200, {}, AnsiString(5 * 1024 * 1024, 'x')}, "/large", {"error 0 -1"}, false},
    };
    // The redirect case leads here, so this page must be in place before the loop starts.
    server_.Reply("/page", {200, {}, Page});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        server_.Reply(c.Path, c.Reply);
        // Clearing the list makes the new item number 0 again, which the expected events rely on.
        web_.Data()->Clear();
        events_.clear();
        AddItem(server_.URL(c.Path));
        EXPECT_EQ(web_.Execute(), c.Result);
        EXPECT_EQ(events_, c.Events);
        EXPECT_TRUE(PrivateFiles().empty());
        // The silent reply keeps its connection waiting, so it is let go before the next case uses
        // the server.
        if (c.Reply.Silent) server_.Release();
    }
}

TEST_F(WebDataTest, RefusedAddresses)
{
    // The first two fail because of their scheme, the third because nothing is expected to listen
    // on port 1.
    for (const AnsiString& url : {AnsiString("file:///etc/passwd"), AnsiString("ftp://127.0.0.1/x"),
                                  AnsiString("http://127.0.0.1:1/")}) {
        SCOPED_TRACE(url);
        web_.Data()->Clear();
        events_.clear();
        AddItem(url);
        EXPECT_FALSE(web_.Execute());
        EXPECT_EQ(events_, std::vector<AnsiString>{"error 0 -1"});
    }
}

TEST_F(WebDataTest, MarkersAndText)
{
    struct TCase {
        AnsiString Body, First, From, To, Result;
    };
    // The first three rows each lack one marker. In the fourth, the end marker stands only before
    // the start marker, and the search does not go back. The last two hold the same word, once
    // with ü as the single byte FC and once in UTF-8; both must come out as UTF-8.
    const TCase cases[] = {
        {Page, "nope", "from:", ":to", ""},
        {Page, "first", "nope", ":to", ""},
        {Page, "first", "from:", "nope", ""},
        {":to first from: x", "first", "from:", ":to", ""},
        {"first from:f\xFCr:to", "first", "from:", ":to", "f\xC3\xBCr"},
        {"first from:f\xC3\xBCr:to", "first", "from:", ":to", "f\xC3\xBCr"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        server_.Reply("/p", {200, {}, c.Body});
        web_.Data()->Clear();
        events_.clear();
        AddItem(server_.URL("/p"), c.First, c.From, c.To);
        EXPECT_EQ(web_.Execute(), !c.Result.empty());
        EXPECT_EQ(web_.Data()->Items(0)->ResultText, c.Result);
        // A found text gives two events, progress and data; a missing one gives a single event.
        EXPECT_EQ(events_.size(), c.Result.empty() ? 1u : 2u);
    }
}

// Collect tells whether the pass ran to its end; Execute also whether every item was found.
TEST_F(WebDataTest, CollectRunsThePassExecuteWantsEveryItem)
{
    server_.Reply("/page", {200, {}, Page});
    AddItem(server_.URL("/page"));
    AddItem(server_.URL("/page"), "first", "from:", "nope");
    EXPECT_TRUE(web_.Collect());
    EXPECT_TRUE(web_.Data()->Items(0)->Found);
    EXPECT_FALSE(web_.Data()->Items(1)->Found);
    EXPECT_FALSE(web_.Execute());
    // Collect and Execute are two passes with two items each, yet there are two requests: a page
    // is shared within a pass but fetched again by the next.
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(WebDataTest, ExactlyFourMiBIsScanned)
{
    AnsiString body = "first from:ok:to";
    // The markers stay at the start and blanks fill the body up to exactly 4 * 1024 * 1024 bytes,
    // the largest size this file shows to be accepted.
    body.resize(4 * 1024 * 1024, ' ');
    server_.Reply("/big", {200, {}, body});
    AddItem(server_.URL("/big"));
    EXPECT_TRUE(web_.Execute());
}

TEST_F(WebDataTest, SameAddressTwiceFetchesOnce)
{
    server_.Reply("/page", {200, {}, Page});
    AddItem(server_.URL("/page"));
    // Different markers on the same address show that the second item scans the shared page for
    // itself instead of taking over the first result.
    AddItem(server_.URL("/page"), "<html>", "<b>", "</b>");
    EXPECT_TRUE(web_.Execute());
    EXPECT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(web_.Data()->Items(1)->ResultText, "from: 1.2.3 :to");
}

TEST_F(WebDataTest, FilesKeptAndPrivate)
{
    server_.Reply("/page", {200, {}, Page});
    TWebDataItem* kept = AddItem(server_.URL("/page"));
    kept->SetAutoDelete(false);
    EXPECT_TRUE(web_.Execute());
    ASSERT_EQ(PrivateFiles().size(), 1u);
    EXPECT_EQ(ExtractFileName(kept->FileName).substr(0, 2), "WD");
    struct stat info{};
    ASSERT_EQ(stat(kept->FileName.c_str(), &info), 0);
    // Read and write for the owner only, so other users cannot read a page that is kept.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    DeleteFile(kept->FileName);

    // A file name set by the caller is used as it is. Its old content has to survive a failed
    // fetch and may be replaced only after a successful one.
    const AnsiString own = runtime_.Path("own.html");
    std::ofstream(own) << "old";
    web_.Data()->Clear();
    TWebDataItem* chosen = AddItem(server_.URL("/missing"));
    chosen->FileName = own;
    chosen->SetAutoDelete(false);
    EXPECT_FALSE(web_.Execute());
    std::ifstream in(own);
    EXPECT_EQ(AnsiString(std::istreambuf_iterator<char>(in), {}), "old");
    chosen->SetURL(server_.URL("/page"));
    EXPECT_TRUE(web_.Execute());
    EXPECT_EQ(chosen->FileName, own);
    std::ifstream again(own);
    // The file holds the whole page, not just the text between the markers.
    EXPECT_EQ(AnsiString(std::istreambuf_iterator<char>(again), {}), Page);
}

TEST_F(WebDataTest, ProxyGetsCredentialsTargetNothing)
{
    TLoopbackHttpServer target;
    server_.Reply("/page", {200, {}, Page});
    // The fixture's server plays the proxy here, and the separate target must not see any request.
    web_.SetProxy("127.0.0.1:" + std::to_string(server_.Port()));
    web_.SetProxyUserID("user");
    web_.SetProxyPassword("secret");
    AddItem(target.URL("/page"));
    EXPECT_TRUE(web_.Execute());
    EXPECT_TRUE(target.Requests().empty());
    ASSERT_EQ(server_.Requests().size(), 1u);
    // A proxy gets the full address in the request line, where a direct request carries just the
    // path.
    EXPECT_EQ(server_.Requests()[0].Line, "GET " + target.URL("/page") + " HTTP/1.1");
    EXPECT_EQ(server_.Requests()[0].Header("Proxy-Authorization"), "Basic dXNlcjpzZWNyZXQ=");

    // User name and password stay set, which makes the next request a real check: without a proxy
    // they must not go out in any header.
    web_.SetProxy("");
    AddItem(server_.URL("/page"));
    // Drops the item for the other server, so the second pass fetches directly from server_ alone.
    web_.Data()->Delete(0);
    EXPECT_TRUE(web_.Execute());
    // An @ in a request line would mean that credentials had been written into the address.
    for (const THttpRequest& request : server_.Requests()) EXPECT_EQ(request.Line.find('@'), AnsiString::npos);
    EXPECT_EQ(server_.Requests().back().Header("Authorization"), "");
    EXPECT_EQ(server_.Requests().back().Header("Proxy-Authorization"), "");
}

TEST_F(WebDataTest, BusyGuardAndResponsiveness)
{
    // This handler runs while the outer Execute waits for the rest of the page, which shows that
    // messages are still handled. The inner call must be refused, and Release then lets the page
    // finish; without it the outer call would run into its time limit.
    const HWND window = AllocateHWnd(TWndMethod::Bind([this](TMessage& message) {
        if (message.Msg != WM_USER) return;
        Log(web_.Execute() ? "inner true" : "inner false");
        server_.Release();
    }));
    server_.Reply("/page", {200, {}, Page, 20, [window] { PostMessage(window, WM_USER, 0, 0); }});
    AddItem(server_.URL("/page"));
    // Replaces the fixture's progress handler, so the log shows the refused nested call in place
    // of "progress 0".
    web_.OnProgress = TWebDataProgressEvent::Bind([this](TObject*, Integer) { Log(web_.Execute() ? "nested true" : "nested false"); });
    EXPECT_TRUE(web_.Execute());
    // The order matters: the message is handled during the fetch, the progress event follows once
    // the page is there, and the data comes last.
    EXPECT_EQ(events_, (std::vector<AnsiString>{"inner false", "nested false", "data 0  1.2.3 "}));
    EXPECT_EQ(server_.Requests().size(), 1u);
    DeallocateHWnd(window);
}

TEST_F(WebDataTest, FreedWhenItsFormClosesDuringFetch)
{
    auto* form = new TForm(nullptr);
    // With caFree, closing frees the form and with it the TWebData it owns, in the middle of
    // Execute.
    form->OnClose = TCloseEvent::Bind([](TObject*, TCloseAction& action) { action = caFree; });
    auto* web = new TWebData(form);
    // This object is separate from web_, so the fixture's time limit and handlers do not apply to
    // it.
    web->HttpOptions().IdleTimeoutMs = 1000;
    web->OnCollectError = TCollectErrorEvent::Bind([this](TObject*, Integer, Integer) { Log("error"); });
    web->OnProgress = TWebDataProgressEvent::Bind([this](TObject*, Integer) { Log("progress"); });
    const HWND window = AllocateHWnd(TWndMethod::Bind([form](TMessage& message) {
        if (message.Msg == WM_USER) form->Close();
    }));
    server_.Reply("/page", {200, {}, Page, 20, [window] { PostMessage(window, WM_USER, 0, 0); }});
    TWebDataItem* item = web->Data()->Add();
    item->SetURL(server_.URL("/page"));
    // Execute has to notice that its own object has gone and return false without raising events.
    // After this line the pointers form, web and item must not be used again.
    EXPECT_FALSE(web->Execute());
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(PrivateFiles().empty());
    server_.Release();
    DeallocateHWnd(window);
}

TEST_F(WebDataTest, EndsWhenApplicationTerminates)
{
    // Terminate would affect the tests that follow, so this runs in a child process. The
    // threadsafe style starts the test program anew for it instead of carrying on from a plain
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [this] {
        const HWND window = AllocateHWnd(TWndMethod::Bind([](TMessage& message) {
            if (message.Msg == WM_USER) Application->Terminate();
        }));
        server_.Reply("/page", {200, {}, Page, 20, [window] { PostMessage(window, WM_USER, 0, 0); }});
        AddItem(server_.URL("/page"));
        const bool result = web_.Execute();
        server_.Release();
        // The pass must fail without events or files, and a further Execute after Terminate must
        // be refused too.
        const bool ok = !result && events_.empty() && PrivateFiles().empty() && !web_.Execute();
        // The exit code is the way the result gets back, since the parent process does not see the
        // child's variables.
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// Start returns at once and the loop drives the pass; OnCollectDone ends it. A second pass is refused
// meanwhile; Cancel drops a pass with no event after it and no file left.
TEST_F(WebDataTest, StartRunsThePassFromTheLoop)
{
    server_.Reply("/page", {200, {}, Page});
    AddItem(server_.URL("/page"));
    AddItem(server_.URL("/missing"));
    web_.OnCollectDone = TThreadCollectDoneEvent::Bind([this](TObject*) { Log("done"); });
    ASSERT_TRUE(web_.Start());
    // All three ways to start a pass are refused while one is running, and the refusals leave no
    // events.
    EXPECT_FALSE(web_.Start());
    EXPECT_FALSE(web_.Collect());
    EXPECT_FALSE(web_.Execute());
    EXPECT_TRUE(events_.empty());
    // The count limits the loop, so a pass that keeps producing messages without ending fails the
    // test instead of running on.
    for (int i = 0; i < 1000 && web_.Running(); ++i) EventLoop().HandleMessage();
    // The 404 of the second item does not stop the pass, and "done" comes after the last item.
    EXPECT_EQ(events_, (std::vector<AnsiString>{"progress 0", "data 0  1.2.3 ", "error 1 404", "done"}));
    EXPECT_TRUE(PrivateFiles().empty());

    server_.Reply("/held", {.Body = Page, .FirstPart = 5});
    web_.Data()->Clear();
    events_.clear();
    AddItem(server_.URL("/held"));
    ASSERT_TRUE(web_.Start());
    // The first pass made two requests, so the third is the one for /held. Waiting for it ensures
    // that Cancel meets a fetch already under way.
    for (int i = 0; i < 1000 && server_.Requests().size() < 3; ++i) EventLoop().HandleMessage();
    web_.Cancel();
    EXPECT_FALSE(web_.Running());
    server_.Release();
    // Gives messages still in the queue the chance to arrive, so a late event would show up in the
    // check below.
    Application->ProcessMessages();
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(PrivateFiles().empty());
}

TEST_F(WebDataTest, ConfiguredVersionAddress)
{
    EXPECT_EQ(VersionCheckURL(""), "");
    EXPECT_EQ(VersionCheckURL(server_.URL("/ini")), server_.URL("/ini"));
    // The environment variable takes precedence over the address passed in, so the request goes to
    // /page and not to /ini. SetUp removes the variable again before the next test of this
    // fixture.
    setenv("ZV_VERSION_URL", server_.URL("/page").c_str(), 1);
    server_.Reply("/page", {200, {}, Page});
    AddItem(VersionCheckURL(server_.URL("/ini")));
    EXPECT_TRUE(web_.Execute());
    EXPECT_EQ(server_.Requests().at(0).Line, "GET /page HTTP/1.1");
}

}  // namespace

namespace {

TEST(WebDataDescription, ReadsDataItems)
{
    TForm form(nullptr);
    // Builds the component from its text form, with the item list between angle brackets, and
    // makes no request. AutoDelete is given as False because True is the default, so the check
    // proves that the value was read.
    ReadFormDescription(&form, R"(object Form1: TForm
  object WebData1: TWebData
    ImageType = itPNG
    Data = <
      item
        URL = 'http://127.0.0.1/v'
        ScanFirst = 'a'
        AutoDelete = False
        Tag = 7
      end>
  end
end
)",
                        "web.txt");
    auto* web = dynamic_cast<TWebData*>(form.FindComponent("WebData1"));
    // Stops the test here if the component is missing or of another type, as the lines below use
    // the pointer.
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->ImageType(), itPNG);
    ASSERT_EQ(web->Data()->Count(), 1);
    EXPECT_EQ(web->Data()->Items(0)->URL(), "http://127.0.0.1/v");
    EXPECT_EQ(web->Data()->Items(0)->ScanFirst(), "a");
    EXPECT_FALSE(web->Data()->Items(0)->AutoDelete());
    EXPECT_EQ(web->Data()->Items(0)->Tag(), 7);
    // The description does not mention a version, so this value comes from the component itself.
    EXPECT_EQ(web->Version(), "1.2.1.0");
}

}  // namespace
