#pragma once
// Cuts the bytes a port receives into packets by a start rule and an end rule; text outside packets is
// discarded through OnDiscard.

#include "platform/classes/Component.h"
#include "serial/SerTypes.h"

#include <memory>

class TCustomSerPort;

using TSerStrEvent = TDelegate<void(TObject* Sender, const AnsiString& Str)>;
// Pos: 1-based position the rule found, -1 to leave the decision to the built-in rules.
using TCustPacketEvent = TDelegate<void(TObject* Sender, const AnsiString& Str, Integer& Pos)>;

class TSerDataPacket : public TComponent {
public:
    explicit TSerDataPacket(TComponent* AOwner);
    ~TSerDataPacket() override;

    TCustomSerPort* SerPort() const { return serPort_; }
    void SetSerPort(TCustomSerPort* Value);
    // Start and stop strings are matched with the ASCII letters upper-cased.
    bool CaseInsensitive() const { return caseInsensitive_; }
    void SetCaseInsensitive(bool Value);
    // Packets keep their start and stop strings.
    bool IncludeStrings() const { return includeStrings_; }
    void SetIncludeStrings(bool Value) { includeStrings_ = Value; }
    // The buffer is discarded when it reaches this length; 0 or less: no limit.
    Integer MaxBufferSize() const { return maxBufferSize_; }
    void SetMaxBufferSize(Integer Value) { maxBufferSize_ = Value; }
    const AnsiString& StartString() const { return startString_; }
    void SetStartString(const AnsiString& Value);
    const AnsiString& StopString() const { return stopString_; }
    void SetStopString(const AnsiString& Value);
    // A packet ends at this length; 0 or less: no size rule.
    Integer Size() const { return size_; }
    void SetSize(Integer Value);

    // Gives a non-empty buffer to OnDiscard and empties it, also when the handler fails.
    void ClearBuffer();

    TSerStrEvent OnDiscard;
    TSerStrEvent OnPacket;
    TCustPacketEvent OnCustomStart;
    TCustPacketEvent OnCustomStop;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    virtual void DoDiscard(const AnsiString& Str);
    virtual void DoPacket(const AnsiString& Str);
    virtual void DoCustomStart(const AnsiString& Str, Integer& Pos);
    virtual void DoCustomStop(const AnsiString& Str, Integer& Pos);
    // Takes every packet the buffer holds.
    virtual void ProcessBuffer();

    // Received text: a packet as it is when there is no end rule, else appended and framed.
    void AcceptData(const AnsiString& Text);

private:
    void ReceivedBuffer(TObject* Sender, const void* Buffer, Integer Count);
    template <class T>
    void ChangeRule(T& Field, const T& Value);
    bool HasEndRule() const;
    AnsiString Normalized(const AnsiString& Text) const;
    void FindStart();
    // True when a packet was cut off.
    bool FindEnd();
    void DiscardBefore(Integer Pos);
    void CutPacket(Integer Length);

    TCustomSerPort* serPort_ = nullptr;
    bool caseInsensitive_ = false;
    bool includeStrings_ = false;
    Integer maxBufferSize_ = 1024;
    AnsiString startString_;
    AnsiString stopString_;
    Integer size_ = 0;
    std::unique_ptr<TSerLink> link_;
    AnsiString buffer_;
    bool inPacket_ = false;
};
