/*
 * Tests CSharedPtr, whose holder counts live in the CSharedPtrRegistry singleton keyed by the raw
 * pointer, so handles built separately from one pointer share one count and the object is deleted
 * once, at the last release. The fixture deletes the singleton after each test so no count carries
 * over, and reads counts through Holders.
 */
#include "tulk/util/csharedptr.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
/// Counts its deletions, and may hold another of its kind, as sprites hold sprites.
struct CCounted
{
    explicit CCounted(int* deletions) : myDeletions(deletions) {}
    virtual ~CCounted() { ++*myDeletions; }

    int* myDeletions;
    CSharedPtr<CCounted> myChild;
};

struct CDerived : CCounted
{
    using CCounted::CCounted;
    ~CDerived() override { ++*myDeletions; }
};

using Registry = CSharedPtrRegistry<CCounted>;

class SharedPtrTest : public ::testing::Test
{
protected:
    void TearDown() override { Registry::DeleteSingleton(); }

    size_t Holders(const CCounted* object) { return Registry::GetSingleton().GetHolderCount(object); }

    int myDeletions = 0;
};

TEST_F(SharedPtrTest, TwoHandlesMadeFromOneObjectDeleteItOnceAtTheLastRelease)
{
    CCounted* object = new CCounted(&myDeletions);
    CSharedPtr<CCounted> first(object);
    CSharedPtr<CCounted> second(object);
    CSharedPtr<CCounted> copy(first);
    // first and second were each built from the raw pointer, yet all three are counted as holders
    // of the one object.
    EXPECT_EQ(Holders(object), 3u);

    first.Release();
    copy.Release();
    EXPECT_EQ(myDeletions, 0);
    EXPECT_EQ(second.Get(), object);
    EXPECT_FALSE(first.IsValid());

    second.Release();
    EXPECT_EQ(myDeletions, 1);
    EXPECT_EQ(Holders(object), 0u);
    // Releasing a handle that is already empty deletes nothing more.
    second.Release();
    EXPECT_EQ(myDeletions, 1);
}

TEST_F(SharedPtrTest, ResetAndAssignmentToTheHeldObjectChangeNothing)
{
    CCounted* object = new CCounted(&myDeletions);
    CSharedPtr<CCounted> handle(object);
    CSharedPtr<CCounted> other(object);
    // Resetting to the held object, self-assignment and assigning from another holder of the same
    // object leave the count at 2.
    handle.Reset(object);
    handle = handle;
    handle = other;
    EXPECT_EQ(Holders(object), 2u);
    EXPECT_EQ(myDeletions, 0);

    other.Release();
    // other's release left handle as the only holder, so resetting it deletes the first object.
    handle.Reset(new CCounted(&myDeletions));
    EXPECT_EQ(myDeletions, 1);
    other = handle;
    EXPECT_EQ(Holders(handle.Get()), 2u);
}

TEST_F(SharedPtrTest, NullAndEmptyHandles)
{
    CSharedPtr<CCounted> empty;
    // A default-constructed handle adds no null holder, while one built from nullptr and a copy of
    // the empty handle each add one.
    EXPECT_EQ(Holders(nullptr), 0u);

    CSharedPtr<CCounted> fromNull(nullptr);
    CSharedPtr<CCounted> copyOfEmpty(empty);
    EXPECT_EQ(Holders(nullptr), 2u);
    EXPECT_FALSE(fromNull.IsValid());
    EXPECT_FALSE(copyOfEmpty.IsValid());

    fromNull.Release();
    copyOfEmpty.Release();
    EXPECT_EQ(Holders(nullptr), 0u);
    EXPECT_EQ(myDeletions, 0);
}

TEST_F(SharedPtrTest, LastReleaseDeletesThroughTheVirtualDestructor)
{
    {
        CSharedPtr<CCounted> handle(new CDerived(&myDeletions));
    }
    // Both CDerived's and CCounted's destructors counted once.
    EXPECT_EQ(myDeletions, 2);
}

TEST_F(SharedPtrTest, DeletingAnObjectMayReleaseHandlesOfTheSameType)
{
    CSharedPtr<CCounted> head(new CCounted(&myDeletions));
    head->myChild.Reset(new CCounted(&myDeletions));
    head->myChild->myChild.Reset(new CCounted(&myDeletions));
    // The assignment releases the head, which is the only owner of the handle assigned from.
    CSharedPtr<CCounted> grandChild(head->myChild->myChild);
    // Only the old head is deleted; its myChild handle is released with it, while the child stays
    // alive through head.
    head = head->myChild;
    EXPECT_EQ(myDeletions, 1);
    head.Release();
    // Deleting the child releases its handle to the grandchild, which grandChild still holds.
    EXPECT_EQ(myDeletions, 2);
    grandChild.Release();
    EXPECT_EQ(myDeletions, 3);
}

TEST_F(SharedPtrTest, HandlesThatOutliveTheirRegistryStillDeleteOnce)
{
    CCounted* object = new CCounted(&myDeletions);
    {
        CSharedPtr<CCounted> first(object);
        CSharedPtr<CCounted> second(object);
        Registry::DeleteSingleton();
        // Deleting the registry keeps the counts: both handles are still counted.
        EXPECT_EQ(Holders(object), 2u);
        first.Release();
        Registry::DeleteSingleton();
        EXPECT_EQ(myDeletions, 0);
    }
    // Leaving the scope releases second, the last holder, so the object is deleted exactly once.
    EXPECT_EQ(myDeletions, 1);
}

} // namespace
} // namespace tulk
