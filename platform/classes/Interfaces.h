#pragma once
// Reference-counted interfaces. An interface is an abstract class deriving virtually from IInterface;
// TInterfaceRef holds a counted reference, and TInterfacedObject frees itself when the last one goes.

#include "platform/rtl/TObject.h"

#include <utility>

class IInterface {
public:
    // Both return the new count; an object that is not freed through its references may return -1.
    virtual Integer _AddRef() = 0;
    virtual Integer _Release() = 0;

protected:
    ~IInterface() = default;
};

class TInterfacedObject : public TObject, public virtual IInterface {
public:
    Integer _AddRef() override { return ++refCount_; }
    Integer _Release() override
    {
        const Integer count = --refCount_;
        if (count == 0) delete this;
        return count;
    }
    Integer RefCount() const { return refCount_; }

private:
    Integer refCount_ = 0;
};

// A counted reference to an interface (the class library's interface variable).
template <class I>
class TInterfaceRef {
public:
    TInterfaceRef() = default;
    TInterfaceRef(std::nullptr_t) {}
    TInterfaceRef(I* target) : target_(target) { AddRef(); }
    TInterfaceRef(const TInterfaceRef& other) : target_(other.target_) { AddRef(); }
    TInterfaceRef(TInterfaceRef&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
    template <class J>
    TInterfaceRef(const TInterfaceRef<J>& other) : target_(other.Get())
    {
        AddRef();
    }
    ~TInterfaceRef() { Release(); }

    TInterfaceRef& operator=(TInterfaceRef other) noexcept
    {
        std::swap(target_, other.target_);
        return *this;
    }

    I* Get() const { return target_; }
    I* operator->() const { return target_; }
    I& operator*() const { return *target_; }
    explicit operator bool() const { return target_ != nullptr; }
    bool operator==(const TInterfaceRef& other) const { return target_ == other.target_; }

private:
    void AddRef()
    {
        if (target_) target_->_AddRef();
    }
    void Release()
    {
        if (target_) std::exchange(target_, nullptr)->_Release();
    }

    I* target_ = nullptr;
};

// The class library's Supports: the object's interface I, or an empty reference when it has none.
template <class I, class T>
TInterfaceRef<I> Supports(T* object)
{
    return TInterfaceRef<I>(dynamic_cast<I*>(object));
}
