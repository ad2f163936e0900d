#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/core/SlotPool.h"

using namespace Engine;

namespace {

struct Tag;
using Pool = SlotPool<std::string, Tag>;

TEST(SlotPoolTest, AHandleKeptPastItsReleaseNeverReachesTheSlotsNextOccupant) {
    Pool pool;
    auto first = pool.Acquire();
    pool[first.index] = "first";
    pool.Release(first.index);
    EXPECT_EQ(pool.Get(first), nullptr);

    auto second = pool.Acquire();
    EXPECT_EQ(second.index, first.index); // the slot is reused...
    EXPECT_NE(second.generation, first.generation);
    EXPECT_EQ(pool.Get(first), nullptr); // ...but the old handle stays dead
    ASSERT_NE(pool.Get(second), nullptr);
    EXPECT_EQ(*pool.Get(second), ""); // a reused slot starts fresh, not with the old value
}

TEST(SlotPoolTest, DefaultAndOutOfRangeHandlesResolveToNothing) {
    Pool pool;
    pool.Acquire();
    EXPECT_TRUE(Pool::Handle{}.IsNone());
    EXPECT_EQ(pool.Get(Pool::Handle{}), nullptr);
    EXPECT_EQ(pool.Get(Pool::Handle{7, 1}), nullptr);
}

TEST(SlotPoolTest, ARetiredSlotIsDeadAtOnceButReusedOnlyOnceRecycled) {
    Pool pool;
    auto a = pool.Acquire();
    pool.Retire(a.index);
    EXPECT_FALSE(pool.Contains(a));
    EXPECT_EQ(pool.LiveCount(), 0u);
    auto b = pool.Acquire();
    EXPECT_NE(b.index, a.index); // not handed out while a walk may still be on it
    pool.Recycle(a.index);
    EXPECT_EQ(pool.Acquire().index, a.index);
    EXPECT_EQ(pool.LiveCount(), 2u);
}

TEST(SlotPoolTest, ReleasingTwiceFreesTheSlotOnce) {
    Pool pool;
    auto a = pool.Acquire();
    pool.Release(a.index);
    pool.Release(a.index);
    auto b = pool.Acquire();
    auto c = pool.Acquire();
    EXPECT_NE(b.index, c.index); // a double free would give both the same slot
    EXPECT_EQ(pool.LiveCount(), 2u);
}

TEST(SlotPoolTest, DequeStorageKeepsValuesInPlaceAsThePoolGrows) {
    SlotPool<int, Tag, std::deque> pool;
    auto h = pool.Acquire();
    int* where = pool.Get(h);
    for (int i = 0; i < 1000; ++i)
        pool.Acquire();
    EXPECT_EQ(pool.Get(h), where);
}

} // namespace
