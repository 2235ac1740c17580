/*
 * Checks sacrifices from both ends: pieces moved through zones in the world, and direct calls of
 * the server's function. The zone tests spawn zones and pieces, begin play, log the player in and
 * then move a piece, after which they look at whether it was destroyed, at the resource's balance
 * and at the player's objectives. The server tests start from a logged-in player and call
 * Server_SacrificePiece with chosen arguments. Balances start at 0.5 and a cell is worth 0.05, so
 * the expected numbers follow from the count of cells.
 */
#include "GameTestFixture.h"

#include <limits>

namespace
{
// The zone sorts its components into SafeZones and SacrificeZones by these two tags.
const FName SafeTag("SafeZone");
const FName SacrificeTag("SacrificeZone");

// Zones and pieces are placed before play begins, so the zones see their tagged components and
// the overlaps are real from the start. The local player is the first to log in, a Devil, so
// every sacrifice of it lowers its resource's balance.
class SacrificeTest : public GameWorldTest
{
protected:
    void BeginPlayAndLogIn()
    {
        World->BeginPlay();
        LogInLocalPlayer();
        // A failed ASSERT leaves this helper but not the test that called it. The Devil check
        // guards the sign of the balance changes the tests expect.
        ASSERT_NE(GetGameState(), nullptr);
        ASSERT_EQ(GetPlayerState()->Duality, EPlayerDuality::Devil);
    }
    // Looked up through the character on each call, so it turns null once a test clears or swaps
    // Character->PlayerState.
    AQelvPlayerState* GetPlayerState() const { return Cast<AQelvPlayerState>(Character->PlayerState); }
    float Balance(int32 Resource) const { return GetGameState()->ResourcesBalance[Resource]; }
    ADraggableActor* SpawnPieceOf(int32 Resource, const FVector& Location, const TArray<FVector>& Offsets)
    {
        ADraggableActor* Piece = SpawnPiece(Location, Offsets);
        // Set before play begins, so the piece has its resource by the time a move can sacrifice
        // it. The number of offsets is the number of cells.
        Piece->ResourceID = Resource;
        return Piece;
    }
};
} // namespace

TEST_F(SacrificeTest, LeavingTheSafeAreaInsideTheSacrificeAreaSacrificesThePiece)
{
    // Safe area -200..200 along X; the sacrifice area covers it and reaches 600 on +X only.
    ASacrificeDraggableZone* Zone = SpawnSacrificeZone({{FVector(0.f, 0.f, 0.f), FVector(200.f), {SafeTag}},
                                                        {FVector(200.f, 0.f, 0.f), FVector(400.f), {SacrificeTag}}});
    // Two cells at 0.05 each make the 0.1 that the balance loses below.
    ADraggableActor* Inward = SpawnPieceOf(1, FVector(0.f, 0.f, 0.f), {FVector(), FVector(0.f, 100.f, 0.f)});
    ADraggableActor* Outward = SpawnPieceOf(2, FVector(0.f, 0.f, 0.f), {FVector()});
    BeginPlayAndLogIn();
    EXPECT_EQ(Zone->SafeZones.Num(), 1);
    EXPECT_EQ(Zone->SacrificeZones.Num(), 1);

    // Partly out: one cell still overlaps the safe area.
    Inward->SetActorLocation(FVector(180.f, 0.f, 0.f));
    EXPECT_FALSE(Inward->IsActorBeingDestroyed());
    // 400 lies past the safe edge at 200 and inside the sacrifice edge at 600.
    Inward->SetActorLocation(FVector(400.f, 0.f, 0.f));
    EXPECT_TRUE(Inward->IsActorBeingDestroyed());
    EXPECT_NEAR(Balance(1), 0.5f - 0.1f, 1e-6f) << "two cells of 0.05";

    // Out on the -X side, where no sacrifice component lies: left alone.
    Outward->SetActorLocation(FVector(-400.f, 0.f, 0.f));
    EXPECT_FALSE(Outward->IsActorBeingDestroyed());
    // Compared exactly, since a balance that was never touched has no rounding in it.
    EXPECT_EQ(Balance(2), 0.5f);
}

TEST_F(SacrificeTest, AComponentTaggedBothIsASafeZoneOnly)
{
    // The doubly tagged box still holds the piece after it leaves the plain safe box.
    ASacrificeDraggableZone* Zone =
        SpawnSacrificeZone({{FVector(0.f, 0.f, 0.f), FVector(100.f), {SafeTag}},
                            {FVector(300.f, 0.f, 0.f), FVector(300.f), {SacrificeTag, SafeTag}}});
    ADraggableActor* Piece = SpawnPieceOf(0, FVector(0.f, 0.f, 0.f), {FVector()});
    BeginPlayAndLogIn();
    EXPECT_EQ(Zone->SafeZones.Num(), 2);
    EXPECT_TRUE(Zone->SacrificeZones.IsEmpty());
    // 400 is outside the plain box, which ends at 100, but inside the doubly tagged one, which
    // runs from 0 to 600.
    Piece->SetActorLocation(FVector(400.f, 0.f, 0.f));
    EXPECT_FALSE(Piece->IsActorBeingDestroyed());
    EXPECT_EQ(Balance(0), 0.5f);
}

TEST_F(SacrificeTest, APieceInTwoSacrificeComponentsIsSacrificedOnce)
{
    // The sacrifice boxes run from 0 to 600 and from 100 to 700 along X, so the piece moved to
    // 300, with cells up to 500, lies in both.
    SpawnSacrificeZone({{FVector(0.f, 0.f, 0.f), FVector(100.f), {SafeTag}},
                        {FVector(300.f, 0.f, 0.f), FVector(300.f), {SacrificeTag}},
                        {FVector(400.f, 0.f, 0.f), FVector(300.f), {SacrificeTag}}});
    const TArray<FVector> FiveCells = {FVector(), FVector(100.f, 0.f, 0.f), FVector(0.f, 100.f, 0.f),
                                       FVector(100.f, 100.f, 0.f), FVector(200.f, 0.f, 0.f)};
    ADraggableActor* Piece = SpawnPieceOf(3, FVector(0.f, 0.f, 0.f), FiveCells);
    BeginPlayAndLogIn();
    FQelvObjective Objective;
    Objective.ResourceID = 3;
    Objective.ObjectiveId = 4;
    // Taken from the piece itself, so the objective matches its shape however the spawn lays out
    // the cells.
    Objective.ShapeCode = Piece->ShapeDefinition.ToShapeCode();
    GetPlayerState()->ActiveObjectives.Add(Objective);

    Piece->SetActorLocation(FVector(300.f, 0.f, 0.f));
    EXPECT_TRUE(Piece->IsActorBeingDestroyed());
    // Five cells take 0.25 once; a second sacrifice would bring the balance to 0.
    EXPECT_NEAR(Balance(3), 0.5f - 0.25f, 1e-6f);
    EXPECT_TRUE(GetPlayerState()->ActiveObjectives.IsEmpty());
    // An ASSERT, because the next line reads entry 0.
    ASSERT_EQ(GetPlayerState()->CompletedObjectives.Num(), 1);
    EXPECT_EQ(GetPlayerState()->CompletedObjectives[0].ObjectiveId, 4);
}

TEST_F(SacrificeTest, WithoutALocalCharacterOrAGamePlayerStateNothingIsSentOrNothingDestroyed)
{
    SpawnSacrificeZone({{FVector(0.f, 0.f, 0.f), FVector(100.f), {SafeTag}},
                        {FVector(300.f, 0.f, 0.f), FVector(300.f), {SacrificeTag}}});
    // Both pieces start in the safe box: Kept is moved before anyone logs in, Lost after.
    ADraggableActor* Kept = SpawnPieceOf(0, FVector(0.f, 0.f, 0.f), {FVector()});
    ADraggableActor* Lost = SpawnPieceOf(0, FVector(0.f, 0.f, 0.f), {FVector()});
    int32 Sacrifices = 0;
    // A character class whose OnSacrifice event counts its calls, which shows that the event was
    // raised even when nothing reaches the server.
    UContentClass* Counting =
        UContentClass::Create(CreatePackage("/Game/Pawns"), FName("BP_Sacrificer_C"), AQelvCharacter::StaticClass());
    Counting->SetEventImplementation("OnSacrifice", [&Sacrifices](UObject*, void*) { ++Sacrifices; });
    // Play begins without a login here, as the first move needs a world with no local character.
    World->BeginPlay();
    // No player yet: the piece stays.
    Kept->SetActorLocation(FVector(400.f, 0.f, 0.f));
    EXPECT_FALSE(Kept->IsActorBeingDestroyed());

    // A character without a game player state still destroys the piece and raises its event, but
    // sends nothing.
    LogInLocalPlayer(FVector(5000.f, 5000.f, 0.f), Counting);
    Character->PlayerState = nullptr;
    Lost->SetActorLocation(FVector(400.f, 0.f, 0.f));
    EXPECT_TRUE(Lost->IsActorBeingDestroyed());
    // Kept still lies in the sacrifice box at this point, so a count of 1 also shows that logging
    // in didn't sacrifice it belatedly.
    EXPECT_EQ(Sacrifices, 1);
    EXPECT_EQ(Balance(0), 0.5f);
}

namespace
{
// The server's body of the sacrifice call, given what a client could send.
class ServerSacrificeTest : public SacrificeTest
{
protected:
    void SetUp() override
    {
        SacrificeTest::SetUp();
        // Runs after the base SetUp, which prepares the world. A fatal failure in here makes the
        // test framework skip the test's body.
        BeginPlayAndLogIn();
    }
};
} // namespace

TEST_F(ServerSacrificeTest, TheSideIsTheServersOwnAndTheClaimedOneIsIgnored)
{
    Character->Server_SacrificePiece(EPlayerDuality::Angel, 2, 0.1f, 0u);
    EXPECT_NEAR(Balance(2), 0.4f, 1e-6f) << "a Devil lowers the balance whatever it claims";
    GetPlayerState()->Duality = EPlayerDuality::Angel;
    // The player state now says Angel, so 0.3 is added to 0.4 although the call claims Devil.
    Character->Server_SacrificePiece(EPlayerDuality::Devil, 2, 0.3f, 0u);
    EXPECT_NEAR(Balance(2), 0.7f, 1e-6f);
}

TEST_F(ServerSacrificeTest, AnAmountThatIsNotAFiniteNonNegativeNumberChangesNothing)
{
    FQelvObjective Objective;
    Objective.ResourceID = 1;
    Objective.ObjectiveId = 0;
    Objective.ShapeCode = 1u << 24;
    GetPlayerState()->ActiveObjectives.Add(Objective);
    // NaN needs its own case: a check such as Amount < 0 is false for it, and adding it would turn
    // the balance into NaN.
    const float Refused[] = {-0.05f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (const float Amount : Refused)
    {
        SCOPED_TRACE(Amount);
        Character->Server_SacrificePiece(EPlayerDuality::Devil, 1, Amount, 1u << 24);
        EXPECT_EQ(Balance(1), 0.5f);
        // The same objective has to survive all four refused calls, so that the zero amount at the
        // end has one to complete.
        EXPECT_EQ(GetPlayerState()->ActiveObjectives.Num(), 1);
    }
    Character->Server_SacrificePiece(EPlayerDuality::Devil, 1, 0.f, 1u << 24);
    EXPECT_EQ(Balance(1), 0.5f);
    EXPECT_TRUE(GetPlayerState()->ActiveObjectives.IsEmpty()) << "an empty piece still completes";
}

TEST_F(ServerSacrificeTest, ACharacterWithoutAGamePlayerStateChangesNothing)
{
    // Spawned without a login, so it has no player state. The second half covers one that exists
    // but isn't of the game's class.
    AQelvCharacter* Unpossessed = World->SpawnActor<AQelvCharacter>(AQelvCharacter::StaticClass(), FTransform());
    Unpossessed->Server_SacrificePiece(EPlayerDuality::Devil, 0, 0.2f, 0u);
    EXPECT_EQ(Balance(0), 0.5f);
    Character->PlayerState = World->SpawnActor<APlayerState>(APlayerState::StaticClass(), FTransform());
    Character->Server_SacrificePiece(EPlayerDuality::Devil, 0, 0.2f, 0u);
    EXPECT_EQ(Balance(0), 0.5f);
}

TEST_F(ServerSacrificeTest, TheBalanceAndTheObjectivesEachChangeWhenTheirOwnObjectIsFound)
{
    // Held in locals because the loop clears the world's own pointers, and the balance must still
    // be readable then.
    AQelvGameState* GameState = GetGameState();
    AGameModeBase* GameMode = World->AuthorityGameMode;
    FQelvObjective Objective;
    Objective.ResourceID = 1;
    Objective.ShapeCode = 1u << 24;
    for (const bool bWithoutGameState : {true, false})
    {
        SCOPED_TRACE(bWithoutGameState ? "without a game state" : "without a game mode");
        World->GameState = bWithoutGameState ? nullptr : GameState;
        World->AuthorityGameMode = bWithoutGameState ? GameMode : nullptr;
        // Each round starts from the same balance and one matching objective, whatever the round
        // before it changed.
        GameState->ResourcesBalance[1] = 0.5f;
        GetPlayerState()->ActiveObjectives = {Objective};

        Character->Server_SacrificePiece(EPlayerDuality::Devil, 1, 0.1f, 1u << 24);
        // The balance is reached through the game state and the objectives through the game mode.
        // Without the first, 0.5 stays and the objective goes; without the second, the balance
        // falls to 0.4 and the objective stays.
        EXPECT_EQ(GameState->ResourcesBalance[1], bWithoutGameState ? 0.5f : 0.4f);
        EXPECT_EQ(GetPlayerState()->ActiveObjectives.Num(), bWithoutGameState ? 0 : 1);
    }
    // Put back so that tear-down finds the world as it was.
    World->GameState = GameState;
    World->AuthorityGameMode = GameMode;
}
