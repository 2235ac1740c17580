#include "Engine/SettleQueue.h"

#include <deque>
#include <gtest/gtest.h>

// Settling pops one component and may queue several: the ring wraps, and grows while wrapped.
TEST(SettleQueueTest, KeepsMarkOrderWhileWrappingAndGrowing)
{
    FSettleQueue Queue;
    std::deque<FSettleQueue::FEntry> Expected;
    int32 Next = 0;
    const auto Push = [&](int32 Times)
    {
        for (int32 I = 0; I < Times; ++I, ++Next)
        {
            Queue.Push(Next, uint64(Next) * 7);
            Expected.push_back({Next, uint64(Next) * 7});
        }
    };
    // Rounds that queue more than they settle and rounds that settle more: the first entry laps
    // the ring, and the ring grows with its entries split across its end.
    for (const auto& [Pushes, Pops] : {std::pair{40, 30}, {3, 2}, {100, 90}, {5, 20}, {300, 100}, {1, 230}})
    {
        for (int32 Round = 0; Round < 20; ++Round)
        {
            Push(Pushes);
            for (int32 I = 0; I < Pops && !Expected.empty(); ++I)
            {
                ASSERT_EQ(Queue.Num(), static_cast<int32>(Expected.size()));
                for (int32 Offset = 0; Offset < Queue.Num(); Offset += 17)
                {
                    ASSERT_EQ(Queue[Offset].Index, Expected[Offset].Index);
                }
                const FSettleQueue::FEntry First = Queue.Pop();
                ASSERT_EQ(First.Index, Expected.front().Index);
                ASSERT_EQ(First.Serial, Expected.front().Serial);
                Expected.pop_front();
            }
        }
    }
    while (!Expected.empty())
    {
        ASSERT_EQ(Queue.Pop().Index, Expected.front().Index);
        Expected.pop_front();
    }
    EXPECT_TRUE(Queue.IsEmpty());
}
