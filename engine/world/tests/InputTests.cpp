/*
 * Checks the way from a key or mouse position to the pawn and into the world. InputKey and
 * InputAxis only store input; the controller's tick then offers it to pushed components first and
 * to the possessed pawn's component after them. The logging pawn and the overlay handlers record
 * what reached them, so tests compare whole sequences. A second fixture adds a camera with a known
 * placement and a viewport of 800 by 600, and turns mouse positions into rays that can be worked
 * out by hand.
 */
#include "Camera/CameraActor.h"
#include "Engine/Machine.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
const FName JumpAction("Jump");
const FName TurnAxis("Turn");
const FName SpaceKey("SpaceBar");
const FName PadKey("Gamepad_A");
const FName LeftKey("Q");
const FName RightKey("E");
const FName WheelKey("MouseWheelAxis");
} // namespace

// A pawn that logs its input: each handler appends an entry, so tests read what ran and when.
class ATestInputPawn : public APawn
{
    DECLARE_UCLASS(ATestInputPawn, APawn)

public:
    using APawn::APawn;

    int32 BindCount = 0;
    TArray<FString> Log;
    TArray<float> TurnValues;

    void BindPlayerInput(UInputComponent* PlayerInputComponent) override
    {
        // Counted so that tests can tell a fresh binding from an old one that was kept.
        ++BindCount;
        PlayerInputComponent->BindAction(JumpAction, IE_Pressed, this, &ATestInputPawn::OnJumpPressed);
        PlayerInputComponent->BindAction(JumpAction, IE_Released, this, &ATestInputPawn::OnJumpReleased);
        PlayerInputComponent->BindAxis(TurnAxis, this, &ATestInputPawn::OnTurn);
    }
    void OnJumpPressed() { Log.Add("pressed"); }
    void OnJumpReleased() { Log.Add("released"); }
    void OnTurn(float Value) { TurnValues.Add(Value); }
};

IMPLEMENT_UCLASS(ATestInputPawn, "/Script/EngineWorldTests");

void ATestInputPawn::RegisterReflection(FClassBuilder&)
{
}

namespace
{
// Handlers for components that a test pushes on the input stack.
struct FOverlayHandlers
{
    int32 Jumps = 0;
    TArray<float> TurnValues;
    void OnJump() { ++Jumps; }
    void OnTurn(float Value) { TurnValues.Add(Value); }
};

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before the machine is made, so that classes declared here, such as ATestInputPawn,
        // are known when it starts.
        ProcessNewlyLoadedUObjects();
        Machine = std::make_unique<FMachine>("InputTest");
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        FProjectSettings& Settings = GEngine->ProjectSettings;
        // Two keys share the jump action, and three share the turn axis with scales of -1, 1 and
        // 0.5. The mappings are in place before any controller is spawned.
        Settings.ActionMappings.Add({JumpAction, SpaceKey});
        Settings.ActionMappings.Add({JumpAction, PadKey});
        Settings.AxisMappings.Add({TurnAxis, LeftKey, -1.f});
        Settings.AxisMappings.Add({TurnAxis, RightKey, 1.f});
        Settings.AxisMappings.Add({TurnAxis, WheelKey, 0.5f});
        World = UWorld::CreateWorld(EWorldType::Game, FName("InputMap"));
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(World);
        World->BeginPlay();
    }
    void TearDown() override
    {
        Scope.reset();
        Machine.reset();
    }

    APlayerController* SpawnController(bool bLocal)
    {
        FActorSpawnParameters Parameters;
        // The flag has to be set before spawning finishes; set on the returned controller it would
        // come too late for whatever spawning decides from it. The cast holds because the class
        // spawned below is APlayerController.
        Parameters.CustomPreSpawnInitalization = [bLocal](AActor* Actor)
        { static_cast<APlayerController*>(Actor)->bIsLocalPlayerController = bLocal; };
        return World->SpawnActor<APlayerController>(APlayerController::StaticClass(), FTransform(), Parameters);
    }
    // A local controller with a possessed logging pawn, spawned in that order.
    void SpawnLocalPlayer()
    {
        Controller = SpawnController(true);
        Pawn = World->SpawnActor<ATestInputPawn>(ATestInputPawn::StaticClass());
        Controller->Possess(Pawn);
    }
    void Tick() { GEngine->Tick(1.f / 60.f); }

    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    UWorld* World = nullptr;
    APlayerController* Controller = nullptr;
    ATestInputPawn* Pawn = nullptr;
};
} // namespace

TEST_F(InputTest, PossessionByALocalPlayerBindsThePawnsInputOnceAndUnpossessionDropsIt)
{
    SpawnLocalPlayer();
    ASSERT_NE(Pawn->InputComponent, nullptr);
    EXPECT_EQ(Pawn->BindCount, 1);
    // The pressed and the released handler; the axis is not counted among the actions.
    EXPECT_EQ(Pawn->InputComponent->GetActionBindings().Num(), 2);

    Controller->UnPossess();
    EXPECT_EQ(Pawn->InputComponent, nullptr);
    Controller->Possess(Pawn);
    EXPECT_EQ(Pawn->BindCount, 2);
    // Still 2 and not 4: possessing again binds into a new component instead of adding to the old
    // one. The single log entry below confirms that a press runs one handler.
    EXPECT_EQ(Pawn->InputComponent->GetActionBindings().Num(), 2);

    Controller->InputKey(SpaceKey, IE_Pressed);
    Tick();
    EXPECT_EQ(Pawn->Log, TArray<FString>({"pressed"}));
}

TEST_F(InputTest, ARemotePlayersControllerHasNoLocalPlayerAndItsPawnNoInput)
{
    APlayerController* Remote = SpawnController(false);
    ATestInputPawn* RemotePawn = World->SpawnActor<ATestInputPawn>(ATestInputPawn::StaticClass());
    Remote->Possess(RemotePawn);
    EXPECT_EQ(Remote->GetLocalPlayer(), nullptr);
    EXPECT_EQ(RemotePawn->InputComponent, nullptr);
    EXPECT_EQ(RemotePawn->BindCount, 0);
    // The return value tells the caller that nobody took the key.
    EXPECT_FALSE(Remote->InputKey(SpaceKey, IE_Pressed));
    EXPECT_FALSE(Remote->SetMouseLocation(10.f, 10.f));
    FVector Origin, Direction;
    EXPECT_FALSE(Remote->DeprojectMousePositionToWorld(Origin, Direction));
}

TEST_F(InputTest, KeysRunTheirActionsInTheControllersTickInTheOrderGiven)
{
    SpawnLocalPlayer();
    Controller->InputKey(SpaceKey, IE_Pressed);
    EXPECT_TRUE(Pawn->Log.IsEmpty()) << "input waits for the controller's tick";
    Tick();
    EXPECT_EQ(Pawn->Log, TArray<FString>({"pressed"}));

    // A held key pressed again, and a key released that is not down, change nothing.
    Controller->InputKey(SpaceKey, IE_Pressed);
    // Space is still down from the first press, and the pad key was never pressed, so neither
    // event is a change of state.
    Controller->InputKey(PadKey, IE_Released);
    Tick();
    EXPECT_EQ(Pawn->Log.Num(), 1);

    // Three events on one key within a single frame. Looking only at the final state would show
    // one release; the log must show each change in order.
    Controller->InputKey(SpaceKey, IE_Released);
    Controller->InputKey(SpaceKey, IE_Pressed);
    Controller->InputKey(SpaceKey, IE_Released);
    Tick();
    EXPECT_EQ(Pawn->Log, TArray<FString>({"pressed", "released", "pressed", "released"}));

    // Each key mapped to an action gives its own press.
    Controller->InputKey(PadKey, IE_Pressed);
    Controller->InputKey(SpaceKey, IE_Pressed);
    Tick();
    // The four entries so far plus one press from each key. The pad's press counts although the
    // action is bound only once.
    EXPECT_EQ(Pawn->Log.Num(), 6);
}

TEST_F(InputTest, AxesAreCalledEveryFrameWithTheSumOfTheirKeys)
{
    SpawnLocalPlayer();
    // Without any key down the axis handler still runs, which gives the leading 0.
    Tick();
    Controller->InputKey(RightKey, IE_Pressed);
    Tick();
    // E is still held, so the two scales cancel: 1 - 1 = 0. Keys stay down across ticks until
    // their release.
    Controller->InputKey(LeftKey, IE_Pressed);
    Tick();
    Controller->InputKey(RightKey, IE_Released);
    Tick();
    Controller->InputAxis(WheelKey, 3.f);
    Tick();
    Tick();
    // No key: 0; E: 1; Q and E: 0; Q: -1; Q and a wheel step of 3 at scale 0.5: 0.5; the wheel
    // step lasts one frame.
    EXPECT_EQ(Pawn->TurnValues, TArray<float>({0.f, 1.f, 0.f, -1.f, 0.5f, -1.f}));
}

TEST_F(InputTest, AComponentPushedOnTheStackHearsFirstAndConsumesWhatItBinds)
{
    SpawnLocalPlayer();
    // The bindings keep a pointer to this local, so it must outlive the ticks in which the overlay
    // is on the stack.
    FOverlayHandlers Handlers;
    UInputComponent* Overlay = NewObject<UInputComponent>(Controller);
    Overlay->BindAction(JumpAction, IE_Pressed, &Handlers, &FOverlayHandlers::OnJump);
    Overlay->BindAxis(TurnAxis, &Handlers, &FOverlayHandlers::OnTurn);
    Controller->PushInputComponent(Overlay);

    Controller->InputKey(SpaceKey, IE_Pressed);
    Controller->InputKey(RightKey, IE_Pressed);
    Tick();
    EXPECT_EQ(Handlers.Jumps, 1);
    // E is held at scale 1. The overlay gets that value, and the pawn's handler still runs in the
    // same frame, but with 0.
    EXPECT_EQ(Handlers.TurnValues, TArray<float>({1.f}));
    EXPECT_TRUE(Pawn->Log.IsEmpty());
    EXPECT_EQ(Pawn->TurnValues, TArray<float>({0.f})) << "a consumed axis reads 0 below";

    // The release is not bound above, so it reaches the pawn.
    Controller->InputKey(SpaceKey, IE_Released);
    Tick();
    EXPECT_EQ(Pawn->Log, TArray<FString>({"released"}));

    // A second binding for the same press, this one not consuming. One jump from before plus two
    // now makes 3.
    Overlay->BindAction(JumpAction, IE_Pressed, &Handlers, &FOverlayHandlers::OnJump).bConsumeInput = false;
    Controller->InputKey(SpaceKey, IE_Pressed);
    Tick();
    EXPECT_EQ(Handlers.Jumps, 3) << "both of the overlay's bindings run";
    EXPECT_EQ(Pawn->Log, TArray<FString>({"released"})) << "one consuming binding is enough to consume";

    EXPECT_TRUE(Controller->PopInputComponent(Overlay));
    // The overlay is already off the stack, so a second pop finds nothing and says so.
    EXPECT_FALSE(Controller->PopInputComponent(Overlay));
    Controller->InputKey(SpaceKey, IE_Released);
    Controller->InputKey(SpaceKey, IE_Pressed);
    Tick();
    // The pawn hears the release of a press that the overlay had consumed, then the new press
    // directly.
    EXPECT_EQ(Pawn->Log, TArray<FString>({"released", "released", "pressed"}));
    // E has been held since the first frame of this test, and with the overlay gone its value
    // reaches the pawn.
    EXPECT_EQ(Pawn->TurnValues.Last(), 1.f);
}

namespace
{
class DeprojectionTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        SpawnLocalPlayer();
        Camera = World->SpawnActor<ACameraActor>(ACameraActor::StaticClass(),
                                                 FTransform(FRotator(0.f, 90.f, 0.f), FVector(100.f, 200.f, 300.f)));
        Controller->SetViewTargetWithParams(Camera);
        Controller->GetLocalPlayer()->ViewportClient->SetViewportSize(800, 600);
    }
    // Every ray is checked to start at the camera and to have unit length, so the tests only
    // compare directions. X and Y are pixels from the top left corner.
    FVector RayThrough(float X, float Y)
    {
        FVector Origin, Direction;
        EXPECT_TRUE(Controller->SetMouseLocation(X, Y));
        EXPECT_TRUE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
        EXPECT_TRUE(Origin.Equals(FVector(100.f, 200.f, 300.f), 1e-3f));
        EXPECT_NEAR(Direction.Size(), 1.f, 1e-5f);
        return Direction;
    }

    ACameraActor* Camera = nullptr;
};

float DegreesBetween(const FVector& A, const FVector& B)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that. Both arguments must have unit length.
    return std::acos(FMath::Clamp(FVector::DotProduct(A, B), -1.f, 1.f)) * 180.f / PI;
}
} // namespace

TEST_F(DeprojectionTest, TheMouseRayLeavesTheCameraThroughItsHorizontalFieldOfView)
{
    // The camera looks along +Y, so its right is -X and its up +Z.
    EXPECT_TRUE(RayThrough(400.f, 300.f).Equals(FVector(0.f, 1.f, 0.f), 1e-5f));
    // The right edge is 45 degrees off at the default 90; the top edge tan^-1(0.75) up.
    const FVector Right = RayThrough(800.f - 1e-3f, 300.f);
    // X = 800 would already be off the viewport, so the ray is taken a thousandth of a pixel
    // inside it.
    EXPECT_NEAR(DegreesBetween(Right, FVector(0.f, 1.f, 0.f)), 45.f, 1e-2f);
    EXPECT_LT(Right.X, 0.f);
    const FVector Top = RayThrough(400.f, 0.f);
    // Half the width, 400 pixels, matches tan 45 = 1, so half the height, 300 pixels, gives 300 /
    // 400 = 0.75, about 36.9 degrees.
    EXPECT_NEAR(DegreesBetween(Top, FVector(0.f, 1.f, 0.f)), std::atan(0.75f) * 180.f / PI, 1e-2f);
    EXPECT_GT(Top.Z, 0.f);

    // Half of 60 is the expected 30 at the edge. The change must reach the next ray without a
    // tick.
    Camera->GetCameraComponent()->FieldOfView = 60.f;
    EXPECT_NEAR(DegreesBetween(RayThrough(800.f - 1e-3f, 300.f), FVector(0.f, 1.f, 0.f)), 30.f, 1e-2f);
}

TEST_F(DeprojectionTest, ProjectionAndDeprojectionAreInverse)
{
    // Seen from the camera this is 700 ahead, 350 to the right and 180 down. At 90 degrees that is
    // 350 / 700 * 400 = 200 pixels right of the centre, so X is about 600, and Y about 403.
    const FVector Point(-250.f, 900.f, 120.f);
    float X = 0.f, Y = 0.f;
    ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(Point, X, Y));
    const FVector Direction = RayThrough(X, Y);
    EXPECT_TRUE(Direction.Equals((Point - Camera->GetActorLocation()).GetSafeNormal(), 1e-4f));
    EXPECT_FALSE(Controller->ProjectWorldLocationToScreen(FVector(100.f, -500.f, 300.f), X, Y)) << "behind";
}

TEST_F(DeprojectionTest, NoRayWithoutACursorOverTheViewportOrWithoutAViewport)
{
    FVector Origin, Direction;
    float X = 0.f, Y = 0.f;
    EXPECT_FALSE(Controller->GetMousePosition(X, Y)) << "never placed";
    EXPECT_FALSE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
    // Valid positions run up to, but not including, the width: 800 is outside, while 799 and 599
    // below are still inside.
    Controller->SetMouseLocation(800.f, 10.f);
    EXPECT_FALSE(Controller->DeprojectMousePositionToWorld(Origin, Direction)) << "off the right edge";
    Controller->SetMouseLocation(799.f, 599.f);
    EXPECT_TRUE(Controller->GetMousePosition(X, Y));
    EXPECT_EQ(X, 799.f);
    EXPECT_EQ(Y, 599.f);
    Controller->GetLocalPlayer()->ViewportClient->ClearMousePosition();
    EXPECT_FALSE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
    // The cursor is placed again first, so the missing viewport is the only reason left for the
    // failure.
    Controller->SetMouseLocation(10.f, 10.f);
    Controller->GetLocalPlayer()->ViewportClient = nullptr;
    EXPECT_FALSE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
}

TEST_F(DeprojectionTest, AViewTargetThatIsNoCameraIsViewedFromItsPlacement)
{
    ACharacter* Marker = World->SpawnActor<ACharacter>(ACharacter::StaticClass(),
                                                       FTransform(FRotator(-90.f, 0.f, 0.f), FVector(0.f, 0.f, 50.f)));
    Controller->SetViewTargetWithParams(Marker);
    FVector Origin, Direction;
    // The centre of the viewport, where the ray equals the view direction whatever the field of
    // view. A pitch of -90 makes that straight down.
    Controller->SetMouseLocation(400.f, 300.f);
    ASSERT_TRUE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
    EXPECT_TRUE(Origin.Equals(FVector(0.f, 0.f, 50.f), 1e-3f));
    EXPECT_TRUE(Direction.Equals(FVector(0.f, 0.f, -1.f), 1e-5f));

    // With no target the view falls back to the controller, which was spawned with an identity
    // transform and so looks along +X.
    Controller->SetViewTargetWithParams(nullptr);
    EXPECT_EQ(Controller->GetViewTarget(), nullptr);
    ASSERT_TRUE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
    EXPECT_TRUE(Direction.Equals(FVector(1.f, 0.f, 0.f), 1e-5f)) << "the controller's own placement";
}

TEST_F(InputTest, ADedicatedServerControllerHasNoCameraManagerAndIgnoresViewTargets)
{
    // The net mode is set before the spawn, so the controller already finds itself on a dedicated
    // server when it is made.
    World->SetNetMode(NM_DedicatedServer);
    APlayerController* ServerSide = SpawnController(false);
    EXPECT_EQ(ServerSide->PlayerCameraManager, nullptr);
    // Even a valid actor, here the controller itself, is not taken as view target.
    ServerSide->SetViewTargetWithParams(ServerSide);
    EXPECT_EQ(ServerSide->GetViewTarget(), nullptr);
}
