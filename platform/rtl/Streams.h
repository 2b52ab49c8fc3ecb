#pragma once
// Byte streams: the abstract TStream, streams over file descriptors and files, memory and string streams,
// and read-only streams over resources compiled into the program.

#include "platform/rtl/TObject.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
// The older origin names, same values.
inline constexpr TSeekOrigin soFromBeginning = soBeginning;
inline constexpr TSeekOrigin soFromCurrent = soCurrent;
inline constexpr TSeekOrigin soFromEnd = soEnd;

// TFileStream modes: fmCreate, or one access mode ORed with one share mode.
inline constexpr Word fmCreate = 0xFF00;
inline constexpr Word fmOpenRead = 0x0000;
inline constexpr Word fmOpenWrite = 0x0001;
inline constexpr Word fmOpenReadWrite = 0x0002;
inline constexpr Word fmShareExclusive = 0x0010;
inline constexpr Word fmShareDenyWrite = 0x0020;
inline constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Transfer up to Count bytes at the position and advance it; return the number moved (0 on failure).
    virtual Int64 Read(void* Buffer, Int64 Count) = 0;
    virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
    // Moves the position; returns the new position, or -1 when the stream cannot seek there.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    // Transfer exactly Count bytes or raise EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* Buffer, Int64 Count);
    void WriteBuffer(const void* Buffer, Int64 Count);
    // Copies Count bytes from Source's position; Count 0 (or less) copies the whole of Source from its start.
    // Returns the number of bytes copied.
    Int64 CopyFrom(TStream* Source, Int64 Count);

    Int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 NewSize) {}
};

// A stream over a file descriptor that it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : handle_(AHandle) {}

    int Handle() const { return handle_; }
    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    // Cuts or extends the file and moves the position to the new end; raises EOSError on failure.
    void SetSize(Int64 NewSize) override;

protected:
    int handle_;
};

// A stream over a named file that it opens and closes. Open errors raise EFOpenError
// "Cannot open file \"%s\". %s", create errors EFCreateError "Cannot create file \"%s\". %s", with the
// expanded file name and the system's text for the error. Only regular files open: a folder, a pipe, a device
// or a socket is refused by its name before it is opened, with what it is as the reason (and again on the
// opened file, should the name have changed in between). No file becomes the controlling terminal.
// Share modes are advisory flock() locks: fmShareExclusive takes an exclusive lock, fmShareDenyWrite a
// shared one, fmShareDenyNone none; they keep out only other streams that lock too, not every program.
// The destructor cannot report a failed close: whole documents are saved through TSaveFileStream instead.
class TFileStream : public THandleStream {
public:
    TFileStream(const AnsiString& AFileName, Word Mode);
    ~TFileStream() override;

    const AnsiString& FileName() const { return fileName_; }

private:
    AnsiString fileName_;
};

// A stream that saves a whole file without ever leaving it half-written. What is written goes to a new
// temporary file in the same folder (for a symbolic link: beside the file it points to); Commit flushes it to
// the disk, renames it over the old file, whose permissions it takes, and syncs the folder so the rename
// lasts. A target that is there but no regular file is refused before anything is written. A file that cannot
// be made raises EFCreateError, a failed write, flush or close EWriteError, each
// "Cannot create file \"%s\". %s" with the expanded file name and the system's text. Until Commit succeeds
// the old file stays as it was; the stream destroyed without Commit removes the temporary file.
// A commit also removes the temporary files of the same file that earlier saves left when their process ended
// in the middle (a crash, a kill): those untouched for ten minutes whose writer is gone, and those untouched for
// a day.
class TSaveFileStream : public THandleStream {
public:
    explicit TSaveFileStream(const AnsiString& AFileName);
    ~TSaveFileStream() override;

    // Writes every byte or raises.
    Int64 Write(const void* Buffer, Int64 Count) override;
    void Commit();
    const AnsiString& FileName() const { return fileName_; }

private:
    [[noreturn]] void RaiseWriteError(int ErrorCode) const;
    void SyncFolder() const;

    AnsiString fileName_;  // the file replaced
    AnsiString tempName_;
    bool committed_ = false;
};

// Saves a whole file: Save writes the contents into a TSaveFileStream, which is committed when it returns.
void SaveWholeFile(const AnsiString& FileName, const std::function<void(TStream*)>& Save);

// The bytes from the stream's position to its end. It reads on until the stream gives no more, so a file whose
// size reads 0 although it holds data (as those under /proc do) is read whole.
AnsiString ReadToEnd(TStream* Stream);

// Refuses Size bytes that pass Limit with EReadError "The file holds <Size> bytes, more than <Taker> takes
// (<Limit> bytes)".
void CheckReadSize(Int64 Size, Int64 Limit, const char* Taker);

// ReadToEnd for a reader that takes at most Limit bytes: the size is checked (CheckReadSize) before anything is
// read, and no more than one byte past Limit is read; a file that grew past Limit meanwhile raises EReadError.
AnsiString ReadToEnd(TStream* Stream, Int64 Limit, const char* Taker);

// Reads no more than Limit bytes of a stream from its position on, for readers that stop at the size they
// checked while the file may grow (ForEachStreamPiece reads through it).
class TBoundedRead {
public:
    TBoundedRead(TStream& Stream, Int64 Limit) : stream_(Stream), left_(Limit) {}
    Int64 Read(void* Buffer, Int64 Count);

private:
    TStream& stream_;
    Int64 left_;
};

// Runs Read, which reads a file; a lack of memory on the way (std::bad_alloc) raises EReadError "Not enough
// memory to read the file" in its place, so that the file's error box can give the reason.
void ReadInMemory(const std::function<void()>& Read);

// Opens or creates a file exactly as TFileStream does (same modes, locks and errors) and returns its
// descriptor, which the caller closes.
int OpenFileStreamHandle(const AnsiString& FileName, Word Mode);

// A stream over a block of memory; reading past the end reads nothing.
class TCustomMemoryStream : public TStream {
public:
    void* Memory() const { return memory_; }
    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 Size() override { return size_; }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);

protected:
    void SetPointer(void* Ptr, Int64 ASize);
    Int64 position_ = 0;
    Int64 size_ = 0;

private:
    void* memory_ = nullptr;
};

// A memory stream that owns its memory and grows as it is written.
class TMemoryStream : public TCustomMemoryStream {
public:
    Int64 Write(const void* Buffer, Int64 Count) override;
    // New bytes are zero; a position past the new end moves to the end.
    void SetSize(Int64 NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const AnsiString& FileName);

private:
    void Resize(Int64 NewSize);
    std::vector<Byte> data_;
};

// A memory stream holding text; DataString is all of its bytes.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const AnsiString& AString = AnsiString());
    AnsiString DataString() const;
};

// A read-only stream over a resource compiled into the program (see Resources.h); an unknown name raises
// EResNotFound "Resource %s not found". Writing writes nothing.
class TResourceStream : public TCustomMemoryStream {
public:
    explicit TResourceStream(const AnsiString& ResName);
    Int64 Write(const void* Buffer, Int64 Count) override { return 0; }
};
