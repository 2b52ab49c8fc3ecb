/*
 * Frames a stream of received bytes. Text from the port's link is appended to buffer_, where
 * ProcessBuffer alternates between FindStart and FindEnd; inPacket_ remembers between arrivals
 * which of the two is due. Text ahead of a start goes to DoDiscard, a finished packet through
 * CutPacket to DoPacket. Custom handlers are asked before the built-in rules.
 */
#include "serial/SerDataPacket.h"

#include "platform/rtl/FieldUpdate.h"
#include "platform/rtl/Strings.h"
#include "serial/SerPort.h"

#include <utility>

namespace {

const TPublished<TSerDataPacket> published =
    TPublished<TSerDataPacket>()
        .Property("SerPort", &TSerDataPacket::SerPort, &TSerDataPacket::SetSerPort)
        .Property("CaseInsensitive", &TSerDataPacket::CaseInsensitive, &TSerDataPacket::SetCaseInsensitive)
        .Default(false)
        .Property("IncludeStrings", &TSerDataPacket::IncludeStrings, &TSerDataPacket::SetIncludeStrings)
        .Default(false)
        .Property("MaxBufferSize", &TSerDataPacket::MaxBufferSize, &TSerDataPacket::SetMaxBufferSize)
        .Default(1024)
        .Property("StartString", &TSerDataPacket::StartString, &TSerDataPacket::SetStartString)
        .Property("StopString", &TSerDataPacket::StopString, &TSerDataPacket::SetStopString)
        .Property("Size", &TSerDataPacket::Size, &TSerDataPacket::SetSize)
        .Default(0)
        .Property("OnDiscard", &TSerDataPacket::OnDiscard)
        .Property("OnPacket", &TSerDataPacket::OnPacket)
        .Property("OnCustomStart", &TSerDataPacket::OnCustomStart)
        .Property("OnCustomStop", &TSerDataPacket::OnCustomStop);

constexpr auto npos = AnsiString::npos;

}  // namespace

TSerDataPacket::TSerDataPacket(TComponent* AOwner) : TComponent(AOwner), link_(std::make_unique<TSerLink>())
{
    link_->ReceivedBuffer = TRxBufEvent(this, &TSerDataPacket::ReceivedBuffer);
}

TSerDataPacket::~TSerDataPacket()
{
    SetSerPort(nullptr);
}

void TSerDataPacket::SetSerPort(TCustomSerPort* Value)
{
    if (serPort_ == Value) return;
    TCustomSerPort* previous = std::exchange(serPort_, Value);
    MoveSerLink(this, link_.get(), previous, Value);
}

void TSerDataPacket::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == serPort_) SetSerPort(nullptr);
}

template <class T>
void TSerDataPacket::ChangeRule(T& Field, const T& Value)
{
    AssignIfChanged(Field, Value, [this] {
        // Text gathered under the old rule is not framed by the new one; while loading, properties
        // arrive one by one and nothing is discarded.
        if (!ComponentState().Contains(csLoading)) ClearBuffer();
    });
}

void TSerDataPacket::SetCaseInsensitive(bool Value)
{
    ChangeRule(caseInsensitive_, Value);
}

void TSerDataPacket::SetStartString(const AnsiString& Value)
{
    ChangeRule(startString_, Value);
}

void TSerDataPacket::SetStopString(const AnsiString& Value)
{
    ChangeRule(stopString_, Value);
}

void TSerDataPacket::SetSize(Integer Value)
{
    ChangeRule(size_, Value);
}

void TSerDataPacket::ClearBuffer()
{
    if (buffer_.empty()) return;
    AnsiString discarded;
    // Emptied before the handler runs, so text that arrives during the call starts a fresh buffer.
    discarded.swap(buffer_);
    inPacket_ = false;
    DoDiscard(discarded);
}

void TSerDataPacket::ReceivedBuffer(TObject* Sender, const void* Buffer, Integer Count)
{
    // Built with the count, so zero bytes in the data are kept.
    AcceptData(AnsiString(static_cast<const char*>(Buffer), static_cast<size_t>(Count)));
}

bool TSerDataPacket::HasEndRule() const
{
    return size_ > 0 || !stopString_.empty() || OnCustomStop.Assigned();
}

void TSerDataPacket::AcceptData(const AnsiString& Text)
{
    if (!HasEndRule()) {
        DoPacket(Text);
        return;
    }
    buffer_ += Text;
    ProcessBuffer();
}

void TSerDataPacket::ProcessBuffer()
{
    // Checked only after the complete packets are cut: with a limit of 1024, 1500 bytes that hold
    // a packet of 1000 leave 500, which stay.
    const auto limit = [this] {
        if (maxBufferSize_ > 0 && buffer_.size() >= static_cast<size_t>(maxBufferSize_)) ClearBuffer();
    };
    try {
        for (;;) {
            if (!inPacket_) FindStart();
            if (!inPacket_) break;
            const size_t before = buffer_.size();
            // A cut from an empty buffer (a custom rule's doing) would never end.
            if (!FindEnd() || before == 0) break;
        }
    } catch (...) {
        // A handler that keeps throwing must not let the buffer grow past the limit.
        limit();
        throw;
    }
    limit();
}

AnsiString TSerDataPacket::Normalized(const AnsiString& Text) const
{
    // Upper-casing keeps the length, so positions found in the copy hold in the original text.
    return caseInsensitive_ ? UpperCase(Text) : Text;
}

void TSerDataPacket::FindStart()
{
    Integer found = -1;
    DoCustomStart(buffer_, found);
    if (found > 0) DiscardBefore(found);
    // A custom answer of 0 means no start yet: the built-in rules are skipped and the buffer waits
    // for more text.
    if (found != -1) return;
    if (startString_.empty()) {
        inPacket_ = true;
        return;
    }
    // Without a match the whole buffer stays, as its tail may be half a start string: for "AB",
    // "xxA" waits, and once "B" arrives the match at 2 discards "xx".
    const size_t pos = Normalized(buffer_).find(Normalized(startString_));
    if (pos != npos) DiscardBefore(static_cast<Integer>(pos) + 1);
}

void TSerDataPacket::DiscardBefore(Integer Pos)
{
    inPacket_ = true;
    if (Pos <= 1) return;
    const AnsiString discarded = buffer_.substr(0, static_cast<size_t>(Pos - 1));
    buffer_.erase(0, discarded.size());
    DoDiscard(discarded);
}

bool TSerDataPacket::FindEnd()
{
    Integer found = -1;
    DoCustomStop(buffer_, found);
    size_t length = 0;
    // A custom stop gives the 1-based position of the packet's last character, which is also its
    // length. A buffer still shorter than Size falls through to the stop string.
    if (found > 0) {
        length = static_cast<size_t>(found);
    } else if (found == -1 && size_ > 0 && buffer_.size() >= static_cast<size_t>(size_)) {
        length = static_cast<size_t>(size_);
    } else if (found == -1 && !stopString_.empty()) {
        // Searching behind the start string lets both strings be equal: with "|" for both, "|ab|"
        // matches at 3, not 0, and gives length 4.
        const size_t pos = Normalized(buffer_).find(Normalized(stopString_), startString_.size());
        if (pos != npos) length = pos + stopString_.size();
    }
    if (length == 0) return false;
    // Reset before the packet is handed out, so that the search for the next start is due even if
    // the handler throws.
    inPacket_ = false;
    CutPacket(static_cast<Integer>(length));
    return true;
}

void TSerDataPacket::CutPacket(Integer Length)
{
    AnsiString packet = buffer_.substr(0, static_cast<size_t>(Length));
    buffer_.erase(0, packet.size());
    if (!includeStrings_) {
        if (!startString_.empty() && Normalized(packet).starts_with(Normalized(startString_)))
            packet.erase(0, startString_.size());
        const size_t stop = stopString_.empty() ? npos : Normalized(packet).find(Normalized(stopString_));
        // Only a stop string that ends the packet is removed: "ab;" becomes "ab", while "a;b", cut
        // by size, keeps its ";".
        if (stop != npos && stop + stopString_.size() == packet.size()) packet.erase(stop);
    }
    DoPacket(packet);
}

void TSerDataPacket::DoDiscard(const AnsiString& Str)
{
    if (OnDiscard) OnDiscard(this, Str);
}

void TSerDataPacket::DoPacket(const AnsiString& Str)
{
    if (OnPacket) OnPacket(this, Str);
}

void TSerDataPacket::DoCustomStart(const AnsiString& Str, Integer& Pos)
{
    if (OnCustomStart) OnCustomStart(this, Str, Pos);
}

void TSerDataPacket::DoCustomStop(const AnsiString& Str, Integer& Pos)
{
    if (OnCustomStop) OnCustomStop(this, Str, Pos);
}
