#pragma once
// Comparable event delegates: an object and one of its member functions, or a bound callable.
// Two delegates are equal when they call the same member function on the same object (or are
// copies of the same bound callable), so handlers can be tested, saved, chained and removed.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

class TObject;

template <class Signature>
class TDelegate;

template <class R, class... A>
class TDelegate<R(A...)> {
public:
    TDelegate() = default;
    TDelegate(std::nullptr_t) {}

    template <class C, class M>
    TDelegate(C* object, R (M::*method)(A...))
        : object_(static_cast<M*>(object)), invoke_(&InvokeMember<M>)
    {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        std::memcpy(method_, &method, sizeof(method));
    }

    // Binds a callable (lambda); copies of the result compare equal to each other.
    template <class F>
    static TDelegate Bind(F&& function)
    {
        TDelegate d;
        d.callable_ = std::make_shared<std::function<R(A...)>>(std::forward<F>(function));
        d.invoke_ = &InvokeCallable;
        return d;
    }

    bool Assigned() const { return invoke_ != nullptr; }
    explicit operator bool() const { return Assigned(); }

    // The object a member delegate calls (TMethod.Data); null for callables.
    void* Data() const { return object_; }

    R operator()(A... args) const
    {
        if (!invoke_) throw std::bad_function_call();
        return invoke_(*this, std::forward<A>(args)...);
    }

    bool operator==(const TDelegate& other) const
    {
        return invoke_ == other.invoke_ && object_ == other.object_ && callable_ == other.callable_ &&
               std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }
    bool operator==(std::nullptr_t) const { return !Assigned(); }

private:
    struct Probe { virtual ~Probe() = default; void F(); };
    using Invoker = R (*)(const TDelegate&, A...);

    template <class M>
    static R InvokeMember(const TDelegate& d, A... args)
    {
        R (M::*method)(A...);
        std::memcpy(&method, d.method_, sizeof(method));
        return (static_cast<M*>(d.object_)->*method)(std::forward<A>(args)...);
    }
    static R InvokeCallable(const TDelegate& d, A... args) { return (*d.callable_)(std::forward<A>(args)...); }

    void* object_ = nullptr;
    alignas(std::max_align_t) unsigned char method_[sizeof(void (Probe::*)())] = {};
    std::shared_ptr<std::function<R(A...)>> callable_;
    Invoker invoke_ = nullptr;
};

using TNotifyEvent = TDelegate<void(TObject* Sender)>;
