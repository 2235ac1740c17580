#include "ObjectTestFixture.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

TEST_F(ObjectTest, TheStoreKeepsTheOrderObjectsWereMadeInAsOthersAreCollected)
{
    TArray<UObject*> Made;
    for (int32 Index = 0; Index < 8; ++Index)
    {
        Made.Add(NewObject<UTestThing>(Package));
    }
    const int32 Before = Store->Num();
    for (const int32 Index : {1, 2, 5, 7})
    {
        Made[Index]->MarkPendingKill();
    }
    CollectGarbage();
    EXPECT_EQ(Store->Num(), Before - 4);
    EXPECT_EQ(GetObjectsWithOuter(Package), (TArray<UObject*>{Made[0], Made[3], Made[4], Made[6]}));

    UObject* Later = NewObject<UTestThing>(Package);
    Made[0]->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(GetObjectsWithOuter(Package), (TArray<UObject*>{Made[3], Made[4], Made[6], Later}));
}

TEST_F(ObjectTest, EveryObjectLeftIsFoundByItsPathAfterManyComeAndGo)
{
    // Enough objects for the index to grow several times and to hold long runs of neighbours;
    // chains of three, so that a collected outer takes the objects inside it along.
    TArray<UObject*> Made;
    TArray<FString> Paths;
    TArray<bool> Collected;
    for (int32 Index = 0; Index < 5000; ++Index)
    {
        const bool bInsidePrevious = Index % 3 != 0;
        Made.Add(NewObject<UTestThing>(bInsidePrevious ? Made[Index - 1] : static_cast<UObject*>(Package)));
        Paths.Add(Made.Last()->GetPathName());
        Collected.Add(Index % 7 == 0 || (bInsidePrevious && Collected[Index - 1]));
        if (Index % 7 == 0)
        {
            Made.Last()->MarkPendingKill();
        }
    }
    CollectGarbage();
    for (int32 Index = 0; Index < Made.Num(); ++Index)
    {
        EXPECT_EQ(FindObject<UTestThing>(nullptr, Paths[Index]), Collected[Index] ? nullptr : Made[Index])
            << *Paths[Index];
    }

    // An object made with the path of another is the one found, until it goes.
    UObject* First = NewObject<UTestThing>(Package, FName("Twin"));
    UObject* Second = NewObject<UTestThing>(Package, FName("Twin"));
    EXPECT_EQ(FindObject<UTestThing>(Package, "Twin"), Second);
    First->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(FindObject<UTestThing>(Package, "Twin"), Second);
    Second->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(FindObject<UTestThing>(Package, "Twin"), nullptr);
}

TEST(ObjectPathIndexTest, AnswersAsAMapThroughLongChurnNearItsFullest)
{
    // At most 7 of them live at once, added, replaced and dropped at random. As in a store, each
    // entry's key string belongs to its object and dies with it, also when a newer one replaces
    // it (the sanitizers see any entry still reading a dead key).
    std::vector<std::string> Keys;
    for (int32 Index = 0; Index < 64; ++Index)
    {
        Keys.push_back("/game/churn.thing_" + std::to_string(Index));
    }
    const auto ObjectFor = [](int32 Step) { return reinterpret_cast<UObject*>(uintptr_t(Step + 1) * 16); };
    struct FLive
    {
        UObject* Object;
        std::unique_ptr<std::string> Key;
    };
    FObjectPathIndex Index;
    std::unordered_map<std::string, FLive> Expected;
    FRandomStream Random(7);
    for (int32 Step = 0; Step < 20000; ++Step)
    {
        const std::string& Key = Keys[size_t(Random.RandHelper(int32(Keys.size())))];
        const auto Found = Expected.find(Key);
        ASSERT_EQ(Index.Find(Key), Found == Expected.end() ? nullptr : Found->second.Object) << Key << " at " << Step;
        if (Found != Expected.end() && Random.RandHelper(2) == 0)
        {
            Index.Remove(Found->second.Object, *Found->second.Key);
            Expected.erase(Found);
        }
        else if (Found != Expected.end() || Expected.size() < 7)
        {
            auto OwnKey = std::make_unique<std::string>(Key);
            Index.Add(ObjectFor(Step), *OwnKey);
            Expected[Key] = FLive{ObjectFor(Step), std::move(OwnKey)};
        }
    }
    for (const std::string& Key : Keys)
    {
        const auto Found = Expected.find(Key);
        EXPECT_EQ(Index.Find(Key), Found == Expected.end() ? nullptr : Found->second.Object) << Key;
    }
}
