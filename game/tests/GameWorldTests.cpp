/*
 * Checks the free functions that find the game world, its match objects, its clock and its local
 * player. They start from GEngine, so their results depend on the active machine scope and on the
 * order in which world contexts were made; the local-player functions also take a context object
 * that can lead into another world. The tests first set up worlds and players, then compare the
 * lookups with those objects or with null. Null is the expected answer wherever something is
 * absent or is not of the game's class.
 */
#include "RulesTestFixture.h"

#include <bit>
#include <cmath>
#include <limits>

namespace
{
// NaN compares false with every number, so these rows catch an unset check written as Stamp <= 0,
// which would let NaN through as a set stamp.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The unnamed namespace keeps this class apart from the fixture of the same name in
// GameTestFixture.h.
class GameWorldTest : public RulesTest
{
protected:
    // A controller of Class in World, spawned as the engine spawns a joining player's.
    static APlayerController* SpawnController(UWorld* InWorld, UClass* Class, bool bLocal)
    {
        FActorSpawnParameters Parameters;
        // The flag is set in the pre-spawn hook so that it already holds while the spawn runs, not
        // just after SpawnActor returns.
        Parameters.CustomPreSpawnInitalization = [bLocal](AActor* Actor)
        { static_cast<APlayerController*>(Actor)->bIsLocalPlayerController = bLocal; };
        return InWorld->SpawnActor<APlayerController>(Class, FTransform(), Parameters);
    }
};
} // namespace

TEST_F(GameWorldTest, OnlyWorldsOfTheGameTypesAreGameWorlds)
{
    struct FCase
    {
        EWorldType::Type Type;
        bool bGame;
    };
    const FCase Cases[] = {
        {EWorldType::None, false},   {EWorldType::Game, true},           {EWorldType::Editor, false},
        {EWorldType::PIE, true},     {EWorldType::EditorPreview, false}, {EWorldType::GamePreview, true},
        {EWorldType::GameRPC, true}, {EWorldType::Inactive, false},
    };
    for (const FCase& Case : Cases)
    {
        // A new machine for each row starts without the contexts of earlier rows. On a shared one,
        // the world of the Game row would also answer for the Editor row, which expects null.
        FMachine Other("Other");
        FMachine::FScope OtherScope(Other);
        UWorld* Made = UWorld::CreateWorld(Case.Type, FName("Map"));
        // The context and the world get the same type, so this test does not tell which of the two
        // the lookup reads.
        GEngine->CreateNewWorldContext(Case.Type).SetCurrentWorld(Made);
        EXPECT_EQ(GetGameWorld(), Case.bGame ? Made : nullptr) << int(Case.Type);
    }
}

TEST_F(GameWorldTest, TheFirstGameWorldContextServesEveryLookup)
{
    UWorld* Editor = CreateWorld(NM_Standalone, AQelvWorldSettings::StaticClass(), "EditorMap", EWorldType::Editor);
    // A game context that holds no world must be passed over; a search that stopped at the first
    // game context would return null.
    GEngine->CreateNewWorldContext(EWorldType::Game);
    UWorld* First = CreateWorld(NM_Standalone, AQelvWorldSettings::StaticClass(), "First", EWorldType::PIE);
    UWorld* Second = CreateWorld(NM_Standalone, AQelvWorldSettings::StaticClass(), "Second", EWorldType::PIE);
    // SpawnGameMode works on World, so the only game mode goes into Second, and the mode and state
    // lookups, which look in First, must come back empty.
    World = Second;
    SpawnGameMode();
    // A decoy: a local controller in the editor world, which a search through all worlds would
    // meet first.
    SpawnController(Editor, AQelvPlayerController::StaticClass(), true);
    APlayerController* InFirst = SpawnController(First, AQelvPlayerController::StaticClass(), true);
    APlayerController* InSecond = SpawnController(Second, AQelvPlayerController::StaticClass(), true);
    // Different clocks show whose time is read: with a stamp of 1, First gives 3 - 1 = 2 where
    // Second would give 6.
    First->TimeSeconds = 3.f;
    Second->TimeSeconds = 7.f;

    EXPECT_EQ(GetGameWorld(), First);
    EXPECT_EQ(GetGameTime(), 3.f);
    EXPECT_EQ(GetElapsedGameTime(1.f), 2.f);
    EXPECT_EQ(GetQelvWorldSettings(), First->GetWorldSettings());
    // The second world's match objects are never found, even from inside it.
    EXPECT_EQ(GetQelvGameMode(), nullptr);
    EXPECT_EQ(GetQelvGameState(), nullptr);
    EXPECT_EQ(GetLocalPlayerController(nullptr), InFirst);
    // Only a context object leads the local-player lookup into its own world.
    EXPECT_EQ(GetLocalPlayerController(InSecond), InSecond);
    EXPECT_EQ(GetLocalPlayerController(Second), InSecond);
}

TEST_F(GameWorldTest, UnsetStampsHaveTheUnsetElapsedTime)
{
    CreateWorld();
    Tick(10.f);
    struct FCase
    {
        float Stamp;
        float Elapsed;
    };
    // A stamp counts as set only when it is above zero, with no tolerance: 0.001 is set, -0 is
    // not. A stamp in the future gives a negative time, as 10 - 12 = -2.
    const FCase Cases[] = {{0.f, 3.4e38f}, {-0.f, 3.4e38f}, {-1.f, 3.4e38f}, {NaN, 3.4e38f},
                           {10.f, 0.f},    {12.f, -2.f},    {4.f, 6.f},      {0.001f, 10.f - 0.001f}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(GetElapsedGameTime(Case.Stamp), Case.Elapsed) << Case.Stamp;
    }
    // The unset value is finite, just below the largest float (0x7F7FFFFF), so it still compares
    // and subtracts as an ordinary number.
    EXPECT_EQ(std::bit_cast<uint32>(GetElapsedGameTime(0.f)), 0x7F7FC99Eu);
}

TEST_F(GameWorldTest, WithinDurationNeedsASetStartAndCountsTheLastInstant)
{
    CreateWorld();
    Tick(10.f);
    struct FCase
    {
        float Start;
        float Duration;
        bool bWithin;
    };
    // The test is elapsed <= duration: from 4 to 10 is 6, within 6 but not within 5.999. For a
    // start at 12 the elapsed time is -2, within -2; for 11 it is -1, which is not.
    const FCase Cases[] = {
        {0.f, 1e30f, false},  {-5.f, 1e30f, false}, {NaN, 1e30f, false}, {4.f, 6.f, true},
        {4.f, 5.999f, false}, {12.f, -2.f, true},   {11.f, -2.f, false}, {4.f, NaN, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(IsWithinDuration(Case.Start, Case.Duration), Case.bWithin) << Case.Start << " " << Case.Duration;
    }
}

TEST_F(GameWorldTest, WithoutAnEngineEveryLookupIsNoneAndTheClockReadsZero)
{
    CreateWorld();
    SpawnGameMode();
    AddPlayer(true);
    Tick(10.f);
    // The engine is put back at the end, so the checks between use EXPECT: a failed ASSERT would
    // leave the test with GEngine still null.
    UEngine* Engine = GEngine;
    GEngine = nullptr;
    EXPECT_EQ(GetGameWorld(), nullptr);
    EXPECT_EQ(GetQelvGameMode(), nullptr);
    EXPECT_EQ(GetQelvGameState(), nullptr);
    EXPECT_EQ(GetQelvWorldSettings(), nullptr);
    EXPECT_EQ(GetGameTime(), 0.f);
    // With the clock at 0 a set stamp still subtracts: 0 - 1 = -1. Likewise a start of 0.5 gives
    // -0.5, within a duration of 0.
    EXPECT_EQ(GetElapsedGameTime(1.f), -1.f);
    EXPECT_TRUE(IsWithinDuration(0.5f, 0.f));
    EXPECT_EQ(GetLocalPlayerController(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayerState(nullptr), nullptr);
    GEngine = Engine;
}

TEST_F(GameWorldTest, TheLocalPlayerIsTheFirstLiveLocalGameController)
{
    CreateWorld(NM_ListenServer);
    SpawnGameMode();
    AQelvPlayerState* Remote = AddPlayer(false);
    APlayerController* Stale = SpawnController(World, AQelvPlayerController::StaticClass(), true);
    SpawnController(World, APlayerController::StaticClass(), true);
    AQelvPlayerState* Local = AddPlayer(true);
    AddPlayer(true);
    // Collecting the controller leaves a stale entry at index 1 of the world's list, which the
    // search must step over, as it must the remote controller before it and the engine-class one
    // after it.
    Stale->MarkPendingKill();
    CollectGarbage();
    ASSERT_TRUE(World->GetPlayerControllerIterator()[1].IsStale());

    // A null context means the game world.
    AQelvPlayerController* Found = GetLocalPlayerController(nullptr);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->PlayerState, Local);
    EXPECT_NE(Found->PlayerState, Remote);
    EXPECT_EQ(GetLocalPlayerState(nullptr), Local);
    // Without this check, two nulls would pass the comparison that follows.
    ASSERT_NE(GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayer(nullptr), Found->GetPawn());
    EXPECT_EQ(GetLocalPlayer(Found), Found->GetPawn());

    // The player state does not depend on the pawn, nor on its class.
    APawn* OtherPawn = World->SpawnActor<APawn>(nullptr);
    // A pawn of the engine's class is not a game character, so the player lookup gives null while
    // the controller keeps its player state.
    Found->Possess(OtherPawn);
    EXPECT_EQ(GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayerState(nullptr), Local);
    Found->UnPossess();
    EXPECT_EQ(GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayerState(nullptr), Local);

    // A context object in no world has no local player, whatever the game world holds.
    EXPECT_EQ(GetLocalPlayerController(Content), nullptr);
    EXPECT_EQ(GetLocalPlayerState(Content), nullptr);
}

TEST_F(GameWorldTest, ADedicatedServerHasNoLocalPlayer)
{
    CreateWorld(NM_DedicatedServer);
    SpawnGameMode();
    AddPlayer();
    AddPlayer();
    EXPECT_EQ(GetLocalPlayerController(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayer(nullptr), nullptr);
    EXPECT_EQ(GetLocalPlayerState(nullptr), nullptr);
    EXPECT_EQ(GetQelvGameMode(), GameMode);
    EXPECT_EQ(GetQelvGameState(), GameState);
}

TEST_F(GameWorldTest, AClientHasAGameStateButNoGameMode)
{
    CreateWorld(NM_Client);
    auto* State = World->SpawnActor<AQelvGameState>(GameStateClass);
    // No game mode exists here to make the state, so the test installs it by hand.
    World->GameState = State;
    EXPECT_EQ(GetQelvGameMode(), nullptr);
    EXPECT_EQ(GetQelvGameState(), State);
}

TEST_F(GameWorldTest, MatchObjectsOfTheEngineClassesAreNone)
{
    CreateWorld(NM_Standalone, AWorldSettings::StaticClass());
    World->SpawnActor<AGameModeBase>(nullptr);
    // The engine's objects do exist, so the null results below come from their class and not from
    // an empty world.
    EXPECT_NE(World->GetAuthGameMode(), nullptr);
    EXPECT_NE(World->GameState, nullptr);
    EXPECT_EQ(GetQelvWorldSettings(), nullptr);
    EXPECT_EQ(GetQelvGameMode(), nullptr);
    EXPECT_EQ(GetQelvGameState(), nullptr);
}

TEST_F(GameWorldTest, EachMachineFindsItsOwnGameWorld)
{
    CreateWorld(NM_ListenServer);
    SpawnGameMode();
    AQelvPlayerState* Host = AddPlayer(true);
    UWorld* ServerWorld = World;
    // Declared outside the block so that the client machine is still alive when the server's
    // lookups are checked again after the scope ends.
    FMachine Client("Client");
    {
        FMachine::FScope ClientScope(Client);
        UWorld* ClientWorld = UWorld::CreateWorld(EWorldType::Game, FName("Arena"));
        ClientWorld->SetNetMode(NM_Client);
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(ClientWorld);
        auto* ClientState = ClientWorld->SpawnActor<AQelvGameState>(GameStateClass);
        ClientWorld->GameState = ClientState;
        ClientWorld->TimeSeconds = 4.f;
        EXPECT_EQ(GetGameWorld(), ClientWorld);
        EXPECT_EQ(GetQelvGameMode(), nullptr);
        EXPECT_EQ(GetQelvGameState(), ClientState);
        EXPECT_EQ(GetQelvWorldSettings(), nullptr);
        EXPECT_EQ(GetGameTime(), 4.f);
        EXPECT_EQ(GetLocalPlayerState(nullptr), nullptr);
        // Both worlds have the same path, so this shows that objects are found by name per machine
        // as well.
        EXPECT_EQ(FindObject<UWorld>(nullptr, "/Game/Maps/Arena.Arena"), ClientWorld);
    }
    EXPECT_EQ(GetGameWorld(), ServerWorld);
    EXPECT_EQ(GetQelvGameMode(), GameMode);
    EXPECT_EQ(GetLocalPlayerState(nullptr), Host);
    EXPECT_EQ(FindObject<UWorld>(nullptr, "/Game/Maps/Arena.Arena"), ServerWorld);
}
