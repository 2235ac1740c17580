/*
 * Checks that a weak reference to a dead object keeps resolving to null even after new objects
 * take over freed slots. Each case builds a holder and a child in a store of its own, ends the
 * child in one of four ways, then creates objects outside that store and compares them with the
 * old references.
 */
#include "ObjectTestFixture.h"

namespace
{
// The ways an object stops answering to weak references.
enum class EEnd
{
    Destroyed,
    Collected,
    OuterCollected,
    StoreDropped,
};
} // namespace

TEST_F(ObjectTest, WeakReferencesStayNoneWhenTheSlotsOfTheirObjectsAreReused)
{
    struct FCase
    {
        const char* Name;
        EEnd End;
        bool bDeleted;
    };
    const FCase Cases[] = {
        {"destroyed", EEnd::Destroyed, false},
        {"collected", EEnd::Collected, true},
        {"inside a collected outer", EEnd::OuterCollected, true},
        {"in a dropped store", EEnd::StoreDropped, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        auto Machine = std::make_unique<FObjectStore>();
        UTestThing* Holder = nullptr;
        UTestThing* Doomed = nullptr;
        {
            // Objects made inside this scope go to Machine; once it closes, NewObject uses another
            // store again.
            FObjectStore::FScope MachineScope(*Machine);
            Holder = NewObject<UTestThing>(CreatePackage("/Game/Weak"));
            Doomed = NewObject<UTestThing>(Holder);
        }
        const TWeakObjectPtr<UTestThing> Weak(Doomed);
        TWeakObjectPtr<UTestThing> Copy = Weak;
        // Read now, since Doomed may be dangling after the switch.
        const uint64 DoomedId = Doomed->GetUniqueID();
        EXPECT_EQ(Weak.Get(), Doomed);
        EXPECT_FALSE(Weak.IsStale());
        EXPECT_EQ(Copy, Weak);
        EXPECT_EQ(FObjectStore::FindAliveById(DoomedId), Doomed);

        switch (Case.End)
        {
        case EEnd::Destroyed:
            Doomed->MarkPendingKill();
            break;
        case EEnd::Collected:
            Doomed->MarkPendingKill();
            Machine->CollectGarbage();
            break;
        case EEnd::OuterCollected:
            // Only the holder is marked; the child has to go because its outer does.
            Holder->MarkPendingKill();
            Machine->CollectGarbage();
            break;
        case EEnd::StoreDropped:
            Machine.reset();
            break;
        }
        // The freed slots are the next ones taken, here by objects of another store.
        TArray<UTestThing*> Next;
        for (int32 Index = 0; Index < 4; ++Index)
        {
            Next.Add(NewObject<UTestThing>(Package));
        }
        for (UTestThing* Object : Next)
        {
            const TWeakObjectPtr<UTestThing> NextWeak(Object);
            EXPECT_EQ(NextWeak.Get(), Object);
            EXPECT_FALSE(NextWeak == Weak);
            EXPECT_NE(Object->GetUniqueID(), DoomedId);
        }
        EXPECT_EQ(Weak.Get(), nullptr);
        EXPECT_EQ(Copy.Get(), nullptr);
        EXPECT_TRUE(Weak.IsStale());
        // Marking alone leaves the object in memory, so the first case still finds it by id while
        // Weak already gives null.
        EXPECT_EQ(FObjectStore::FindAliveById(DoomedId), Case.bDeleted ? nullptr : Doomed);

        // A reset reference names nothing, which is not stale.
        Copy.Reset();
        EXPECT_FALSE(Copy.IsStale());
        EXPECT_EQ(Copy, TWeakObjectPtr<UTestThing>());
        // Both give null from Get, yet a reset reference and a stale one compare unequal.
        EXPECT_FALSE(Copy == Weak);
    }
}
