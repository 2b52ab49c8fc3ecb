#pragma once
// Waitable objects of the storage: a named mutex between processes, a critical section, and a registry
// of named shared-memory views counted per process.

#include "platform/classes/Interfaces.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/TObject.h"
#include "storage/QuErrors.h"

#include <memory>
#include <mutex>

class TNamedMutex;

enum TWaitResult { WaitAbandoned, WaitError, WaitIoCompletion, WaitSignaled, WaitTimeout };

inline constexpr Cardinal INFINITE = 0xFFFFFFFF;
inline constexpr Cardinal ERROR_ALREADY_EXISTS = 183;

// The access of a shared-memory view.
inline constexpr Cardinal FILE_MAP_COPY = 0x0001;  // writes go to a copy of this process's own
inline constexpr Cardinal FILE_MAP_WRITE = 0x0002;
inline constexpr Cardinal FILE_MAP_READ = 0x0004;
inline constexpr Cardinal FILE_MAP_ALL_ACCESS = 0xF001F;

class TQuDispatcherObject : public TObject {
public:
    // The named object already existed when this one was made.
    bool Existed() const { return existed_; }
    const AnsiString& Name() const { return name_; }
    virtual TWaitResult WaitForSignal(Cardinal TimeOut) = 0;
    TWaitResult WaitWithoutTimeout() { return WaitForSignal(INFINITE); }

protected:
    bool existed_ = false;
    AnsiString name_;
};

// A holder that dies frees the mutex; WaitAbandoned is never the answer.
class TQuMutex : public TQuDispatcherObject {
public:
    // An empty name makes a mutex of this process. Raises EQuMutexError "Failed to create mutex".
    TQuMutex(bool InitialOwner, const AnsiString& Name);
    ~TQuMutex() override;
    TWaitResult WaitForSignal(Cardinal TimeOut) override;
    bool ReleaseMutexObject();

private:
    std::unique_ptr<TNamedMutex> mutex_;
};

class TQuCriticalSection : public TObject {
public:
    void Enter() { section_.lock(); }
    void Leave() { section_.unlock(); }

private:
    std::recursive_mutex section_;
};

// Taking an interface reference enters the section, dropping it leaves it: a reference held is the lock
// held. References never free the object.
class TQuIntfCriticalSection : public TInterfacedObject {
public:
    Integer _AddRef() override;
    Integer _Release() override;

private:
    TQuCriticalSection section_;
};

// The view of the named shared memory, opened or made Size bytes long; a second open of the name in
// this process (names compare ignoring case) gives the same view, whatever its Access. Access FILE_MAP_WRITE
// (or FILE_MAP_ALL_ACCESS) maps it for reading and writing, FILE_MAP_COPY copy-on-write, FILE_MAP_READ read
// only. Returns ERROR_ALREADY_EXISTS when the memory existed, else 0. Raises ESharedMemError for a name that
// cannot be created empty or an open larger than the existing memory, EOSError when the system refuses.
Cardinal SharedOpenOrCreate(const AnsiString& Name, Cardinal Size, Cardinal Access, void*& View);
// Drops one open of the view (unmapped with the last) and clears View; a null view gives true, a view
// this registry does not know false.
bool SharedClose(void*& View);

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower case.
AnsiString GuidToText(const TGUID& Guid);

// Folders, without a trailing "/"; empty when unavailable, never raising.
// The user's configuration folder of the program.
AnsiString WindowsFolder();
// The private folder of this user for handed-over files.
AnsiString TempFolder();
// 26: the configuration home; 28: the data home; 5: the home folder; others empty.
AnsiString SpecialFolder(Integer Id);
AnsiString AppDataFolder();
