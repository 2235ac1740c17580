/*
 * Follows objects from being marked to being collected and checks what plain, weak and soft
 * references and path lookups give at each stage, then shows that stores keep their objects apart.
 * The tests mark objects by hand and call CollectGarbage where they need them gone, working on the
 * store and package the fixture makes.
 */
#include "ObjectTestFixture.h"

TEST_F(ObjectTest, CollectionClearsEveryReflectedReferenceToDestroyedObjects)
{
    auto* Holder = NewObject<UTestThing>(Package);
    auto* Doomed = NewObject<UTestThing>(Package);
    auto* Survivor = NewObject<UTestThing>(Package);
    Holder->Friend = Doomed;
    // Doomed stands here twice, since each entry must become null while the array keeps its
    // length.
    Holder->Crowd = {Survivor, Doomed, Doomed};
    Holder->OtherCrowd = {Doomed};
    Holder->Link.Target = Doomed;
    Holder->Links = {FTestLink{Doomed, 1}, FTestLink{Survivor, 2}};
    const TWeakObjectPtr<UTestThing> Weak(Doomed);

    Doomed->MarkPendingKill();
    EXPECT_EQ(Weak.Get(), nullptr);
    // Destroyed objects stay readable until the collection.
    EXPECT_EQ(Cast<UTestThing>(Holder->Friend)->Count, 7);

    CollectGarbage();
    EXPECT_EQ(Holder->Friend, nullptr);
    EXPECT_EQ(Holder->Crowd, (TArray<UObject*>{Survivor, nullptr, nullptr}));
    EXPECT_EQ(Holder->OtherCrowd, (TArray<UObject*>{nullptr}));
    EXPECT_EQ(Holder->Link.Target, nullptr);
    EXPECT_EQ(Holder->Links[0].Target, nullptr);
    EXPECT_EQ(Holder->Links[1].Target, Survivor);
    // Stale tells a pointer whose object is gone from one that was never set.
    EXPECT_TRUE(Weak.IsStale());
}

TEST_F(ObjectTest, CollectionDeletesObjectsInsideDestroyedOuters)
{
    auto* Outer = NewObject<UTestThing>(Package);
    auto* Inner = NewObject<UTestThing>(Outer, FName("Inner"));
    const TWeakObjectPtr<UTestThing> WeakInner(Inner);
    const FString InnerPath = Inner->GetPathName();
    // Only the outer is marked; Inner goes because a collection walks up its outers.
    Outer->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(FindObject<UTestThing>(nullptr, InnerPath), nullptr);
    EXPECT_EQ(WeakInner.Get(), nullptr);
}

TEST_F(ObjectTest, SoftReferenceResolvesOnlyLoadedObjects)
{
    auto* Holder = NewObject<UTestThing>(Package);
    Holder->Soft = TSoftObjectPtr<UTestThing>(FSoftObjectPath("/Game/Test.Later"));
    EXPECT_EQ(Holder->Soft.Get(), nullptr);
    auto* Later = NewObject<UTestThing>(Package, FName("Later"));
    // The same pointer gave null a moment ago, so the path is looked up again and the miss is not
    // kept.
    EXPECT_EQ(Holder->Soft.Get(), Later);
    Later->MarkPendingKill();
    EXPECT_EQ(Holder->Soft.Get(), nullptr);

    // A path naming an object of another class gives none.
    auto* Other = NewObject<UPackage>(nullptr, FName("/Game/Other"));
    Holder->Soft = TSoftObjectPtr<UTestThing>(FSoftObjectPath(Other->GetPathName()));
    EXPECT_EQ(Holder->Soft.Get(), nullptr);
}

TEST_F(ObjectTest, MachinesLookUpTheirOwnObjects)
{
    auto* Mine = NewObject<UTestThing>(Package, FName("Shared"));
    // Outlives the scope inside, which must not leave a destroyed store as the current one.
    FObjectStore OtherMachine;
    {
        FObjectStore::FScope OtherScope(OtherMachine);
        EXPECT_EQ(FindObject<UTestThing>(nullptr, "/Game/Test.Shared"), nullptr);
        UPackage* OtherPackage = CreatePackage("/Game/Test");
        auto* Theirs = NewObject<UTestThing>(OtherPackage, FName("Shared"));
        EXPECT_EQ(FindObject<UTestThing>(nullptr, "/Game/Test.Shared"), Theirs);
        // Script types are seen from every machine.
        EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/EngineTests.TestThing"), UTestThing::StaticClass());
    }
    EXPECT_EQ(FindObject<UTestThing>(nullptr, "/Game/Test.Shared"), Mine);
}
