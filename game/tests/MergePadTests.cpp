/*
 * Checks how the pad update fills the character's two piece lists and sets each piece's merge
 * state. SetUp spawns one pad, a character away from it and two piece classes; a test then places,
 * moves or destroys pieces and calls UpdateTouchingDraggableActors, as nothing is gathered before
 * that call. State events raised by the pieces collect in StateLog, whose order is compared too.
 * Tests that check a later update empty the log first, so that it holds that update's changes
 * alone.
 */
#include "MergeTestFixture.h"

namespace
{
const FVector Away(0.f, 0.f, 5000.f);
} // namespace

class FMergePadTest : public FMergeTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it makes the world and the content package that the spawns and
        // classes below need.
        FMergeTest::SetUp();
        // The extent is a half size, so the pad reaches 1000 units along X and Y and 200 up and
        // down; Away, at height 5000, is clear of it.
        Pad = SpawnPad(FVector::ZeroVector, FVector(1000.f, 1000.f, 200.f));
        Character = SpawnCharacter();
        // The box is centred 75 units ahead and is 20 deep each way, so it spans 55 to 95: past
        // its own cell, which ends at 50, and into a cell placed 100 ahead, which starts at 50.
        Sensor = MakePieceClass("BP_Sensor_C", {{}}, {FMergeBoxLayout::Facing(0.f)});
        Single = MakePieceClass("BP_Single_C", {{}}, {});
    }

    // Compares order as well as content. It suits only tests where both lists should agree, since
    // a merge pass sorts the mergeable list alone.
    void ExpectLists(const TArray<ADraggableActor*>& Expected) const
    {
        EXPECT_EQ(Character->TouchingDraggableActors, Expected);
        EXPECT_EQ(Character->MergeableDraggableActors, Expected);
    }

    AMergeDraggableZone* Pad = nullptr;
    AQelvCharacter* Character = nullptr;
    UContentClass* Sensor = nullptr;
    UContentClass* Single = nullptr;
};

TEST_F(FMergePadTest, ListsKeepTheirOrderAndStatesChangeInTheUpdatesOrder)
{
    // A's box touches B's cell; B has no box, so only A can merge.
    ADraggableActor* A = SpawnPiece(Sensor, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(100.f, 0.f, 0.f));
    // C's box spans Y 360 to 440, where no other cell lies, so C is on the pad without a partner.
    ADraggableActor* C = SpawnPiece(Sensor, FVector(0.f, 400.f, 0.f));
    ADraggableActor* Outside = SpawnPiece(Sensor, Away);

    Character->UpdateTouchingDraggableActors();
    ExpectLists({A, B, C});
    EXPECT_EQ(StateLog, TArray<FMergeStateChange>({{A, EMergeState::OnPadAndMergable},
                                                   {B, EMergeState::OnPadButUnmergable},
                                                   {C, EMergeState::OnPadButUnmergable}}));
    EXPECT_EQ(Outside->MergeState, EMergeState::None);

    // Unchanged states raise nothing.
    StateLog.Empty();
    Character->UpdateTouchingDraggableActors();
    EXPECT_TRUE(StateLog.IsEmpty());

    // B leaves: it returns to None in the same update and A loses its partner; back on the pad,
    // it follows the pieces that stayed.
    MoveTo(B, Away + FVector(0.f, 1000.f, 0.f));
    Character->UpdateTouchingDraggableActors();
    ExpectLists({A, C});
    // Leavers get their state before the remaining pieces are judged, hence B ahead of A. C was
    // unmergable before and still is, so it adds no entry.
    EXPECT_EQ(StateLog, TArray<FMergeStateChange>({{B, EMergeState::None}, {A, EMergeState::OnPadButUnmergable}}));
    StateLog.Empty();
    MoveTo(B, FVector(100.f, 0.f, 0.f));
    // This puts Outside 100 units ahead of C, inside the reach of C's box, so C turns mergable in
    // the same update in which A regains B.
    MoveTo(Outside, FVector(100.f, 400.f, 0.f));
    Character->UpdateTouchingDraggableActors();
    ExpectLists({A, C, B, Outside});
    EXPECT_EQ(StateLog, TArray<FMergeStateChange>({{A, EMergeState::OnPadAndMergable},
                                                   {C, EMergeState::OnPadAndMergable},
                                                   {B, EMergeState::OnPadButUnmergable},
                                                   {Outside, EMergeState::OnPadButUnmergable}}));
}

TEST_F(FMergePadTest, PiecesThatLeaveAreWalkedFromTheEndOfTheTouchingList)
{
    // Pieces without boxes, 300 units apart, cannot become mergable, so the one that stays keeps
    // its state and only leavers reach the log.
    ADraggableActor* A = SpawnPiece(Single, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(0.f, 300.f, 0.f));
    ADraggableActor* C = SpawnPiece(Single, FVector(0.f, 600.f, 0.f));
    Character->UpdateTouchingDraggableActors();
    // A sorted merge list differs from the touching list; both lose the leavers in their order.
    Character->MergeableDraggableActors = {C, A, B};
    StateLog.Empty();

    MoveTo(A, Away);
    MoveTo(C, Away + FVector(0.f, 1000.f, 0.f));
    Character->UpdateTouchingDraggableActors();
    // The touching list is A, B, C, so walking it from the end meets C before A; a forward walk
    // would log A first.
    EXPECT_EQ(StateLog, TArray<FMergeStateChange>({{C, EMergeState::None}, {A, EMergeState::None}}));
    ExpectLists({B});
}

TEST_F(FMergePadTest, APieceIsListedOnceAndPartnersAreSoughtAcrossZones)
{
    // A lies on the first zone only; B on two tagged areas of the second, A's box touching it.
    Pad->SetActorLocation(FVector(0.f, 0.f, -3000.f));
    // The first zone ends at X 40 and the second starts at 100. A's cell spans -50 to 50 and its
    // box ends at 95, so A misses the second zone; B's cell spans 50 to 150 and misses the first.
    AMergeDraggableZone* First = SpawnPad(FVector(-500.f, 0.f, 0.f), FVector(540.f, 200.f, 200.f));
    AMergeDraggableZone* Second = SpawnPad(FVector(600.f, 0.f, 0.f), FVector(500.f, 200.f, 200.f));
    auto* Extra = NewObject<UBoxComponent>(Second, FName("Extra"));
    Extra->ComponentTags.Add(FName("MergeZone"));
    Extra->SetCollisionProfileName(PadProfile);
    Extra->SetupAttachment(Second->GetRootComponent());
    // Relative to the zone at X 600 this centres the extra area at 130, within B's cell, so B
    // overlaps two areas of one zone.
    Extra->RelativeLocation = FVector(-470.f, 0.f, 0.f);
    Extra->RegisterComponent();
    ADraggableActor* A = SpawnPiece(Sensor, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(100.f, 0.f, 0.f));
    ASSERT_TRUE(First->GetRootComponent() != nullptr);
    const auto* FirstArea = Cast<UPrimitiveComponent>(First->GetRootComponent());
    const auto* SecondArea = Cast<UPrimitiveComponent>(Second->GetRootComponent());
    // These checks pin the layout down: if a piece lay on both zones, the results below would say
    // nothing about partners across zones.
    ASSERT_TRUE(FirstArea->IsOverlappingActor(A) && !FirstArea->IsOverlappingActor(B));
    ASSERT_TRUE(SecondArea->IsOverlappingActor(B) && Extra->IsOverlappingActor(B));
    ASSERT_FALSE(SecondArea->IsOverlappingActor(A) || Extra->IsOverlappingActor(A));

    Character->UpdateTouchingDraggableActors();
    ExpectLists({A, B});
    EXPECT_EQ(A->MergeState, EMergeState::OnPadAndMergable);
    EXPECT_EQ(B->MergeState, EMergeState::OnPadButUnmergable);
}

TEST_F(FMergePadTest, PartnersMustShareTheResourceIdMinusOneIncluded)
{
    struct FCase
    {
        int32 Resource, PartnerResource;
        EMergeState Expected;
    };
    const FCase Cases[] = {
        {2, 2, EMergeState::OnPadAndMergable},
        {2, 3, EMergeState::OnPadButUnmergable},
        {-1, -1, EMergeState::OnPadAndMergable},
        {-1, 0, EMergeState::OnPadButUnmergable},
    };
    // Pieces of earlier cases stay on the pad, so the rows must not reach each other: they lie 400
    // apart at Y -800, -400, 0 and 400, while a box reaches 40 aside and a cell 50. Otherwise the
    // resource 2 pieces of the first two cases could pair up.
    float Y = -800.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Resource << " with " << Case.PartnerResource);
        ADraggableActor* Piece = SpawnPiece(Sensor, FVector(0.f, Y, 0.f), Case.Resource);
        SpawnPiece(Single, FVector(100.f, Y, 0.f), Case.PartnerResource);
        Y += 400.f;
        Character->UpdateTouchingDraggableActors();
        EXPECT_EQ(Piece->MergeState, Case.Expected);
        // MergeStateFor works the state out from the current lists, so it must agree with what the
        // update just stored.
        EXPECT_EQ(Character->MergeStateFor(Piece), Case.Expected);
    }
}

TEST_F(FMergePadTest, ATouchingPieceOffThePadDoesNotCount)
{
    // B touches A's box but lies outside the pad, so A has no partner on it.
    Pad->SetActorLocation(FVector(-1000.f, 0.f, 0.f));
    // The pad now ends at X 0. A's cell spans -100 to 0 and lies on it; A's box spans 5 to 45,
    // inside B's cell, which starts at 0 where the pad ends.
    ADraggableActor* A = SpawnPiece(Sensor, FVector(-50.f, 0.f, 0.f));
    ADraggableActor* B = SpawnPiece(Single, FVector(50.f, 0.f, 0.f));
    UBoxComponent* Box = nullptr;
    UStaticMeshComponent* Cell = nullptr;
    // The contact search itself takes no account of the pad, so it must find B here; otherwise A
    // would be unmergable merely for want of contact.
    ASSERT_LT(A->FindClosestContact(B, Box, Cell), 3.4e38f);

    Character->UpdateTouchingDraggableActors();
    ExpectLists({A});
    EXPECT_EQ(A->MergeState, EMergeState::OnPadButUnmergable);
    EXPECT_EQ(Character->MergeStateFor(B), EMergeState::None);
}

TEST_F(FMergePadTest, OtherActorsAndUntaggedOrDestroyedZonesAddNothing)
{
    // The character's capsule overlaps the pad, an untagged zone holds a piece, and a destroyed
    // zone held another.
    Character->SetActorLocation(FVector::ZeroVector);
    ASSERT_TRUE(Pad->FindComponentByClass<UBoxComponent>()->IsOverlappingActor(Character));
    SpawnPad(FVector(0.f, 3000.f, 0.f), FVector(200.f), false);
    AMergeDraggableZone* Doomed = SpawnPad(FVector(0.f, 6000.f, 0.f), FVector(200.f));
    ADraggableActor* OnUntagged = SpawnPiece(Single, FVector(0.f, 3000.f, 0.f));
    ADraggableActor* OnDoomed = SpawnPiece(Single, FVector(0.f, 6000.f, 0.f));
    Character->UpdateTouchingDraggableActors();
    // Of the three overlapping actors only OnDoomed counts: the character is no piece, and the
    // area under OnUntagged lacks the tag.
    ExpectLists({OnDoomed});

    // The piece itself stays where it is; losing the zone under it is enough to drop it from both
    // lists and return it to None.
    Doomed->Destroy();
    Character->UpdateTouchingDraggableActors();
    ExpectLists({});
    EXPECT_EQ(OnDoomed->MergeState, EMergeState::None);
    EXPECT_EQ(OnUntagged->MergeState, EMergeState::None);
}

TEST_F(FMergePadTest, DestroyedPiecesLeaveWithAStateAndClearedEntriesWithout)
{
    ADraggableActor* A = SpawnPiece(Sensor, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(100.f, 0.f, 0.f));
    ADraggableActor* C = SpawnPiece(Single, FVector(0.f, 400.f, 0.f));
    Character->UpdateTouchingDraggableActors();
    StateLog.Empty();

    // A destroyed piece still listed is set to None as it leaves; one already collected is dropped.
    B->Destroy();
    // B is destroyed but not yet collected, so the lists still point at it and its state event can
    // be raised.
    Character->UpdateTouchingDraggableActors();
    EXPECT_EQ(StateLog, TArray<FMergeStateChange>({{B, EMergeState::None}, {A, EMergeState::OnPadButUnmergable}}));
    ExpectLists({A, C});

    StateLog.Empty();
    C->Destroy();
    // Collection before the update turns C's entries into null in both lists. The update then
    // removes them with no piece left to notify, and A is already unmergable, so the log stays
    // empty.
    CollectGarbage();
    ExpectLists({A, nullptr});
    Character->UpdateTouchingDraggableActors();
    EXPECT_TRUE(StateLog.IsEmpty());
    ExpectLists({A});
}
