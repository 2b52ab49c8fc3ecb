/*
 * Keeps one record for each requested class derived from TObject and answers questions about name,
 * ancestry and published methods from it. TClassInfo::Of and Edit both ask the registry, which
 * creates a missing record after those of its ancestors, reading the bases from the compiler's
 * type information. The members of TObject fetch the record of the object's dynamic type and pass
 * the question on. Searches then follow the parent pointers up to TObject, so a derived class is
 * asked before its ancestors.
 */
#include "platform/rtl/TObject.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <typeindex>

namespace {

AnsiString Demangle(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates the name with malloc, hence std::free as the deleter. On failure
    // the mangled name serves instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 ? AnsiString(demangled.get()) : AnsiString(type.name());
}

// "ns::TFoo<ns::X>" -> "TFoo<ns::X>": the qualification before the template arguments goes.
AnsiString UnqualifiedName(const AnsiString& name)
{
    const auto end = name.find('<');
    // Searching backwards from '<' skips any "::" inside the template arguments. Without a '<',
    // end is npos and the whole name is searched.
    const auto colon = name.rfind("::", end);
    return colon == AnsiString::npos ? name : name.substr(colon + 2);
}

// Declared ahead because it and ObjectBase call each other; each round moves to a base class, so
// the recursion ends.
bool DerivesFromTObject(const std::type_info& type);

// The base of a class that leads to TObject, from the Itanium ABI's class type information.
const std::type_info* ObjectBase(const std::type_info& type)
{
    // A single base is returned unchecked; whether it leads to TObject shows only when the caller
    // climbs on.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) return single->__base_type;
    if (const auto* multi = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multi->__base_count; ++i) {
            const std::type_info* base = multi->__base_info[i].__base_type;
            // With several bases, the first in declaration order that leads to TObject becomes the
            // parent.
            if (DerivesFromTObject(*base)) return base;
        }
    }
    return nullptr;
}

bool DerivesFromTObject(const std::type_info& type)
{
    if (type == typeid(TObject)) return true;
    const std::type_info* base = ObjectBase(type);
    return base && DerivesFromTObject(*base);
}

// Raised by AddMethod and AddProperty; setting a factory does not change it.
std::atomic<unsigned> generation{0};

}  // namespace

class TClassRegistry {
public:
    // Never destroyed: objects may still ask for their class while statics go away at exit.
    static TClassRegistry& Instance()
    {
        static auto* registry = new TClassRegistry;
        return *registry;
    }

    TClassInfo& Get(const std::type_info& type)
    {
        // Taken only here: GetLocked calls itself for the parent, and locking a std::mutex twice
        // in one thread is not allowed.
        std::lock_guard lock(mutex_);
        return GetLocked(type);
    }

private:
    TClassInfo& GetLocked(const std::type_info& type)
    {
        auto found = records_.find(type);
        if (found != records_.end()) return *found->second;
        TClass parent = nullptr;
        if (type != typeid(TObject)) {
            const std::type_info* base = ObjectBase(type);
            // Thrown before any record of the chain is stored. The message names the class where
            // the climb ended, which may be a base of the requested one.
            if (!base) throw std::logic_error("not a class derived from TObject: " + Demangle(type));
            parent = &GetLocked(*base);
        }
        // make_unique cannot reach the private constructor; the registry can, as a friend.
        auto record = std::unique_ptr<TClassInfo>(new TClassInfo(type, parent));
        return *records_.emplace(type, std::move(record)).first->second;
    }

    std::mutex mutex_;
    // Records sit behind pointers and are not removed, so a TClass stays valid and comparing two
    // by address compares the classes.
    std::map<std::type_index, std::unique_ptr<TClassInfo>> records_;
};

TClassInfo::TClassInfo(const std::type_info& type, TClass parent)
    : name_(UnqualifiedName(Demangle(type))), parent_(parent)
{
}

TClass TClassInfo::Of(const std::type_info& type)
{
    return &TClassRegistry::Instance().Get(type);
}

TClassInfo& TClassInfo::Edit(const std::type_info& type)
{
    return TClassRegistry::Instance().Get(type);
}

bool TClassInfo::ClassNameIs(const AnsiString& Name) const
{
    return SameText(name_, Name);
}

bool TClassInfo::InheritsFrom(TClass AClass) const
{
    // Starts at the class itself, so a class inherits from itself; a null AClass gives false.
    for (TClass cls = this; cls; cls = cls->parent_)
        if (cls == AClass) return true;
    return false;
}

const TPublishedMethod* TClassInfo::MethodAddress(const AnsiString& Name) const
{
    for (TClass cls = this; cls; cls = cls->parent_) {
        for (const TPublishedMethod& method : cls->methods_)
            if (SameText(method.Name, Name)) return &method;
    }
    return nullptr;
}

void TClassInfo::AddMethod(TPublishedMethod method)
{
    methods_.push_back(std::move(method));
    ++generation;
}

TPropInfo& TClassInfo::AddProperty(std::shared_ptr<TPropInfo> property)
{
    properties_.push_back(std::move(property));
    ++generation;
    return *properties_.back();
}

TObject* TClassInfo::CreateInstance(TObject* Arg) const
{
    TObject* instance = factory_ ? factory_(Arg) : nullptr;
    // Covers both a missing factory and one that returned null because Arg did not fit.
    if (!instance) throw EInvalidOperation("Cannot create an instance of %s", {name_});
    return instance;
}

unsigned ClassRegistrationGeneration()
{
    return generation.load();
}

TClass TObject::ClassType() const
{
    // While a base constructor or destructor runs, typeid yields that base, not the final class.
    return TClassInfo::Of(typeid(*this));
}

AnsiString TObject::ClassName() const
{
    return ClassType()->ClassName();
}

bool TObject::ClassNameIs(const AnsiString& Name) const
{
    return ClassType()->ClassNameIs(Name);
}

TClass TObject::ClassParent() const
{
    return ClassType()->ClassParent();
}

bool TObject::InheritsFrom(TClass AClass) const
{
    return ClassType()->InheritsFrom(AClass);
}

const TPublishedMethod* TObject::MethodAddress(const AnsiString& Name) const
{
    return ClassType()->MethodAddress(Name);
}

AnsiString TObject::MethodName(const TMethod& Method) const
{
    if (!Method.Assigned()) return {};
    auto* self = const_cast<TObject*>(this);
    for (TClass cls = ClassType(); cls; cls = cls->ClassParent()) {
        // Comparing signatures first avoids binding methods that cannot match. Binding to this
        // object means that a delegate to another object's method gets no name.
        for (const TPublishedMethod& method : cls->OwnMethods())
            if (*method.Signature == Method.Type() && method.Bind(self) == Method) return method.Name;
    }
    return {};
}
