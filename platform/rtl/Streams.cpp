#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Resources.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr Int64 CopyBufferSize = 0xF000;
constexpr Int64 MaxChunk = 1 << 30;

// Repeats Transfer(offset, chunk) until Count bytes are moved, the transfer reports 0 (end of file) or an
// error other than an interrupted call; returns the bytes moved.
template <class Transfer>
Int64 TransferAll(Int64 Count, Transfer transfer)
{
    Int64 done = 0;
    while (done < Count) {
        const ssize_t n = transfer(done, static_cast<std::size_t>(std::min(Count - done, MaxChunk)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int ShareLock(Word Mode)
{
    switch (Mode & 0x00F0) {
        case fmShareExclusive:
            return LOCK_EX;
        case fmShareDenyWrite:
            return LOCK_SH;
        default:
            return 0;
    }
}

int AccessFlags(Word Mode)
{
    switch (Mode & 0x0003) {
        case fmOpenRead:
            return O_RDONLY;
        case fmOpenWrite:
            return O_WRONLY;
        case fmOpenReadWrite:
            return O_RDWR;
        default:
            return -1;
    }
}

// Takes the share lock, without waiting; on failure closes the file and returns the error code.
int LockShare(int Handle, Word Mode)
{
    const int lock = ShareLock(Mode);
    if (lock == 0 || flock(Handle, lock | LOCK_NB) == 0) return 0;
    const int error = errno;
    close(Handle);
    return error;
}

template <class E>
[[noreturn]] void RaiseFileError(const char* Message, const AnsiString& FileName, int ErrorCode)
{
    throw E(Message, {ExpandFileName(FileName), SysErrorMessage(ErrorCode)});
}

// Creates or empties the file; the file is emptied only once the share lock is held.
int CreateFile(const AnsiString& FileName, Word Mode)
{
    const int handle = open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    int error = handle < 0 ? errno : LockShare(handle, Mode);
    if (error == 0 && ftruncate(handle, 0) != 0) {
        error = errno;
        close(handle);
    }
    if (error != 0) RaiseFileError<EFCreateError>(rtlconsts::SFCreateErrorEx, FileName, error);
    return handle;
}

// Why a file that is there is no regular file; empty for a regular one.
AnsiString NotRegularReason(const struct stat& Info)
{
    if (S_ISREG(Info.st_mode)) return {};
    if (S_ISDIR(Info.st_mode)) return SysErrorMessage(EISDIR);
    if (S_ISFIFO(Info.st_mode)) return "It is a pipe (FIFO), not a regular file";
    if (S_ISCHR(Info.st_mode) || S_ISBLK(Info.st_mode)) return "It is a device, not a regular file";
    if (S_ISSOCK(Info.st_mode)) return "It is a socket, not a regular file";
    return "It is not a regular file";
}

[[noreturn]] void RaiseNotRegular(const AnsiString& FileName, const struct stat& Info)
{
    throw EFOpenError(rtlconsts::SFOpenErrorEx, {ExpandFileName(FileName), NotRegularReason(Info)});
}

// Opens a regular file only. A name that is no regular file is refused before it is opened, since opening a
// device can act on it (a board resets when its port opens); the type is checked again on the opened file, as
// the name may have changed in between. The open takes no controlling terminal and does not wait (a pipe would
// block it until a writer came).
int OpenFile(const AnsiString& FileName, Word Mode)
{
    const int flags = AccessFlags(Mode);
    if (flags < 0) RaiseFileError<EFOpenError>(rtlconsts::SFOpenErrorEx, FileName, EINVAL);
    struct stat info {};
    if (stat(FileName.c_str(), &info) != 0) RaiseFileError<EFOpenError>(rtlconsts::SFOpenErrorEx, FileName, errno);
    if (!S_ISREG(info.st_mode)) RaiseNotRegular(FileName, info);
    const int handle = open(FileName.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (handle < 0) RaiseFileError<EFOpenError>(rtlconsts::SFOpenErrorEx, FileName, errno);
    if (fstat(handle, &info) != 0) {
        const int error = errno;
        close(handle);
        RaiseFileError<EFOpenError>(rtlconsts::SFOpenErrorEx, FileName, error);
    }
    if (!S_ISREG(info.st_mode)) {
        close(handle);
        RaiseNotRegular(FileName, info);
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    if (const int error = LockShare(handle, Mode); error != 0)
        RaiseFileError<EFOpenError>(rtlconsts::SFOpenErrorEx, FileName, error);
    return handle;
}

// The file that a save replaces: the target of a symbolic link, so that the link stays.
AnsiString ReplacedFile(const AnsiString& FileName)
{
    struct stat st;
    if (lstat(FileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return FileName;
    char* target = realpath(FileName.c_str(), nullptr);
    if (!target) return FileName;
    AnsiString result(target);
    free(target);
    return result;
}

// The temporary files of saves of FileName are named ".<name>.<writer's process id>-<number>.tmp" beside it.
AnsiString TemporaryPrefix(const AnsiString& FileName)
{
    return "." + ExtractFileName(FileName) + ".";
}

// Creates a new, empty file beside FileName with the old file's permissions; returns its handle and name.
int CreateTemporaryFile(const AnsiString& FileName, AnsiString& TempName)
{
    static std::atomic<unsigned> counter{0};
    int handle = -1;
    for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
        TempName = ExtractFilePath(FileName) + TemporaryPrefix(FileName) + std::to_string(getpid()) + "-" +
                   std::to_string(counter++) + ".tmp";
        handle = open(TempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0 && errno != EEXIST) break;
    }
    if (handle < 0) {
        TempName.clear();
        RaiseFileError<EFCreateError>(rtlconsts::SFCreateErrorEx, FileName, errno);
    }
    struct stat old;
    if (stat(FileName.c_str(), &old) == 0) fchmod(handle, old.st_mode & 07777);
    return handle;
}

// The writer's process id in the name of a temporary file of a save (what follows the prefix); 0 for another name.
pid_t TemporaryFileWriter(std::string_view Rest)
{
    constexpr std::string_view suffix = ".tmp";
    if (!Rest.ends_with(suffix)) return 0;
    Rest.remove_suffix(suffix.size());
    const size_t dash = Rest.find('-');
    const auto digits = [](std::string_view Text) {
        return !Text.empty() && Text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(Rest.substr(0, dash)) || !digits(Rest.substr(dash + 1))) return 0;
    pid_t writer = 0;
    return std::from_chars(Rest.data(), Rest.data() + dash, writer).ec == std::errc() ? writer : 0;
}

// A temporary file that no save will finish: untouched for a while and its writer gone, or untouched for a day.
// A writer that may be alive (another user's process) keeps its file.
bool IsStaleTemporaryFile(pid_t Writer, const struct stat& Info)
{
    constexpr time_t QuietSeconds = 10 * 60, ForgottenSeconds = 24 * 60 * 60;
    const time_t age = time(nullptr) - Info.st_mtim.tv_sec;
    if (!S_ISREG(Info.st_mode) || age < QuietSeconds) return false;
    return age >= ForgottenSeconds || (kill(Writer, 0) != 0 && errno == ESRCH);
}

// Removes what earlier saves of FileName left behind when their process ended in the middle (a crash, a kill).
void RemoveStaleTemporaryFiles(const AnsiString& FileName)
{
    const AnsiString folder = ExtractFilePath(FileName);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const AnsiString prefix = TemporaryPrefix(FileName);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const pid_t writer = TemporaryFileWriter(name.substr(prefix.size()));
        struct stat info {};
        if (writer > 0 && fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            IsStaleTemporaryFile(writer, info))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

// ---- TStream ----

void TStream::ReadBuffer(void* Buffer, Int64 Count)
{
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(rtlconsts::SReadError);
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(rtlconsts::SWriteError);
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count)
{
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    const Int64 total = Count;
    std::vector<Byte> buffer(static_cast<std::size_t>(std::clamp<Int64>(Count, 0, CopyBufferSize)));
    while (Count > 0) {
        const Int64 n = std::min<Int64>(Count, static_cast<Int64>(buffer.size()));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return total;
}

Int64 TStream::Size()
{
    const Int64 position = Seek(0, soCurrent);
    const Int64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

// ---- THandleStream ----

Int64 THandleStream::Read(void* Buffer, Int64 Count)
{
    auto* bytes = static_cast<Byte*>(Buffer);
    return TransferAll(Count, [&](Int64 done, std::size_t n) { return read(handle_, bytes + done, n); });
}

Int64 THandleStream::Write(const void* Buffer, Int64 Count)
{
    const auto* bytes = static_cast<const Byte*>(Buffer);
    return TransferAll(Count, [&](Int64 done, std::size_t n) { return write(handle_, bytes + done, n); });
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return lseek(handle_, Offset, whence[Origin]);
}

void THandleStream::SetSize(Int64 NewSize)
{
    Seek(NewSize, soBeginning);
    if (ftruncate(handle_, NewSize) != 0) RaiseLastOSError();
}

// ---- TFileStream ----

int OpenFileStreamHandle(const AnsiString& FileName, Word Mode)
{
    return (Mode & fmCreate) == fmCreate ? CreateFile(FileName, Mode) : OpenFile(FileName, Mode);
}

TFileStream::TFileStream(const AnsiString& AFileName, Word Mode)
    : THandleStream(OpenFileStreamHandle(AFileName, Mode)), fileName_(AFileName)
{
}

TFileStream::~TFileStream()
{
    close(handle_);
}

// ---- TSaveFileStream ----

TSaveFileStream::TSaveFileStream(const AnsiString& AFileName) : THandleStream(-1), fileName_(ReplacedFile(AFileName))
{
    // Only a regular file is replaced: a save never takes the place of a pipe, a device or a folder.
    struct stat info {};
    if (stat(fileName_.c_str(), &info) == 0) {
        if (const AnsiString reason = NotRegularReason(info); !reason.empty())
            throw EFCreateError(rtlconsts::SFCreateErrorEx, {ExpandFileName(fileName_), reason});
    }
    handle_ = CreateTemporaryFile(fileName_, tempName_);
}

TSaveFileStream::~TSaveFileStream()
{
    if (handle_ >= 0) close(handle_);
    if (!committed_) unlink(tempName_.c_str());
}

Int64 TSaveFileStream::Write(const void* Buffer, Int64 Count)
{
    if (handle_ < 0) RaiseWriteError(EBADF);
    errno = 0;
    const Int64 written = THandleStream::Write(Buffer, Count);
    if (written < Count) RaiseWriteError(errno != 0 ? errno : EIO);
    return written;
}

void TSaveFileStream::Commit()
{
    if (handle_ < 0) RaiseWriteError(EBADF);
    if (fsync(handle_) != 0) RaiseWriteError(errno);
    const int handle = handle_;
    handle_ = -1;
    if (close(handle) != 0) RaiseWriteError(errno);
    if (rename(tempName_.c_str(), fileName_.c_str()) != 0)
        RaiseFileError<EFCreateError>(rtlconsts::SFCreateErrorEx, fileName_, errno);
    committed_ = true;
    RemoveStaleTemporaryFiles(fileName_);
    SyncFolder();
}

void TSaveFileStream::RaiseWriteError(int ErrorCode) const
{
    RaiseFileError<EWriteError>(rtlconsts::SFCreateErrorEx, fileName_, ErrorCode);
}

// Makes the rename itself last; a failure here leaves the new file in place and is not reported.
void TSaveFileStream::SyncFolder() const
{
    const AnsiString folder = ExtractFilePath(fileName_);
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

void SaveWholeFile(const AnsiString& FileName, const std::function<void(TStream*)>& Save)
{
    TSaveFileStream stream(FileName);
    Save(&stream);
    stream.Commit();
}

namespace {

// The bytes from the stream's position on, at most Most of them.
AnsiString ReadUpTo(TStream* Stream, Int64 Most)
{
    // One byte more than the size says, so that the end shows at the first read when the size was right.
    const Int64 expected = std::clamp<Int64>(Stream->Size() - Stream->Position(), 0, Most - 1);
    AnsiString bytes(static_cast<std::size_t>(expected) + 1, '\0');
    TBoundedRead reader(*Stream, Most);
    std::size_t filled = 0;
    for (;;) {
        const Int64 n = reader.Read(bytes.data() + filled, static_cast<Int64>(bytes.size() - filled));
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled == bytes.size()) bytes.resize(std::max(bytes.size() * 2, static_cast<std::size_t>(CopyBufferSize)));
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

AnsiString ReadToEnd(TStream* Stream)
{
    return ReadUpTo(Stream, std::numeric_limits<Int64>::max());
}

void CheckReadSize(Int64 Size, Int64 Limit, const char* Taker)
{
    if (Size > Limit)
        throw EReadError("The file holds " + IntToStr(Size) + " bytes, more than " + Taker + " takes (" +
                         IntToStr(Limit) + " bytes)");
}

AnsiString ReadToEnd(TStream* Stream, Int64 Limit, const char* Taker)
{
    CheckReadSize(Stream->Size() - Stream->Position(), Limit, Taker);
    AnsiString bytes = ReadUpTo(Stream, Limit + 1);
    if (static_cast<Int64>(bytes.size()) > Limit)
        throw EReadError("The file grew while it was read, past what " + AnsiString(Taker) + " takes (" +
                         IntToStr(Limit) + " bytes)");
    return bytes;
}

Int64 TBoundedRead::Read(void* Buffer, Int64 Count)
{
    const Int64 n = stream_.Read(Buffer, std::min(Count, left_));
    if (n > 0) left_ -= n;
    return n;
}

void ReadInMemory(const std::function<void()>& Read)
{
    try {
        Read();
    } catch (const std::bad_alloc&) {
        throw EReadError("Not enough memory to read the file");
    }
}

// ---- TCustomMemoryStream ----

void TCustomMemoryStream::SetPointer(void* Ptr, Int64 ASize)
{
    memory_ = Ptr;
    size_ = ASize;
}

Int64 TCustomMemoryStream::Read(void* Buffer, Int64 Count)
{
    if (position_ < 0 || Count <= 0 || position_ >= size_) return 0;
    const Int64 n = std::min(Count, size_ - position_);
    std::memcpy(Buffer, static_cast<const Byte*>(memory_) + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    const Int64 base = Origin == soBeginning ? 0 : Origin == soCurrent ? position_ : size_;
    Int64 target = 0;
    if (__builtin_add_overflow(base, Offset, &target)) return -1;
    position_ = target;
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream)
{
    Stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const AnsiString& FileName)
{
    SaveWholeFile(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

// ---- TMemoryStream ----

void TMemoryStream::Resize(Int64 NewSize)
{
    data_.resize(static_cast<std::size_t>(std::max<Int64>(NewSize, 0)));
    SetPointer(data_.data(), static_cast<Int64>(data_.size()));
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count)
{
    if (position_ < 0 || Count <= 0 || Count > std::numeric_limits<Int64>::max() - position_) return 0;
    const Int64 end = position_ + Count;
    if (end > Size()) Resize(end);
    std::memcpy(data_.data() + position_, Buffer, static_cast<std::size_t>(Count));
    position_ = end;
    return Count;
}

void TMemoryStream::SetSize(Int64 NewSize)
{
    Resize(NewSize);
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear()
{
    std::vector<Byte>().swap(data_);
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    Stream->SetPosition(0);
    const Int64 count = Stream->Size();
    Resize(count);
    position_ = 0;
    Stream->ReadBuffer(data_.data(), Size());
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// ---- TStringStream ----

TStringStream::TStringStream(const AnsiString& AString)
{
    WriteBuffer(AString.data(), static_cast<Int64>(AString.size()));
    SetPosition(0);
}

AnsiString TStringStream::DataString() const
{
    const auto* bytes = static_cast<const char*>(Memory());
    return bytes ? AnsiString(bytes, bytes + size_) : AnsiString();
}

// ---- TResourceStream ----

TResourceStream::TResourceStream(const AnsiString& ResName)
{
    const TResourceData resource = FindResourceData(ResName);
    SetPointer(const_cast<Byte*>(resource.Data), static_cast<Int64>(resource.Size));
}
