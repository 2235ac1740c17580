/*
 * Checks that a store keeps its objects in order and findable by path while others come and go.
 * Some tests go through the store, making objects, marking them and collecting; one drives an
 * FObjectPathIndex of its own with random steps and compares it with a map. The rest spell out
 * which object a path means when names hold separators, differ in case or occur twice. Pointers to
 * collected objects stay in the tests' arrays and must not be followed.
 */
#include "ObjectTestFixture.h"

#include <map>
#include <utility>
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
    // Holes at 1, 2, 5 and 7 are closed without changing the order of the rest.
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
        // Chains start at 0, 3, 6 and so on: 1 is inside 0, and 2 inside 1.
        const bool bInsidePrevious = Index % 3 != 0;
        Made.Add(NewObject<UTestThing>(bInsidePrevious ? Made[Index - 1] : static_cast<UObject*>(Package)));
        Paths.Add(Made.Last()->GetPathName());
        // 7 is inside 6 and takes 8 along but leaves 6; 14 ends its chain and goes alone.
        Collected.Add(Index % 7 == 0 || (bInsidePrevious && Collected[Index - 1]));
        if (Index % 7 == 0)
        {
            Made.Last()->MarkPendingKill();
        }
    }
    CollectGarbage();
    for (int32 Index = 0; Index < Made.Num(); ++Index)
    {
        // The paths were taken while the objects lived, and Made[Index] is passed on only for one
        // that still does.
        EXPECT_EQ(FindObject<UTestThing>(nullptr, Paths[Index]), Collected[Index] ? nullptr : Made[Index])
            << *Paths[Index];
    }

    // An object made with the path of another is the one found, until it goes.
    UObject* First = NewObject<UTestThing>(Package, FName("Twin"));
    UObject* Second = NewObject<UTestThing>(Package, FName("Twin"));
    EXPECT_EQ(FindObject<UTestThing>(Package, "Twin"), Second);
    // Dropping the replaced twin must not take away the entry of the one that replaced it.
    First->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(FindObject<UTestThing>(Package, "Twin"), Second);
    Second->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(FindObject<UTestThing>(Package, "Twin"), nullptr);
}

TEST_F(ObjectTest, PathIndexAnswersAsAMapThroughLongChurnNearItsFullest)
{
    // At most 7 of them found at once, added, replaced and dropped at random, each add a new
    // object. A replaced object is found no more but still visited, until it is dropped itself,
    // also when the one that replaced it went first.
    auto* OtherOuter = NewObject<UTestThing>(Package, FName("Other"));
    const UObject* const Outers[] = {Package, OtherOuter};
    std::vector<FName> Names;
    for (int32 Index = 0; Index < 32; ++Index)
    {
        Names.push_back(FName("Thing", Index + 1));
    }
    // What the index should hold for one outer and name: the object Find gives, null once it is
    // dropped, and those it replaced, oldest first.
    struct FLive
    {
        UObject* Object = nullptr;
        std::vector<UObject*> Replaced;
    };
    // Apart from the store's own index. Dropping an object from this one does not delete it; it
    // lives until the fixture drops the store.
    FObjectPathIndex Index;
    std::map<std::pair<int32, int32>, FLive> Expected;
    int32 NumFound = 0;
    const auto Check = [&](int32 OuterIndex, int32 NameIndex)
    {
        const UObject* Outer = Outers[OuterIndex];
        const FName Name = Names[size_t(NameIndex)];
        // A key not used yet gets an empty FLive here, so the index must find and visit nothing
        // for it.
        const FLive& Live = Expected[{OuterIndex, NameIndex}];
        EXPECT_EQ(Index.Find(Outer, Name), Live.Object) << *Name.ToString();
        std::vector<UObject*> Visited;
        Index.ForEachNamed(Outer, Name, [&Visited](UObject* Object) { Visited.push_back(Object); });
        std::vector<UObject*> ExpectedVisits = Live.Replaced;
        if (Live.Object)
        {
            ExpectedVisits.insert(ExpectedVisits.begin(), Live.Object);
        }
        EXPECT_EQ(Visited, ExpectedVisits) << *Name.ToString();
        // The result lets ASSERT_TRUE stop the run at the first wrong step, which the EXPECT_EQs
        // alone would not.
        return Live.Object == Index.Find(Outer, Name) && Visited == ExpectedVisits;
    };
    // A fixed seed repeats the same steps, so a reported step can be reached again.
    FRandomStream Random(7);
    for (int32 Step = 0; Step < 20000; ++Step)
    {
        const std::pair<int32, int32> Key(Random.RandHelper(2), Random.RandHelper(int32(Names.size())));
        ASSERT_TRUE(Check(Key.first, Key.second)) << "at " << Step;
        FLive& Live = Expected[Key];
        // Each step does at most one thing: drop a replaced object, drop the found one, or add.
        // With 7 found, nothing is added for a key that has no object.
        if (!Live.Replaced.empty() && Random.RandHelper(2) == 0)
        {
            const auto Dropped = Live.Replaced.begin() + Random.RandHelper(int32(Live.Replaced.size()));
            Index.Remove(*Dropped);
            Live.Replaced.erase(Dropped);
        }
        else if (Live.Object && Random.RandHelper(2) == 0)
        {
            Index.Remove(Live.Object);
            Live.Object = nullptr;
            --NumFound;
        }
        else if (Live.Object || NumFound < 7)
        {
            UObject* Made = NewObject<UTestThing>(const_cast<UObject*>(Outers[Key.first]), Names[size_t(Key.second)]);
            Index.Add(Made);
            // Replacing keeps NumFound as it is, since the name is found before and after.
            if (Live.Object)
            {
                Live.Replaced.push_back(Live.Object);
            }
            else
            {
                ++NumFound;
            }
            Live.Object = Made;
        }
    }
    // Looks at each key once more, as the last change to a key may not have been checked in the
    // loop.
    for (int32 Outer = 0; Outer < 2; ++Outer)
    {
        for (int32 Name = 0; Name < int32(Names.size()); ++Name)
        {
            Check(Outer, Name);
        }
    }
}

TEST_F(ObjectTest, PathsFindWhatTheyNameThroughEveryOuterAndSeparator)
{
    auto* Level = NewObject<UTestThing>(Package, FName("Level"));
    auto* Actor = NewObject<UTestThing>(Level, FName("Actor"));
    auto* Component = NewObject<UTestThing>(Actor, FName("Component"));
    auto* Numbered = NewObject<UTestThing>(Actor, FName("Cell_2"));
    // Without the comparison in NameSpelled, "Cell_-1" below would lead to this object.
    auto* Plain = NewObject<UTestThing>(Actor, FName("Cell"));
    // Names may hold the separators themselves.
    auto* Dotted = NewObject<UTestThing>(Level, FName("Odd.Name"));
    auto* InsideDotted = NewObject<UTestThing>(Dotted, FName("Inside"));
    UPackage* DottedPackage = CreatePackage("/Game/Odd.Package");
    auto* InDottedPackage = NewObject<UTestThing>(DottedPackage, FName("Thing"));

    // The cases show the separator rule: a dot after a package, a colon after an object directly
    // in one, a dot after deeper objects.
    const struct
    {
        const char* Path;
        UObject* Expected;
    } Cases[] = {
        {"/Game/Test", Package},
        {"/Game/Test.Level", Level},
        {"/game/TEST.level", Level},
        {"/Game/Test.Level:Actor", Actor},
        {"/Game/Test.Level:Actor.Component", Component},
        {"/GAME/TEST.LEVEL:ACTOR.COMPONENT", Component},
        {"/Game/Test.Level:Actor.Cell_2", Numbered},
        {"/Game/Test.Level:Actor.Cell", Plain},
        {"/Game/Test.Level:Odd.Name", Dotted},
        {"/Game/Test.Level:Odd.Name.Inside", InsideDotted},
        {"/Game/Odd.Package", DottedPackage},
        {"/Game/Odd.Package.Thing", InDottedPackage},
        // A separator of the wrong kind for its place.
        {"/Game/Test:Level", nullptr},
        {"/Game/Test.Level.Actor", nullptr},
        {"/Game/Test.Level:Actor:Component", nullptr},
        {"/Game/Odd.Package:Thing", nullptr},
        // Spellings of other names, and names nothing has.
        {"/Game/Test.Level:Actor.Cell_02", nullptr},
        {"/Game/Test.Level:Actor.Cell_-1", nullptr},
        {"/Game/Test.Level:Odd", nullptr},
        {"/Game/Test.Level:Actor.Component.Deeper", nullptr},
        {"/Game/Test.Level:Actor.NeverMade", nullptr},
        {"/Game/Test.Level:", nullptr},
        {"/Game/Test.", nullptr},
        {"/Game", nullptr},
        {"", nullptr},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Store->FindByPath(Case.Path), Case.Expected) << Case.Path;
    }
    // The way back: the path an object gives for itself leads to that object.
    for (UObject* Object : {Level, Actor, Component, Numbered, Dotted, InsideDotted, InDottedPackage})
    {
        EXPECT_EQ(Store->FindByPath(Object->GetPathName()), Object) << *Object->GetPathName();
    }

    // Destroyed objects are found until the collection, those inside them too; then neither is.
    Actor->MarkPendingKill();
    // The store does not skip marked objects; StaticFindObject does.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Actor.Component"), Component);
    CollectGarbage();
    for (const char* Gone : {"/Game/Test.Level:Actor", "/Game/Test.Level:Actor.Component"})
    {
        EXPECT_EQ(Store->FindByPath(Gone), nullptr) << Gone;
    }
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Odd.Name.Inside"), InsideDotted);
}

TEST_F(ObjectTest, OfObjectsSpelledAlikeTheOneMadeLastIsFound)
{
    auto* Level = NewObject<UTestThing>(Package, FName("Level"));
    // The objects inside a replaced one are still found through it, as their own paths say.
    auto* FirstTwin = NewObject<UTestThing>(Level, FName("Twin"));
    auto* OnlyInFirst = NewObject<UTestThing>(FirstTwin, FName("Kid"));
    auto* InBoth = NewObject<UTestThing>(FirstTwin, FName("Shared"));
    auto* SecondTwin = NewObject<UTestThing>(Level, FName("Twin"));
    auto* SharedLater = NewObject<UTestThing>(SecondTwin, FName("Shared"));
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin"), SecondTwin);
    // Kid exists only inside the replaced twin, so the search has to visit both twins, not just
    // the newer.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin.Kid"), OnlyInFirst);
    // Both twins hold a Shared, and the one with the higher StoreIndex wins.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin.Shared"), SharedLater);
    SecondTwin->MarkPendingKill();
    CollectGarbage();
    // The replaced twin stays replaced; what is inside it is still found.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin"), nullptr);
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin.Kid"), OnlyInFirst);
    // SharedLater went with its outer, which leaves the older one as the only match.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin.Shared"), InBoth);
    FirstTwin->MarkPendingKill();
    CollectGarbage();
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:Twin.Kid"), nullptr);

    // A name holding a separator spells the path of an object inside another.
    auto* Outer = NewObject<UTestThing>(Level, FName("A"));
    auto* Inside = NewObject<UTestThing>(Outer, FName("B"));
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:A.B"), Inside);
    auto* Dotted = NewObject<UTestThing>(Level, FName("A.B"));
    // Two readings fit now, B inside A and the name A.B; the second was made later.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:A.B"), Dotted);
    auto* InsideLater = NewObject<UTestThing>(Outer, FName("b"));
    // "b" equals "B", so this object replaces Inside, and being newer than Dotted it wins although
    // its reading is tried first.
    EXPECT_EQ(Store->FindByPath("/Game/Test.Level:A.B"), InsideLater);
}
