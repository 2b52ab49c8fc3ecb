/*
 * Runs a list of page requests one after another and scans each page for text, images and links.
 * Collect and Start both make a TRun and drive the same resumable Collect(TRun&), which returns
 * when it has to wait for a transfer and goes on with that item when called again. Collect pumps
 * the event loop in between, while a pass begun by Start is driven by queued calls of Step. The
 * TRun is shared, so code still on the stack can learn from it that the pass has ended.
 */
#include "net/WebData.h"

#include "net/WebFetch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

// The state of one pass; it outlives the component when that is freed meanwhile.
struct TWebData::TRun {
    // Set by Abandon. Code that drives the pass tests it after handlers may have run, and then
    // stops.
    bool Ended = false;
    // Set only by the destructor; it tells Collect that even run_ must no longer be read.
    bool Freed = false;
    // Begun by Start: the loop drives it, one queued step after each download.
    bool Background = false;
    Integer Index = 0;
    // LastURL is the address whose page is in hand, empty after a failed item. A next item with
    // the same address scans Page again without a new transfer.
    AnsiString LastURL, File, Page;
    // Set from the start of a transfer until its result is taken; Collect and Download tell by it
    // which half of an item comes next.
    std::unique_ptr<TWebFetch> Fetch;
    // Holds what MakeTempFile made and Remove has not yet deleted. A file named by an item is not
    // entered, so Abandon leaves it in place.
    std::set<AnsiString> TempFiles;

    void Remove(const AnsiString& File)
    {
        DeleteFile(File);
        TempFiles.erase(File);
    }
    // Drops the transfer, the queued step and the temporary files of this pass.
    void Abandon()
    {
        Ended = true;
        Fetch.reset();
        // Steps are queued with this TRun as their key, so those of another pass stay queued.
        EventLoop().RemoveQueuedEvents(this);
        for (const AnsiString& file : TempFiles) DeleteFile(file);
        TempFiles.clear();
    }
};

namespace {

// A new file only this user can read, under a name nobody else can take, holding bytes.
AnsiString MakeTempFile(const AnsiString& bytes)
{
    // mkstemp replaces the six X in place and creates the file in the same step, so it needs a
    // writable string.
    AnsiString name = GetHandOverFolder() + "WDXXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) throw EFCreateError(rtlconsts::SFCreateErrorEx, {name, AnsiString(std::strerror(errno))});
    size_t written = 0;
    // write may take fewer bytes than offered: if it takes 4096 of 10000, the next round offers
    // 5904 from offset 4096.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(fd);
    if (written < bytes.size()) {
        DeleteFile(name);
        throw EWriteError("Cannot write file \"" + name + "\"");
    }
    return name;
}

// A file that cannot be opened reads as an empty string, not as an error.
AnsiString ReadBytes(const AnsiString& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return AnsiString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The defaults repeat the member initializers of TWebDataItem (true, true, 0); change both
// together.
const TPublished<TWebDataItem> publishedItem =
    TPublished<TWebDataItem>()
        .Property("URL", &TWebDataItem::URL, &TWebDataItem::SetURL)
        .Property("ScanFirst", &TWebDataItem::ScanFirst, &TWebDataItem::SetScanFirst)
        .Property("ScanFrom", &TWebDataItem::ScanFrom, &TWebDataItem::SetScanFrom)
        .Property("ScanTo", &TWebDataItem::ScanTo, &TWebDataItem::SetScanTo)
        .Property("AutoDelete", &TWebDataItem::AutoDelete, &TWebDataItem::SetAutoDelete)
        .Default(true)
        .Property("Enable", &TWebDataItem::Enable, &TWebDataItem::SetEnable)
        .Default(true)
        .Property("Tag", &TWebDataItem::Tag, &TWebDataItem::SetTag)
        .Default(0);

const TPublished<TWebDataCollection> publishedCollection;

const TPublished<TWebData> publishedWebData =
    TPublished<TWebData>()
        .Property("Agent", &TWebData::Agent, &TWebData::SetAgent)
        .Property("Proxy", &TWebData::Proxy, &TWebData::SetProxy)
        .Property("ProxyUserID", &TWebData::ProxyUserID, &TWebData::SetProxyUserID)
        .Property("ProxyPassword", &TWebData::ProxyPassword, &TWebData::SetProxyPassword)
        .Property("Data", &TWebData::Data, &TWebData::SetData)
        .Property("ImageType", &TWebData::ImageType, &TWebData::SetImageType)
        .Default(itAll)
        .Property("HyperLinkType", &TWebData::HyperLinkType, &TWebData::SetHyperLinkType)
        .Property("OnProgress", &TWebData::OnProgress)
        .Property("OnData", &TWebData::OnData)
        .Property("OnCollectDone", &TWebData::OnCollectDone)
        .Property("OnCollectError", &TWebData::OnCollectError)
        .Property("Version", &TWebData::Version, &TWebData::SetVersion);

}  // namespace

TWebDataItem::TWebDataItem(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the seven settings and leaves ResultText, Found and FileName alone. The fields are
// written directly, so one Changed covers them all where the setters would each report their own.
void TWebDataItem::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TWebDataItem*>(Source);
    if (!source) return TCollectionItem::Assign(Source);
    URL_ = source->URL_;
    scanFirst_ = source->scanFirst_;
    scanFrom_ = source->scanFrom_;
    scanTo_ = source->scanTo_;
    autoDelete_ = source->autoDelete_;
    enable_ = source->enable_;
    tag_ = source->tag_;
    Changed(false);
}

#define ZV_ITEM_SETTER(Name, Field, Type)     \
    void TWebDataItem::Set##Name(Type Value) \
    {                                        \
        Field = Value;                       \
        Changed(false);                      \
    }
ZV_ITEM_SETTER(URL, URL_, const AnsiString&)
ZV_ITEM_SETTER(ScanFirst, scanFirst_, const AnsiString&)
ZV_ITEM_SETTER(ScanFrom, scanFrom_, const AnsiString&)
ZV_ITEM_SETTER(ScanTo, scanTo_, const AnsiString&)
ZV_ITEM_SETTER(AutoDelete, autoDelete_, bool)
ZV_ITEM_SETTER(Enable, enable_, bool)
ZV_ITEM_SETTER(Tag, tag_, Integer)
#undef ZV_ITEM_SETTER

TWebDataCollection::TWebDataCollection(TWebData* Owner) : TOwnedCollection(Owner, ClassOf<TWebDataItem>()) {}

TWebData::TWebData(TComponent* AOwner)
    : TComponent(AOwner),
      data_(std::make_unique<TWebDataCollection>(this)),
      imageLinks_(std::make_unique<TStringList>()),
      hyperLinks_(std::make_unique<TStringList>())
{
}

TWebData::~TWebData()
{
    if (run_) {
        // Collect may be further up the stack, waiting in the event loop; its own pointer keeps
        // the TRun alive, and this flag makes it return without touching the component.
        run_->Freed = true;
        run_->Abandon();
    }
}

// A disabled item keeps Found false, so a single one makes the result false. With no items at all,
// a completed pass gives true.
bool TWebData::Execute() { return Collect() && AllFound(); }

bool TWebData::Collect()
{
    if (run_) return false;
    const std::shared_ptr<TRun> run = NewRun(false);
    try {
        while (!Collect(*run)) {
            while (!run->Fetch->Done()) {
                if (Application && Application->Terminated()) run->Abandon();
                if (!run->Ended) EventLoop().HandleMessage();
                // Abandon resets Fetch, so the loop must be left before its condition looks at
                // Fetch again.
                if (run->Ended) break;
            }
            if (run->Ended) break;
        }
    } catch (...) {
        run->Abandon();
        if (run_ == run) run_.reset();
        throw;
    }
    if (run->Freed) return false;  // nothing of this component is left to touch
    // A handler may have cancelled this pass and begun another, which must stay in run_.
    if (run_ == run) run_.reset();
    return !run->Ended;
}

bool TWebData::Start()
{
    if (run_) return false;
    const std::shared_ptr<TRun> run = NewRun(true);
    EventLoop().Queue([this] { Step(); }, run.get(), true);
    return true;
}

void TWebData::Cancel()
{
    if (!run_) return;
    run_->Abandon();
    run_.reset();
}

std::shared_ptr<TWebData::TRun> TWebData::NewRun(bool Background)
{
    run_ = std::make_shared<TRun>();
    run_->Background = Background;
    for (Integer i = 0; i < data_->Count(); ++i) data_->Items(i)->Found = false;
    // A pass without items leaves the links of the pass before; otherwise the lists gather the
    // links of all scanned items.
    if (data_->Count() > 0) {
        imageLinks_->Clear();
        hyperLinks_->Clear();
    }
    return run_;
}

// One step of a pass begun by Start: after its download, or at its beginning.
void TWebData::Step()
{
    const std::shared_ptr<TRun> run = run_;
    if (!run || (run->Fetch && !run->Fetch->Done())) return;
    bool over = false;
    try {
        over = Collect(*run);
    } catch (...) {
        run->Abandon();
        if (run_ == run) run_.reset();
        throw;
    }
    if (!over || run->Ended) return;  // a handler cancelled the pass or freed the component
    // Cleared before the event, so the handler sees Running as false and can call Start again.
    run_.reset();
    if (OnCollectDone) OnCollectDone(this);
}

// Goes on with the pass until it waits for a download (false) or is over (true).
bool TWebData::Collect(TRun& Run)
{
    // Second half of an item whose transfer has ended: save the page, scan it, then move on.
    if (Run.Fetch) {
        FinishItem(Run, Download(Run));
        if (Run.Ended) return true;
        ++Run.Index;
    }
    for (; Run.Index < data_->Count(); ++Run.Index) {
        TWebDataItem* item = data_->Items(Run.Index);
        item->Found = false;
        if (!item->Enable()) continue;
        bool ok = true;
        if (item->URL() != Run.LastURL) {
            // The old file is removed only when a new address comes up, because items sharing a
            // page need it to exist until the last of them is scanned. The item just before this
            // one decides.
            if (!Run.File.empty() && Run.Index > 0 && data_->Items(Run.Index - 1)->AutoDelete()) Run.Remove(Run.File);
            Run.File = item->FileName;
            Run.Page.clear();
            ok = Download(Run);
            if (Run.Fetch) return false;  // waits for the transfer
        }
        FinishItem(Run, ok);
        if (Run.Ended) return true;
    }
    const Integer last = data_->Count() - 1;
    if (last >= 0 && !Run.File.empty() && FileExists(Run.File) && data_->Items(last)->AutoDelete()) Run.Remove(Run.File);
    return true;
}

// The item's result from the page (or the file) in hand.
void TWebData::FinishItem(TRun& Run, bool Ok)
{
    TWebDataItem* item = data_->Items(Run.Index);
    item->FileName = Run.File;
    // Forgetting the address after a failure makes a next item with the same one try again.
    Run.LastURL = Ok ? item->URL() : AnsiString();
    // An item without an address can still be scanned when its download fails, provided the file
    // in hand exists; its page is then read from there.
    if ((Ok || item->URL().empty()) && !Run.File.empty() && FileExists(Run.File)) {
        if (!Ok) Run.Page = PageText(ReadBytes(Run.File));
        Scan(Run.Index, Run.Page);
    }
}

bool TWebData::AllFound() const
{
    for (Integer i = 0; i < data_->Count(); ++i) {
        if (!data_->Items(i)->Found) return false;
    }
    return true;
}

// The item's page saved to its file, in two calls: the first begins the transfer (Run.Fetch is set while it
// runs), the one after it ended saves the page. False until then, and when there is no page (told as an
// error: -1 when no transfer could be begun or it failed).
bool TWebData::Download(TRun& Run)
{
    const Integer i = Run.Index;
    if (!Run.Fetch) {
        THttpOptions options = options_;
        options.Agent = agent_;
        options.Proxy = proxy_;
        options.ProxyUserID = proxyUserID_;
        options.ProxyPassword = proxyPassword_;
        std::function<void()> onDone;
        if (Run.Background) {
            TRun* run = &Run;
            // The end is reported from inside the fetch, possibly even before its constructor
            // returns, while Step destroys the fetch. The step is therefore queued instead of
            // called.
            onDone = [this, run] { EventLoop().Queue([this] { Step(); }, run, true); };
        }
        try {
            Run.Fetch = std::make_unique<TWebFetch>(data_->Items(i)->URL(), options, std::move(onDone));
        } catch (const EOutOfResources&) {
            CollectError(i, -1);
        }
        return false;
    }
    // Everything needed is taken out first, since the reset destroys the transfer with its body.
    const bool complete = Run.Fetch->Get().Succeeded();
    const long status = Run.Fetch->Get().Status();
    AnsiString body = Run.Fetch->Get().TakeBody();
    Run.Fetch.reset();
    if (!complete) {
        CollectError(i, -1);
        return false;
    }
    // A page sent with status 500 is scanned like any other, while a 404 is reported as code 404
    // and not scanned.
    if (status >= 300 && status != 500) {
        CollectError(i, static_cast<Integer>(status));
        return false;
    }
    // An empty page fails the item without an error event.
    if (body.empty()) return false;
    if (Run.File.empty()) {
        Run.File = MakeTempFile(body);
        Run.TempFiles.insert(Run.File);
    } else {
        WriteFileAtomically(Run.File, body);
    }
    Run.Page = PageText(std::move(body));
    return true;
}

// Needs Found cleared by the caller, as it is only ever set here. Links are collected whether or
// not the markers match.
void TWebData::Scan(Integer i, const AnsiString& Page)
{
    TWebDataItem* item = data_->Items(i);
    item->ResultText.clear();
    if (OnProgress) OnProgress(this, i);
    AnsiString text;
    if (ScanMarkers(Page, item->ScanFirst(), item->ScanFrom(), item->ScanTo(), text)) {
        item->ResultText = text;
        item->Found = true;
        if (OnData) OnData(this, i, text);
    }
    for (const AnsiString& image : ScanImages(Page, item->URL(), imageType_)) imageLinks_->Add(image);
    for (const AnsiString& link : ScanHyperLinks(Page, item->URL(), hyperLinkType_)) hyperLinks_->Add(link);
}

void TWebData::CollectError(Integer i, Integer Code)
{
    if (OnCollectError) OnCollectError(this, i, Code);
}
