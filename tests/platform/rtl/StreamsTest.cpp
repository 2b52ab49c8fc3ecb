/*
 * Tests the memory, string, resource, file and handle streams, from seeking and resizing to the
 * exact error texts. Memory tests work on bytes held in the test; file tests use a temporary
 * folder made for each test and often open the same file several times, so inner scopes close one
 * stream before the next opens. Further tests cover refusing devices, pipes and sockets, locking
 * by share mode, and reading to the end under a size limit.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"

#include "tests/support/ExpectRaises.h"
#include "tests/support/GrowingStream.h"
#include "tests/support/TempFolder.h"

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Reads from the current position to the reported size, so a test must seek first if it wants the
// whole content. ReadBuffer raises if fewer bytes arrive, so a short read cannot pass unnoticed.
// The position must not lie beyond the size.
AnsiString ReadAll(TStream& stream)
{
    AnsiString bytes(static_cast<std::size_t>(stream.Size() - stream.Position()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    return bytes;
}

void WriteText(TStream& stream, const AnsiString& text)
{
    stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

using StreamFiles = TempFolderTest;

}  // namespace

TEST(MemoryStream, ReadWriteAndSeekFromEachOrigin)
{
    TMemoryStream stream;
    WriteText(stream, "hello world");
    EXPECT_EQ(stream.Position(), 11);
    EXPECT_EQ(stream.Size(), 11);

    // Every row starts at position 3 of 11 bytes: 3 from the current position gives 6, and -5 from
    // the end gives 6 as well. Seeking to 20, past the end, is allowed and simply leaves nothing
    // to read.
    const struct {
        Int64 offset;
        TSeekOrigin origin;
        Int64 position;
        const char* next3;
    } seeks[] = {
        {0, soFromBeginning, 0, "hel"}, {3, soFromCurrent, 6, "wor"}, {-5, soFromEnd, 6, "wor"},
        {-2, soCurrent, 1, "ell"},      {-1, soEnd, 10, "d"},         {20, soBeginning, 20, ""},
    };
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.position);
        stream.SetPosition(3);
        EXPECT_EQ(stream.Seek(s.offset, s.origin), s.position);
        char buffer[3] = {};
        const Int64 n = stream.Read(buffer, 3);
        EXPECT_EQ(AnsiString(buffer, static_cast<std::size_t>(n)), s.next3);
    }

    // Writing past the end fills the gap with zeros.
    stream.SetPosition(13);
    WriteText(stream, "!");
    EXPECT_EQ(stream.Size(), 14);
    // The explicit length 14 keeps the two null bytes in the comparison; a plain string would stop
    // at the first.
    EXPECT_EQ(AnsiString(static_cast<const char*>(stream.Memory()), 14), AnsiString("hello world\0\0!", 14));

    stream.SetSize(5);
    // The position stood at 14, beyond the new size, and is brought back to the new end.
    EXPECT_EQ(stream.Position(), 5);
    stream.SetPosition(0);
    EXPECT_EQ(ReadAll(stream), "hello");

    // A position before the start reads and writes nothing.
    stream.SetPosition(-4);
    char c = 0;
    EXPECT_EQ(stream.Read(&c, 1), 0);
    EXPECT_EQ(stream.Write(&c, 1), 0);

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, BufferCallsRaiseOnShortTransfers)
{
    TStringStream stream("abc");
    char buffer[8] = {};
    stream.ReadBuffer(buffer, 2);
    // One byte is left and two are asked for. Read would return the shorter count, whereas
    // ReadBuffer raises.
    ExpectRaises<EReadError>([&] { stream.ReadBuffer(buffer, 2); }, "Stream read error");
    // A count of zero succeeds even where nothing is left, but a negative count is an error.
    stream.ReadBuffer(buffer, 0);
    ExpectRaises<EReadError>([&] { stream.ReadBuffer(buffer, -1); }, "Stream read error");

    // A resource cannot be written, so WriteBuffer raises rather than dropping the byte.
    TResourceStream resource("rtl_test_text");
    ExpectRaises<EWriteError>([&] { resource.WriteBuffer("x", 1); }, "Stream write error");
}

TEST(MemoryStream, StringStreamHoldsItsBytes)
{
    TStringStream stream(AnsiString("a\0b", 3));
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.DataString(), AnsiString("a\0b", 3));
    // A string stream starts at position 0 despite its initial content, so appending needs this
    // seek; without it "cd" would overwrite the start.
    stream.Seek(0, soEnd);
    WriteText(stream, "cd");
    stream.SetPosition(1);
    WriteText(stream, "X");
    EXPECT_EQ(stream.DataString(), AnsiString("aXbcd"));
    EXPECT_EQ(TStringStream().DataString(), "");
}

TEST(MemoryStream, CopyFromCopiesCountOrTheWholeSource)
{
    AnsiString big(200000, '\0');
    // Neighbouring bytes differ, so a copy shifted by a byte would not compare equal.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    TStringStream source(big);

    TMemoryStream whole;
    // A count of 0 means the whole source, from its beginning, wherever it stands; the source is
    // left at its end here to prove that.
    source.Seek(0, soEnd);
    EXPECT_EQ(whole.CopyFrom(&source, 0), 200000);
    whole.SetPosition(0);
    EXPECT_EQ(ReadAll(whole), big);

    TStringStream part;
    source.SetPosition(10);
    EXPECT_EQ(part.CopyFrom(&source, 5), 5);
    EXPECT_EQ(part.DataString(), big.substr(10, 5));
    EXPECT_EQ(source.Position(), 15);

    source.SetPosition(199990);
    // Only 10 bytes remain after position 199990, so asking for 20 raises instead of returning a
    // short count.
    EXPECT_THROW(part.CopyFrom(&source, 20), EReadError);

    TStringStream empty;
    EXPECT_EQ(part.CopyFrom(&empty, 0), 0);
}

TEST(MemoryStream, LoadAndSaveThroughOtherStreams)
{
    TStringStream source("payload");
    source.SetPosition(3);
    TMemoryStream memory;
    // Loading takes all 7 bytes although the source stands at 3, and leaves the memory stream at
    // 0. Saving writes the whole content at the target's current position.
    memory.LoadFromStream(&source);
    EXPECT_EQ(memory.Size(), 7);
    EXPECT_EQ(memory.Position(), 0);
    TStringStream target("xx");
    target.Seek(0, soEnd);
    memory.SaveToStream(&target);
    EXPECT_EQ(target.DataString(), "xxpayload");
}

TEST(ResourceStream, ReadsCompiledInResourcesByName)
{
    TResourceStream stream("rtl_test_text");
    EXPECT_EQ(ReadAll(stream), "resource text\n");
    // Resource names match without regard to case.
    TResourceStream sameName("RTL_Test_Text");
    EXPECT_EQ(sameName.Size(), 14);
    ExpectRaises<EResNotFound>([] { TResourceStream("no_such_resource"); }, "Resource no_such_resource not found");
}

TEST_F(StreamFiles, WriteReopenReadAndResize)
{
    const AnsiString name = Path("data.bin");
    {
        TFileStream stream(name, fmCreate);
        EXPECT_EQ(stream.FileName(), name);
        WriteText(stream, "0123456789");
        EXPECT_EQ(stream.Size(), 10);
    }
    {
        TFileStream stream(name, fmOpenReadWrite);
        EXPECT_EQ(stream.Position(), 0);
        // Position 6 of 10 bytes: "AB" replaces "67", and the cut to 8 then drops "89", leaving
        // "012345AB".
        stream.Seek(-4, soEnd);
        WriteText(stream, "AB");
        stream.SetSize(8);
        EXPECT_EQ(stream.Position(), 8);
        stream.SetPosition(2);
        EXPECT_EQ(ReadAll(stream), "2345AB");
    }
    {
        TFileStream stream(name, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(ReadAll(stream), "012345AB");
        char c = 0;
        // Write on a stream opened for reading reports 0 bytes and does not raise.
        EXPECT_EQ(stream.Write(&c, 1), 0);
    }
    {
        // fmOpenWrite keeps the existing content, so only the first two bytes change; fmCreate
        // below empties the file.
        TFileStream stream(name, fmOpenWrite);
        WriteText(stream, "xy");
    }
    EXPECT_EQ(FileBytes(name), "xy2345AB");
    {
        TFileStream stream(name, fmCreate);
        EXPECT_EQ(stream.Size(), 0);
    }
    EXPECT_EQ(FileBytes(name), "");

    TMemoryStream memory;
    MakeFile(name, "file bytes");
    memory.LoadFromFile(name);
    EXPECT_EQ(memory.Size(), 10);
    memory.SaveToFile(Path("copy.bin"));
    EXPECT_EQ(FileBytes(Path("copy.bin")), "file bytes");
}

TEST_F(StreamFiles, OpenErrorsNameTheFileAndTheReason)
{
    MakeFile(Path("plain"), "x");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a stream
    // that tried it would hang the test.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const AnsiString socketName = Path("socket");
    // The strict comparison leaves room for the terminating null, which comes from the zeroed
    // address since copy adds none.
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    socketName.copy(address.sun_path, socketName.size());
    // Binding alone creates the socket's entry in the folder; nothing needs to listen.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        AnsiString name;
        Word mode;
        AnsiString message;
    } cases[] = {
        {Path("missing"), fmOpenRead, "Cannot open file \"" + Path("missing") + "\". No such file or directory"},
        {folder, fmOpenRead, "Cannot open file \"" + folder + "\". Is a directory"},
        // Refused at once, without waiting for a writer or reading a device.
        {Path("fifo"), fmOpenRead, "Cannot open file \"" + Path("fifo") + "\". It is a pipe (FIFO), not a regular file"},
        {"/dev/null", fmOpenRead, "Cannot open file \"/dev/null\". It is a device, not a regular file"},
        {socketName, fmOpenRead, "Cannot open file \"" + socketName + "\". It is a socket, not a regular file"},
        {Path("plain"), 0x0003, "Cannot open file \"" + Path("plain") + "\". Invalid argument"},
        {Path("plain/sub"), fmCreate, "Cannot create file \"" + Path("plain/sub") + "\". Not a directory"},
        {Path("none/new"), fmCreate, "Cannot create file \"" + Path("none/new") + "\". No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            TFileStream stream(c.name, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message);
            // The create error must appear exactly when the mode is fmCreate; the other failures
            // are stream errors of another class.
            EXPECT_EQ(c.mode == fmCreate, dynamic_cast<const EFCreateError*>(&e) != nullptr);
        }
    }
    close(listener);
}

// A device is refused by its name and never opened (a board resets when its port opens). The terminal of a
// pseudo-terminal pair stands for a board's port; every open of it shows on an inotify watch.
TEST_F(StreamFiles, ADeviceIsRefusedWithoutBeingOpened)
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    // The other end of the pair can be opened only after it has been granted and unlocked.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char name[64] = {};
    ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
    const AnsiString port = name;
    // Non-blocking, so that asking for events when none came returns at once instead of waiting.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, port.c_str(), IN_OPEN), 0);
    // Reading takes the queued events away, so each call tells only of opens since the one before.
    const auto opened = [watch] {
        alignas(inotify_event) char events[4096];
        return read(watch, events, sizeof events) > 0;
    };

    for (const Word mode : {fmOpenRead, fmOpenReadWrite}) {
        ExpectRaises<EFOpenError>([&] { TFileStream(port, mode); },
                                  "Cannot open file \"" + port + "\". It is a device, not a regular file");
    }
    EXPECT_FALSE(opened()) << "the port was opened";
    // Opens the port directly to prove that the watch works; otherwise the check above would also
    // pass with a watch that sees nothing.
    const int handle = open(port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(opened()) << "the watch sees an open";
    close(handle);
    close(watch);
    close(master);
}

// A file whose size reads 0 holds data all the same; an ordinary file reads exactly once through.
TEST_F(StreamFiles, ReadToEndReadsPastASizeOfZero)
{
    TFileStream status("/proc/self/status", fmOpenRead);
    ASSERT_LE(status.Size(), 0);  // the size reads 0, and the end cannot be sought
    const AnsiString text = ReadToEnd(&status);
    EXPECT_TRUE(text.starts_with("Name:")) << text;
    EXPECT_NE(text.find("\nPid:"), AnsiString::npos);

    const AnsiString bytes(200000, 'b');
    MakeFile(Path("plain"), "head" + bytes);
    TFileStream plain(Path("plain"), fmOpenRead);
    plain.SetPosition(4);
    // Reading starts at the current position, so "head" is left out, and a second call at the end
    // gives an empty text.
    EXPECT_EQ(ReadToEnd(&plain), bytes);
    EXPECT_EQ(ReadToEnd(&plain), "");
}

// A reader's limit is checked on the size before anything is read, and holds when the stream gives more than its
// size said (a file that grew); within the limit every byte is read.
TEST(Streams, ReadToEndWithinALimit)
{
    const struct {
        const char* what;
        AnsiString bytes;
        Int64 size;  // as the stream reports it
        AnsiString refusal;
    } cases[] = {
        {"within", "12345678", 8, ""},
        {"at the limit after growing", "12345678", 2, ""},
        {"too large", "123456789", 9, "The file holds 9 bytes, more than a reader takes (8 bytes)"},
        {"grew past the limit", "123456789", 3, "The file grew while it was read, past what a reader takes (8 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream reports c.size but delivers all of c.bytes. With a reported 2 and 8 real
        // bytes the read reaches the limit of 8 and passes; with 3 and 9 the size check passes and
        // the excess shows only while reading.
        TGrowingStream stream(c.bytes, c.size);
        if (c.refusal.empty()) {
            EXPECT_EQ(ReadToEnd(&stream, 8, "a reader"), c.bytes);
        } else {
            ExpectRaises<EReadError>([&] { ReadToEnd(&stream, 8, "a reader"); }, c.refusal);
            // A position still at 0 proves that the refusal came before any read.
            if (c.size > 8) EXPECT_EQ(stream.Position(), 0);
        }
    }
    TStringStream stream("0123456789");
    TBoundedRead reader(stream, 4);
    char bytes[8] = {};
    EXPECT_EQ(reader.Read(bytes, 3), 3);
    // Three of the four allowed bytes are used, so a request for 5 gets 1 and the next gets 0,
    // although the source holds more.
    EXPECT_EQ(reader.Read(bytes + 3, 5), 1);
    EXPECT_EQ(reader.Read(bytes + 4, 4), 0);
    EXPECT_EQ(AnsiString(bytes), "0123");
}

TEST(Streams, ALackOfMemoryWhileReadingIsAReadError)
{
    // Only a failed allocation is turned into a read error; other exceptions pass through
    // unchanged.
    ExpectRaises<EReadError>([] { ReadInMemory([] { throw std::bad_alloc(); }); }, "Not enough memory to read the file");
    ExpectRaises<EFOpenError>([] { ReadInMemory([] { throw EFOpenError("other"); }); }, "other");
}

TEST_F(StreamFiles, ErrorsGiveTheFullNameOfARelativeFile)
{
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back before the folder is
    // removed.
    std::filesystem::current_path(folder);
    // The message gives the absolute path with "sub/.." resolved, although no folder "sub" exists.
    ExpectRaises<EFOpenError>([] { TFileStream("sub/../none.txt", fmOpenRead); },
                              "Cannot open file \"" + Path("none.txt") + "\". No such file or directory");
    std::filesystem::current_path(previous);
}

TEST_F(StreamFiles, ShareModesLockAgainstEachOther)
{
    const AnsiString name = Path("shared");
    MakeFile(name, "keep");
    const AnsiString busy = "Cannot open file \"" + name + "\". Resource temporarily unavailable";
    {
        TFileStream exclusive(name, fmOpenReadWrite | fmShareExclusive);
        // Locks hold between streams of the same process too. A reader that denies writing
        // conflicts with the exclusive holder, but two such readers can share the file, as the
        // next block shows.
        ExpectRaises<EFOpenError>([&] { TFileStream(name, fmOpenRead | fmShareDenyWrite); }, busy);
        ExpectRaises<EFOpenError>([&] { TFileStream(name, fmOpenRead | fmShareExclusive); }, busy);
        // Creating over a locked file fails without emptying it.
        EXPECT_THROW(TFileStream(name, fmCreate | fmShareExclusive), EFCreateError);
        // fmShareDenyNone takes no part in the locking and opens the file despite the exclusive
        // holder. The content "keep" also shows that the failed creation did not empty it.
        TFileStream unlocked(name, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(ReadAll(unlocked), "keep");
    }
    {
        TFileStream reader(name, fmOpenRead | fmShareDenyWrite);
        TFileStream secondReader(name, fmOpenRead | fmShareDenyWrite);
        ExpectRaises<EFOpenError>([&] { TFileStream(name, fmOpenWrite | fmShareExclusive); }, busy);
    }
    // Succeeds because destroying the earlier streams released their locks.
    TFileStream again(name, fmOpenReadWrite | fmShareExclusive);
    EXPECT_EQ(ReadAll(again), "keep");
}

TEST_F(StreamFiles, HandleStreamLeavesTheDescriptorOpen)
{
    const AnsiString name = Path("handle");
    MakeFile(name, "abcdef");
    const int fd = open(name.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    {
        THandleStream stream(fd);
        EXPECT_EQ(stream.Handle(), fd);
        EXPECT_EQ(stream.Size(), 6);
        stream.SetPosition(2);
        // Asking for the size must not move the position, which the next line confirms is still 2.
        EXPECT_EQ(stream.Size(), 6);
        EXPECT_EQ(stream.Position(), 2);
        EXPECT_EQ(ReadAll(stream), "cdef");
        // A seek before the start fails with -1, unlike a memory stream, which accepts a negative
        // position.
        EXPECT_EQ(stream.Seek(-1, soBeginning), -1);
    }
    // The descriptor belongs to the caller and must still work once the stream is destroyed.
    EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(close(fd), 0);
}
