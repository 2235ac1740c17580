/*
 * Checks how two pieces become one, in three steps that are tested apart. FindClosestContact picks
 * a box of one piece and a cell of the other from the engine's overlaps, SnapToContact moves the
 * other piece so that this cell sits in front of the box, and MergeActors copies cells and boxes
 * into the absorbing piece and destroys the source. CellChanges records the pieces whose cells
 * changed and is emptied before a merge whose notices are checked. Tests that spawn several cases
 * in one world set them 1000 units apart in height, so that overlaps of one case do not reach the
 * next.
 */
#include "MergeTestFixture.h"

namespace
{
// What the search returns when no cell is in contact. Real results are squared distances, far
// below this, so a caller can compare results without a separate flag.
constexpr float NoContact = 3.4e38f;

// The tolerance takes up the float error that rotations leave in positions.
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
    EXPECT_TRUE(Actual.Equals(Expected, 1e-3f)) << *Actual.ToString() << " vs " << *Expected.ToString();
}
} // namespace

TEST_F(FMergeTest, ContactSearchFindsOnlyTheOtherPiecesCells)
{
    UContentClass* Sensor = MakePieceClass("BP_Sensor_C", {{}}, {FMergeBoxLayout::Facing(0.f)});
    // Only its box reaches the sensor's box; its cell stands well away.
    FMergeBoxLayout FarBox = FMergeBoxLayout::Facing(180.f, FVector(-135.f, 0.f, 0.f));
    UContentClass* BoxOnly = MakePieceClass("BP_BoxOnly_C", {{}}, {FarBox});
    UContentClass* Single = MakePieceClass("BP_Single_C", {{}}, {});
    ADraggableActor* Piece = SpawnPiece(Sensor, FVector::ZeroVector);
    ADraggableActor* Reaching = SpawnPiece(BoxOnly, FVector(300.f, 0.f, 0.f));
    ADraggableActor* Touching = SpawnPiece(Single, FVector(100.f, 0.f, 0.f));
    ADraggableActor* Away = SpawnPiece(Single, FVector(0.f, 0.f, 3000.f));

    UBoxComponent* Box = Piece->BoxComponents[0];
    // Both overlaps must exist first: they show that the search later rejects the reaching piece
    // because only a box touches, not because nothing does.
    ASSERT_TRUE(Box->IsOverlappingComponent(Reaching->BoxComponents[0]));
    ASSERT_TRUE(Box->IsOverlappingComponent(Touching->MasterStaticMesh));

    // Three ways to have no contact: only a box overlaps, nothing overlaps, and no partner is
    // given.
    for (ADraggableActor* Other : {Reaching, Away, static_cast<ADraggableActor*>(nullptr)})
    {
        // The outputs start out non-null to prove that the search clears them even when it finds
        // nothing; a caller never sees leftovers from an earlier search.
        UBoxComponent* OutBox = Box;
        UStaticMeshComponent* OutMesh = Touching->MasterStaticMesh;
        EXPECT_EQ(Piece->FindClosestContact(Other, OutBox, OutMesh), NoContact);
        EXPECT_EQ(OutBox, nullptr);
        EXPECT_EQ(OutMesh, nullptr);
    }
    UBoxComponent* OutBox = nullptr;
    UStaticMeshComponent* OutMesh = nullptr;
    // The result is the squared distance between centres: the box lies 75 units out and the cell
    // 100, so 25 * 25 = 625.
    EXPECT_FLOAT_EQ(Piece->FindClosestContact(Touching, OutBox, OutMesh), 625.f);
    EXPECT_EQ(OutBox, Box);
    EXPECT_EQ(OutMesh, Touching->MasterStaticMesh);
    // A piece without boxes has no contact, whatever touches it.
    EXPECT_EQ(Touching->FindClosestContact(Piece, OutBox, OutMesh), NoContact);
}

TEST_F(FMergeTest, ContactTiesGoToTheEarlierBox)
{
    // Two boxes, one along +X and one along +Y, each 25 units from a cell of the partner.
    const FMergeBoxLayout AlongX = FMergeBoxLayout::Facing(0.f);
    const FMergeBoxLayout AlongY = FMergeBoxLayout::Facing(90.f);
    // With its root cell at (100, 0), the partner's second cell lies at (0, 100), so each box has
    // one cell straight in front of it and both distances are 625.
    UContentClass* Partner = MakePieceClass("BP_Corner_C", {{}, {FVector(-100.f, 100.f, 0.f), {}}}, {});
    struct FCase
    {
        const char* Name;
        TArray<FMergeBoxLayout> Boxes;
        bool bRootCellWins;
    };
    const FCase Cases[] = {{"x first", {AlongX, AlongY}, true}, {"y first", {AlongY, AlongX}, false}};
    float Height = 0.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Only the order of the boxes differs between the two classes, so a different winner can
        // come only from that order.
        UContentClass* Class = MakePieceClass(FString("BP_Two_") + (Case.bRootCellWins ? "X" : "Y"), {{}}, Case.Boxes);
        ADraggableActor* Piece = SpawnPiece(Class, FVector(0.f, 0.f, Height));
        ADraggableActor* Other = SpawnPiece(Partner, FVector(100.f, 0.f, Height));
        Height += 1000.f;

        UBoxComponent* OutBox = nullptr;
        UStaticMeshComponent* OutMesh = nullptr;
        EXPECT_FLOAT_EQ(Piece->FindClosestContact(Other, OutBox, OutMesh), 625.f);
        // The first box stays the winner on a tie, so a later pair must be strictly nearer to
        // replace it.
        EXPECT_EQ(OutBox, Piece->BoxComponents[0]);
        EXPECT_EQ(OutMesh, Case.bRootCellWins ? Other->StaticMeshes[0] : Other->StaticMeshes[1]);
    }
}

TEST_F(FMergeTest, ContactWithinOneBoxIsTheNearestCellAndTiesGoToTheEngineOrder)
{
    FMergeBoxLayout Wide = FMergeBoxLayout::Facing(0.f);
    // Reaching 60 units to each side, the box overlaps both cells of the pair, so the choice is
    // made between two cells of one box.
    Wide.Extent = FVector(20.f, 60.f, 40.f);
    UContentClass* Sensor = MakePieceClass("BP_Wide_C", {{}}, {Wide});
    UContentClass* Pair = MakePieceClass("BP_Pair_C", {{}, {FVector(0.f, -100.f, 0.f), {}}}, {});
    struct FCase
    {
        float RootY;
        float Expected;
    };
    // Cells at Y 50 and -50 are equally near; at 40 and -60 the root cell is nearer.
    const FCase Cases[] = {{50.f, 3125.f}, {40.f, 2225.f}};
    float Height = 0.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.RootY);
        ADraggableActor* Piece = SpawnPiece(Sensor, FVector(0.f, 0.f, Height));
        ADraggableActor* Other = SpawnPiece(Pair, FVector(100.f, Case.RootY, Height));
        Height += 1000.f;
        const TArray<UPrimitiveComponent*>& Listed = Piece->BoxComponents[0]->GetOverlappingComponentSet();
        // Both cells must be listed, or the first case would not be a tie at all.
        ASSERT_EQ(Listed.Num(), 2);

        UBoxComponent* OutBox = nullptr;
        UStaticMeshComponent* OutMesh = nullptr;
        // The box centre is 25 units short of the cells in X. Cells 50 to the side give 625 + 2500
        // = 3125; at 40 and -60 the nearer gives 625 + 1600 = 2225 against 4225.
        EXPECT_FLOAT_EQ(Piece->FindClosestContact(Other, OutBox, OutMesh), Case.Expected);
        // The engine's listing order is not fixed by this test, so for the tie the expected cell
        // is read from the list itself.
        const UPrimitiveComponent* Expected = Case.RootY == 50.f ? Listed[0] : Other->MasterStaticMesh;
        EXPECT_EQ(OutMesh, Expected);
    }
}

// The mesh ends at the box's yaw plus a whole number of quarter turns, whichever is nearest to its
// own yaw. For box 60 and mesh 0 the candidates are 60 and -30, so it turns to -30. For 170 and
// -170 the difference wraps to -20 and the mesh ends at 170, not after a turn of 340.
TEST_F(FMergeTest, SnapTurnsTheMeshToTheNearestQuarterTurnOfTheBoxAndLaysItFlat)
{
    UContentClass* Sensor = MakePieceClass("BP_Snap_C", {{}}, {FMergeBoxLayout()});
    UContentClass* Single = MakePieceClass("BP_Loose_C", {{}}, {});
    struct FCase
    {
        float BoxYaw, MeshYaw, Expected;
    };
    // A tie (exactly 45 either way) turns in the direction of the difference.
    const FCase Cases[] = {
        {30.f, 0.f, 30.f},       {60.f, 0.f, -30.f},     {90.f, 0.f, 0.f},     {45.f, 0.f, 45.f},
        {-45.f, 0.f, -45.f},     {135.f, 0.f, 45.f},     {-135.f, 0.f, -45.f}, {67.5f, 22.5f, 67.5f},
        {-22.5f, 22.5f, -22.5f}, {170.f, -170.f, 170.f}, {-100.f, 0.f, -10.f}, {0.f, 80.f, 90.f},
        {180.f, 0.f, 0.f},       {-135.f, 20.f, 45.f},
    };
    float Height = 0.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.BoxYaw << ", " << Case.MeshYaw);
        const FVector Origin(0.f, 0.f, Height);
        Height += 1000.f;
        ADraggableActor* Piece = SpawnPiece(Sensor, Origin, 0, FRotator(0.f, Case.BoxYaw, 0.f));
        // The loose piece starts pitched, rolled and 40 units too high, so the checks also show
        // that pitch and roll become zero and the height becomes the box's.
        ADraggableActor* Loose =
            SpawnPiece(Single, Origin + FVector(500.f, 500.f, 40.f), 0, FRotator(12.f, Case.MeshYaw, -7.f));

        ADraggableActor::SnapToContact(Piece->BoxComponents[0], Loose->MasterStaticMesh);
        const FRotator Result = Loose->MasterStaticMesh->GetComponentRotation();
        EXPECT_TRUE(Result.Equals(FRotator(0.f, Case.Expected, 0.f), 1e-3f)) << *Result.ToString();
        // The place follows the box's own yaw, not the yaw the mesh ends with: for box 60 the mesh
        // turns to -30 but still stands 25 units out along 60.
        const FVector Forward = FRotator(0.f, Case.BoxYaw, 0.f).Vector();
        ExpectNear(Loose->MasterStaticMesh->GetComponentLocation(), Origin + Forward * 25.f);
    }
}

TEST_F(FMergeTest, SnapPlacesACellUnderItsRootByMovingTheRoot)
{
    UContentClass* Sensor = MakePieceClass("BP_Snap_C", {{}}, {FMergeBoxLayout()});
    UContentClass* Bar = MakePieceClass("BP_Bar_C", {{}, {FVector(100.f, 0.f, 0.f), {}}}, {});
    ADraggableActor* Piece = SpawnPiece(Sensor, FVector::ZeroVector);
    ADraggableActor* Moved = SpawnPiece(Bar, FVector(300.f, 700.f, 80.f), 0, FRotator(0.f, 80.f, 0.f));

    // Yaw 80 against the box's 0 turns to 90; the second cell lands 25 units in front of the box.
    ADraggableActor::SnapToContact(Piece->BoxComponents[0], Moved->StaticMeshes[1]);
    // The goal is set for the cell and the root is worked back from it: at yaw 90 the cell's
    // offset (100, 0) points to (0, 100), so the root goes to (25, 0) - (0, 100) = (25, -100).
    ExpectNear(Moved->MasterStaticMesh->GetComponentLocation(), FVector(25.f, -100.f, 0.f));
    EXPECT_TRUE(Moved->MasterStaticMesh->GetComponentRotation().Equals(FRotator(0.f, 90.f, 0.f), 1e-3f));
    ExpectNear(Moved->StaticMeshes[1]->GetComponentLocation(), FVector(25.f, 0.f, 0.f));
}

// The component that moves is the root, but the scale it receives is the world scale of the mesh
// that was snapped. For a cell under the root that is the product 1.5 * 2 = 3; for the root cell
// itself it stays 1.5.
TEST_F(FMergeTest, SnapGivesTheMovedComponentTheMeshsWorldScale)
{
    UContentClass* Sensor = MakePieceClass("BP_Snap_C", {{}}, {FMergeBoxLayout()});
    UContentClass* Bar = MakePieceClass("BP_Bar_C", {{}, {FVector(100.f, 0.f, 0.f), {}}}, {});
    ADraggableActor* Piece = SpawnPiece(Sensor, FVector::ZeroVector);
    struct FCase
    {
        const char* Name;
        bool bCellUnderRoot;
        float RootScale, CellScale, Expected;
    };
    const FCase Cases[] = {{"the root cell itself", false, 1.5f, 1.f, 1.5f},
                           {"the root, for a cell under it", true, 1.5f, 2.f, 3.f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ADraggableActor* Moved = SpawnPiece(Bar, FVector(300.f, 700.f, 80.f));
        // The root has no parent, so its relative transform is also its world transform.
        Moved->MasterStaticMesh->SetRelativeTransform(
            FTransform(FRotator(0.f, 80.f, 0.f), FVector(300.f, 700.f, 80.f), FVector(Case.RootScale)));
        Moved->StaticMeshes[1]->SetRelativeTransform(
            FTransform(FRotator::ZeroRotator, FVector(100.f, 0.f, 0.f), FVector(Case.CellScale)));

        ADraggableActor::SnapToContact(Piece->BoxComponents[0],
                                       Case.bCellUnderRoot ? Moved->StaticMeshes[1] : Moved->MasterStaticMesh);
        ExpectNear(Moved->MasterStaticMesh->GetComponentScale(), FVector(Case.Expected));
    }
}

TEST_F(FMergeTest, SnapMovesNothingWithoutABoxAMeshOrAPrimitiveParent)
{
    UContentClass* Sensor = MakePieceClass("BP_Snap_C", {{}}, {FMergeBoxLayout()});
    // This piece has no root cell, as the assert below confirms, so its cell hangs under something
    // SnapToContact cannot move.
    UContentClass* Rootless = MakePieceClass("BP_Rootless_C", {{}, {FVector(100.f, 0.f, 0.f), {}}}, {}, true);
    ADraggableActor* Piece = SpawnPiece(Sensor, FVector::ZeroVector);
    ADraggableActor* Other = SpawnPiece(Rootless, FVector(300.f, 700.f, 80.f));
    ASSERT_EQ(Other->MasterStaticMesh, nullptr);
    // Root and cell are both recorded, since a wrong snap could move either one without the other.
    const FTransform Before = Other->GetRootComponent()->GetComponentTransform();
    const FTransform CellBefore = Other->StaticMeshes[0]->GetComponentTransform();

    ADraggableActor::SnapToContact(Piece->BoxComponents[0], Other->StaticMeshes[0]);
    ADraggableActor::SnapToContact(nullptr, Other->StaticMeshes[0]);
    ADraggableActor::SnapToContact(Piece->BoxComponents[0], nullptr);
    EXPECT_TRUE(Other->GetRootComponent()->GetComponentTransform().Equals(Before));
    EXPECT_TRUE(Other->StaticMeshes[0]->GetComponentTransform().Equals(CellBefore));
}

// The fullest merge test: one cell and one box absorb two cells and a box. It follows the copies
// through placement, materials, tags, collision and registration, then checks what becomes of both
// pieces.
TEST_F(FMergeTest, MergeCopiesEveryCellAndBoxUnderTheRootCellWhereItsSourceStood)
{
    UContentClass* Into = MakePieceClass("BP_Into_C", {{}}, {FMergeBoxLayout::Facing(0.f)});
    FMergeBoxLayout Scaled = FMergeBoxLayout::Facing(180.f);
    Scaled.Extent = FVector(10.f);
    Scaled.Scale = FVector(2.f);
    UContentClass* From = MakePieceClass(
        "BP_From_C",
        {{FVector::ZeroVector, {FName("Red")}}, {FVector(0.f, 100.f, 0.f), {FName("Blue"), FName("NAME:Old.Cell")}}},
        {Scaled});
    ADraggableActor* A = SpawnPiece(Into, FVector::ZeroVector);
    // Turned a quarter to the right, B's second cell lies at (200, 0).
    ADraggableActor* B = SpawnPiece(From, FVector(100.f, 0.f, 0.f), 0, FRotator(0.f, -90.f, 0.f));
    // This material is set on the spawned piece only, so a copy built from the class defaults
    // instead of the live cell would show the wrong one.
    B->StaticMeshes[1]->SetMaterial(0, Green);
    // Places are noted before the merge, in component order: the two cells at 0 and 1, the box at
    // 2. The checks below rely on that order.
    TArray<FTransform> SourcePlaces;
    for (UActorComponent* Component : B->GetComponents())
    {
        SourcePlaces.Add(static_cast<USceneComponent*>(Component)->GetComponentTransform());
    }
    CellChanges.Empty();

    ADraggableActor::MergeActors(A, B);

    // These stop the test on failure because the lines below index into both arrays.
    ASSERT_EQ(A->StaticMeshes.Num(), 3);
    ASSERT_EQ(A->BoxComponents.Num(), 2);
    // One notice for the whole merge, sent for the absorbing piece, and not one for each copied
    // cell.
    EXPECT_EQ(CellChanges, TArray<ADraggableActor*>({A}));
    const UStaticMeshComponent* Copies[] = {A->StaticMeshes[1], A->StaticMeshes[2]};
    // The first cell has no name tag, so one is made from its piece and its own name. The second
    // already carries one, recognised despite the capitals, and keeps it, so a cell that is copied
    // again still tells where it first came from.
    const FString Tags[] = {FString("Name:") + B->GetName() + ".Cell0", FString("NAME:Old.Cell")};
    const UMaterialInterface* Materials[] = {Red, Green};
    for (int32 Index = 0; Index < 2; ++Index)
    {
        SCOPED_TRACE(Index);
        const UStaticMeshComponent* Copy = Copies[Index];
        EXPECT_EQ(Copy->GetOwner(), A);
        EXPECT_EQ(Copy->GetAttachParent(), A->MasterStaticMesh);
        // Components made at run time have to be created, registered and initialized by the code
        // that makes them; an unregistered copy would take no part in overlaps.
        EXPECT_TRUE(Copy->HasBeenCreated());
        EXPECT_TRUE(Copy->IsRegistered());
        EXPECT_TRUE(Copy->HasBeenInitialized());
        // Copies are carried by the root cell; one that simulated would follow its own body
        // instead.
        EXPECT_FALSE(Copy->IsSimulatingPhysics());
        EXPECT_EQ(Copy->Mobility, EComponentMobility::Movable);
        EXPECT_TRUE(Copy->GetComponentTransform().Equals(SourcePlaces[Index], 1e-3f));
        EXPECT_EQ(Copy->GetStaticMesh(), Cube);
        EXPECT_EQ(Copy->GetCollisionProfileName(), CellProfile);
        EXPECT_EQ(Copy->GetCollisionObjectType(), ECC_GameTraceChannel1);
        EXPECT_EQ(Copy->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
        EXPECT_EQ(Copy->GetMaterial(0), Materials[Index]);
        EXPECT_EQ(Copy->GetMaterial(1), Blue);
        // Exactly the origin tag of the source: a made one for the first, the kept one for the second.
        EXPECT_EQ(Copy->ComponentTags, TArray<FName>({FName(Tags[Index])}));
        // The source's cell answers with the same tag as its copy, even after the merge, which
        // lets a holder of the old cell find the new one.
        EXPECT_EQ(ADraggableActor::GetNameTag(B->StaticMeshes[Index]), Tags[Index]);
    }
    // Both copies live in the same piece, where two objects cannot share a name.
    EXPECT_NE(Copies[0]->GetFName(), Copies[1]->GetFName());

    const UBoxComponent* BoxCopy = A->BoxComponents[1];
    EXPECT_EQ(BoxCopy->GetAttachParent(), A->MasterStaticMesh);
    EXPECT_TRUE(BoxCopy->IsRegistered());
    EXPECT_TRUE(BoxCopy->ComponentTags.IsEmpty());
    EXPECT_EQ(BoxCopy->GetUnscaledBoxExtent(), FVector(20.f));
    ExpectNear(BoxCopy->GetComponentScale(), FVector(2.f));
    EXPECT_TRUE(BoxCopy->GetComponentTransform().Equals(SourcePlaces[2], 1e-3f));
    EXPECT_EQ(BoxCopy->GetCollisionObjectType(), ECC_WorldDynamic);
    EXPECT_EQ(BoxCopy->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    // The one channel that overlaps is the object type checked on the cell copies above, so a box
    // copy senses cells and ignores other boxes, pawns and the rest.
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
    {
        const ECollisionResponse Expected = Channel == ECC_GameTraceChannel1 ? ECR_Overlap : ECR_Ignore;
        EXPECT_EQ(BoxCopy->GetCollisionResponseToChannel(ECollisionChannel(Channel)), Expected) << Channel;
    }

    // The absorbing piece's own settings stay; its mass is spread over all its cells.
    EXPECT_EQ(B->MergedInto, A);
    EXPECT_EQ(A->MergedInto, nullptr);
    EXPECT_TRUE(B->IsActorBeingDestroyed());
    // The piece leaves the world's actor list at once, although the object itself lasts until
    // garbage collection.
    EXPECT_FALSE(World->GetActors().Contains(B));
    for (UStaticMeshComponent* Cell : A->StaticMeshes)
    {
        EXPECT_FLOAT_EQ(Cell->GetMassOverride(), A->Mass / 3.f);
    }
    // The copies sit 100 and 200 units along X under the root cell: three cells in row 0.
    EXPECT_EQ(A->ShapeDefinition.ToShapeCode(), 0b111u << 22);
}

TEST_F(FMergeTest, ACellCopyTakesItsSourcesProfileAndThenCollidesFully)
{
    // A query-only profile on the source: the copy keeps the profile's type and responses, but
    // the collision set after the profile makes it a physical cell.
    FCollisionProfile Ghost;
    Ghost.Name = FName("PieceGhost");
    Ghost.CollisionEnabled = ECollisionEnabled::QueryOnly;
    Ghost.ObjectType = ECC_GameTraceChannel2;
    Ghost.DefaultResponse = ECR_Overlap;
    Ghost.Responses[ECC_Pawn] = ECR_Ignore;
    // The profile has to be in the project settings before a component can take it by name.
    GEngine->ProjectSettings.CollisionProfiles[Ghost.Name] = Ghost;
    UContentClass* Single = MakePieceClass("BP_Single_C", {{}}, {});
    ADraggableActor* A = SpawnPiece(Single, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(0.f, 0.f, 1000.f));
    // Set on the spawned cell and not on its class, so the copy must read the profile from the
    // component it copies.
    B->MasterStaticMesh->SetCollisionProfileName(Ghost.Name);

    ADraggableActor::MergeActors(A, B);

    ASSERT_EQ(A->StaticMeshes.Num(), 2);
    const UStaticMeshComponent* Copy = A->StaticMeshes[1];
    EXPECT_EQ(Copy->GetCollisionProfileName(), Ghost.Name);
    EXPECT_EQ(Copy->GetCollisionObjectType(), ECC_GameTraceChannel2);
    EXPECT_EQ(Copy->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
    EXPECT_EQ(Copy->GetCollisionResponseToChannels(), B->MasterStaticMesh->GetCollisionResponseToChannels());
}

// No tick runs between the merge and the checks, so the copies must have their overlaps as soon as
// MergeActors returns. They are tested both ways: a copied box finds a neighbour, and a
// neighbour's box finds a copied cell.
TEST_F(FMergeTest, CopiesTakePartInOverlapsAsTheirSourcesDid)
{
    UContentClass* Into = MakePieceClass("BP_Into_C", {{}}, {});
    UContentClass* From = MakePieceClass("BP_From_C", {{}}, {FMergeBoxLayout::Facing(0.f)});
    UContentClass* Sensor = MakePieceClass("BP_Sensor_C", {{}}, {FMergeBoxLayout::Facing(90.f)});
    UContentClass* Single = MakePieceClass("BP_Single_C", {{}}, {});
    AMergeDraggableZone* Pad = SpawnPad(FVector(75.f, 0.f, 0.f), FVector(10.f));
    ADraggableActor* A = SpawnPiece(Into, FVector(-100.f, 0.f, 0.f));
    ADraggableActor* B = SpawnPiece(From, FVector::ZeroVector);
    ADraggableActor* Front = SpawnPiece(Single, FVector(100.f, 0.f, 0.f));
    ADraggableActor* Below = SpawnPiece(Sensor, FVector(0.f, -100.f, 0.f));
    UPrimitiveComponent* PadArea = Pad->FindComponentByClass<UBoxComponent>();
    // The pad sees the source's box before the merge, which gives the later loss of that overlap
    // its meaning.
    ASSERT_TRUE(PadArea->IsOverlappingComponent(B->BoxComponents[0]));

    ADraggableActor::MergeActors(A, B);

    UBoxComponent* OutBox = nullptr;
    UStaticMeshComponent* OutMesh = nullptr;
    // The absorbing class has no boxes of its own, so box 0 is the copy. It stands at X 75 as its
    // source did, 25 units short of the front cell.
    EXPECT_FLOAT_EQ(A->FindClosestContact(Front, OutBox, OutMesh), 625.f);
    EXPECT_EQ(OutBox, A->BoxComponents[0]);
    EXPECT_EQ(OutMesh, Front->MasterStaticMesh);
    // The lower piece's box lies at Y -25, 25 units from the origin where the source's cell stood,
    // so it must now find that cell's copy.
    EXPECT_FLOAT_EQ(Below->FindClosestContact(A, OutBox, OutMesh), 625.f);
    EXPECT_EQ(OutMesh, A->StaticMeshes[1]);
    // A box copy senses piece cells alone: the pad no longer sees it.
    EXPECT_FALSE(PadArea->IsOverlappingComponent(A->BoxComponents[0]));
    // The pad itself still works: it overlaps the front piece's cell, so only the box copy's
    // responses hide it.
    EXPECT_TRUE(PadArea->IsOverlappingComponent(Front->MasterStaticMesh));
}

TEST_F(FMergeTest, MergeFollowsMergedIntoChains)
{
    UContentClass* Single = MakePieceClass("BP_Single_C", {{}}, {});
    ADraggableActor* A = SpawnPiece(Single, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(0.f, 0.f, 1000.f));
    ADraggableActor* C = SpawnPiece(Single, FVector(0.f, 0.f, 2000.f));

    // A piece merged with itself or with null must stay as it was: not destroyed and not linked to
    // itself, which would make a chain without an end.
    ADraggableActor::MergeActors(A, A);
    ADraggableActor::MergeActors(A, nullptr);
    ADraggableActor::MergeActors(nullptr, A);
    EXPECT_EQ(A->StaticMeshes.Num(), 1);
    EXPECT_FALSE(A->IsActorBeingDestroyed());
    EXPECT_EQ(A->MergedInto, nullptr);

    // B into A after C absorbed B: C is what holds B now, so A absorbs C.
    ADraggableActor::MergeActors(C, B);
    ADraggableActor::MergeActors(A, B);
    EXPECT_EQ(B->MergedInto, C);
    EXPECT_EQ(C->MergedInto, A);
    EXPECT_TRUE(C->IsActorBeingDestroyed());
    // The absorbed piece's cells are copied in their order: its own cell first, then the one it
    // had taken over, whose tag still names the piece it began in.
    ASSERT_EQ(A->StaticMeshes.Num(), 3);
    EXPECT_EQ(ADraggableActor::GetNameTag(A->StaticMeshes[1]), "Name:" + C->GetName() + ".Cell0");
    EXPECT_EQ(ADraggableActor::GetNameTag(A->StaticMeshes[2]), "Name:" + B->GetName() + ".Cell0");

    // Both ends already meet at A: nothing more is copied.
    ADraggableActor::MergeActors(A, B);
    // Both arguments are followed to the end of their chains, so naming two absorbed pieces also
    // comes down to merging A with itself.
    ADraggableActor::MergeActors(B, C);
    EXPECT_EQ(A->StaticMeshes.Num(), 3);
    // Counting components as well catches a copy that was made but never listed among the cells.
    EXPECT_EQ(A->GetComponents().Num(), 3);
}

// Copies are attached under the root cell, so without one nothing is copied and no change is
// announced. The source is still linked and destroyed, so its cells are gone afterwards.
TEST_F(FMergeTest, MergeIntoAPieceWithoutRootCellOnlyLinksAndDestroys)
{
    UContentClass* Rootless = MakePieceClass("BP_Rootless_C", {{}}, {}, true);
    UContentClass* Single = MakePieceClass("BP_Single_C", {{}}, {FMergeBoxLayout()});
    ADraggableActor* A = SpawnPiece(Rootless, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(0.f, 0.f, 1000.f));
    const int32 ComponentsBefore = A->GetComponents().Num();
    CellChanges.Empty();

    ADraggableActor::MergeActors(A, B);

    EXPECT_EQ(A->GetComponents().Num(), ComponentsBefore);
    EXPECT_EQ(A->StaticMeshes.Num(), 1);
    EXPECT_TRUE(CellChanges.IsEmpty());
    EXPECT_EQ(B->MergedInto, A);
    EXPECT_TRUE(B->IsActorBeingDestroyed());
}

TEST_F(FMergeTest, AnAbsorbedPieceStaysReadableUntilTheCollection)
{
    UContentClass* Single = MakePieceClass("BP_Single_C", {{}}, {FMergeBoxLayout::Facing(0.f)});
    ADraggableActor* A = SpawnPiece(Single, FVector::ZeroVector);
    ADraggableActor* B = SpawnPiece(Single, FVector(100.f, 0.f, 0.f));
    UStaticMeshComponent* Cell = B->MasterStaticMesh;
    AQelvCharacter* Character = SpawnCharacter();
    // The character's list stands for any holder that still refers to a piece when it is absorbed.
    Character->TouchingDraggableActors.Add(B);

    ADraggableActor::MergeActors(A, B);

    // Destroyed, out of the collision scene, yet its placement and tags are still there.
    EXPECT_FALSE(Cell->IsRegistered());
    ExpectNear(Cell->GetComponentLocation(), FVector(100.f, 0.f, 0.f));
    // This is the way from an old cell to its successor: read the tag from the absorbed piece's
    // cell, then look it up in the absorbing piece.
    EXPECT_EQ(A->FindStaticMeshByNameTag(ADraggableActor::GetNameTag(Cell)), A->StaticMeshes[1]);
    EXPECT_EQ(Character->TouchingDraggableActors[0], B);
    // Cell and B must not be used after this point. The character's entry turns null instead of
    // dangling, while its slot in the list remains.
    CollectGarbage();
    EXPECT_EQ(Character->TouchingDraggableActors[0], nullptr);
    EXPECT_EQ(A->StaticMeshes.Num(), 2);
}
