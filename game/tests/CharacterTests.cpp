/*
 * Plays the game through its input: a test aims the mouse, presses or releases keys and ticks the
 * world, then looks at what the character holds and at what was pushed. Key events wait for the
 * next Tick, so several of them can be handled within one frame, in the order they were given.
 * Three records carry the results: the character's DraggedActor, the pushes kept by the physics
 * scene and the Events log written by the recording pieces. Tests that start with a held piece go
 * through PickPiece, which clears the log and the forces of the picking frame.
 */
#include "GameTestFixture.h"

#include <tuple>

namespace
{
// The local player stands far from the pieces (its capsule blocks the pick trace too), with a
// piece of one cell at the origin under the level camera. Pieces of the recording class log
// their selection and release events with whether the character held them at that moment.
class CharacterTest : public GameWorldTest
{
protected:
    // Play begins and the player logs in before the piece is spawned. Log reads Character, so the
    // character has to exist before a recording piece raises its first event.
    void SetUp() override
    {
        GameWorldTest::SetUp();
        World->BeginPlay();
        LogInLocalPlayer();
        Piece = SpawnPiece(FVector(0.f, 0.f, 0.f), {FVector()}, RecordingPieceClass());
    }

    // Builds a content class whose two overrides write a log entry and then call the native
    // implementation, so a recording piece behaves like an ordinary one. The overrides capture the
    // fixture, which has to outlive the pieces.
    UClass* RecordingPieceClass()
    {
        UContentClass* Class = UContentClass::Create(CreatePackage("/Game/Pieces/RecordingPiece"),
                                                     FName("RecordingPiece_C"), ADraggableActor::StaticClass());
        Class->SetEventImplementation(FName("OnDraggableSelected"),
                                      [this](UObject* Self, void* Parms)
                                      {
                                          ADraggableActor* Selected = static_cast<ADraggableActor*>(Self);
                                          // Logged ahead of the native call, so the entry shows
                                          // what the character held at the moment the event
                                          // arrived.
                                          Log(Selected, "selected");
                                          const FVector Point = std::get<0>(*static_cast<std::tuple<FVector>*>(Parms));
                                          Selected->OnDraggableSelected_Implementation(Point);
                                      });
        Class->SetEventImplementation(FName("OnDraggableReleased"),
                                      [this](UObject* Self, void*)
                                      {
                                          ADraggableActor* Released = static_cast<ADraggableActor*>(Self);
                                          Log(Released, "released");
                                          Released->OnDraggableReleased_Implementation();
                                      });
        return Class;
    }
    void Log(const ADraggableActor* Subject, const char* Event)
    {
        Events.Add(
            FString::Printf("%s %s%s", *Subject->GetName(), Event, Character->DraggedActor == Subject ? " held" : ""));
    }
    // The expected text includes "held", so a comparison with it also checks that DraggedActor is
    // set before the selected event and cleared only after the released one.
    FString Entry(const ADraggableActor* Subject, const char* Event) const
    {
        return FString::Printf("%s %s held", *Subject->GetName(), Event);
    }
    // Leaves the select key down, so the piece stays held until the test releases it. The ASSERT
    // ends this helper only, and the calling test carries on after a failure.
    void PickPiece()
    {
        AimAt(FVector(0.f, 0.f, 50.f));
        Press();
        Tick();
        ASSERT_EQ(Character->DraggedActor, Piece);
        Events.Empty();
        // The picking frame may have pulled the piece already; later counts are to start from
        // zero.
        Physics->Forces.Empty();
    }

    ADraggableActor* Piece = nullptr;
    TArray<FString> Events;
};
} // namespace

TEST_F(CharacterTest, SelectPicksThePieceUnderTheCursorAndHoldsItUntilReleased)
{
    AimAt(FVector(0.f, 0.f, 50.f));
    Press();
    Tick();
    EXPECT_EQ(Character->DraggedActor, Piece);
    EXPECT_EQ(Events, TArray<FString>({Entry(Piece, "selected")}));
    EXPECT_TRUE(Piece->GrabOffset.Equals(FVector(0.f, 0.f, 50.f), 1e-2f)) << "grabbed where the ray hit its top";

    Tick(3);
    EXPECT_EQ(Character->DraggedActor, Piece) << "held while the button is down";
    Release();
    Tick();
    EXPECT_EQ(Character->DraggedActor, nullptr);
    EXPECT_EQ(Events, TArray<FString>({Entry(Piece, "selected"), Entry(Piece, "released")}));
    EXPECT_FALSE(Piece->bDraging);
    EXPECT_FLOAT_EQ(Piece->LastReleaseTime, World->GetTimeSeconds());

    Release();
    Tick();
    EXPECT_EQ(Events.Num(), 2) << "a release with nothing held does nothing";
}

TEST_F(CharacterTest, ANewPressLetsTheHeldPieceGoBeforePickingAgain)
{
    PickPiece();
    // Both events fall into one frame. The log below expects the release to be finished before the
    // same piece is picked anew.
    Controller->InputKey(SelectKey, IE_Released);
    Controller->InputKey(SelectKey, IE_Pressed);
    Tick();
    EXPECT_EQ(Events, TArray<FString>({Entry(Piece, "released"), Entry(Piece, "selected")}));
    EXPECT_EQ(Character->DraggedActor, Piece);

    // Over empty ground the held piece is let go and nothing is held.
    Events.Empty();
    Release();
    AimAt(FVector(3000.f, 0.f, 0.f));
    Press();
    Tick();
    EXPECT_EQ(Events, TArray<FString>({Entry(Piece, "released")}));
    EXPECT_EQ(Character->DraggedActor, nullptr);
}

TEST_F(CharacterTest, TheFirstBlockingActorOnThePickChannelTakesTheHit)
{
    struct FCase
    {
        const char* Name;
        ECollisionResponse WallResponse;
        bool bExpectHeld;
    };
    const FCase Cases[] = {
        {"a wall that blocks the pick channel", ECR_Block, false},
        {"a wall that only overlaps it", ECR_Overlap, true},
        {"a wall that ignores it", ECR_Ignore, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The wall hangs at 600, between the camera at 2000 and the piece at 0, so the ray reaches
        // it first.
        ADraggableActor* Wall = SpawnPiece(FVector(0.f, 0.f, 600.f), {FVector()});
        UStaticMeshComponent* WallCell = Wall->MasterStaticMesh;
        // A plain actor would do; a piece is used so that a blocked hit on it would still pick it.
        WallCell->SetCollisionResponseToChannel(ECC_GameTraceChannel1, Case.WallResponse);
        // The select key is still down from the previous round, so it has to be released before a
        // new press counts. In the first round nothing is held and the release has no effect.
        Release();
        AimAt(FVector(0.f, 0.f, 50.f));
        Press();
        Tick();
        EXPECT_EQ(Character->DraggedActor, Case.bExpectHeld ? Piece : Wall);
        // A wall that was picked is still held at this point; the release at the start of the next
        // round lets it go.
        Wall->Destroy();
    }
}

TEST_F(CharacterTest, TheCharactersOwnCapsuleBlocksThePick)
{
    // Puts the capsule on the line from the camera to the piece. It takes the hit, and as its
    // owner is not a piece, nothing is picked.
    Character->SetActorLocation(FVector(0.f, 0.f, 400.f));
    AimAt(FVector(0.f, 0.f, 50.f));
    Press();
    Tick();
    EXPECT_EQ(Character->DraggedActor, nullptr);
}

TEST_F(CharacterTest, APieceBeyondTenThousandUnitsAlongTheRayIsNotPicked)
{
    // The camera is 2000 units up: tops at -8100 and -7900 lie 10100 and 9900 units away.
    Piece->Destroy();
    ADraggableActor* Far = SpawnPiece(FVector(0.f, 0.f, -8150.f), {FVector()});
    AimAt(FVector(0.f, 0.f, -8100.f));
    Press();
    Tick();
    EXPECT_EQ(Character->DraggedActor, nullptr);
    Release();
    Far->Destroy();
    // The cursor need not be aimed again, because the ray runs straight down through the origin
    // and meets this nearer piece too.
    ADraggableActor* Near = SpawnPiece(FVector(0.f, 0.f, -7950.f), {FVector()});
    Press();
    Tick();
    EXPECT_EQ(Character->DraggedActor, Near);
}

TEST_F(CharacterTest, EachTickPullsTheHeldPieceTowardsTheCursorAtThePiecesHeight)
{
    PickPiece();
    // The grab point is the top centre; no curve keys, so the pull is -d * 100 * k per second.
    AimAt(FVector(600.f, 0.f, 0.f));
    Tick();
    ASSERT_EQ(Physics->Forces.Num(), 1);
    // With d = 600 the factor k is (1000 - 600) / 500 = 0.8, and 600 * 100 * 0.8 = 48000. The sign
    // is negative because this term is subtracted and no curve value offsets it.
    EXPECT_TRUE(Physics->Forces[0].Vector.Equals(FVector(-48000.f * FrameTime, 0.f, 0.f), 0.05f))
        << *Physics->Forces[0].Vector.ToString();
    EXPECT_TRUE(Piece->bDraging);

    Tick();
    EXPECT_EQ(Physics->Forces.Num(), 2) << "a still cursor pulls again";

    // Lower the piece: the cursor ray meets the plane at -500 further out, 750 from the grab point.
    Piece->SetActorLocation(FVector(0.f, 0.f, -500.f));
    Physics->Forces.Empty();
    Tick();
    ASSERT_EQ(Physics->Forces.Num(), 1);
    // From 2000 up, the ray through x = 600 at height 0 reaches x = 600 * 2500 / 2000 = 750 at
    // height -500. There k is (1000 - 750) / 500 = 0.5, and 750 * 100 * 0.5 = 37500.
    EXPECT_TRUE(Physics->Forces[0].Vector.Equals(FVector(-37500.f * FrameTime, 0.f, 0.f), 0.05f))
        << *Physics->Forces[0].Vector.ToString();
}

TEST_F(CharacterTest, ATickWithoutACursorRayKeepsThePieceHeldButUnpulled)
{
    PickPiece();
    // Without a mouse position there is no ray and so no target. The frame skips the pull but does
    // not count as a release, and the pull resumes below without a new press.
    Controller->GetLocalPlayer()->ViewportClient->ClearMousePosition();
    Tick();
    EXPECT_TRUE(Physics->Forces.IsEmpty());
    EXPECT_EQ(Character->DraggedActor, Piece);
    AimAt(FVector(100.f, 0.f, 0.f));
    Tick();
    EXPECT_EQ(Physics->Forces.Num(), 1);
}

TEST_F(CharacterTest, ACursorRayParallelToTheDragPlaneGivesNoForce)
{
    PickPiece();
    // The camera looks along +X at height 0, which is also the height of the drag plane. The
    // centre of the view then gives a ray that runs within the plane and has no single point of
    // intersection.
    Camera->SetActorTransform(FTransform(FRotator(0.f, 0.f, 0.f), FVector(-1000.f, 0.f, 0.f)));
    int32 SizeX = 0;
    int32 SizeY = 0;
    Controller->GetLocalPlayer()->ViewportClient->GetViewportSize(SizeX, SizeY);
    Controller->SetMouseLocation(SizeX * 0.5f, SizeY * 0.5f);
    Tick();
    EXPECT_TRUE(Physics->Forces.IsEmpty());
    EXPECT_EQ(Character->DraggedActor, Piece);
}

TEST_F(CharacterTest, RotationAxesTurnOnlyAHeldPieceAndTheDigitalOneIsScaled)
{
    // Nothing held: no impulse from either axis.
    Controller->InputAxis(RotateKey, 1.f);
    Tick();
    EXPECT_TRUE(Physics->AngularImpulses.IsEmpty());

    PickPiece();
    Tick(2);
    // The full deflection given before the pick must not linger: an axis value counts for one
    // frame, and the counts below rely on that.
    EXPECT_TRUE(Physics->AngularImpulses.IsEmpty()) << "axes at 0 call nothing";

    // "RotateDigital" at 1 turns as "Rotate" at 0.25 does: 0.25 * 100 * 1 cell.
    Press(RotateRightKey);
    Tick();
    // The key is let go before the analogue axis moves, so that each of the two frames has a
    // single source and the impulses can be told apart by index.
    Release(RotateRightKey);
    Controller->InputAxis(RotateKey, 0.25f);
    Tick();
    ASSERT_EQ(Physics->AngularImpulses.Num(), 2);
    EXPECT_TRUE(Physics->AngularImpulses[0].Vector.Equals(FVector(25.f, 25.f, 25.f), 1e-4f));
    EXPECT_TRUE(Physics->AngularImpulses[1].Vector.Equals(FVector(25.f, 25.f, 25.f), 1e-4f));

    // A held key gives one impulse a frame.
    Press(RotateLeftKey);
    Tick(3);
    // The two impulses from before plus one for each of the three frames.
    EXPECT_EQ(Physics->AngularImpulses.Num(), 5);
    EXPECT_TRUE(Physics->AngularImpulses.Last().Vector.Equals(FVector(-25.f, -25.f, -25.f), 1e-4f));
}

TEST_F(CharacterTest, ThePlayersInputIsBoundByTheProjectsNamesAndTheCheatsDoNothing)
{
    const UInputComponent* Input = Character->InputComponent;
    ASSERT_NE(Input, nullptr);
    // "Select" is listed twice because it is bound to the press at index 0 and to the release at
    // index 1. The cheats start at index 2, where the loop further down begins.
    const char* const Actions[] = {"Select",
                                   "Select",
                                   "Cheat_SpawnResource0",
                                   "Cheat_SpawnResource1",
                                   "Cheat_SpawnResource2",
                                   "Cheat_SpawnResource3",
                                   "Cheat_SpawnResource4",
                                   "Cheat_SpawnResourceRandom"};
    ASSERT_EQ(Input->GetActionBindings().Num(), 8);
    for (int32 Index = 0; Index < 8; ++Index)
    {
        const FInputActionBinding& Binding = Input->GetActionBindings()[Index];
        EXPECT_EQ(Binding.ActionName, FName(Actions[Index]));
        EXPECT_EQ(Binding.KeyEvent, Index == 1 ? IE_Released : IE_Pressed);
        EXPECT_TRUE(Binding.bConsumeInput);
        EXPECT_FALSE(Binding.bExecuteWhenPaused);
    }
    ASSERT_EQ(Input->GetAxisBindings().Num(), 2);
    EXPECT_EQ(Input->GetAxisBindings()[0].AxisName, FName("Rotate"));
    EXPECT_EQ(Input->GetAxisBindings()[1].AxisName, FName("RotateDigital"));

    PickPiece();
    for (int32 Index = 2; Index < 8; ++Index)
    {
        const FName Key(FString::Printf("Cheat%d", Index));
        // Maps each cheat to a made-up key, so that the press travels the whole way from key to
        // action.
        GEngine->ProjectSettings.ActionMappings.Add({FName(Actions[Index]), Key});
        Press(Key);
    }
    // Counted before the Tick that handles the presses, so an actor spawned by a cheat would show
    // as a difference.
    const int32 ActorCount = World->GetActors().Num();
    Tick();
    EXPECT_EQ(World->GetActors().Num(), ActorCount);
    EXPECT_EQ(Character->DraggedActor, Piece);
    EXPECT_TRUE(Events.IsEmpty());
}

TEST_F(CharacterTest, AHeldPieceThatIsDestroyedStaysHeldUntilSelectIsReleased)
{
    PickPiece();
    // The text is built while the piece is alive, since it may have been collected by the time of
    // the comparison.
    const FString Released = Entry(Piece, "released");
    Piece->Destroy();
    EXPECT_EQ(Character->DraggedActor, Piece);
    Release();
    Tick();
    // Input is handled before the collection at the end of the frame, so the destroyed piece still
    // receives its released event.
    EXPECT_EQ(Events, TArray<FString>({Released}));
    EXPECT_EQ(Character->DraggedActor, nullptr);

    // Held through a frame, the destroyed piece is let go only by the collection at its end.
    Piece = SpawnPiece(FVector(0.f, 0.f, 0.f), {FVector()}, RecordingPieceClass());
    PickPiece();
    Piece->Destroy();
    Tick();
    EXPECT_EQ(Character->DraggedActor, nullptr);
    // Here no release came. The collection cleared the pointer without raising an event.
    EXPECT_TRUE(Events.IsEmpty());
}

TEST_F(CharacterTest, ACharacterThatIsNotLocallyControlledDoesNotDrag)
{
    FActorSpawnParameters Parameters;
    AQelvPlayerController* Remote =
        World->SpawnActor<AQelvPlayerController>(AQelvPlayerController::StaticClass(), FTransform(), Parameters);
    AQelvCharacter* Other =
        World->SpawnActor<AQelvCharacter>(AQelvCharacter::StaticClass(), FTransform(FVector(-5000.f, 0.f, 0.f)));
    Remote->Possess(Other);
    // Set by hand, because this character gets no input to pick with. The local character holds
    // nothing, so a recorded force could only come from this one.
    Other->DraggedActor = Piece;
    Tick(2);
    EXPECT_TRUE(Physics->Forces.IsEmpty());
    EXPECT_EQ(Other->DraggedActor, Piece);
}
