/*
 * Exercises rigid-body physics end to end: the tests build pieces of 100-unit cubes in a game
 * world, tick it or ask the scene at once, and compare positions, velocities, masses and body
 * counts with values worked out by hand. The shared fixture keeps the machine, the current world
 * and one cube mesh, and the helpers reach the Bullet scene through that world. A piece is one
 * actor whose root cell simulates, with further cells attached and welded into the root's body.
 * Components are set up first and registered last, since registering is what puts them in the
 * scene. Table-driven tests keep their cases apart by spacing them 1000 units or by destroying
 * each piece before the next.
 */
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "GameFramework/Actor.h"
#include "Physics/BulletPhysicsScene.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// One frame holds two of the scene's 1/120 s substeps, so Run(30) is half a second and 60
// substeps.
constexpr float FrameSeconds = 1.f / 60.f;
// A 1 m cube at the default density.
constexpr float CubeDefaultMassInKg = 177.83f;

// gtest builds a new fixture for each test, so a test may change Cube or replace World without
// touching the others.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: engine start-up first, then the scope on Machine, and only then the
        // world and mesh that are created under it.
        FEngineLoop::PreInit();
        Scope = std::make_unique<FMachine::FScope>(Machine);
        World = UWorld::CreateWorld(EWorldType::Game, FName("PhysicsWorld"));
        Cube = NewObject<UStaticMesh>(World, FName("Cube"));
    }
    // Runs before the fixture's members are destroyed, so the scope ends while Machine is still
    // whole.
    void TearDown() override { Scope.reset(); }

    // The cast is unchecked and relies on what EveryNewWorldSimulatesWithBullet verifies with
    // dynamic_cast. It reads World on each call, so it follows a test that swaps in another world.
    FBulletPhysicsScene& Scene() const { return *static_cast<FBulletPhysicsScene*>(World->GetPhysicsScene()); }

    // A 100-unit cube cell; the root of its actor when Parent is none. A mass of 0 keeps the
    // default from the volume.
    UStaticMeshComponent* AddCell(AActor* Owner, USceneComponent* Parent, const FVector& Location, float MassInKg = 0.f,
                                  bool bRegister = true)
    {
        UStaticMeshComponent* Cell = NewObject<UStaticMeshComponent>(Owner);
        Cell->SetStaticMesh(Cube);
        // For a root this is the place in the world, for an attached cell the offset from its
        // parent. The component is not registered yet, so no body has to follow the change.
        Cell->RelativeLocation = Location;
        if (Parent)
        {
            Cell->SetupAttachment(Parent);
        }
        else
        {
            // Only the root is told to simulate; an attached cell moves as part of the root's
            // body.
            Owner->SetRootComponent(Cell);
            Cell->SetSimulatePhysics(true);
        }
        // Zero or a negative mass skips the override, so the cell weighs what its volume gives,
        // 177.83 kg for this cube.
        if (MassInKg > 0.f)
        {
            Cell->SetMassOverrideInKg(NAME_None, MassInKg, true);
        }
        // Passing false lets the caller go on placing the cell and register it later, as the
        // reshaping test does.
        if (bRegister)
        {
            Cell->RegisterComponent();
        }
        return Cell;
    }

    // A simulating piece: a root cell at Location with cells at the given offsets under it.
    UStaticMeshComponent* AddPiece(const FVector& Location, const std::vector<FVector>& Offsets = {},
                                   float CellMassInKg = 0.f)
    {
        AActor* Piece = World->SpawnActor<AActor>(AActor::StaticClass());
        // The root registers before its cells, so each cell joins a piece that is already in the
        // world. The cells attach in the order of Offsets, which is why tests find the first one
        // at GetAttachChildren()[0].
        UStaticMeshComponent* Root = AddCell(Piece, nullptr, Location, CellMassInKg);
        for (const FVector& Offset : Offsets)
        {
            AddCell(Piece, Root, Offset, CellMassInKg);
        }
        return Root;
    }

    // A static slab whose top face is at height 0.
    UBoxComponent* AddFloor()
    {
        AActor* Floor = World->SpawnActor<AActor>(AActor::StaticClass());
        UBoxComponent* Box = NewObject<UBoxComponent>(Floor);
        // The extents are half sizes: 50 up from a centre at -50 puts the top at 0, so a cube
        // resting on the floor has its centre at 50.
        Box->SetBoxExtent(FVector(5000.f, 5000.f, 50.f));
        Box->RelativeLocation = FVector(0.f, 0.f, -50.f);
        // Simulation is not turned on for this root, so the floor stays put under whatever lands
        // on it.
        Floor->SetRootComponent(Box);
        Box->RegisterComponent();
        return Box;
    }

    // Ticks the whole world, not just the scene, so component transforms and overlaps are brought
    // up to date as in a game frame.
    void Run(int32 Frames, float DeltaSeconds = FrameSeconds)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            World->Tick(DeltaSeconds);
        }
    }

    // Declared before Scope so that it is destroyed after it.
    FMachine Machine{"PhysicsMachine"};
    std::unique_ptr<FMachine::FScope> Scope;
    // A plain pointer that the fixture does not delete; SameFrameTimesGiveTheSameMotion points it
    // at new worlds.
    UWorld* World = nullptr;
    UStaticMesh* Cube = nullptr;
};

// Principal moments belong to the body's own axes, whose order is not part of what is tested, so
// both sides are put in ascending order before they are compared.
FVector Sorted(const FVector& V)
{
    float Values[3] = {V.X, V.Y, V.Z};
    std::sort(Values, Values + 3);
    return FVector(Values[0], Values[1], Values[2]);
}

// The tolerance holds for each axis by itself, not for the distance between the points. A failure
// is reported at these lines, so callers in loops name their case with SCOPED_TRACE.
void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance)
{
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
    EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}
} // namespace

TEST_F(PhysicsTest, EveryNewWorldSimulatesWithBullet)
{
    EXPECT_NE(dynamic_cast<FBulletPhysicsScene*>(World->GetPhysicsScene()), nullptr);
}

TEST_F(PhysicsTest, PieceFallsUnderGravityAndRestsOnTheFloorCarryingItsCells)
{
    AddFloor();
    UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 300.f), {FVector(100.f, 0.f, 0.f)});
    UStaticMeshComponent* Cell = Cast<UStaticMeshComponent>(Root->GetAttachChildren()[0]);

    // 15 frames make 0.25 s. The sum below gives a fall of 980 / 14400 * 465 = 31.65 units, so the
    // height is about 268.35, and the speed is 980 * 0.25 = 245.
    Run(15);
    // Thirty substeps of h = 1/120 s of semi-implicit Euler: the body falls g h^2 n (n + 1) / 2.
    constexpr float SubStep = FBulletPhysicsScene::FixedStepSeconds;
    EXPECT_NEAR(Root->GetComponentLocation().Z, 300.f - 980.f * SubStep * SubStep * 30.f * 31.f / 2.f, 0.05f);
    EXPECT_NEAR(Root->GetPhysicsLinearVelocity().Z, -245.f, 0.5f);

    // Four more seconds are ample: the whole 250-unit drop takes about 0.7 s, and the rest lets
    // the piece settle.
    Run(240);
    EXPECT_NEAR(Root->GetComponentLocation().Z, 50.f, 1.f);
    EXPECT_NEAR(Root->GetPhysicsLinearVelocity().Size(), 0.f, 1.f);
    // The cell hangs off along X, so a centre of mass or shape in the wrong place would tip the
    // piece about Y and show up as pitch.
    EXPECT_NEAR(Root->GetComponentQuat().Rotator().Pitch, 0.f, 0.5f);
    ExpectNear(Cell->GetComponentLocation(), Root->GetComponentLocation() + FVector(100.f, 0.f, 0.f), 0.5f);
}

// The mass is read straight after registration, without a tick, so the scene must have the body
// ready by the time it is asked.
TEST_F(PhysicsTest, BodyMassIsTheSumOfItsCells)
{
    struct FCase
    {
        // The first entry of CellMasses is the root's and the others belong to the attached cells,
        // so the list must not be empty.
        const char* Name;
        std::vector<float> CellMasses; // 0: no override
        float ExpectedMass;
    };
    const FCase Cases[] = {
        {"one cube at the default density", {0.f}, CubeDefaultMassInKg},
        {"three overridden cells", {20.f, 20.f, 20.f}, 60.f},
        {"overridden and default cells", {10.f, 0.f}, 10.f + CubeDefaultMassInKg},
    };
    float Y = 0.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AActor* Piece = World->SpawnActor<AActor>(AActor::StaticClass());
        UStaticMeshComponent* Root = AddCell(Piece, nullptr, FVector(0.f, Y, 500.f), Case.CellMasses[0]);
        // Starts at 1 because the root took entry 0; the cells then line up along X at 100, 200
        // and so on, touching face to face.
        for (size_t Index = 1; Index < Case.CellMasses.size(); ++Index)
        {
            AddCell(Piece, Root, FVector(100.f * Index, 0.f, 0.f), Case.CellMasses[Index]);
        }
        EXPECT_NEAR(Scene().GetMass(Root), Case.ExpectedMass, 0.01f);
        Y += 1000.f;
    }
}

// An L has off-diagonal inertia, so its principal axes are turned away from the cell axes. A
// straight row of cells would not reveal a body that skipped the diagonalisation.
TEST_F(PhysicsTest, LShapedPieceHasItsTruePrincipalInertiaNotItsBoundingBoxEstimate)
{
    constexpr float CellMass = 20.f;
    UStaticMeshComponent* Root =
        AddPiece(FVector(0.f, 0.f, 500.f), {FVector(100.f, 0.f, 0.f), FVector(0.f, 100.f, 0.f)}, CellMass);

    // Three unit cubes in an L: about the centre of mass the tensor has Ixx = Iyy = 11666.7 m,
    // Ixy = 3333.3 m and Izz = 18333.3 m (m per cell, units^2), so its principal moments are
    // 8333.3 m, 15000 m and 18333.3 m.
    const FVector Principal = Sorted(Scene().GetPrincipalInertia(Root));
    // The tolerance is 0.2 % of the largest moment, about 733 out of 366667 kg units^2.
    ExpectNear(Principal, FVector(8333.33f, 15000.f, 18333.33f) * CellMass, 0.002f * 18333.33f * CellMass);

    // A solid 200 x 200 x 100 box of the same mass.
    const float Mass = 3.f * CellMass;
    // With 60 kg this gives 250000, 250000 and 400000, against 166667, 300000 and 366667 for the
    // real L.
    const FVector BoundsEstimate =
        Sorted(FVector((200.f * 200.f + 100.f * 100.f) / 12.f * Mass, (200.f * 200.f + 100.f * 100.f) / 12.f * Mass,
                       (200.f * 200.f + 200.f * 200.f) / 12.f * Mass));
    // The two differ by about 102700 while a tenth of the estimate's length is about 53400, so a
    // body using the box estimate fails here.
    EXPECT_GT((Principal - BoundsEstimate).Size(), 0.1f * BoundsEstimate.Size());
    // Asked of a welded cell, the answer is its body's.
    const auto* Cell = Cast<UPrimitiveComponent>(Root->GetAttachChildren()[0]);
    ExpectNear(Scene().GetPrincipalInertia(Cell), Scene().GetPrincipalInertia(Root), 1e-3f);
}

// Each case pushes for half a second in total and should end at 50 units/s along X: 5000 * 0.5 /
// 50 for a force, 100 * 0.5 for an acceleration, which ignores mass. The frame rate must make no
// difference.
TEST_F(PhysicsTest, ForceOverTimeGivesImpulseOverMass)
{
    struct FCase
    {
        const char* Name;
        float Force; // along X
        bool bAccelChange;
        bool bOnCell;
        int32 Frames;
        float DeltaSeconds;
    };
    // Two cells of 25 kg: 50 kg in all.
    constexpr float Mass = 50.f;
    const FCase Cases[] = {
        {"force at 60 Hz", 5000.f, false, false, 30, 1.f / 60.f},
        {"force at 30 Hz", 5000.f, false, false, 15, 1.f / 30.f},
        {"force at 240 Hz, frames shorter than a substep", 5000.f, false, false, 120, 1.f / 240.f},
        {"force on a welded cell", 5000.f, false, true, 30, 1.f / 60.f},
        {"acceleration", 100.f, true, false, 30, 1.f / 60.f},
    };
    float Y = 0.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UStaticMeshComponent* Root = AddPiece(FVector(0.f, Y, 5000.f), {FVector(100.f, 0.f, 0.f)}, 25.f);
        UPrimitiveComponent* Target = Case.bOnCell ? Cast<UPrimitiveComponent>(Root->GetAttachChildren()[0]) : Root;
        for (int32 Frame = 0; Frame < Case.Frames; ++Frame)
        {
            // The force is added again before every tick, as game code would do. At 240 Hz a frame
            // is half a substep, so a force added in a frame that runs no substep must be kept for
            // the next one and not dropped.
            Target->AddForce(FVector(Case.Force, 0.f, 0.f), NAME_None, Case.bAccelChange);
            World->Tick(Case.DeltaSeconds);
        }
        const float Seconds = Case.Frames * Case.DeltaSeconds;
        const float Expected = Case.bAccelChange ? Case.Force * Seconds : Case.Force * Seconds / Mass;
        EXPECT_NEAR(Root->GetPhysicsLinearVelocity().X, Expected, 0.01f * Expected);
        // Gravity acts alongside the push: after 0.5 s the fall speed is 490 whatever the force
        // along X.
        EXPECT_NEAR(Root->GetPhysicsLinearVelocity().Z, Seconds * FBulletPhysicsScene::GravityZ, 2.f);
        Y += 1000.f;
    }
}

// The velocity change goes straight into the spin, while an impulse is divided by the inertia:
// 200000 / 100000 = 2 radians per second.
TEST_F(PhysicsTest, AngularImpulseTurnsTheBodyAndVelocityChangeSetsTheSpin)
{
    // A single 60 kg cube: I = 60 * (100^2 + 100^2) / 12 = 100000 kg units^2 about every axis.
    struct FCase
    {
        const char* Name;
        FVector Impulse;
        bool bVelChange;
        FVector ExpectedSpin;
    };
    const FCase Cases[] = {
        {"velocity change", FVector(1.f, 2.f, 3.f), true, FVector(1.f, 2.f, 3.f)},
        {"impulse", FVector(0.f, 0.f, 200000.f), false, FVector(0.f, 0.f, 2.f)},
        {"impulse on all axes", FVector(100000.f), false, FVector(1.f)},
    };
    float Y = 0.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UStaticMeshComponent* Root = AddPiece(FVector(0.f, Y, 5000.f), {}, 60.f);
        Root->AddAngularImpulseInRadians(Case.Impulse, NAME_None, Case.bVelChange);
        // Read before any tick: the impulse must show in the velocity at once.
        ExpectNear(Root->GetPhysicsAngularVelocityInRadians(), Case.ExpectedSpin, 1e-3f);
        Run(30);
        // Half a second later the spin must still be there. A cube's moments are equal, so it does
        // not wobble even when it turns about all three axes.
        ExpectNear(Root->GetPhysicsAngularVelocityInRadians(), Case.ExpectedSpin, 1e-2f);
        Y += 1000.f;
    }
}

// Contact needs agreement from both sides, so one Overlap or Ignore is enough to let the bodies
// pass through each other.
TEST_F(PhysicsTest, BodiesCollideOnlyWhenEachBlocksTheOther)
{
    struct FCase
    {
        const char* Name;
        ECollisionResponse LowerToUpper;
        ECollisionResponse UpperToLower;
        // 150 is a cube on top of a cube, 50 + 100. 50 means that the upper one reached the floor,
        // inside the lower one.
        float ExpectedUpperZ;
    };
    const FCase Cases[] = {
        {"both block: stacked", ECR_Block, ECR_Block, 150.f},
        {"lower overlaps: falls through", ECR_Overlap, ECR_Block, 50.f},
        {"upper overlaps: falls through", ECR_Block, ECR_Overlap, 50.f},
        {"both ignore: falls through", ECR_Ignore, ECR_Ignore, 50.f},
    };
    AddFloor();
    std::vector<UStaticMeshComponent*> Uppers;
    float X = 0.f;
    for (const FCase& Case : Cases)
    {
        UStaticMeshComponent* Lower = AddPiece(FVector(X, 0.f, 50.f));
        UStaticMeshComponent* Upper = AddPiece(FVector(X, 0.f, 250.f));
        // The two get different object types so that each response below names just the other
        // piece and leaves the floor blocking both. The bodies already exist by now, so the scene
        // has to pick up changed filters, not only those set at registration.
        Lower->SetCollisionObjectType(ECC_WorldDynamic);
        Upper->SetCollisionObjectType(ECC_PhysicsBody);
        Lower->SetCollisionResponseToChannel(ECC_PhysicsBody, Case.LowerToUpper);
        Upper->SetCollisionResponseToChannel(ECC_WorldDynamic, Case.UpperToLower);
        // Kept in the order of Cases, because the checks below use one index for both.
        Uppers.push_back(Upper);
        X += 1000.f;
    }
    Run(180);
    for (size_t Index = 0; Index < Uppers.size(); ++Index)
    {
        SCOPED_TRACE(Cases[Index].Name);
        EXPECT_NEAR(Uppers[Index]->GetComponentLocation().Z, Cases[Index].ExpectedUpperZ, 2.f);
    }
}

TEST_F(PhysicsTest, CellsAddedOrChangedAfterRegistrationReshapeTheBody)
{
    UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 5000.f), {}, 20.f);
    Run(30);
    // About -490 after half a second, the speed that must survive the body being reshaped.
    const float FallSpeed = Root->GetPhysicsLinearVelocity().Z;

    UStaticMeshComponent* Cell = AddCell(Root->GetOwner(), Root, FVector(100.f, 0.f, 0.f), 30.f, false);
    // The root has fallen since it was registered, so the cell is placed from where the root is
    // now.
    Cell->SetWorldTransform(FTransform(FQuat::Identity, Root->GetComponentLocation() + FVector(100.f, 0.f, 0.f)));
    Cell->RegisterComponent();
    EXPECT_NEAR(Scene().GetMass(Root), 50.f, 1e-3f);
    EXPECT_TRUE(Scene().HasBody(Cell));
    // The body keeps falling as it was.
    EXPECT_NEAR(Root->GetPhysicsLinearVelocity().Z, FallSpeed, 1e-2f);

    // Changes a registered cell: the sum goes from 20 + 30 to 20 + 40.
    Cell->SetMassOverrideInKg(NAME_None, 40.f, true);
    EXPECT_NEAR(Scene().GetMass(Root), 60.f, 1e-3f);
    // A query-only cell has no part in the physics body, so only the root's 20 kg remain; turning
    // physics back on must restore the cell together with its 40 kg override.
    Cell->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    EXPECT_NEAR(Scene().GetMass(Root), 20.f, 1e-3f);
    EXPECT_FALSE(Scene().HasBody(Cell));
    Cell->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    EXPECT_NEAR(Scene().GetMass(Root), 60.f, 1e-3f);

    // Moving the cell under its root moves the centre of mass with it.
    const FVector Before = Scene().GetPrincipalInertia(Root);
    Cell->SetRelativeLocation(FVector(200.f, 0.f, 0.f));
    // Doubling the distance between 20 kg and 40 kg adds 13.33 * (200^2 - 100^2) = 400000 to two
    // of the moments, far beyond the threshold.
    EXPECT_GT((Scene().GetPrincipalInertia(Root) - Before).Size(), 1000.f);

    Run(30);
    ExpectNear(Cell->GetComponentLocation(), Root->GetComponentLocation() + FVector(200.f, 0.f, 0.f), 0.5f);
}

TEST_F(PhysicsTest, GameCodeMovingARootTeleportsItsBody)
{
    UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 5000.f), {FVector(100.f, 0.f, 0.f)});
    Run(30);
    const FTransform Target(FRotator(0.f, 90.f, 0.f), FVector(1000.f, 0.f, 2000.f));

    // This kind of teleport keeps the motion: the piece is still falling at about 490 after the
    // jump.
    Root->SetWorldTransform(Target, false, nullptr, ETeleportType::TeleportPhysics);
    EXPECT_LT(Root->GetPhysicsLinearVelocity().Z, -400.f);
    // One frame at that speed drops it about 8.4 units, hence the wide tolerance on Z. The body's
    // centre of mass lies 50 units off the root, so the quarter turn also checks that the root is
    // placed back correctly from it.
    Run(1);
    EXPECT_NEAR(Root->GetComponentLocation().X, 1000.f, 0.5f);
    EXPECT_NEAR(Root->GetComponentLocation().Z, 2000.f, 10.f);
    EXPECT_NEAR(Root->GetComponentRotation().Yaw, 90.f, 0.1f);

    // This kind clears the velocity, so the piece stands still at the target until the next tick.
    Root->SetWorldTransform(Target, false, nullptr, ETeleportType::ResetPhysics);
    EXPECT_NEAR(Root->GetPhysicsLinearVelocity().Size(), 0.f, 1e-3f);
}

TEST_F(PhysicsTest, BodiesThatCodeMovesWhileTheyRestAreHitWhereTheyNowStand)
{
    struct FCase
    {
        const char* Name;
        bool bSimulating;
    };
    const FCase Cases[] = {{"a static block", false}, {"a sleeping piece", true}};
    AddFloor();
    std::vector<UStaticMeshComponent*> Blocks;
    float Y = 0.f;
    for (const FCase& Case : Cases)
    {
        UStaticMeshComponent* Block = AddPiece(FVector(0.f, Y, 50.f));
        // The piece was registered as simulating, so the static case also goes through a switch of
        // an existing body.
        Block->SetSimulatePhysics(Case.bSimulating);
        Blocks.push_back(Block);
        Y += 1000.f;
    }
    // Five seconds give the simulating piece time to come to rest and fall asleep.
    Run(300);
    const btCollisionObjectArray& Objects = Scene().GetDynamicsWorld().getCollisionObjectArray();
    for (int Index = 0; Index < Objects.size(); ++Index)
    {
        // The test means something only if no body is awake before the move, so it stops here
        // otherwise. The floor passes as a static object.
        ASSERT_TRUE(Objects[Index]->isStaticObject() || !Objects[Index]->isActive());
    }

    std::vector<UStaticMeshComponent*> Dropped;
    for (UStaticMeshComponent* Block : Blocks)
    {
        const FVector Moved = Block->GetComponentLocation() + FVector(2000.f, 0.f, 0.f);
        // A plain move with no teleport type, made on bodies that the simulation is not moving
        // itself.
        Block->SetWorldLocation(Moved);
        Dropped.push_back(AddPiece(Moved + FVector(0.f, 0.f, 250.f)));
    }
    Run(120);
    for (size_t Index = 0; Index < Blocks.size(); ++Index)
    {
        SCOPED_TRACE(Cases[Index].Name);
        // The dropped cube must stop on the block, 100 above its centre. Had the block still been
        // hit at its old place, the cube would go on down to the floor at 50.
        EXPECT_NEAR(Dropped[Index]->GetComponentLocation().Z, Blocks[Index]->GetComponentLocation().Z + 100.f, 2.f);
    }
}

TEST_F(PhysicsTest, ALonePartOffItsRootCollidesWhereItsShapeStands)
{
    // A cube whose origin is at the middle of its bottom face.
    Cube->CollisionCenter = FVector(0.f, 0.f, 50.f);
    AddFloor();
    UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 300.f), {}, 60.f);
    // I = 60 * (100^2 + 100^2) / 12 about the cube's centre, whatever its place in the root.
    ExpectNear(Scene().GetPrincipalInertia(Root), FVector(100000.f), 1.f);

    Run(240);
    // The origin lies on the bottom face, so it comes to rest at 0 where a centred cube would read
    // 50.
    EXPECT_NEAR(Root->GetComponentLocation().Z, 0.f, 1.f);
    EXPECT_NEAR(Root->GetComponentLocation().X, 0.f, 1.f);
}

TEST_F(PhysicsTest, TurningSimulationOffLeavesAStaticBodyWhereThePieceStands)
{
    UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 1000.f), {FVector(100.f, 0.f, 0.f)});
    // X = 50 puts it over the seam between the two cells, so it lands evenly on both. Falling
    // together for 30 frames keeps the gap at 300.
    UStaticMeshComponent* Dropped = AddPiece(FVector(50.f, 0.f, 1300.f));
    Run(30);
    Root->SetSimulatePhysics(false);
    const FVector Held = Root->GetComponentLocation();
    EXPECT_TRUE(Scene().HasBody(Root));
    // Bullet marks a static body by a mass of zero; the body is still there to be landed on.
    EXPECT_EQ(Scene().GetMass(Root), 0.f);

    // The other piece lands on it, and it stays where it was.
    Run(120);
    // Compared exactly, because a static body must not shift at all, not even by a contact
    // correction.
    EXPECT_EQ(Root->GetComponentLocation(), Held);
    EXPECT_NEAR(Dropped->GetComponentLocation().Z, Held.Z + 100.f, 2.f);

    Root->SetSimulatePhysics(true);
    Run(30);
    // Half a second of falling covers about 124 units, so passing 50 shows that the piece moves
    // again.
    EXPECT_LT(Root->GetComponentLocation().Z, Held.Z - 50.f);
}

TEST_F(PhysicsTest, SameFrameTimesGiveTheSameMotion)
{
    // Mixes frames shorter than a substep, a long one of 0.1 s that spans twelve, and one of zero
    // length, so the leftover time carried between frames differs all the way through.
    const float Frames[] = {1.f / 60.f, 1.f / 45.f, 1.f / 144.f, 0.1f, 1.f / 60.f, 0.f, 1.f / 30.f};
    const auto Simulate = [&](FName WorldName)
    {
        // Replaces the fixture's World, so the floor and piece below go into a new world and
        // nothing is left over from the first run.
        World = UWorld::CreateWorld(EWorldType::Game, WorldName);
        AddFloor();
        UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 300.f), {FVector(0.f, 100.f, 0.f)});
        for (int32 Repeat = 0; Repeat < 20; ++Repeat)
        {
            for (float DeltaSeconds : Frames)
            {
                Root->AddForce(FVector(300000.f, 50000.f, 0.f));
                World->Tick(DeltaSeconds);
            }
        }
        return Root->GetComponentTransform();
    };
    const FTransform First = Simulate(FName("FirstRun"));
    const FTransform Second = Simulate(FName("SecondRun"));
    // Equality is exact, and the rotation has a tolerance of 0: the same steps must give the same
    // bits.
    EXPECT_EQ(First.GetLocation(), Second.GetLocation());
    EXPECT_TRUE(First.GetRotation().Equals(Second.GetRotation(), 0.f));
    // Guards against passing for nothing, as two pieces that never moved would be equal too.
    EXPECT_GT(First.GetLocation().X, 100.f);
}

TEST_F(PhysicsTest, SimulatedMovesSettleOverlapsOfTheRootCell)
{
    AActor* Zone = World->SpawnActor<AActor>(AActor::StaticClass());
    UBoxComponent* Area = NewObject<UBoxComponent>(Zone);
    Area->SetBoxExtent(FVector(200.f, 200.f, 50.f));
    // The area answers queries but takes no part in physics, so the piece falls through it; only
    // the overlap update can notice the piece.
    Area->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Area->SetCollisionResponseToAllChannels(ECR_Overlap);
    Zone->SetRootComponent(Area);
    Area->RegisterComponent();
    // It reaches the area after 0.45 s.
    UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 200.f));

    // The cube's bottom starts at 150 and the area's top is at 50. After 20 frames it has fallen
    // about 56 of the 100 units, after 40 about 218.
    Run(20);
    EXPECT_FALSE(Root->IsOverlappingComponent(Area));
    Run(20);
    EXPECT_TRUE(Root->IsOverlappingComponent(Area));
}

TEST_F(PhysicsTest, DestroyedActorsAndComponentsLeaveTheScene)
{
    AddFloor();
    UStaticMeshComponent* Kept = AddPiece(FVector(0.f, 0.f, 300.f));
    UStaticMeshComponent* Doomed = AddPiece(FVector(1000.f, 0.f, 300.f), {FVector(100.f, 0.f, 0.f)});
    // Three: the floor and one for each piece, since the doomed piece's two cells share a body.
    const int32 Bodies = Scene().GetNumBodies();

    World->DestroyActor(Doomed->GetOwner());
    EXPECT_EQ(Scene().GetNumBodies(), Bodies - 1);
    // Frees the destroyed objects before more steps run, so a pointer to them left in the scene
    // would be used here.
    Machine.GetStore().CollectGarbage();
    Run(60);

    // A component that is destroyed without leaving the world first is dropped at the next step.
    UStaticMeshComponent* Lost = AddPiece(FVector(2000.f, 0.f, 300.f));
    Run(1);
    Lost->MarkPendingKill();
    Run(1);
    EXPECT_EQ(Scene().GetNumBodies(), Bodies - 1);
    EXPECT_FALSE(Scene().HasBody(Lost));

    Run(180);
    EXPECT_NEAR(Kept->GetComponentLocation().Z, 50.f, 1.f);
}

TEST_F(PhysicsTest, BodiesMoveInRegistrationOrderAfterOneIsRebuilt)
{
    AActor* Zone = World->SpawnActor<AActor>(AActor::StaticClass());
    UBoxComponent* Area = NewObject<UBoxComponent>(Zone);
    Area->SetBoxExtent(FVector(1000.f, 1000.f, 50.f));
    Area->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Area->SetCollisionResponseToAllChannels(ECR_Overlap);
    Zone->SetRootComponent(Area);
    Area->RegisterComponent();
    // Both fall side by side and reach the area in the same frame.
    UStaticMeshComponent* First = AddPiece(FVector(-300.f, 0.f, 200.f));
    // Registered second, so it must also come second in the overlap set below, although its body
    // is now the older one.
    UStaticMeshComponent* Second = AddPiece(FVector(300.f, 0.f, 200.f));
    // A new mass makes the first a new body, made after the second's.
    First->SetMassOverrideInKg(NAME_None, 80.f, true);
    EXPECT_FLOAT_EQ(Scene().GetMass(First), 80.f);

    Run(40);
    // The simulation's moves settle in the order the bodies' components registered.
    EXPECT_EQ(Area->GetOverlappingComponentSet(), TArray<UPrimitiveComponent*>({First, Second}));
}

TEST_F(PhysicsTest, ComponentsThatLeaveAndRegisterAgainRejoinTheirBody)
{
    struct FCase
    {
        const char* Name;
        // The piece has a cell under its root.
        bool bWithCell;
        // The cell leaves, not the root.
        bool bCellLeaves;
        // Whether something asks about the body while the component is away.
        bool bAskBetween;
    };
    const FCase Cases[] = {
        {"lone root", false, false, false}, {"lone root, asked between", false, false, true},
        {"root", true, false, false},       {"root, asked between", true, false, true},
        {"cell", true, true, false},        {"cell, asked between", true, true, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const int32 Bodies = Scene().GetNumBodies();
        const std::vector<FVector> Offsets =
            Case.bWithCell ? std::vector<FVector>{FVector(100.f, 0.f, 0.f)} : std::vector<FVector>{};
        UStaticMeshComponent* Root = AddPiece(FVector(0.f, 0.f, 5000.f), Offsets, 20.f);
        const float Mass = Case.bWithCell ? 40.f : 20.f;
        Run(1);
        UStaticMeshComponent* Away =
            Case.bCellLeaves ? static_cast<UStaticMeshComponent*>(Root->GetAttachChildren()[0]) : Root;
        // Leaves and returns within one frame, with no step in between to settle the change.
        Away->UnregisterComponent();
        if (Case.bAskBetween)
        {
            // Without its cell the root weighs 20; a root that has left has no body and reads 0.
            EXPECT_NEAR(Scene().GetMass(Root), Case.bCellLeaves ? 20.f : 0.f, 1e-3f);
            EXPECT_FALSE(Scene().HasBody(Away));
        }
        Away->RegisterComponent();
        EXPECT_NEAR(Scene().GetMass(Root), Mass, 1e-3f);
        EXPECT_TRUE(Scene().HasBody(Away));
        // Exactly one more than before: rejoining must neither leave the old body behind nor make
        // one for the cell alone. The check after the next step catches one that appears late.
        EXPECT_EQ(Scene().GetNumBodies(), Bodies + 1);
        Run(1);
        EXPECT_EQ(Scene().GetNumBodies(), Bodies + 1);
        // Each case ends with the count where it began, so the next can put its piece in the same
        // place.
        World->DestroyActor(Root->GetOwner());
        EXPECT_EQ(Scene().GetNumBodies(), Bodies);
    }
}

// The pieces weigh 40, 60, 30 and 14 kg in all, so a component tied to another piece's body shows
// up as a wrong mass.
TEST_F(PhysicsTest, AComponentThatTakesOverWhereAnotherLeftKeepsItsOwnBody)
{
    // Every cell of the piece belongs to the one body of that mass.
    const auto ExpectBody = [this](UStaticMeshComponent* Root, float Mass)
    {
        EXPECT_NEAR(Scene().GetMass(Root), Mass, 1e-3f);
        for (USceneComponent* Cell : Root->GetAttachChildren())
        {
            EXPECT_NEAR(Scene().GetMass(static_cast<UPrimitiveComponent*>(Cell)), Mass, 1e-3f);
        }
    };
    struct FCase
    {
        const char* Name;
        // The one that goes is destroyed while registered, not unregistered.
        bool bDies;
        // Whether something asks about the bodies before the newcomer registers.
        bool bAskBetween;
    };
    const FCase Cases[] = {
        {"unregistered", false, false},
        {"unregistered, asked between", false, true},
        {"died registered", true, false},
        {"died registered, asked between", true, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const int32 Bodies = Scene().GetNumBodies();
        UStaticMeshComponent* Kept = AddPiece(FVector(0.f, 0.f, 5000.f), {FVector(100.f, 0.f, 0.f)}, 20.f);
        UStaticMeshComponent* Gone = AddPiece(FVector(1000.f, 0.f, 5000.f), {FVector(100.f, 0.f, 0.f)}, 30.f);
        Run(1);
        UStaticMeshComponent* GoneCell = static_cast<UStaticMeshComponent*>(Gone->GetAttachChildren()[0]);
        if (Case.bDies)
        {
            // Killed without being unregistered; the scene finds this out at the tick below,
            // before the newcomer arrives.
            GoneCell->MarkPendingKill();
            Gone->MarkPendingKill();
            Run(1);
        }
        else
        {
            GoneCell->UnregisterComponent();
            Gone->UnregisterComponent();
        }
        if (Case.bAskBetween)
        {
            EXPECT_FALSE(Scene().HasBody(Gone));
            EXPECT_EQ(Scene().GetNumBodies(), Bodies + 1);
        }
        // Three cells against the two that left, so the newcomer takes up whatever they gave up
        // and needs more besides.
        UStaticMeshComponent* New =
            AddPiece(FVector(2000.f, 0.f, 5000.f), {FVector(100.f, 0.f, 0.f), FVector(200.f, 0.f, 0.f)}, 10.f);
        if (!Case.bDies)
        {
            // Comes back after the newcomer has registered, and must get a body of its own with
            // both cells, 60 kg, without taking one from New.
            Gone->RegisterComponent();
            GoneCell->RegisterComponent();
            ExpectBody(Gone, 60.f);
        }
        ExpectBody(Kept, 40.f);
        ExpectBody(New, 30.f);
        // Kept and New remain when Gone died; otherwise Gone is back as a third.
        EXPECT_EQ(Scene().GetNumBodies(), Bodies + (Case.bDies ? 2 : 3));
        // A dead component leaving the world later takes nothing with it, and a slot it gave up
        // goes to one newcomer only.
        World->DestroyActor(Gone->GetOwner());
        UStaticMeshComponent* Later = AddPiece(FVector(3000.f, 0.f, 5000.f), {FVector(100.f, 0.f, 0.f)}, 7.f);
        Run(1);
        ExpectBody(New, 30.f);
        ExpectBody(Later, 14.f);
        // Gone has left in every case by now, which leaves Kept, New and Later.
        EXPECT_EQ(Scene().GetNumBodies(), Bodies + 3);
        World->DestroyActor(Later->GetOwner());
        World->DestroyActor(Kept->GetOwner());
        World->DestroyActor(New->GetOwner());
        EXPECT_EQ(Scene().GetNumBodies(), Bodies);
    }
}

TEST_F(PhysicsTest, BodiesOfTheSameCellsShareOneShape)
{
    const std::vector<FVector> Cells = {FVector(100.f, 0.f, 0.f), FVector(0.f, 100.f, 0.f)};
    const auto NewestShape = [this]
    {
        const btCollisionObjectArray& Objects = Scene().GetDynamicsWorld().getCollisionObjectArray();
        // Bullet appends added objects to this array, so the last one belongs to the piece made or
        // rebuilt most recently.
        return Objects[Objects.size() - 1]->getCollisionShape();
    };
    AddPiece(FVector(0.f, 0.f, 300.f), Cells);
    // The first piece stays in the world for the whole test, so this address cannot be reused by a
    // different shape and pass as shared.
    const btCollisionShape* Shared = NewestShape();
    struct FCase
    {
        const char* Name;
        std::vector<FVector> Offsets;
        float CellMassInKg;
        bool bSimulating;
        bool bShares;
    };
    const FCase Cases[] = {
        {"the same cells elsewhere", Cells, 0.f, true, true},
        {"heavier cells", Cells, 20.f, true, false},
        {"cells in another place", {FVector(100.f, 0.f, 0.f), FVector(200.f, 0.f, 0.f)}, 0.f, true, false},
        {"the same cells, static", Cells, 0.f, false, false},
    };
    float X = 1000.f;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Simulation is set after the piece is registered; for the static case the shape is read
        // only after that switch.
        AddPiece(FVector(X, 0.f, 300.f), Case.Offsets, Case.CellMassInKg)->SetSimulatePhysics(Case.bSimulating);
        EXPECT_EQ(NewestShape() == Shared, Case.bShares);
        X += 1000.f;
    }
}

TEST_F(PhysicsTest, ASharedShapeLastsWhileAnyBodyOfItDoes)
{
    AddFloor();
    const std::vector<FVector> Cells = {FVector(100.f, 0.f, 0.f)};
    UStaticMeshComponent* First = AddPiece(FVector(0.f, 0.f, 300.f), Cells);
    UStaticMeshComponent* Second = AddPiece(FVector(1000.f, 0.f, 300.f), Cells);
    Run(1);
    // Takes away the body that the shape was first made for, while Second still uses it.
    World->DestroyActor(First->GetOwner());
    Machine.GetStore().CollectGarbage();
    Run(240);
    // Landing at 50 shows that the shape still collides after its first user is gone.
    EXPECT_NEAR(Second->GetComponentLocation().Z, 50.f, 1.f);

    // With its last body gone the shape is made again for the next.
    World->DestroyActor(Second->GetOwner());
    Machine.GetStore().CollectGarbage();
    UStaticMeshComponent* Third = AddPiece(FVector(2000.f, 0.f, 300.f), Cells);
    Run(240);
    EXPECT_NEAR(Third->GetComponentLocation().Z, 50.f, 1.f);
    EXPECT_NEAR(Scene().GetMass(Third), 2.f * CubeDefaultMassInKg, 0.01f);
}
