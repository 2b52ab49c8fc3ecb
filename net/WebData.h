#pragma once
// A component that fetches web pages and takes from each the text between markers, its image addresses
// and its hyperlinks.

#include "net/WebScan.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/os/Http.h"
#include "platform/rtl/StringList.h"

#include <memory>

class TWebData;

class TWebDataItem : public TCollectionItem {
public:
    explicit TWebDataItem(TCollection* Collection);

    AnsiString DisplayName() const override { return URL_; }
    void Assign(TPersistent* Source) override;

    const AnsiString& URL() const { return URL_; }
    void SetURL(const AnsiString& Value);
    const AnsiString& ScanFirst() const { return scanFirst_; }
    void SetScanFirst(const AnsiString& Value);
    const AnsiString& ScanFrom() const { return scanFrom_; }
    void SetScanFrom(const AnsiString& Value);
    const AnsiString& ScanTo() const { return scanTo_; }
    void SetScanTo(const AnsiString& Value);
    bool AutoDelete() const { return autoDelete_; }
    void SetAutoDelete(bool Value);
    bool Enable() const { return enable_; }
    void SetEnable(bool Value);
    Integer Tag() const { return tag_; }
    void SetTag(Integer Value);

    AnsiString ResultText;
    bool Found = false;
    // The file the page was saved to; set beforehand to choose it, else a temporary file is used.
    AnsiString FileName;

private:
    AnsiString URL_, scanFirst_, scanFrom_, scanTo_;
    bool autoDelete_ = true;
    bool enable_ = true;
    Integer tag_ = 0;
};

class TWebDataCollection : public TOwnedCollection {
public:
    explicit TWebDataCollection(TWebData* Owner);
    TWebDataItem* Add() { return static_cast<TWebDataItem*>(TCollection::Add()); }
    TWebDataItem* Items(Integer Index) const { return static_cast<TWebDataItem*>(TCollection::Items(Index)); }
};

using TWebDataProgressEvent = TDelegate<void(TObject* Sender, Integer iItem)>;
using TWebDataDataEvent = TDelegate<void(TObject* Sender, Integer iItem, const AnsiString& data)>;
using TThreadCollectDoneEvent = TDelegate<void(TObject* Sender)>;
using TCollectErrorEvent = TDelegate<void(TObject* Sender, Integer iItem, Integer errcode)>;

class TWebData : public TComponent {
public:
    explicit TWebData(TComponent* AOwner);
    // Cancels the pass that runs.
    ~TWebData() override;

    // Collect; true when it ran to its end and found every item.
    bool Execute();
    // Fetches and scans every item in one pass, waiting for each download. False at once, with no events,
    // while a pass runs; false when the application terminates, the pass is cancelled or the component is
    // freed meanwhile.
    bool Collect();
    // The same pass without waiting: the event loop drives it, and OnCollectDone follows its last item
    // (the events of the pass come before, never from Start itself). False, with no events, while a pass
    // runs.
    bool Start();
    bool Running() const { return run_ != nullptr; }
    // Ends the pass that runs: its transfer dropped, its temporary files deleted, no event afterwards.
    void Cancel();

    const AnsiString& Agent() const { return agent_; }
    void SetAgent(const AnsiString& Value) { agent_ = Value; }
    const AnsiString& Proxy() const { return proxy_; }
    void SetProxy(const AnsiString& Value) { proxy_ = Value; }
    const AnsiString& ProxyUserID() const { return proxyUserID_; }
    void SetProxyUserID(const AnsiString& Value) { proxyUserID_ = Value; }
    const AnsiString& ProxyPassword() const { return proxyPassword_; }
    void SetProxyPassword(const AnsiString& Value) { proxyPassword_ = Value; }
    TWebDataCollection* Data() const { return data_.get(); }
    void SetData(TWebDataCollection* Value) { data_->Assign(Value); }
    TImageType ImageType() const { return imageType_; }
    void SetImageType(TImageType Value) { imageType_ = Value; }
    const AnsiString& HyperLinkType() const { return hyperLinkType_; }
    void SetHyperLinkType(const AnsiString& Value) { hyperLinkType_ = Value; }
    AnsiString Version() const { return "1.2.1.0"; }
    void SetVersion(const AnsiString&) {}

    TStringList* ImageLinks() const { return imageLinks_.get(); }
    TStringList* HyperLinks() const { return hyperLinks_.get(); }
    // Shorter timeouts for tests; the defaults are 10 s to connect and 30 s without a byte.
    THttpOptions& HttpOptions() { return options_; }

    TWebDataProgressEvent OnProgress;
    TWebDataDataEvent OnData;
    // Raised after a pass begun by Start, never after Collect.
    TThreadCollectDoneEvent OnCollectDone;
    TCollectErrorEvent OnCollectError;

private:
    struct TRun;

    std::shared_ptr<TRun> NewRun(bool Background);
    bool Collect(TRun& Run);
    void Step();
    bool Download(TRun& Run);
    void FinishItem(TRun& Run, bool Ok);
    bool AllFound() const;
    void Scan(Integer i, const AnsiString& Page);
    void CollectError(Integer i, Integer Code);

    AnsiString agent_ = "WebData";
    AnsiString proxy_, proxyUserID_, proxyPassword_;
    std::unique_ptr<TWebDataCollection> data_;
    TImageType imageType_ = itAll;
    AnsiString hyperLinkType_;
    std::unique_ptr<TStringList> imageLinks_, hyperLinks_;
    THttpOptions options_;
    std::shared_ptr<TRun> run_;
};
