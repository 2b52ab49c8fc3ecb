/*
 * Wraps a named mutex for waiting between processes, keeps one list of this process's
 * shared-memory views, and looks up a few folders. Opening a name searches the list under a lock,
 * then either counts one more use of the view found or maps the memory and adds it. Closing finds
 * the entry by its address, so opens and closes must balance before a view goes away. The folder
 * functions turn a failed lookup into an empty text.
 */
#include "storage/QuSynch.h"

#include "storage/QuUnitVersioning.h"

#include "platform/os/NamedMutex.h"
#include "platform/os/SharedMemory.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <cstdlib>
#include <list>

static const TUnitVersionRegistration unitVersion("QuSynch.cpp", "QU/source/windows");

TQuMutex::TQuMutex(bool InitialOwner, const AnsiString& Name)
{
    name_ = Name;
    try {
        mutex_ = std::make_unique<TNamedMutex>(Name);
    } catch (const EOSError& e) {
        throw EQuMutexError(e.ErrorCode, "Failed to create mutex");
    }
    existed_ = mutex_->Existed();
    // InitialOwner counts only for a mutex made here; when the name already existed, the caller
    // does not own it and still has to wait.
    if (InitialOwner && !existed_) mutex_->Acquire(-1);
}

TQuMutex::~TQuMutex() = default;

TWaitResult TQuMutex::WaitForSignal(Cardinal TimeOut)
{
    // -1 waits without limit, so finite timeouts are capped at 0x7FFFFFFF: 0x80000000 cast to
    // Integer would turn negative.
    return mutex_->Acquire(TimeOut == INFINITE ? -1 : static_cast<Integer>(std::min<Cardinal>(TimeOut, 0x7FFFFFFF)))
               ? WaitSignaled
               : WaitTimeout;
}

bool TQuMutex::ReleaseMutexObject()
{
    return mutex_->Release();
}

Integer TQuIntfCriticalSection::_AddRef()
{
    section_.Enter();
    return -1;
}

Integer TQuIntfCriticalSection::_Release()
{
    section_.Leave();
    return -1;
}

namespace {

// One node of the registry of shared-memory views.
struct TMMFHandleListItem {
    AnsiString Name;
    std::unique_ptr<TSharedMemory> Memory;
    Integer RefCount = 1;
};

// The lock of the registry, held as long as a reference to it is.
TInterfaceRef<IInterface> LockSharedViews()
{
    static auto* section = new TQuIntfCriticalSection();  // kept for the whole run: views close in exit handlers
    return TInterfaceRef<IInterface>(section);
}
std::list<TMMFHandleListItem>& SharedViews()
{
    static std::list<TMMFHandleListItem> views;  // the newest first
    return views;
}

TSharedAccess SharedAccess(Cardinal Access)
{
    // The write bit is tested first because FILE_MAP_ALL_ACCESS (0xF001F) also contains the copy
    // bit and has to give saReadWrite.
    if (Access & FILE_MAP_WRITE) return saReadWrite;
    return (Access & FILE_MAP_COPY) ? saCopyOnWrite : saRead;
}

}  // namespace

Cardinal SharedOpenOrCreate(const AnsiString& Name, Cardinal Size, Cardinal Access, void*& View)
{
    const TInterfaceRef<IInterface> lock = LockSharedViews();
    for (TMMFHandleListItem& view : SharedViews()) {
        if (!SameText(view.Name, Name)) continue;
        // Checked before the count goes up, so a refused open leaves the entry as it was; Size 0
        // accepts a view of whatever length.
        if (Size > view.Memory->Size())
            throw ESharedMemError(Format("The MMF named \"%s\" is smaller than %u bytes", {Name, Size}));
        ++view.RefCount;
        View = view.Memory->Data();
        return ERROR_ALREADY_EXISTS;
    }
    std::unique_ptr<TSharedMemory> memory;
    try {
        memory = std::make_unique<TSharedMemory>(Name, Size, SharedAccess(Access));
    } catch (const EOSError&) {
        if (Size == 0) throw ESharedMemError(Format("The MMF named \"%s\" cannot be created empty", {Name}));
        throw;
    }
    // Memory that already existed can be shorter than asked for; throwing here destroys the local
    // mapping before it is registered.
    if (Size > memory->Size())
        throw ESharedMemError(Format("The MMF named \"%s\" is smaller than %u bytes", {Name, Size}));
    // Read now, because the move below leaves memory null.
    const bool existed = memory->Existed();
    View = memory->Data();
    SharedViews().push_front(TMMFHandleListItem{Name, std::move(memory)});
    return existed ? ERROR_ALREADY_EXISTS : 0;
}

bool SharedClose(void*& View)
{
    if (!View) return true;
    const TInterfaceRef<IInterface> lock = LockSharedViews();
    auto& views = SharedViews();
    for (auto it = views.begin(); it != views.end(); ++it) {
        if (it->Memory->Data() != View) continue;
        // After two opens, the first close lowers the count from 2 to 1 and the second erases the
        // entry together with its TSharedMemory.
        if (it->RefCount < 2) views.erase(it);
        else --it->RefCount;
        View = nullptr;
        return true;
    }
    return false;
}

AnsiString GuidToText(const TGUID& Guid)
{
    return LowerCase(GUIDToString(Guid));
}

namespace {

template <class F>
AnsiString FolderOrEmpty(F Lookup)
{
    try {
        const AnsiString folder = Lookup();
        return folder.empty() ? folder : ExcludeTrailingPathDelimiter(folder);
    } catch (const Exception&) {
        return AnsiString();
    }
}

}  // namespace

AnsiString WindowsFolder()
{
    return FolderOrEmpty(GetUserConfigFolder);
}

AnsiString TempFolder()
{
    return FolderOrEmpty(GetHandOverFolder);
}

AnsiString SpecialFolder(Integer Id)
{
    switch (Id) {
    case 26: return FolderOrEmpty(GetXdgConfigHome);
    case 28: return FolderOrEmpty(GetXdgDataHome);
    case 5: return FolderOrEmpty([] {
        const char* home = getenv("HOME");
        return AnsiString(home ? home : "");
    });
    default: return AnsiString();
    }
}

AnsiString AppDataFolder()
{
    return SpecialFolder(26);
}
