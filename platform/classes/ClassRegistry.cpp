// Classes registered by name, for creation from their names.

#include "platform/classes/ClassRegistry.h"

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Strings.h"

#include <map>
#include <mutex>

namespace {

struct TIgnoreCase {
    // Makes the map treat "TButton" and "tbutton" as one name, for lookups as well as for
    // duplicates.
    bool operator()(const AnsiString& a, const AnsiString& b) const { return CompareText(a, b) < 0; }
};

class TRegisteredClasses {
public:
    static TRegisteredClasses& Instance()
    {
        // Built on first use, so a static initializer in any source file can register a class,
        // whatever order those initializers run in.
        static TRegisteredClasses classes;
        return classes;
    }

    void Add(TClass cls)
    {
        std::lock_guard lock(mutex_);
        const auto [it, added] = classes_.emplace(cls->ClassName(), cls);
        // Registering the same class again does nothing; a different class under a name already
        // taken throws, and the first one stays registered.
        if (!added && it->second != cls) throw EFilerError(rtlconsts::SDuplicateClass, {cls->ClassName()});
    }

    void Remove(TClass cls)
    {
        std::lock_guard lock(mutex_);
        const auto found = classes_.find(cls->ClassName());
        // The class itself is compared too, so removing a class that was never registered leaves
        // another one of the same name in place.
        if (found != classes_.end() && found->second == cls) classes_.erase(found);
    }

    TClass Find(const AnsiString& name)
    {
        std::lock_guard lock(mutex_);
        const auto found = classes_.find(name);
        return found == classes_.end() ? nullptr : found->second;
    }

    std::vector<TClass> All()
    {
        // The list is a copy in name order, ignoring case, so the caller can walk it without
        // holding the lock.
        std::lock_guard lock(mutex_);
        std::vector<TClass> all;
        all.reserve(classes_.size());
        for (const auto& entry : classes_) all.push_back(entry.second);
        return all;
    }

private:
    // Guards classes_; each method takes it for its whole run, so none of them may call another.
    std::mutex mutex_;
    std::map<AnsiString, TClass, TIgnoreCase> classes_;
};

}  // namespace

void RegisterClass(TClass AClass)
{
    TRegisteredClasses::Instance().Add(AClass);
}

void UnRegisterClass(TClass AClass)
{
    TRegisteredClasses::Instance().Remove(AClass);
}

TClass GetClass(const AnsiString& ClassName)
{
    return TRegisteredClasses::Instance().Find(ClassName);
}

TClass FindClass(const AnsiString& ClassName)
{
    TClass cls = GetClass(ClassName);
    // Turns the null that GetClass returns for an unknown name into an exception.
    if (!cls) throw EClassNotFound(rtlconsts::SClassNotFound, {ClassName});
    return cls;
}

std::vector<TClass> RegisteredClasses()
{
    return TRegisteredClasses::Instance().All();
}
