#pragma once
// The root of the class hierarchy and its metaclass.
//
// Every class derived from TObject has one class-info record (TClass). It is found from an object's
// dynamic type (ClassType) or from the C++ type (ClassOf<T>()); its parent is read from the compiler's
// type information, so the hierarchy needs no declaration. The records carry the class's published
// handler methods (bound by name into events), a factory when the class can be created from its class
// reference, and the published properties that platform/classes registers.

#include "platform/rtl/Delegate.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TObject;
class TClassInfo;
struct TPropInfo;
using TClass = const TClassInfo*;

// An event delegate of any signature (the class library's TMethod). A nil method fits every event;
// an assigned one hands its typed delegate back only for its own signature.
class TMethod {
public:
    TMethod() = default;
    template <class Sig>
    TMethod(const TDelegate<Sig>& d)
    {
        if (d.Assigned()) holder_ = std::make_shared<Typed<Sig>>(d);
    }

    bool Assigned() const { return holder_ != nullptr; }
    // The object a member delegate calls (TMethod.Data).
    void* Data() const { return holder_ ? holder_->Data() : nullptr; }
    // typeid(TDelegate<Sig>) of an assigned method, typeid(void) for nil.
    const std::type_info& Type() const { return holder_ ? holder_->Type() : typeid(void); }

    // The delegate when the method has exactly this signature, else null (also for nil).
    template <class Sig>
    const TDelegate<Sig>* As() const
    {
        const auto* typed = dynamic_cast<const Typed<Sig>*>(holder_.get());
        return typed ? &typed->Delegate : nullptr;
    }

    bool operator==(const TMethod& other) const
    {
        if (!holder_ || !other.holder_) return holder_ == other.holder_;
        return holder_->Equals(*other.holder_);
    }

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual const std::type_info& Type() const = 0;
        virtual void* Data() const = 0;
        virtual bool Equals(const Holder& other) const = 0;
    };
    template <class Sig>
    struct Typed final : Holder {
        explicit Typed(const TDelegate<Sig>& d) : Delegate(d) {}
        const std::type_info& Type() const override { return typeid(TDelegate<Sig>); }
        void* Data() const override { return Delegate.Data(); }
        bool Equals(const Holder& other) const override
        {
            const auto* typed = dynamic_cast<const Typed*>(&other);
            return typed && typed->Delegate == Delegate;
        }
        TDelegate<Sig> Delegate;
    };
    std::shared_ptr<const Holder> holder_;
};

// A published handler method: found by name, bound to an object it gives the event delegate.
class TPublishedMethod {
public:
    using TBinder = std::function<TMethod(TObject* Data)>;
    TPublishedMethod(AnsiString name, const std::type_info& signature, TBinder binder)
        : Name(std::move(name)), Signature(&signature), binder_(std::move(binder))
    {
    }
    // Delegate calling this method on Data (an instance of the publishing class).
    TMethod Bind(TObject* Data) const { return binder_(Data); }

    AnsiString Name;
    const std::type_info* Signature;  // typeid(TDelegate<Sig>)

private:
    TBinder binder_;
};

class TClassInfo {
public:
    // Creates an instance from the class reference; the argument goes to the constructor that the class
    // family declares through TCreateArg (the owner of a component, the collection of an item).
    using TFactory = TObject* (*)(TObject* Arg);

    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    // The record of a class derived from TObject, created on first use.
    static TClass Of(const std::type_info& type);
    // Writable record, for the registration of methods, properties and factories.
    static TClassInfo& Edit(const std::type_info& type);

    const AnsiString& ClassName() const { return name_; }
    bool ClassNameIs(const AnsiString& Name) const;
    TClass ClassParent() const { return parent_; }
    bool InheritsFrom(TClass AClass) const;

    // Published handler of this class or an ancestor, by name ignoring case; null when there is none.
    const TPublishedMethod* MethodAddress(const AnsiString& Name) const;
    const std::vector<TPublishedMethod>& OwnMethods() const { return methods_; }
    void AddMethod(TPublishedMethod method);

    // Raises EInvalidOperation when the class has no factory or Arg is not what its constructor takes.
    TObject* CreateInstance(TObject* Arg = nullptr) const;
    bool Creatable() const { return factory_ != nullptr; }
    void SetFactory(TFactory factory) { factory_ = factory; }

    // Published properties declared by this class, in declaration order (filled by platform/classes).
    const std::vector<std::shared_ptr<TPropInfo>>& OwnProperties() const { return properties_; }
    TPropInfo& AddProperty(std::shared_ptr<TPropInfo> property);

private:
    friend class TClassRegistry;
    TClassInfo(const std::type_info& type, TClass parent);

    AnsiString name_;
    TClass parent_;
    TFactory factory_ = nullptr;
    std::vector<TPublishedMethod> methods_;
    std::vector<std::shared_ptr<TPropInfo>> properties_;
};

// Changes whenever a class record gains a method or property, so derived caches can tell they are stale.
unsigned ClassRegistrationGeneration();

class TObject {
public:
    // The constructor argument of the class family's "virtual constructor" (void: the default constructor).
    using TCreateArg = void;

    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    TClass ClassType() const;
    // The class name as declared, without namespace.
    AnsiString ClassName() const;
    bool ClassNameIs(const AnsiString& Name) const;
    TClass ClassParent() const;
    bool InheritsFrom(TClass AClass) const;

    // The published handler of this object's class with that name, or null.
    const TPublishedMethod* MethodAddress(const AnsiString& Name) const;
    // The name of the published handler that Method calls on this object; empty when it is none of them.
    AnsiString MethodName(const TMethod& Method) const;
};

namespace classinfo_detail {
template <class C>
TObject* Create(TObject* arg)
{
    using Arg = typename C::TCreateArg;
    if constexpr (std::is_void_v<Arg>) {
        return arg ? nullptr : new C();
    } else {
        Arg typed = dynamic_cast<Arg>(arg);
        if (arg && !typed) return nullptr;
        return new C(typed);
    }
}

template <class C>
constexpr bool Creatable()
{
    using Arg = typename C::TCreateArg;
    if constexpr (std::is_abstract_v<C>) {
        return false;
    } else if constexpr (std::is_void_v<Arg>) {
        return std::is_default_constructible_v<C>;
    } else {
        return std::is_constructible_v<C, Arg>;
    }
}
}  // namespace classinfo_detail

// The class reference of T (the class library's T::ClassType / __classid(T)); also records T's factory.
template <class T>
TClass ClassOf()
{
    static_assert(std::is_base_of_v<TObject, T>, "ClassOf needs a class derived from TObject");
    static const TClass cls = [] {
        TClassInfo& info = TClassInfo::Edit(typeid(T));
        if constexpr (classinfo_detail::Creatable<T>()) info.SetFactory(&classinfo_detail::Create<T>);
        return &info;
    }();
    return cls;
}
