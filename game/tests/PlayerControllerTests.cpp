/*
 * Checks which actor a player looks at: the camera that the world settings name in LevelCamera.
 * The tests begin play, log in the local player and then read the controller's view target. They
 * rerun the rule directly through ViewLevelCamera, or indirectly by spawning a camera manager or
 * possessing a character. Several first move the view to the character, so that both a run and a
 * missing run can be told apart.
 */
#include "GameFramework/Controller.h"
#include "GameTestFixture.h"

namespace
{
class LevelCameraTest : public GameWorldTest
{
protected:
    void NameLevelCamera(const FString& Path)
    {
        GetWorldSettings()->LevelCamera = TSoftObjectPtr<ACameraActor>(FSoftObjectPath(Path));
    }
};
} // namespace

TEST_F(LevelCameraTest, EveryPlayerViewsTheNamedCameraAtOnceWithoutBlend)
{
    // Play begins before the login, and the login needs no further call to put the view on the
    // camera.
    World->BeginPlay();
    LogInLocalPlayer();
    EXPECT_EQ(Controller->GetViewTarget(), Camera);
    EXPECT_TRUE(Controller->PlayerCameraManager->LastTransitionParams == FViewTargetTransitionParams());
    EXPECT_EQ(Controller->PlayerCameraManager->LastTransitionParams.BlendTime, 0.f);

    // A remote player's controller on this machine runs the rule too.
    AQelvPlayerController* Remote =
        World->SpawnActor<AQelvPlayerController>(AQelvPlayerController::StaticClass(), FTransform());
    EXPECT_EQ(Remote->GetViewTarget(), Camera);

    // A change made in between lasts until the next run; each run gives the same target.
    Controller->SetViewTargetWithParams(Character);
    // Called twice to show that repeating the rule does no harm.
    AQelvPlayerController::ViewLevelCamera(Controller);
    AQelvPlayerController::ViewLevelCamera(Controller);
    EXPECT_EQ(Controller->GetViewTarget(), Camera);
    Controller->SetViewTargetWithParams(Character);
    Controller->SpawnCameraManager();
    EXPECT_EQ(Controller->GetViewTarget(), Camera) << "a new camera manager views the level camera";
}

TEST_F(LevelCameraTest, AReferenceThatNamesNoLoadedCameraViewsNone)
{
    ADraggableActor* NotACamera = SpawnPiece(FVector(), {FVector()});
    struct FCase
    {
        const char* Name;
        FString Path;
    };
    // Three ways to miss: no path, a path to an object that is not in memory, and a path to a
    // loaded object of the wrong class.
    const FCase Cases[] = {
        {"unset", FString()},
        {"not loaded", FString("/Game/Maps/Elsewhere.Elsewhere:PersistentLevel.CameraActor_7")},
        {"a piece", NotACamera->GetPathName()},
    };
    World->BeginPlay();
    LogInLocalPlayer();
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Starts each case from a known target, so the null below is the work of this run and not
        // left over from the case before.
        Controller->SetViewTargetWithParams(Character);
        NameLevelCamera(Case.Path);
        AQelvPlayerController::ViewLevelCamera(Controller);
        // A name that gives no camera clears the target; the old view is not kept.
        EXPECT_EQ(Controller->GetViewTarget(), nullptr);
    }
    EXPECT_EQ(FindObject<UObject>(nullptr, "/Game/Maps/Elsewhere"), nullptr) << "nothing is loaded";
}

TEST_F(LevelCameraTest, WorldSettingsOfAnotherClassChangeNoView)
{
    // The world of the fixture is dropped from the engine; a world with engine settings is used.
    GEngine->DestroyWorldContext(World);
    World = UWorld::CreateWorld(EWorldType::Game, FName("PlainMap"));
    GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(World);
    World->SpawnActor<ACameraActor>(ACameraActor::StaticClass(), FTransform());
    World->BeginPlay();
    LogInLocalPlayer();
    // The counter would reveal a switch that ends on the same target, which comparing targets
    // alone would miss.
    const int32 Changes = Controller->PlayerCameraManager->ViewTargetChanges;
    AQelvPlayerController::ViewLevelCamera(Controller);
    EXPECT_EQ(Controller->PlayerCameraManager->ViewTargetChanges, Changes);
    EXPECT_EQ(Controller->GetViewTarget(), Character) << "the engine's own choice, the possessed pawn, stays";
}

TEST_F(LevelCameraTest, ACharacterPossessedByAnotherKindOfControllerChangesNoView)
{
    World->BeginPlay();
    LogInLocalPlayer();
    // Moves the view off the level camera, so a rule run by mistake for the bot would visibly pull
    // it back.
    Controller->SetViewTargetWithParams(Character);
    const int32 Changes = Controller->PlayerCameraManager->ViewTargetChanges;
    AController* Ai = World->SpawnActor<AController>(AController::StaticClass(), FTransform());
    AQelvCharacter* Bot = World->SpawnActor<AQelvCharacter>(AQelvCharacter::StaticClass(), FTransform());
    // Possession runs the character's hook here with a plain AController, which has no player view
    // to change.
    Ai->Possess(Bot);
    EXPECT_EQ(Controller->PlayerCameraManager->ViewTargetChanges, Changes);
    EXPECT_EQ(Controller->GetViewTarget(), Character);
}

TEST_F(LevelCameraTest, ThePossessedCharacterPointsItsPlayersViewAtTheCameraAgain)
{
    World->BeginPlay();
    LogInLocalPlayer();
    AQelvCharacter* Second = World->SpawnActor<AQelvCharacter>(AQelvCharacter::StaticClass(), FTransform());
    // The engine views the new pawn first; the character's possession hook then views the camera.
    Controller->Possess(Second);
    EXPECT_EQ(Controller->GetViewTarget(), Camera);
    EXPECT_EQ(Controller->PlayerCameraManager->GetViewTarget(), Camera);
}
