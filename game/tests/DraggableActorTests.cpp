/*
 * Tests a piece without a player: the drag, selection and rotation methods are called directly,
 * and the results are read from the recording physics scene, the line batcher and the piece's own
 * fields. The usual order is to spawn the pieces, tune them, begin play and then act, because
 * BeginPlay gathers the cells and derives mass, tags, shape and centre from them. The two surface
 * tests at the end need no world; they pin the names, flags and order that content relies on in
 * the reflected class.
 */
#include "Components/LineBatchComponent.h"
#include "GameTestFixture.h"

#include <bit>
#include <cctype>
#include <string>
#include <vector>

namespace
{
// Reads the shape back through GetCell, with x as the remainder and y as the quotient: index 7 is
// x = 2, y = 1. The result is in ascending order, so expected lists have to be sorted as well.
TArray<int32> FilledIndexes(const FQelvShapeDefinition& Shape)
{
    TArray<int32> Indexes;
    for (int32 Index = 0; Index < FQelvShapeDefinition::NumCells; ++Index)
    {
        if (Shape.GetCell(Index % 5, Index / 5))
        {
            Indexes.Add(Index);
        }
    }
    return Indexes;
}

// Pieces are spawned before play begins, so that a test can set their tuning as content would.
class DraggableActorTest : public GameWorldTest
{
protected:
    // The single cell is also the root and so the one that gets pushed. With a count of 1, the
    // exponents on the cell count have no effect.
    ADraggableActor* SpawnOneCellPiece() { return SpawnPiece(FVector(0.f, 0.f, 0.f), {FVector()}); }
};
} // namespace

TEST_F(DraggableActorTest, DragForceFollowsTheCurveMinusTheSprintTermThatFadesFrom500To1000Units)
{
    ADraggableActor* Piece = SpawnOneCellPiece();
    // c(d) = d / 10, so that the curve is seen evaluated at the horizontal distance.
    Piece->DragForce.EditorCurveData.AddKey(0.f, 0.f);
    // Two keys make a straight line, so a distance of 300 reads as 30. A curve evaluated at some
    // other value would give a different force.
    Piece->DragForce.EditorCurveData.AddKey(4000.f, 400.f);
    World->BeginPlay();
    struct FCase
    {
        float Distance;
        float ExpectedMagnitude; // c * 100 - d * 100 * k
    };
    // The factor k is 1 up to 500 and then falls evenly to 0 at 1000. At 750 the curve gives 75 *
    // 100 = 7500 and the sprint term 750 * 100 * 0.5 = 37500, so the sum is -30000.
    const FCase Cases[] = {
        {300.f, 3000.f - 30000.f}, // k = 1
        {500.f, 5000.f - 50000.f}, // k = 1, the last distance at full sprint
        {750.f, 7500.f - 37500.f}, // k = 0.5
        {1000.f, 10000.f},         // k = 0: the curve alone
        {1500.f, 15000.f},         // k = 0
    };
    // A frame length other than 1 shows that the force is multiplied by it.
    const float DeltaSeconds = 0.5f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Distance);
        Physics->Forces.Empty();
        // The target's height plays no part.
        Piece->ApplyDragForce(FVector(0.f, -Case.Distance, 777.f), DeltaSeconds);
        ASSERT_EQ(Physics->Forces.Num(), 1);
        EXPECT_EQ(Physics->Forces[0].Component, Piece->MasterStaticMesh);
        EXPECT_FALSE(Physics->Forces[0].bFlag) << "a force, not an acceleration";
        // The target lies along -Y, hence the minus sign. For 300 units the magnitude is -27000,
        // and -(-27000) * 0.5 gives 13500 along +Y.
        const FVector Expected(0.f, -Case.ExpectedMagnitude * DeltaSeconds, 0.f);
        // The tolerance grows with the expected value, since the rounding error of a float does
        // too.
        EXPECT_TRUE(Physics->Forces[0].Vector.Equals(Expected, FMath::Abs(Expected.Y) * 1e-5f))
            << *Physics->Forces[0].Vector.ToString();
    }
    EXPECT_TRUE(Piece->bDraging);
}

TEST_F(DraggableActorTest, DragDistanceAndDirectionAreMeasuredFromTheGrabPoint)
{
    ADraggableActor* Piece = SpawnOneCellPiece();
    Piece->DrawLineColor = FColor(255, 128, 0, 200);
    Piece->DragLineThickness = 3.5f;
    World->BeginPlay();
    // The point is given in world space. The root sits at the origin, unturned and unscaled, so
    // the stored offset has the same numbers.
    Piece->OnDraggableSelected(FVector(30.f, 40.f, 50.f));
    EXPECT_TRUE(Piece->GrabOffset.Equals(FVector(30.f, 40.f, 50.f), 1e-4f));
    EXPECT_FALSE(Piece->bDraging) << "selection alone does not drag";

    // From the grab point the target is 600 units away along +X (a 3-4-5 triangle would not
    // be 600 from the root): without curve keys the force is -600 * 100 * 0.8 towards it.
    Piece->ApplyDragForce(FVector(630.f, 40.f, 0.f), 1.f);
    ASSERT_EQ(Physics->Forces.Num(), 1);
    EXPECT_TRUE(Physics->Forces[0].Vector.Equals(FVector(-48000.f, 0.f, 0.f), 0.5f))
        << *Physics->Forces[0].Vector.ToString();
    // ApplyDragForce also draws the drag line. A single call leaves one line, with both ends at
    // the root's height although the point was grabbed 50 above it.
    ASSERT_EQ(World->LineBatcher->GetLines().Num(), 1);
    EXPECT_TRUE(World->LineBatcher->GetLines()[0].Start.Equals(FVector(30.f, 40.f, 0.f), 1e-3f))
        << "from the grab point at the root's height";
    EXPECT_TRUE(World->LineBatcher->GetLines()[0].End.Equals(FVector(630.f, 40.f, 0.f), 1e-3f));
    // In the piece's colour, decoded from sRGB, and its thickness, for this frame only.
    EXPECT_EQ(World->LineBatcher->GetLines()[0].Color, FLinearColor(FColor(255, 128, 0, 200)));
    EXPECT_EQ(World->LineBatcher->GetLines()[0].Thickness, 3.5f);
    EXPECT_EQ(World->LineBatcher->GetLines()[0].RemainingLifeTime, 0.f);
    EXPECT_EQ(World->LineBatcher->GetLines()[0].DepthPriority, 0);
}

TEST_F(DraggableActorTest, TheGrabPointTurnsAndScalesWithTheRootCell)
{
    ADraggableActor* Piece = SpawnOneCellPiece();
    World->BeginPlay();
    Piece->SetActorTransform(FTransform(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(2.f)));
    // 60 units along the root's own X (world +Y), halved by its scale.
    Piece->OnDraggableSelected(FVector(100.f, 60.f, 10.f));
    // Traced: (100, 60, 10) less the location is (0, 60, 10), turned back by 90 degrees it is (60,
    // 0, 10), and divided by the scale of 2 it is (30, 0, 5).
    EXPECT_TRUE(Piece->GrabOffset.Equals(FVector(30.f, 0.f, 5.f), 1e-3f)) << *Piece->GrabOffset.ToString();

    // The stored offset is applied to the new transform: x = 30 times 3 is 90, which a half turn
    // makes -90. The line starts at the root's height, so the offset's z does not show.
    Piece->SetActorTransform(FTransform(FRotator(0.f, 180.f, 0.f), FVector::ZeroVector, FVector(3.f)));
    Piece->ApplyDragForce(FVector(500.f, 0.f, 0.f), 1.f);
    ASSERT_EQ(World->LineBatcher->GetLines().Num(), 1);
    EXPECT_TRUE(World->LineBatcher->GetLines()[0].Start.Equals(FVector(-90.f, 0.f, 0.f), 1e-3f))
        << *World->LineBatcher->GetLines()[0].Start.ToString();
}

TEST_F(DraggableActorTest, ATargetOnTheGrabPointOrAZeroFrameGivesAZeroForceButStillDrags)
{
    ADraggableActor* Piece = SpawnOneCellPiece();
    World->BeginPlay();
    // The target is straight above the grab point, so the horizontal distance is 0 and there is no
    // direction to normalise. The NaN check below guards this case.
    Piece->ApplyDragForce(FVector(0.f, 0.f, 500.f), 1.f);
    // A real distance but a frame of no length: the product with the time is what makes this force
    // zero.
    Piece->ApplyDragForce(FVector(300.f, 0.f, 0.f), 0.f);
    // Zero forces are still handed to the physics scene, so both calls are recorded.
    ASSERT_EQ(Physics->Forces.Num(), 2);
    for (const FRecordingPhysicsScene::FPush& Force : Physics->Forces)
    {
        // A tolerance of 0 demands exact zeros.
        EXPECT_TRUE(Force.Vector.Equals(FVector::ZeroVector, 0.f)) << *Force.Vector.ToString();
        EXPECT_FALSE(Force.Vector.ContainsNaN());
    }
    EXPECT_TRUE(Piece->bDraging);
}

TEST_F(DraggableActorTest, CellsAreLaidOnTheGridFromTheirRelativeLocations)
{
    struct FCase
    {
        const char* Name;
        TArray<FVector> Offsets; // the first is the root
        TArray<int32> Expected;
    };
    // Relative locations are divided by 100 and rounded, x is shifted so that the lowest becomes
    // 0, and the index is y * 5 + x. The sixth cell along X thus gets index 5, the first of the
    // next row, while the sixth along Y gets 25, which is outside the grid and dropped.
    const FCase Cases[] = {
        {"a row across the root", {FVector(), FVector(-100.f, 0.f, 0.f), FVector(100.f, 0.f, 0.f)}, {0, 1, 2}},
        {"six along X wrap into the next row",
         {FVector(), FVector(100.f, 0.f, 0.f), FVector(200.f, 0.f, 0.f), FVector(300.f, 0.f, 0.f),
          FVector(400.f, 0.f, 0.f), FVector(500.f, 0.f, 0.f)},
         {0, 1, 2, 3, 4, 5}},
        {"the sixth along Y is lost",
         {FVector(), FVector(0.f, 100.f, 0.f), FVector(0.f, 200.f, 0.f), FVector(0.f, 300.f, 0.f),
          FVector(0.f, 400.f, 0.f), FVector(0.f, 500.f, 0.f)},
         {0, 5, 10, 15, 20}},
        {"cells 40 apart share a cell", {FVector(), FVector(40.f, 0.f, 0.f)}, {0}},
        {"halves round up, height is ignored",
         {FVector(), FVector(150.f, 0.f, 900.f), FVector(-150.f, 149.9f, 0.f), FVector(-50.f, -50.f, 0.f)},
         // x: 0, 2, -1, 0 -> 1, 3, 0, 1; y: 0, 0, 1, 0
         {1, 3, 5}},
    };
    TArray<ADraggableActor*> Pieces;
    // The pieces are spawned before the one call to BeginPlay, so their shapes are built in the
    // same pass. That they lie on top of each other does not affect the result.
    for (const FCase& Case : Cases)
    {
        Pieces.Add(SpawnPiece(FVector(0.f, 0.f, 0.f), Case.Offsets));
    }
    World->BeginPlay();
    for (int32 Index = 0; Index < Pieces.Num(); ++Index)
    {
        SCOPED_TRACE(Cases[Index].Name);
        // A cell that shares a grid slot or falls outside the grid is still listed, so the number
        // of meshes can exceed the number of filled slots.
        EXPECT_EQ(Pieces[Index]->StaticMeshes.Num(), Cases[Index].Offsets.Num());
        EXPECT_EQ(FilledIndexes(Pieces[Index]->ShapeDefinition), Cases[Index].Expected);
    }
}

TEST_F(DraggableActorTest, MassIsSplitOverTheCellsByTheCountToTheExponent)
{
    const TArray<FVector> Three = {FVector(), FVector(100.f, 0.f, 0.f), FVector(200.f, 0.f, 0.f)};
    const TArray<FVector> Four = {FVector(), FVector(100.f, 0.f, 0.f), FVector(0.f, 100.f, 0.f),
                                  FVector(100.f, 100.f, 0.f)};
    // Keeps the default exponent, which the expected third per cell shows to be 1.
    ADraggableActor* Even = SpawnPiece(FVector(), Three);
    ADraggableActor* Root = SpawnPiece(FVector(), Four);
    Root->MassExpOnStaticMeshNum = 0.5f;
    ADraggableActor* Whole = SpawnPiece(FVector(), Four);
    Whole->MassExpOnStaticMeshNum = 0.f;
    World->BeginPlay();
    const auto ExpectEveryCell = [](const ADraggableActor* Piece, float Mass)
    {
        for (const UStaticMeshComponent* Cell : Piece->StaticMeshes)
        {
            // The mass is set as an override, so the size and material of the mesh do not decide
            // it.
            EXPECT_TRUE(Cell->IsMassOverridden());
            EXPECT_NEAR(Cell->GetMassOverride(), Mass, 1e-3f);
        }
    };
    ExpectEveryCell(Even, 177.83f / 3.f);
    // Four cells to the power of 0.5 give a divisor of 2, and 177.83 / 2 = 88.915 for each cell.
    ExpectEveryCell(Root, 88.915f);
    // An exponent of 0 makes the divisor 1: each cell gets the full mass, and the piece as a whole
    // weighs four times as much.
    ExpectEveryCell(Whole, 177.83f);
}

TEST_F(DraggableActorTest, RotationGivesTheSameImpulseOnAllThreeAxesScaledByTheCellCount)
{
    ADraggableActor* Piece = SpawnPiece(FVector(), {FVector(), FVector(100.f, 0.f, 0.f)});
    ADraggableActor* VelocityPiece = SpawnPiece(FVector(), {FVector(), FVector(100.f, 0.f, 0.f)});
    VelocityPiece->RotateAsVelChange = true;
    VelocityPiece->RotateExpOnStaticMeshNum = 2.f;
    World->BeginPlay();
    Piece->ApplyRotation(0.5f);
    VelocityPiece->ApplyRotation(-0.25f);
    ASSERT_EQ(Physics->AngularImpulses.Num(), 2);
    EXPECT_EQ(Physics->AngularImpulses[0].Component, Piece->MasterStaticMesh);
    // 0.5 * 100 * 2 cells = 100.
    EXPECT_TRUE(Physics->AngularImpulses[0].Vector.Equals(FVector(100.f, 100.f, 100.f), 1e-3f));
    EXPECT_FALSE(Physics->AngularImpulses[0].bFlag);
    // With an exponent of 2 the two cells count as 4, so -0.25 * 100 * 4 = -100. The same size as
    // above is reached by another way, and the flag tells the velocity change from the plain
    // impulse.
    EXPECT_TRUE(Physics->AngularImpulses[1].Vector.Equals(FVector(-100.f, -100.f, -100.f), 1e-3f));
    EXPECT_TRUE(Physics->AngularImpulses[1].bFlag);
}

TEST_F(DraggableActorTest, EveryCellKeepsItsFirstOriginTagOrGetsOneFromItsActorAndName)
{
    ADraggableActor* Piece = SpawnPiece(FVector(), {FVector(), FVector(100.f, 0.f, 0.f), FVector(200.f, 0.f, 0.f)});
    UStaticMeshComponent* Tagged = Cast<UStaticMeshComponent>(Piece->GetRootComponent());
    // The first tag is unrelated, and the next two are origin tags in different letter case. The
    // prefix has to match regardless of case, and the earlier of the two is the one that counts.
    Tagged->ComponentTags = {FName("Red"), FName("NAME:Piece_1.Cell"), FName("name:Other.Cell")};
    World->BeginPlay();
    ASSERT_EQ(Piece->StaticMeshes.Num(), 3);
    EXPECT_EQ(Tagged->ComponentTags.Num(), 3) << "a cell with an origin tag gets no other";
    EXPECT_EQ(ADraggableActor::GetNameTag(Tagged), "NAME:Piece_1.Cell");
    // The root cell comes first in the list, so index 1 is a cell that had no tags before play
    // began.
    UStaticMeshComponent* Plain = Piece->StaticMeshes[1];
    const FString Made = FString::Printf("Name:%s.%s", *Piece->GetName(), *Plain->GetName());
    EXPECT_EQ(ADraggableActor::GetNameTag(Plain), Made);
    EXPECT_EQ(ADraggableActor::GetOrCreateNameTag(Plain), Made);
    // GetOrCreateNameTag found the tag made at BeginPlay and added no second one.
    EXPECT_EQ(Plain->ComponentTags.Num(), 1);
    std::string Upper(*Made);
    for (char& Letter : Upper)
    {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
    }
    // The lookup ignores case, so the tag in capitals still finds the cell.
    EXPECT_EQ(Piece->FindStaticMeshByNameTag(FString(Upper.c_str())), Plain);
    EXPECT_EQ(Piece->FindStaticMeshByNameTag("Name:Nobody.Cell"), nullptr);
    EXPECT_EQ(ADraggableActor::GetOrCreateNameTag(nullptr), "");
}

TEST_F(DraggableActorTest, APieceWithoutARootCellIsListedAndShapedButNeverPushed)
{
    // The cells hang below a box, so no static-mesh component is unattached.
    FActorSpawnParameters Parameters;
    // The components are added before spawning finishes, so the actor already has its box root and
    // its cells when play begins.
    Parameters.CustomPreSpawnInitalization = [this](AActor* Actor)
    {
        UBoxComponent* Root = NewObject<UBoxComponent>(Actor, FName("Frame"));
        Actor->SetRootComponent(Root);
        // The height set here differs from the drag plane height of 0 expected below, so use of
        // the box in place of a root cell would show.
        Root->SetRelativeLocation(FVector(0.f, 0.f, 300.f));
        for (int32 Index = 0; Index < 2; ++Index)
        {
            UStaticMeshComponent* Cell = NewObject<UStaticMeshComponent>(Actor);
            Cell->SetStaticMesh(CellMesh);
            Cell->SetupAttachment(Root);
            Cell->SetRelativeLocation(FVector(0.f, 100.f * Index, 0.f));
        }
    };
    ADraggableActor* Piece =
        World->SpawnActor<ADraggableActor>(ADraggableActor::StaticClass(), FTransform(), Parameters);
    World->BeginPlay();
    EXPECT_EQ(Piece->MasterStaticMesh, nullptr);
    EXPECT_EQ(Piece->StaticMeshes.Num(), 2);
    EXPECT_EQ(Piece->BoxComponents.Num(), 1);
    EXPECT_EQ(FilledIndexes(Piece->ShapeDefinition), TArray<int32>({0, 5}));
    // Mass is still shared out over the two listed cells; only the pushing depends on the root
    // cell.
    EXPECT_NEAR(Piece->StaticMeshes[0]->GetMassOverride(), 177.83f / 2.f, 1e-3f);
    // With MasterStaticMesh null both calls return without pushing. The drag call also leaves
    // bDraging unset, unlike a zero force on a piece with a root cell.
    Piece->ApplyDragForce(FVector(500.f, 0.f, 0.f), 1.f);
    Piece->ApplyRotation(1.f);
    EXPECT_TRUE(Physics->Forces.IsEmpty());
    EXPECT_TRUE(Physics->AngularImpulses.IsEmpty());
    EXPECT_FALSE(Piece->bDraging);
    EXPECT_EQ(Piece->GetDragPlaneHeight(), 0.f);
    EXPECT_TRUE(Piece->GetDraggableCenter().Equals(FVector::ZeroVector, 0.f));
}

TEST_F(DraggableActorTest, TheDragPlaneAndTheCentreFollowTheRootCell)
{
    ADraggableActor* Piece = SpawnPiece(FVector(0.f, 0.f, 120.f), {FVector(), FVector(200.f, 0.f, 0.f)});
    // The centre is kept in the root cell's own space: a turned, scaled root gives the same one.
    ADraggableActor* Turned = SpawnPiece(FVector(), {FVector(), FVector(200.f, 0.f, 0.f)});
    // The second cell is now 400 away in world space, along +Y. Turning back and dividing by the
    // scale of 2 gives 200 again, so the midpoint is (100, 0, 0) as for the plain piece.
    Turned->SetActorTransform(FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 120.f), FVector(2.f)));
    World->BeginPlay();
    EXPECT_TRUE(Piece->LocalCenter.Equals(FVector(100.f, 0.f, 0.f), 1e-3f));
    EXPECT_TRUE(Turned->LocalCenter.Equals(FVector(100.f, 0.f, 0.f), 1e-3f)) << *Turned->LocalCenter.ToString();
    EXPECT_EQ(Piece->GetDragPlaneHeight(), 120.f);
    EXPECT_TRUE(Piece->GetDraggableCenter().Equals(FVector(100.f, 0.f, 120.f), 1e-3f));
    // Moved after play began: the stored centre is carried along by the root's transform. The
    // quarter turn takes (100, 0, 0) to (0, 100, 0), and the new height of 40 is added.
    Piece->SetActorTransform(FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 40.f)));
    EXPECT_EQ(Piece->GetDragPlaneHeight(), 40.f);
    EXPECT_TRUE(Piece->GetDraggableCenter().Equals(FVector(0.f, 100.f, 40.f), 1e-3f))
        << *Piece->GetDraggableCenter().ToString();
}

TEST_F(DraggableActorTest, TheCellChangeEventSeesTheShapeAndCentreBeforeTheRefresh)
{
    struct FSeen
    {
        uint32 ShapeCode;
        FVector Centre;
    };
    // The event handler below holds a reference to this list, so the list has to outlive the calls
    // that BeginPlay makes.
    TArray<FSeen> Seen;
    UContentClass* Class =
        UContentClass::Create(CreatePackage("/Game/Pieces"), FName("BP_Watched_C"), ADraggableActor::StaticClass());
    Class->SetEventImplementation("OnStaticMeshComponentChanged",
                                  [&Seen](UObject* Self, void*)
                                  {
                                      const auto* Piece = static_cast<const ADraggableActor*>(Self);
                                      Seen.Add({Piece->ShapeDefinition.ToShapeCode(), Piece->LocalCenter});
                                  });
    ADraggableActor* Piece = SpawnPiece(FVector(), {FVector(), FVector(200.f, 0.f, 0.f)}, Class);
    World->BeginPlay();
    // The two cells cause a single event, not one for each cell.
    ASSERT_EQ(Seen.Num(), 1);
    // A handler in content sees the values from before the refresh, here the initial empty shape
    // and zero centre. The new ones are in place once BeginPlay is done, as the last two checks
    // show.
    EXPECT_EQ(Seen[0].ShapeCode, 0u);
    EXPECT_EQ(Seen[0].Centre, FVector::ZeroVector);
    EXPECT_NE(Piece->ShapeDefinition.ToShapeCode(), 0u);
    EXPECT_TRUE(Piece->LocalCenter.Equals(FVector(100.f, 0.f, 0.f), 1e-3f));
}

namespace
{
// The property specifiers that content and the editor see.
constexpr uint64 AccessFlags =
    CPF_Edit | CPF_DisableEditOnInstance | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient;
} // namespace

TEST(DraggableActorSurfaceTest, ContentSeesEveryTunedAndReadablePropertyByItsNameInDeclarationOrder)
{
    // No fixture starts the engine here, so the test runs the pre-initialisation itself before it
    // asks for the class.
    FEngineLoop::PreInit();
    struct FExpected
    {
        const char* Name;
        uint64 Flags;
    };
    const FExpected Expected[] = {
        {"DragForceBaseMultiplier", CPF_EditDefaultsOnly},
        {"MassExpOnStaticMeshNum", CPF_EditDefaultsOnly},
        {"DragSprintMultiplier", CPF_EditDefaultsOnly},
        {"RotateMultiplier", CPF_EditDefaultsOnly},
        {"RotateExpOnStaticMeshNum", CPF_EditDefaultsOnly},
        {"RotateAsVelChange", CPF_EditDefaultsOnly},
        {"DragForce", CPF_EditDefaultsOnly},
        {"Mass", CPF_EditDefaultsOnly | CPF_BlueprintReadOnlyAccess},
        {"DragLineThickness", CPF_EditDefaultsOnly | CPF_BlueprintReadOnlyAccess},
        {"Color", CPF_BlueprintReadWrite},
        {"DrawLineColor", CPF_BlueprintReadWrite},
        {"ResourceID", CPF_EditAnywhere | CPF_BlueprintReadWrite},
        {"bDraging", CPF_BlueprintReadOnlyAccess},
        {"MergeState", CPF_BlueprintReadOnlyAccess},
        {"ShapeDefinition", CPF_BlueprintReadOnlyAccess},
        {"MasterStaticMesh", CPF_Transient | CPF_BlueprintReadOnlyAccess},
        {"StaticMeshes", CPF_Transient | CPF_BlueprintReadOnlyAccess},
        {"BoxComponents", CPF_Transient | CPF_BlueprintReadOnlyAccess},
        {"MergedInto", CPF_Transient},
    };
    const auto& Properties = ADraggableActor::StaticClass()->GetOwnProperties();
    // Has to be an ASSERT, since the loop indexes the expected table by the actual number of
    // properties.
    ASSERT_EQ(Properties.size(), std::size(Expected));
    for (size_t Index = 0; Index < Properties.size(); ++Index)
    {
        SCOPED_TRACE(Expected[Index].Name);
        EXPECT_EQ(Properties[Index]->GetFName(), FName(Expected[Index].Name));
        // Both missing and additional access flags fail, because the masked value is compared as a
        // whole. Flags outside the mask are ignored.
        EXPECT_EQ(uint64(Properties[Index]->PropertyFlags) & AccessFlags, Expected[Index].Flags);
    }

    const ADraggableActor* Defaults = ADraggableActor::StaticClass()->GetDefaultObject<ADraggableActor>();
    // Compares the bits, not a rounded value: this pattern is the float nearest to 177.83, the
    // mass that the tests above divide.
    EXPECT_EQ(std::bit_cast<uint32>(Defaults->Mass), 0x4331d47bu);
    EXPECT_EQ(Defaults->Color, FColor(255, 255, 0, 255));
    EXPECT_EQ(Defaults->DrawLineColor, FColor(0, 0, 0, 255));
    EXPECT_EQ(Defaults->ResourceID, -1);
    // The default curve has no keys, which is why the drag tests that add none see the sprint term
    // alone.
    EXPECT_FALSE(Defaults->DragForce.EditorCurveData.HasAnyData());
    EXPECT_EQ(Defaults->DragForce.ExternalCurve, nullptr);
    // The piece does not tick by itself, so dragging depends on a caller invoking ApplyDragForce
    // each frame.
    EXPECT_FALSE(Defaults->PrimaryActorTick.bCanEverTick);
    EXPECT_FALSE(Defaults->bReplicates);
}

TEST(DraggableActorSurfaceTest, TheCentreIsAPureCallAndTheFiveEventsAreNotCallable)
{
    FEngineLoop::PreInit();
    struct FExpected
    {
        const char* Name;
        uint32 Flags;
        std::vector<const char*> Parameters;
    };
    // A native event has a C++ body that content may override. An implementable one has no native
    // body, so its row leaves out the native flag.
    const uint32 NativeEvent = FUNC_Native | FUNC_Event | FUNC_BlueprintEvent | FUNC_Public;
    const uint32 ImplementableEvent = FUNC_Event | FUNC_BlueprintEvent;
    const FExpected Functions[] = {
        {"GetDraggableCenter",
         FUNC_Native | FUNC_Final | FUNC_Public | FUNC_Const | FUNC_BlueprintCallable | FUNC_BlueprintPure,
         {}},
        {"OnDraggableSelected", NativeEvent, {"dragPoint"}},
        {"OnDraggableReleased", NativeEvent, {}},
        {"OnDragged", NativeEvent, {"distance"}},
        {"OnMergeStateChanged", ImplementableEvent, {}},
        {"OnStaticMeshComponentChanged", ImplementableEvent, {}},
    };
    const UClass* Class = ADraggableActor::StaticClass();
    EXPECT_EQ(Class->GetOwnFunctions().size(), std::size(Functions));
    // These flags have to be absent unless a row lists them. An event that gained
    // FUNC_BlueprintCallable would fail, for example. FUNC_Public is not among them, so its
    // presence on the implementable events goes unchecked.
    const uint32 Checked = FUNC_Native | FUNC_Final | FUNC_Event | FUNC_BlueprintEvent | FUNC_Const |
                           FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Net;
    for (const FExpected& Expected : Functions)
    {
        SCOPED_TRACE(Expected.Name);
        const UFunction* Function = Class->FindFunctionByName(FName(Expected.Name));
        ASSERT_NE(Function, nullptr);
        EXPECT_TRUE(Function->HasAllFunctionFlags(Expected.Flags));
        EXPECT_FALSE(Function->HasAnyFunctionFlags(Checked & ~Expected.Flags));
        const std::vector<FProperty*> Parameters = Function->GetParameters();
        ASSERT_EQ(Parameters.size(), Expected.Parameters.size());
        for (size_t Index = 0; Index < Parameters.size(); ++Index)
        {
            EXPECT_EQ(Parameters[Index]->GetName(), Expected.Parameters[Index]);
        }
    }
    const FProperty* DragPoint = Class->FindFunctionByName(FName("OnDraggableSelected"))->GetParameters()[0];
    // A constant reference marks the point as an input; a plain reference would appear to content
    // as an output.
    EXPECT_TRUE(DragPoint->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
    EXPECT_NE(Class->FindFunctionByName(FName("GetDraggableCenter"))->GetReturnProperty(), nullptr);
}
