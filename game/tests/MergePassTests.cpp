/*
 * Checks the merge pass, which sorts the mergeable list, pairs touching pieces of equal resource
 * and moves the cells of one piece into the other. The pass works on the list as it stands, so a
 * test runs the pad update first or, to test the partner search alone, fills the list by hand.
 * Absorbed pieces are destroyed but stay listed until a later pad update, which is why results are
 * read before garbage is collected. MergeSuccessCount counts passes that merged something, not
 * single merges.
 */
#include "MergeTestFixture.h"

#include <cmath>

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
    // Snapping goes through rotations, so positions are compared within a hundredth of a unit
    // rather than exactly.
    EXPECT_TRUE(Actual.Equals(Expected, 1e-2f)) << *Actual.ToString() << " vs " << *Expected.ToString();
}

// The world X of every cell a piece holds, in its list order.
TArray<float> CellXs(const ADraggableActor* Piece)
{
    TArray<float> Xs;
    for (const UStaticMeshComponent* Cell : Piece->StaticMeshes)
    {
        // Rounding to whole units lets the lists be compared exactly despite small errors from
        // snapping.
        Xs.Add(std::round(Cell->GetComponentLocation().X));
    }
    return Xs;
}
} // namespace

class FMergePassTest : public FMergeTest
{
protected:
    void SetUp() override
    {
        FMergeTest::SetUp();
        SpawnPad(FVector::ZeroVector, FVector(2000.f, 1000.f, 200.f));
        Character = SpawnCharacter();
        // A bar of one cell has two boxes: index 0 faces back along X and index 1 faces forward.
        // Tests below rely on these indices.
        Bar1 = MakeBarClass("BP_Bar1_C", 1);
    }

    // Pieces on the pad, released at the given times, gathered by the pad update.
    ADraggableActor* Place(UClass* Class, float X, float ReleaseTime, int32 ResourceID = 0)
    {
        ADraggableActor* Piece = SpawnPiece(Class, FVector(X, 0.f, 0.f), ResourceID);
        // Release time decides between pieces of equal size, so it must be set before the pass
        // runs.
        Piece->LastReleaseTime = ReleaseTime;
        return Piece;
    }

    TArray<ADraggableActor*> Survivors(const TArray<ADraggableActor*>& Pieces) const
    {
        TArray<ADraggableActor*> Alive;
        for (ADraggableActor* Piece : Pieces)
        {
            // This reads the piece itself, so call it before garbage collection, while destroyed
            // pieces still exist.
            if (!Piece->IsActorBeingDestroyed())
            {
                Alive.Add(Piece);
            }
        }
        return Alive;
    }

    void ExpectNoMergedInto() const
    {
        // Absorbed pieces still in the list are checked too. Each entry is read, so the list must
        // hold no cleared ones.
        for (const ADraggableActor* Piece : Character->MergeableDraggableActors)
        {
            EXPECT_EQ(Piece->MergedInto, nullptr);
        }
    }

    AQelvCharacter* Character = nullptr;
    UContentClass* Bar1 = nullptr;
};

TEST_F(FMergePassTest, TheStrictlyClosestPartnerWinsAndTheFirstFoundKeepsATie)
{
    struct FCase
    {
        const char* Name;
        float SecondY;
        bool bSecondListedFirst;
        bool bSecondWins;
    };
    // The first partner's cell lies 25 units ahead of the box and 30 aside.
    const FCase Cases[] = {
        {"a tie goes to the first listed", -30.f, false, false},
        {"whichever is listed first", -30.f, true, true},
        {"a closer one listed later", -20.f, false, true},
    };
    // Each case gets its own height, clear of the pad and of the pieces left by the case before.
    float Height = 1000.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ADraggableActor* Piece = SpawnPiece(Bar1, FVector(0.f, 0.f, Height));
        ADraggableActor* First = SpawnPiece(Bar1, FVector(100.f, 30.f, Height));
        ADraggableActor* Second = SpawnPiece(Bar1, FVector(100.f, Case.SecondY, Height));
        Height += 1000.f;
        // First and Second name positions, not list order; swapping the entries shows that a tie
        // follows the list.
        Character->MergeableDraggableActors = Case.bSecondListedFirst
                                                  ? TArray<ADraggableActor*>({Piece, Second, First})
                                                  : TArray<ADraggableActor*>({Piece, First, Second});
        MergePair Pair;
        ASSERT_TRUE(Character->FindBestMergePartner(Piece, Pair));
        EXPECT_EQ(Pair.Box, Piece->BoxComponents[1]);
        EXPECT_EQ(Pair.Mesh, (Case.bSecondWins ? Second : First)->MasterStaticMesh);
    }
}

TEST_F(FMergePassTest, FewerThanTwoPiecesChangeNothing)
{
    // No pad update has run yet, so this pass meets an empty list; the one further down meets a
    // single piece.
    Character->MergeTouchingDraggableActors();
    EXPECT_EQ(MergeSuccessCount, 0);

    ADraggableActor* Piece = Place(Bar1, 0.f, 0.f);
    Character->UpdateTouchingDraggableActors();
    Character->MergeTouchingDraggableActors();
    EXPECT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({Piece}));
    EXPECT_EQ(MergeSuccessCount, 0);
}

TEST_F(FMergePassTest, PiecesOfOtherResourcesAreSortedButNotMerged)
{
    UContentClass* Bar2 = MakeBarClass("BP_Bar2_C", 2);
    // Small's front box spans X -45 to -5 and so reaches Big's first cell; only the differing
    // resources keep them apart.
    ADraggableActor* Small = Place(Bar1, -100.f, 1.f, 1);
    ADraggableActor* Big = Place(Bar2, 0.f, 2.f, 2);
    Character->UpdateTouchingDraggableActors();
    ASSERT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({Small, Big}));

    Character->MergeTouchingDraggableActors();
    // Size outranks release time, so Big moves ahead although it was released later. The touching
    // list keeps the order of the pad update.
    EXPECT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({Big, Small}));
    EXPECT_EQ(Character->TouchingDraggableActors, TArray<ADraggableActor*>({Small, Big}));
    EXPECT_EQ(Survivors({Small, Big}).Num(), 2);
    EXPECT_EQ(MergeSuccessCount, 0);
}

TEST_F(FMergePassTest, TheBiggerPieceAbsorbsAndTheSecondPairOnlySnapsItFlat)
{
    UContentClass* Bar2 = MakeBarClass("BP_Bar2_C", 2);
    UContentClass* Bar3 = MakeBarClass("BP_Bar3_C", 3);
    // Released later than the small piece, the big one still plans first: size decides.
    ADraggableActor* Small = Place(Bar2, 100.f, 1.f);
    // Big's cells run from X -200 to about 0 and are pitched by 4 degrees, so that the later snap
    // has a tilt to remove.
    ADraggableActor* Big = SpawnPiece(Bar3, FVector(-200.f, 0.f, 0.f), 0, FRotator(4.f, 0.f, 0.f));
    Big->LastReleaseTime = 5.f;
    Character->UpdateTouchingDraggableActors();
    ASSERT_EQ(Big->MergeState, EMergeState::OnPadAndMergable);
    ASSERT_EQ(Small->MergeState, EMergeState::OnPadAndMergable);

    Character->MergeTouchingDraggableActors();

    EXPECT_EQ(MergeSuccessCount, 1);
    EXPECT_TRUE(Small->IsActorBeingDestroyed());
    EXPECT_FALSE(Big->IsActorBeingDestroyed());
    EXPECT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({Big, Small}));
    ExpectNoMergedInto();
    EXPECT_EQ(Big->StaticMeshes.Num(), 5);
    // The small piece's pair laid the big one flat on the small piece's box where it last stood.
    const FRotator Turned = Big->MasterStaticMesh->GetComponentRotation();
    EXPECT_TRUE(Turned.Equals(FRotator::ZeroRotator, 1e-3f)) << *Turned.ToString();
    // Small is destroyed but not collected, so its box can still be read.
    const UBoxComponent* SmallBox = Small->BoxComponents[0];
    // The box faces away from its cell at 75 units; 25 more along its forward vector gives 100,
    // the next place on the grid. Big's third cell must land there.
    ExpectNear(Big->StaticMeshes[2]->GetComponentLocation(),
               SmallBox->GetComponentLocation() + SmallBox->GetForwardVector() * 25.f);
    EXPECT_EQ(Big->ShapeDefinition.ToShapeCode(), 0b11111u << 20);
}

TEST_F(FMergePassTest, AmongEqualPiecesTheOneReleasedEarlierAbsorbs)
{
    struct FCase
    {
        float LeftRelease, RightRelease;
        bool bLeftAbsorbs;
    };
    const FCase Cases[] = {{1.f, 2.f, true}, {2.f, 1.f, false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.bLeftAbsorbs);
        ADraggableActor* Left = Place(Bar1, 0.f, Case.LeftRelease);
        ADraggableActor* Right = Place(Bar1, 100.f, Case.RightRelease);
        Character->UpdateTouchingDraggableActors();

        Character->MergeTouchingDraggableActors();
        ADraggableActor* Absorber = Case.bLeftAbsorbs ? Left : Right;
        EXPECT_EQ(Survivors({Left, Right}), TArray<ADraggableActor*>({Absorber}));
        EXPECT_EQ(Absorber->StaticMeshes.Num(), 2);
        // The survivor must go before the next case, which spawns at the same places; collecting
        // it leaves cleared entries that the next update drops.
        Absorber->Destroy();
        CollectGarbage();
    }
    EXPECT_EQ(MergeSuccessCount, 2);
}

TEST_F(FMergePassTest, FourInARowEndAsTwoPiecesThoughTheMiddleOnesTouch)
{
    // B's box reaches C's cell, but A is nearer to B and D to C.
    ADraggableActor* A = Place(Bar1, 0.f, 1.f);
    ADraggableActor* B = Place(Bar1, 100.f, 2.f);
    ADraggableActor* C = Place(Bar1, 240.f, 3.f);
    ADraggableActor* D = Place(Bar1, 340.f, 4.f);
    Character->UpdateTouchingDraggableActors();
    UBoxComponent* Box = nullptr;
    UStaticMeshComponent* Cell = nullptr;
    // B's front box spans X 155 to 195 and C's cell starts at 190, so they do touch. The centres
    // are 65 apart though, against 25 between B's back box and A, so B picks A; C picks D in the
    // same way.
    ASSERT_LT(B->FindClosestContact(C, Box, Cell), 3.4e38f);

    Character->MergeTouchingDraggableActors();

    EXPECT_EQ(Survivors({A, B, C, D}), TArray<ADraggableActor*>({A, C}));
    EXPECT_EQ(CellXs(A), TArray<float>({0.f, 100.f}));
    EXPECT_EQ(CellXs(C), TArray<float>({240.f, 340.f}));
    // Two pairs merged in this pass, yet the event is raised once.
    EXPECT_EQ(MergeSuccessCount, 1);
    ExpectNoMergedInto();
}

TEST_F(FMergePassTest, AChainOfPairsEndsInOnePieceMovedThroughTheCopiedCell)
{
    // Pairs in plan order: A to B, B to A, C to B.
    ADraggableActor* A = Place(Bar1, 0.f, 1.f);
    ADraggableActor* B = Place(Bar1, 100.f, 2.f);
    ADraggableActor* C = Place(Bar1, 240.f, 3.f);
    Character->UpdateTouchingDraggableActors();
    // The tags are taken before the pass because A and B are destroyed in it; they show later
    // which cell each copy came from.
    const FString ATag = ADraggableActor::GetNameTag(A->MasterStaticMesh);
    const FString BTag = ADraggableActor::GetNameTag(B->MasterStaticMesh);
    const FString CTag = ADraggableActor::GetNameTag(C->MasterStaticMesh);

    Character->MergeTouchingDraggableActors();

    // A, holding B's cell, was moved 40 units so that the copy lies in front of C's box.
    EXPECT_EQ(Survivors({A, B, C}), TArray<ADraggableActor*>({C}));
    // C's back box is centred at 165, so a cell snapped to it belongs at 140. B's copy stood at
    // 100, which gives the shift of 40 and takes A's own cell from 0 to 40. C's own cell comes
    // first, then A's cells in their order.
    EXPECT_EQ(CellXs(C), TArray<float>({240.f, 40.f, 140.f}));
    TArray<FString> Tags;
    for (const UStaticMeshComponent* Cell : C->StaticMeshes)
    {
        Tags.Add(ADraggableActor::GetNameTag(Cell));
    }
    EXPECT_EQ(Tags, TArray<FString>({CTag, ATag, BTag}));
    // Three cells in a row set bits 22 to 24; the row of five in the earlier test sets 20 to 24.
    EXPECT_EQ(C->ShapeDefinition.ToShapeCode(), 0b111u << 22);
    // Boxes are carried over along with the cells: two from each of the three pieces, inner ones
    // included.
    EXPECT_EQ(C->BoxComponents.Num(), 6);
    EXPECT_EQ(MergeSuccessCount, 1);
    ExpectNoMergedInto();

    // The next update lets the absorbed pieces go, without a state for pieces that are gone.
    CollectGarbage();
    Character->UpdateTouchingDraggableActors();
    EXPECT_EQ(Character->TouchingDraggableActors, TArray<ADraggableActor*>({C}));
    EXPECT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({C}));
}

TEST_F(FMergePassTest, PiecesWithoutResourcePairAndTheDraggedPieceIsNotSpared)
{
    ADraggableActor* A = Place(Bar1, 0.f, 1.f, -1);
    ADraggableActor* B = Place(Bar1, 100.f, 2.f, -1);
    // Being dragged does not shield B: A was released earlier and absorbs it, and the pass leaves
    // DraggedActor pointing at B.
    Character->DraggedActor = B;
    Character->UpdateTouchingDraggableActors();

    Character->MergeTouchingDraggableActors();
    EXPECT_EQ(Survivors({A, B}), TArray<ADraggableActor*>({A}));
    EXPECT_EQ(Character->DraggedActor, B);
    EXPECT_EQ(MergeSuccessCount, 1);
}

TEST_F(FMergePassTest, APassOverEntriesTheEngineClearedChangesNothing)
{
    ADraggableActor* A = Place(Bar1, 0.f, 1.f);
    Place(Bar1, 100.f, 2.f);
    // At X 1000 this piece is out of reach of the other two, so it stays a separate entry behind
    // the one that gets cleared.
    ADraggableActor* Far = Place(Bar1, 1000.f, 3.f);
    Character->UpdateTouchingDraggableActors();
    Character->MergeTouchingDraggableActors();
    CollectGarbage();
    // Between the collection and the next pad update, the list holds a cleared entry.
    ASSERT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({A, nullptr, Far}));

    Character->MergeTouchingDraggableActors();
    // Sorting accepts null entries and puts them last. The count stays at the one merge of the
    // first pass.
    EXPECT_EQ(Character->MergeableDraggableActors, TArray<ADraggableActor*>({A, Far, nullptr}));
    EXPECT_EQ(MergeSuccessCount, 1);
}
