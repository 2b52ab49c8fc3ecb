/*
 * Pins down how the packet component cuts a stream of blocks into packets. Data collects in a
 * buffer; text before a start is discarded, a size, stop string or custom rule ends a packet, and
 * the remainder waits for the next block unless it reaches the buffer limit. The framing tests
 * feed AcceptData directly through a recording subclass and compare packets, discards and what is
 * left. Further tests cover handlers that throw, binding to a port, destruction order and setting
 * properties by name.
 */
#include "serial/SerDataPacket.h"

#include "tests/serial/SerialTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using TStrings = std::vector<AnsiString>;

// A packet component fed directly, recording what it delivers and discards.
class TFramer : public TSerDataPacket {
public:
    TFramer() : TSerDataPacket(nullptr)
    {
        OnPacket = TSerStrEvent::Bind([this](TObject*, const AnsiString& s) { Packets.push_back(s); });
        OnDiscard = TSerStrEvent::Bind([this](TObject*, const AnsiString& s) { Discards.push_back(s); });
    }
    using TSerDataPacket::AcceptData;

    // What the buffer holds: ClearBuffer hands it over.
    AnsiString Rest()
    {
        // The count of discards tells an empty buffer from a filled one. The new entry is taken
        // off again, so Discards keeps only what was there before; the buffer itself is empty
        // afterwards.
        const size_t before = Discards.size();
        ClearBuffer();
        if (Discards.size() == before) return AnsiString();
        AnsiString rest = Discards.back();
        Discards.pop_back();
        return rest;
    }

    TStrings Packets;
    TStrings Discards;
};

using TRule = std::function<Integer(const AnsiString& buffer)>;

// The table rows fill this by position, so moving a field changes the meaning of the rows.
struct TFraming {
    const char* Name;
    AnsiString Start = "";
    AnsiString Stop = "";
    Integer Size = 0;
    bool CaseInsensitive = false;
    bool IncludeStrings = false;
    Integer MaxBufferSize = 1024;
    TRule CustomStart = nullptr;
    TRule CustomStop = nullptr;
};

struct TFramingCase {
    TFraming Settings;
    TStrings Blocks;
    TStrings Packets;
    TStrings Discards;
    AnsiString Rest;
};

// An absent rule must give an empty event: a bound one would call an empty std::function, which
// throws. The rule is captured by copy, and its result goes back through pos.
TCustPacketEvent RuleEvent(const TRule& rule)
{
    if (!rule) return nullptr;
    return TCustPacketEvent::Bind([rule](TObject*, const AnsiString& buffer, Integer& pos) { pos = rule(buffer); });
}

// Gives the 1-based position of the semicolon, or -1 without one. In "ab;c" it is found at index 2
// and gives 3: as a stop rule that makes "ab;" the packet, as a start rule in "xy;1\n" it drops
// the two characters before it.
Integer AfterSemicolon(const AnsiString& buffer)
{
    const size_t at = buffer.find(';');
    return at == AnsiString::npos ? -1 : static_cast<Integer>(at) + 1;
}

TEST(SerDataPacket, FramingRules)
{
    // The length is given because the embedded NUL would otherwise end the string after "a".
    const AnsiString nul("a\0b\n", 4);
    // Size is measured from the start string: in "-<ab>" with size 3 the dash is discarded, "<ab"
    // is cut and "ab" delivered, leaving ">". The limit acts as soon as it is reached, and on the
    // whole buffer: with 4, "ab" and "cdef" go as one discard of six characters, and 1023 + 1
    // reaches the default 1024. Packets are cut first, so "abc" is delivered under a limit of 4
    // and only "defg" is discarded.
    const TFramingCase cases[] = {
        {{"line ends at LF, the CR stays", "", "\n"}, {"ok\r\n"}, {"ok\r"}, {}, ""},
        {{"strings kept", "", "\n", 0, false, true}, {"ok\r\n"}, {"ok\r\n"}, {}, ""},
        {{"several lines in one block", "", "\n"}, {"a\nb\nc"}, {"a", "b"}, {}, "c"},
        {{"line in two blocks", "", "\n"}, {"ok", "\n"}, {"ok"}, {}, ""},
        {{"CR LF split across blocks", "", "\r\n"},
         {"ok\r", "\n", "error:2\r", "\nrest"},
         {"ok", "error:2"},
         {},
         "rest"},
        {{"stop string across two reads", "", "END"}, {"abcEN", "Dxyz"}, {"abc"}, {}, "xyz"},
        {{"NUL bytes are characters", "", "\n"}, {nul}, {AnsiString("a\0b", 3)}, {}, ""},
        {{"no end rule: every block as it came", "<"}, {"xx<1", "\n"}, {"xx<1", "\n"}, {}, ""},
        {{"start and stop", "<", ">"}, {"xx<1>yy", "z<2>"}, {"1", "2"}, {"xx", "yyz"}, ""},
        {{"start and stop kept", "<", ">", 0, false, true}, {"-<1>"}, {"<1>"}, {"-"}, ""},
        {{"waiting for a start", "<", ">"}, {"abc"}, {}, {}, "abc"},
        {{"start found case-insensitively", "<ab", ">", 0, true}, {"x<AB1>", "<aB2>"}, {"1", "2"}, {"x"}, ""},
        {{"start not found case-sensitively", "<ab", ">"}, {"x<AB1>"}, {}, {}, "x<AB1>"},
        {{"stop found case-insensitively", "", "ok", 0, true}, {"1OK2oK"}, {"1", "2"}, {}, ""},
        {{"size rule before the stop string", "", "\n", 4}, {"abcdef"}, {"abcd"}, {}, "ef"},
        {{"size counts the start string", "<", "", 3}, {"-<ab>"}, {"ab"}, {"-"}, ">"},
        {{"stop inside a sized packet stays", "", "x", 3}, {"axxa"}, {"axx"}, {}, "a"},
        {{"full buffer is discarded", "", "\n", 0, false, false, 4}, {"ab", "cdef"}, {}, {"abcdef"}, ""},
        {{"limit at the default size", "", "\n"}, {AnsiString(1023, 'x'), "y"}, {}, {AnsiString(1023, 'x') + "y"}, ""},
        {{"no limit", "", "\n", 0, false, false, 0}, {AnsiString(3000, 'x')}, {}, {}, AnsiString(3000, 'x')},
        {{"packet cut before the limit check", "", "\n", 0, false, false, 4}, {"abc\ndefg"}, {"abc"}, {"defg"}, ""},
        {{"custom stop", "", "", 0, false, false, 1024, nullptr, &AfterSemicolon},
         {"ab;c", "d;"},
         {"ab;", "cd;"},
         {},
         ""},
        {{"custom start", "", "\n", 0, false, false, 1024, &AfterSemicolon},
         {"xy;1\n", "z;2\n"},
         {";1", "z;2"},
         {"xy"},
         ""},
        {{"custom start that waits", "<", "\n", 0, false, false, 1024, [](const AnsiString&) { return 0; }},
         {"<1\n"},
         {},
         {},
         "<1\n"},
    };
    for (const TFramingCase& c : cases) {
        SCOPED_TRACE(c.Settings.Name);
        TFramer framer;
        // The rules are set before the first block, since changing one can discard what is
        // buffered.
        framer.SetStartString(c.Settings.Start);
        framer.SetStopString(c.Settings.Stop);
        framer.SetSize(c.Settings.Size);
        framer.SetCaseInsensitive(c.Settings.CaseInsensitive);
        framer.SetIncludeStrings(c.Settings.IncludeStrings);
        framer.SetMaxBufferSize(c.Settings.MaxBufferSize);
        framer.OnCustomStart = RuleEvent(c.Settings.CustomStart);
        framer.OnCustomStop = RuleEvent(c.Settings.CustomStop);
        for (const AnsiString& block : c.Blocks) framer.AcceptData(block);
        EXPECT_EQ(framer.Packets, c.Packets);
        EXPECT_EQ(framer.Discards, c.Discards);
        EXPECT_EQ(framer.Rest(), c.Rest);
    }
}

TEST(SerDataPacket, ChangingARuleDiscardsTheBufferButEqualValuesAndLoadingDoNot)
{
    // Settings that decide where a packet is cut discard the buffer; keeping the strings or
    // setting another limit leaves it alone.
    struct {
        const char* Name;
        std::function<void(TFramer&)> Change;
        bool Discards;
    } const cases[] = {
        {"same stop string", [](TFramer& f) { f.SetStopString("\n"); }, false},
        {"other stop string", [](TFramer& f) { f.SetStopString("\r"); }, true},
        {"start string", [](TFramer& f) { f.SetStartString("$"); }, true},
        {"case", [](TFramer& f) { f.SetCaseInsensitive(true); }, true},
        {"size", [](TFramer& f) { f.SetSize(80); }, true},
        {"strings kept", [](TFramer& f) { f.SetIncludeStrings(true); }, false},
        {"buffer limit", [](TFramer& f) { f.SetMaxBufferSize(10); }, false},
        {"while loading",
         [](TFramer& f) {
             // Set first, so that the changed stop string counts as part of loading.
             f.IncludeState(csLoading);
             f.SetStopString("\r");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFramer framer;
        framer.SetStopString("\n");
        framer.AcceptData("partial");
        c.Change(framer);
        EXPECT_EQ(framer.Discards, c.Discards ? TStrings{"partial"} : TStrings{});
    }
}

TEST(SerDataPacket, FailingHandlerLeavesTheRestBufferedAfterTheLimitCheck)
{
    TFramer framer;
    framer.SetStopString("\n");
    framer.OnPacket = TSerStrEvent::Bind([](TObject*, const AnsiString&) { throw EAbort("stop"); });
    // The handler throws on "a", so "bc\n" stays buffered although it holds a complete line.
    EXPECT_THROW(framer.AcceptData("a\nbc\n"), EAbort);
    EXPECT_EQ(framer.Rest(), "bc\n");

    // Rest has emptied the buffer and removed its own discard. The three characters of "bc\n" now
    // reach the limit, so they are discarded although the handler's exception still gets out.
    framer.SetMaxBufferSize(3);
    EXPECT_THROW(framer.AcceptData("a\nbc\n"), EAbort);
    EXPECT_EQ(framer.Discards, TStrings{"bc\n"});
    EXPECT_EQ(framer.Rest(), "");
}

TEST(SerDataPacket, FailingDiscardHandlerStillEmptiesTheBuffer)
{
    TFramer framer;
    framer.SetStopString("\n");
    framer.AcceptData("abc");
    framer.OnDiscard = TSerStrEvent::Bind([](TObject*, const AnsiString&) { throw EAbort("stop"); });
    EXPECT_THROW(framer.ClearBuffer(), EAbort);
    // Nothing is left to discard, so the throwing handler is not called again.
    EXPECT_NO_THROW(framer.ClearBuffer());
}

TEST(SerDataPacket, LinkFollowsThePortItIsBoundTo)
{
    TSerPort first(nullptr);
    auto second = std::make_unique<TSerPort>(nullptr);
    auto packet = std::make_unique<TSerDataPacket>(nullptr);
    packet->SetSerPort(&first);
    EXPECT_FALSE(first.TriggersOnRxChar()) << "a receive link is attached";

    // Binding to the same port again must not add a second link, or the next change could leave
    // one behind.
    packet->SetSerPort(&first);
    packet->SetSerPort(second.get());
    EXPECT_TRUE(first.TriggersOnRxChar()) << "detached from the previous port";
    EXPECT_FALSE(second->TriggersOnRxChar());

    second.reset();
    EXPECT_EQ(packet->SerPort(), nullptr) << "the port's destruction unbinds it";

    packet->SetSerPort(&first);
    packet.reset();
    EXPECT_TRUE(first.TriggersOnRxChar()) << "the packet's destruction detaches its link";
}

TEST(SerDataPacket, OwnerMayDestroyThePortOrThePacketFirst)
{
    for (const bool portFirst : {true, false}) {
        TComponent owner(nullptr);
        auto* packet = new TSerDataPacket(portFirst ? &owner : nullptr);
        auto* port = new TSerPort(&owner);
        // Owned later than the port, the packet is destroyed before it; in the other pass the
        // packet comes first and so outlives the port.
        if (!portFirst) owner.InsertComponent(packet);
        packet->SetSerPort(port);
    }  // the owner destroys the last one first
}

TEST(SerDataPacket, PublishedForFormDescriptions)
{
    TSerPort port(nullptr);
    TSerDataPacket packet(nullptr);
    SetObjectProp(&packet, "SerPort", &port);
    SetPropValue(&packet, "StopString", "\n");
    SetPropValue(&packet, "MaxBufferSize", "80");
    EXPECT_EQ(packet.SerPort(), &port);
    EXPECT_EQ(packet.StopString(), "\n");
    EXPECT_EQ(packet.MaxBufferSize(), 80);
    EXPECT_EQ(GetPropInfo(&packet, "MaxBufferSize")->Default, 1024);
}

}  // namespace
