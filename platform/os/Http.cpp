/*
 * Drives one GET through libcurl's multi interface with socket actions. Start, Ready and Timeout
 * pass control to libcurl, which answers through OnSocket and OnTimer with what to watch and when
 * to call again, while WriteBody collects the body. CheckDone then picks up the result. libcurl
 * holds pointers to the object's members, so these must outlive its handles.
 */
#include "platform/os/Http.h"

#include "platform/rtl/Exceptions.h"

#include <curl/curl.h>

#include <algorithm>

struct THttpGet::TCurl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    AnsiString* body = nullptr;
    size_t maxBody = 0;
    ~TCurl()
    {
        // The transfer leaves the multi handle before either is freed. The null tests cover a
        // constructor that got only one of the two.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* curl = static_cast<THttpGet::TCurl*>(user);
    const size_t bytes = size * count;
    // Taking fewer bytes than offered makes libcurl abort the transfer. A body of exactly maxBody
    // bytes still passes.
    if (curl->body->size() + bytes > curl->maxBody) return 0;  // over the cap: the transfer fails
    curl->body->append(data, bytes);
    return bytes;
}

int OnSocket(CURL*, curl_socket_t socket, int what, void* user, void*)
{
    auto& watch = *static_cast<THttpWatchEvent*>(user);
    // CURL_POLL_REMOVE matches none of these values and so arrives as false, false: stop watching.
    if (watch) watch(socket, what == CURL_POLL_IN || what == CURL_POLL_INOUT, what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    return 0;
}

int OnTimer(CURLM*, long ms, void* user)
{
    auto& timer = *static_cast<THttpTimerEvent*>(user);
    if (timer) timer(ms);
    return 0;
}

void Set(CURL* easy, CURLoption option, const AnsiString& value)
{
    curl_easy_setopt(easy, option, value.c_str());
}

void SetProxy(CURL* easy, const THttpOptions& options)
{
    if (options.Proxy.empty()) return;  // libcurl reads the proxy variables of the environment
    Set(easy, CURLOPT_PROXY, options.Proxy);
    Set(easy, CURLOPT_NOPROXY, "");
    if (!options.ProxyUserID.empty()) {
        Set(easy, CURLOPT_PROXYUSERNAME, options.ProxyUserID);
        Set(easy, CURLOPT_PROXYPASSWORD, options.ProxyPassword);
    }
}

}  // namespace

THttpGet::THttpGet(const AnsiString& URL, const THttpOptions& Options, THttpWatchEvent OnWatch, THttpTimerEvent OnTimer)
    : curl_(std::make_unique<TCurl>()), onWatch_(std::move(OnWatch)), onTimer_(std::move(OnTimer))
{
    // Global set-up runs once per process, at the first transfer; a failure is remembered and
    // refuses later ones too.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    curl_->multi = initialised ? curl_multi_init() : nullptr;
    curl_->easy = initialised ? curl_easy_init() : nullptr;
    if (!curl_->multi || !curl_->easy) throw EOutOfResources("HTTP transfer could not be created");
    CURL* easy = curl_->easy;
    Set(easy, CURLOPT_URL, URL);
    Set(easy, CURLOPT_USERAGENT, Options.Agent);
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, Options.MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);  // fewer rounds of the loop for a large page
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Options.ConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // 1500 ms becomes 1 s. 500 ms would become 0, which switches the check off, so it is raised to
    // 1.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, Options.IdleTimeoutMs / 1000));
    // Refuses a body whose announced length is too large; WriteBody keeps the cap when no length
    // was announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Options.MaxBody));
    SetProxy(easy, Options);
    curl_->body = &body_;
    curl_->maxBody = Options.MaxBody;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, curl_.get());
    curl_multi_setopt(curl_->multi, CURLMOPT_SOCKETFUNCTION, ::OnSocket);
    curl_multi_setopt(curl_->multi, CURLMOPT_SOCKETDATA, &onWatch_);
    curl_multi_setopt(curl_->multi, CURLMOPT_TIMERFUNCTION, ::OnTimer);
    curl_multi_setopt(curl_->multi, CURLMOPT_TIMERDATA, &onTimer_);
}

THttpGet::~THttpGet()
{
    // No callback from the teardown reaches the owner any more.
    onWatch_ = nullptr;
    onTimer_ = nullptr;
    // Freed by hand because curl_ is declared before the callbacks and would otherwise be
    // destroyed after them, with libcurl still pointing at them.
    curl_.reset();
}

void THttpGet::Start()
{
    // Adding the handle makes libcurl ask for a timer; the caller's Timeout then sets the transfer
    // going.
    curl_multi_add_handle(curl_->multi, curl_->easy);
    CheckDone();
}

void THttpGet::Ready(int Descriptor, bool Readable, bool Writable)
{
    Drive(Descriptor, (Readable ? CURL_CSELECT_IN : 0) | (Writable ? CURL_CSELECT_OUT : 0));
}

void THttpGet::Timeout()
{
    Drive(CURL_SOCKET_TIMEOUT, 0);
}

void THttpGet::Drive(int Descriptor, int Events)
{
    // Events the loop delivers after the end are ignored.
    if (done_) return;
    int running = 0;
    curl_multi_socket_action(curl_->multi, Descriptor, Events, &running);
    CheckDone();
}

void THttpGet::CheckDone()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(curl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        done_ = true;
        // An HTTP error such as 404 still counts as success here; status_ tells it apart.
        succeeded_ = message->data.result == CURLE_OK;
        curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
    }
}
