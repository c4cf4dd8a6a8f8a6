/*
 * Checks CWalkSafeList's rules for changes made while ForEach walks it: a removal is seen at once
 * by every walk in progress, the removed entry is kept alive until the outermost walk ends, and an
 * entry appended mid-walk is not visited by that walk. A second test covers unique appends,
 * removal results and removing each entry from inside a walk.
 */
#include "tulk/util/cwalksafelist.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tulk
{
namespace
{
TEST(WalkSafeList, NestedWalksSeeRemovalsAtOnceAndFreeOnlyAfterTheOuterWalk)
{
    CWalkSafeList<std::shared_ptr<int>> list;
    std::weak_ptr<int> second;
    for (int value : {1, 2, 3})
    {
        auto owned = std::make_shared<int>(value);
        if (value == 2)
            second = owned;
        list.Append(owned);
    }

    std::vector<int> outer;
    std::vector<int> inner;
    list.ForEach(
        [&](std::shared_ptr<int>& value)
        {
            outer.push_back(*value);
            if (*value != 1)
                return;
            list.ForEach(
                [&](std::shared_ptr<int>& nested)
                {
                    inner.push_back(*nested);
                    if (*nested == 2)
                        list.RemoveIf([](const std::shared_ptr<int>& entry) { return *entry == 2; });
                    EXPECT_EQ(list.WasVisitedRemoved(), *nested == 2);
                });
            // Removed, yet still alive: the walks hold on to it until the outer one ends.
            EXPECT_FALSE(second.expired());
            // 4 is appended once, on the outer visit of 1, and shows up only in the later walk.
            list.Append(std::make_shared<int>(4));
        });
    EXPECT_EQ(outer, (std::vector<int>{1, 3}));
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(second.expired());

    outer.clear();
    list.ForEach([&](std::shared_ptr<int>& value) { outer.push_back(*value); });
    EXPECT_EQ(outer, (std::vector<int>{1, 3, 4}));
}

TEST(WalkSafeList, UniqueAppendAndRemoval)
{
    int a = 0;
    int b = 0;
    CWalkSafeList<int*> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.AppendUnique(&a));
    EXPECT_FALSE(list.AppendUnique(&a));
    EXPECT_TRUE(list.AppendUnique(&b));
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_TRUE(list.Contains(&b));
    list.ForEach([&](int* value) { list.Remove(value); });
    EXPECT_TRUE(list.IsEmpty());
}
} // namespace
} // namespace tulk
