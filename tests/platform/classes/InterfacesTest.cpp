/*
 * Checks that references to different interfaces of one object share its lifetime, and that asking
 * for an interface it lacks gives an empty reference.
 */
#include "platform/classes/Interfaces.h"

#include <gtest/gtest.h>

namespace {

class IGreeter : public virtual IInterface {
public:
    virtual AnsiString Greet() const = 0;
};

class ICounter : public virtual IInterface {
public:
    virtual int Next() = 0;
};

class TGreeter : public TInterfacedObject, public IGreeter, public ICounter {
public:
    explicit TGreeter(int* destroyed) : destroyed_(destroyed) {}
    ~TGreeter() override { ++*destroyed_; }
    AnsiString Greet() const override { return "hello"; }
    int Next() override { return ++count_; }

private:
    int* destroyed_;
    int count_ = 0;
};

class TLocked : public TInterfacedObject {
public:
    // Never freed through its references, like a lock held by an interface reference.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
};

}  // namespace

TEST(Interfaces, LastReferenceFreesTheObject)
{
    int destroyed = 0;
    {
        TInterfaceRef<IGreeter> greeter(new TGreeter(&destroyed));
        // Reaches the same object through its other interface and holds it with a second counted
        // reference.
        TInterfaceRef<ICounter> counter = Supports<ICounter>(greeter.Get());
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->Next(), 1);
        EXPECT_EQ(greeter->Greet(), "hello");
        // The counter still holds the object, so it is destroyed only when the block ends.
        greeter = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Interfaces, SupportsGivesEmptyReferenceForMissingInterface)
{
    TLocked locked;
    EXPECT_FALSE(Supports<IGreeter>(&locked));
    // The overrides leave the count at 0, so the reference can come and go without trying to
    // delete an object on the stack.
    TInterfaceRef<IInterface> held(&locked);
    EXPECT_EQ(locked.RefCount(), 0);
}
