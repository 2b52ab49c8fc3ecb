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
#include <iterator>
#include <set>
#include <sstream>

// The state of one Execute; it outlives the component when that is freed during the fetch.
struct TWebData::TRun {
    bool Ended = false;
    bool Freed = false;
    std::unique_ptr<TWebFetch> Fetch;
    std::set<AnsiString> TempFiles;

    void Remove(const AnsiString& File)
    {
        DeleteFile(File);
        TempFiles.erase(File);
    }
    // Drops the transfer and the temporary files of this run.
    void Abandon()
    {
        Ended = true;
        Fetch.reset();
        for (const AnsiString& file : TempFiles) DeleteFile(file);
        TempFiles.clear();
    }
};

namespace {

// A new file only this user can read, under a name nobody else can take, holding bytes.
AnsiString MakeTempFile(const AnsiString& bytes)
{
    AnsiString name = GetHandOverFolder() + "WDXXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) throw EFCreateError(rtlconsts::SFCreateErrorEx, {name, AnsiString(std::strerror(errno))});
    size_t written = 0;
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

AnsiString ReadBytes(const AnsiString& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return AnsiString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        run_->Freed = true;
        run_->Abandon();
    }
}

bool TWebData::Execute()
{
    if (run_) return false;
    const auto run = std::make_shared<TRun>();
    run_ = run.get();
    bool completed = false;
    try {
        for (Integer i = 0; i < data_->Count(); ++i) data_->Items(i)->Found = false;
        completed = Collect(*run);
    } catch (...) {
        run->Abandon();
        run_ = nullptr;
        throw;
    }
    if (run->Freed) return false;  // nothing of this component is left to touch
    run_ = nullptr;
    if (!completed) return false;
    for (Integer i = 0; i < data_->Count(); ++i) {
        if (!data_->Items(i)->Found) return false;
    }
    return true;
}

bool TWebData::Collect(TRun& Run)
{
    if (data_->Count() == 0) return true;
    imageLinks_->Clear();
    hyperLinks_->Clear();
    AnsiString lastURL, file, page;
    for (Integer i = 0; i < data_->Count(); ++i) {
        TWebDataItem* item = data_->Items(i);
        item->Found = false;
        if (!item->Enable()) continue;
        bool ok = true;
        if (item->URL() != lastURL) {
            if (!file.empty() && i > 0 && data_->Items(i - 1)->AutoDelete()) Run.Remove(file);
            file = item->FileName;
            page.clear();
            const TFetched fetched = Download(Run, item->URL(), i, file, page);
            if (fetched == TFetched::Ended) return false;
            ok = fetched == TFetched::Ok;
        }
        item->FileName = file;
        lastURL = ok ? item->URL() : AnsiString();
        if ((ok || item->URL().empty()) && !file.empty() && FileExists(file)) {
            if (!ok) page = PageText(ReadBytes(file));
            Scan(i, page);
        }
    }
    if (!file.empty() && FileExists(file) && data_->Items(data_->Count() - 1)->AutoDelete()) Run.Remove(file);
    return true;
}

TWebData::TFetched TWebData::Download(TRun& Run, const AnsiString& URL, Integer i, AnsiString& File, AnsiString& Page)
{
    THttpOptions options = options_;
    options.Agent = agent_;
    options.Proxy = proxy_;
    options.ProxyUserID = proxyUserID_;
    options.ProxyPassword = proxyPassword_;
    try {
        Run.Fetch = std::make_unique<TWebFetch>(URL, options);
    } catch (const EOutOfResources&) {
        CollectError(i, -1);
        return TFetched::Failed;
    }
    while (!Run.Fetch->Done()) {
        if (Application && Application->Terminated()) Run.Abandon();
        if (!Run.Ended) EventLoop().HandleMessage();
        if (Run.Ended) return TFetched::Ended;  // the component may be gone: touch nothing of it
    }
    const bool complete = Run.Fetch->Get().Succeeded();
    const long status = Run.Fetch->Get().Status();
    AnsiString body = Run.Fetch->Get().TakeBody();
    Run.Fetch.reset();
    if (!complete) {
        CollectError(i, -1);
        return TFetched::Failed;
    }
    if (status >= 300 && status != 500) {
        CollectError(i, static_cast<Integer>(status));
        return TFetched::Failed;
    }
    if (body.empty()) return TFetched::Failed;
    if (File.empty()) {
        File = MakeTempFile(body);
        Run.TempFiles.insert(File);
    } else {
        WriteFileAtomically(File, body);
    }
    Page = PageText(std::move(body));
    return TFetched::Ok;
}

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
