/*
 * Checks how the game state gives joining players a side, moves the resource balances and decides
 * the match. Begin play fills five balances with 0.5 and clears the status, so a test that needs
 * other values sets them after StartMatch. Each tick then looks for a loss before a win and stops
 * looking once there is an outcome. The outcome raises DoGameCompletionLogic on the server, and on
 * a client the handler of the replicated status does the same. The last tests cover what is
 * replicated and what content may call or override.
 */
#include "Net/UnrealNetwork.h"
#include "RulesTestFixture.h"

namespace
{
using FEvents = std::vector<std::string>;

// A dedicated server without missions, so that the win test holds whenever no game player state
// has active objectives left.
class GameStateTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        CreateWorld(NM_DedicatedServer);
        SpawnGameMode();
    }
    // Counts what was raised since Raised was last cleared, so a check on one step has to clear it
    // first.
    int32 Completions() const { return CountOf(GameState, "DoGameCompletionLogic"); }
};
} // namespace

TEST_F(GameStateTest, FirstPlayerIsDevilAndLaterOnesAngelWhileADevilIsListed)
{
    // Taken before anyone joins, so that the three flushes below are one for each player.
    const int32 StateFlushes = GameState->GetNetDormancyFlushCount();
    AQelvPlayerState* First = AddPlayer();
    AQelvPlayerState* Second = AddPlayer();
    AQelvPlayerState* Third = AddPlayer();
    EXPECT_EQ(First->Duality, EPlayerDuality::Devil);
    EXPECT_EQ(Second->Duality, EPlayerDuality::Angel);
    EXPECT_EQ(Third->Duality, EPlayerDuality::Angel);
    for (const AQelvPlayerState* Player : {First, Second, Third})
    {
        EXPECT_EQ(EventsOf(Player), (FEvents{"OnDualityChanged"}));
        // The player state is flushed after the event, then the game state.
        EXPECT_EQ(RaisedBy(Player)[0].FlushesBefore, 0);
        EXPECT_EQ(Player->GetNetDormancyFlushCount(), 1);
    }
    EXPECT_EQ(GameState->GetNetDormancyFlushCount(), StateFlushes + 3);

    // With the Devil gone the next player is the Devil; one listed again counts itself.
    GameMode->Logout(Cast<APlayerController>(First->GetOwner()));
    AQelvPlayerState* Fourth = AddPlayer();
    EXPECT_EQ(Fourth->Duality, EPlayerDuality::Devil);
    // Fourth keeps its Devil side while off the list, so on its return the search finds a Devil
    // already there. Afterwards every listed player is an Angel.
    GameState->RemovePlayerState(Fourth);
    GameState->AddPlayerStateToArray(Fourth);
    EXPECT_EQ(Fourth->Duality, EPlayerDuality::Angel);
}

TEST_F(GameStateTest, PlayerStatesOfOtherClassesGetNoSide)
{
    AQelvPlayerState* Devil = AddPlayer();
    // A player state puts itself on the list when it is spawned, so this one needs no controller.
    auto* Plain = World->SpawnActor<APlayerState>(nullptr);
    EXPECT_EQ(GameState->PlayerArray, (TArray<APlayerState*>{Devil, Plain}));
    EXPECT_EQ(Plain->GetNetDormancyFlushCount(), 0);
    EXPECT_EQ(AddPlayer()->Duality, EPlayerDuality::Angel);
}

TEST_F(GameStateTest, BalancesMoveByTheSideAndStayWithinOne)
{
    StartMatch();
    ASSERT_EQ(GameState->ResourcesBalance, (TArray<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    struct FCase
    {
        float Start;
        EPlayerDuality Side;
        int32 Index;
        float Amount;
        float Result;
    };
    // The Devil subtracts the amount and the other sides, Unassigned included, add it; the result
    // is held between -1 and 1. So 0.9 + 0.25 stops at 1, -0.9 - 0.25 stops at -1, and a Devil
    // with -0.25 raises 0.5 to 0.75. Indexes 5 and -1 lie outside the five entries and change
    // nothing.
    const FCase Cases[] = {
        {0.5f, EPlayerDuality::Devil, 0, 0.25f, 0.25f},  {0.9f, EPlayerDuality::Angel, 1, 0.25f, 1.f},
        {-0.9f, EPlayerDuality::Devil, 2, 0.25f, -1.f},  {0.5f, EPlayerDuality::Unassigned, 3, 0.25f, 0.75f},
        {0.5f, EPlayerDuality::Devil, 4, -0.25f, 0.75f}, {0.5f, EPlayerDuality::Angel, 0, 5.f, 1.f},
        {0.5f, EPlayerDuality::Angel, 5, 0.25f, 0.5f},   {0.5f, EPlayerDuality::Angel, -1, 0.25f, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        GameState->ResourcesBalance = {Case.Start, Case.Start, Case.Start, Case.Start, Case.Start};
        const int32 Flushes = GameState->GetNetDormancyFlushCount();
        GameState->ChangeResourceBalance(Case.Side, Case.Index, Case.Amount);
        // All entries are compared, so a change that reached a neighbour would show. For an index
        // out of range each one must keep its start value.
        for (int32 Index = 0; Index < 5; ++Index)
        {
            EXPECT_EQ(GameState->ResourcesBalance[Index], Index == Case.Index ? Case.Result : Case.Start)
                << Case.Start << " " << Case.Index << " " << Case.Amount;
        }
        // Unlike a player joining, a balance change does not flush the dormancy of the game state.
        EXPECT_EQ(GameState->GetNetDormancyFlushCount(), Flushes);
    }
}

TEST_F(GameStateTest, BeginPlaySizesTheBalancesAndOnlyTheServerFillsThem)
{
    // Two entries too many and a finished status, both of which begin play has to replace.
    GameState->ResourcesBalance = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    GameState->GameStatus = EGameStatus::Lost;
    StartMatch();
    EXPECT_EQ(GameState->ResourcesBalance, (TArray<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(GameState->GameStatus, EGameStatus::Unassigned);

    FActorSpawnParameters AsReplica;
    // The match is already running, so the actor begins play inside SpawnActor. The role and the
    // received balances must be set before that, or begin play would treat it as the server's own.
    // The engine itself spells this member without the second "i".
    AsReplica.CustomPreSpawnInitalization = [](AActor* Actor)
    {
        Actor->SetRole(ROLE_SimulatedProxy);
        static_cast<AQelvGameState*>(Actor)->ResourcesBalance = {0.3f, 0.4f};
    };
    auto* ClientState = World->SpawnActor<AQelvGameState>(GameStateClass, FTransform(), AsReplica);
    // Without authority the array is only brought to five entries: the two received values stay
    // and the added ones are 0.
    EXPECT_EQ(ClientState->ResourcesBalance, (TArray<float>{0.3f, 0.4f, 0.f, 0.f, 0.f}));
}

TEST_F(GameStateTest, TheMatchIsLostByAnyBalanceAtZeroOrOneWithMoreThanOneEntry)
{
    struct FCase
    {
        float Balance;
        int32 Players;
        EGameStatus Status;
    };
    // No missions and no active objectives: the win test holds too, so loss must come first.
    const FCase Cases[] = {
        {0.f, 2, EGameStatus::Lost},    {1.f, 2, EGameStatus::Lost},    {-1.f, 3, EGameStatus::Lost},
        {0.0001f, 2, EGameStatus::Won}, {0.9999f, 2, EGameStatus::Won}, {0.f, 1, EGameStatus::Won},
        {1.f, 0, EGameStatus::Won},
    };
    for (const FCase& Case : Cases)
    {
        BeginCase(NM_DedicatedServer);
        SpawnGameMode();
        for (int32 Index = 0; Index < Case.Players; ++Index)
        {
            AddPlayer();
        }
        StartMatch();
        // Set after StartMatch, because begin play would put it back to 0.5.
        GameState->ResourcesBalance[3] = Case.Balance;
        Raised.clear();
        Tick();
        EXPECT_EQ(GameState->GameStatus, Case.Status) << Case.Balance << " " << Case.Players;
        EXPECT_EQ(Completions(), 1);
        // The outcome is final: later ticks test nothing.
        GameState->ResourcesBalance[3] = 0.5f;
        // With the balance at 0.5 and no objectives, a repeated test would now turn Lost into Won.
        Tick();
        EXPECT_EQ(GameState->GameStatus, Case.Status);
        EXPECT_EQ(Completions(), 1);
    }
}

TEST_F(GameStateTest, EveryEntryCountsForTheLossButOnlyGamePlayerStatesForTheWin)
{
    World->SpawnActor<APlayerState>(nullptr);
    AQelvPlayerState* Player = AddPlayer();
    // The objective holds off the win, which leaves the loss as the only outcome this test can
    // reach.
    Player->ActiveObjectives = {MakeObjective(0, 100.f, 0.5f)};
    StartMatch();
    Tick();
    EXPECT_EQ(GameState->GameStatus, EGameStatus::Unassigned);
    // There is only one game player, so this loses only if the plain player state is counted as
    // the second entry.
    GameState->ResourcesBalance[0] = 0.f;
    Tick();
    EXPECT_EQ(GameState->GameStatus, EGameStatus::Lost);
}

TEST_F(GameStateTest, PlayerStatesOfOtherClassesNeitherBlockNorDecideTheWin)
{
    struct FCase
    {
        const char* Name;
        bool bGamePlayer;
        bool bFinished;
        EGameStatus Status;
    };
    const FCase Cases[] = {
        {"another class alone", false, false, EGameStatus::Won},
        {"beside a finished player", true, true, EGameStatus::Won},
        {"beside a player with an objective left", true, false, EGameStatus::Unassigned},
    };
    for (const FCase& Case : Cases)
    {
        BeginCase(NM_DedicatedServer);
        SpawnGameMode();
        // The plain player state has no objectives to look at, so it must be passed over rather
        // than read as unfinished. The balances stay at 0.5, which rules out a loss in every case.
        World->SpawnActor<APlayerState>(nullptr);
        if (Case.bGamePlayer)
        {
            AQelvPlayerState* Player = AddPlayer();
            if (!Case.bFinished)
            {
                Player->ActiveObjectives = {MakeObjective(0, 100.f, 0.5f)};
            }
        }
        StartMatch();
        Tick();
        EXPECT_EQ(GameState->GameStatus, Case.Status) << Case.Name;
    }
}

TEST_F(GameStateTest, WithoutAGameModeOfTheGamesClassNothingIsDecided)
{
    // An empty list would be won at once.
    for (const bool bOtherClass : {false, true})
    {
        BeginCase(NM_DedicatedServer);
        if (bOtherClass)
        {
            FActorSpawnParameters Parameters;
            // The base game mode creates its game state while it is being spawned, so the class
            // has to be set before that; setting it on the returned actor would be too late.
            Parameters.CustomPreSpawnInitalization = [this](AActor* Actor)
            { static_cast<AGameModeBase*>(Actor)->GameStateClass = GameStateClass; };
            World->SpawnActor<AGameModeBase>(AGameModeBase::StaticClass(), FTransform(), Parameters);
            GameState = Cast<AQelvGameState>(World->GameState);
        }
        else
        {
            // Here the world has no game mode at all, so the state is spawned directly.
            GameState = World->SpawnActor<AQelvGameState>(GameStateClass);
        }
        ASSERT_NE(GameState, nullptr);
        StartMatch();
        TickUntil(2.f);
        EXPECT_EQ(GameState->GameStatus, EGameStatus::Unassigned) << bOtherClass;
        EXPECT_EQ(Completions(), 0);
    }
}

TEST_F(GameStateTest, ContentTicksBeforeTheOutcomeIsDecided)
{
    // Recording the content tick puts it in the same list as the completion event, which makes
    // their order visible.
    Record(GameStateClass, "ReceiveTick");
    StartMatch();
    Tick();
    EXPECT_EQ(EventsOf(GameState), (FEvents{"ReceiveTick", "DoGameCompletionLogic"}));
}

TEST_F(GameStateTest, WinNeedsEveryMissionCompletedOrFailedAndNoneActive)
{
    struct FCase
    {
        int32 Missions;
        int32 Completed;
        int32 Failed;
        int32 Active;
        bool bWon;
    };
    // Completed and failed must add up to exactly the number of missions: 3 + 2 wins with five,
    // but not with four, and 2 + 2 falls short of five. One active objective blocks the win even
    // when the sum is right.
    const FCase Cases[] = {
        {5, 3, 2, 0, true}, {5, 3, 2, 1, false}, {4, 3, 2, 0, false}, {5, 5, 0, 0, true}, {5, 2, 2, 0, false},
    };
    for (const FCase& Case : Cases)
    {
        BeginCase(NM_DedicatedServer);
        SpawnGameMode();
        AQelvPlayerState* Player = AddPlayer();
        Settings()->NumberOfInitialMission = 0;
        SetTemplateCount(Case.Missions);
        // The missions are never handed out: nobody may fall below the minimum.
        GameMode->MinConcurrentObjectives = 0;
        // With a maximum of 0 the player's lists hold just what is put there below.
        GameMode->MaxConcurrentObjectives = 0;
        Settings()->MissionsInterval = 1000.f;
        StartMatch();
        // Only the number of entries matters to the win test, so default ones are enough.
        Player->CompletedObjectives.SetNum(Case.Completed);
        Player->FailedObjectives.SetNum(Case.Failed);
        for (int32 Index = 0; Index < Case.Active; ++Index)
        {
            Player->ActiveObjectives.Add(MakeObjective(Index, 100.f, 0.5f));
        }
        Tick();
        EXPECT_EQ(GameState->GameStatus, Case.bWon ? EGameStatus::Won : EGameStatus::Unassigned)
            << Case.Missions << " " << Case.Completed << " " << Case.Failed << " " << Case.Active;
    }
}

TEST_F(GameStateTest, TheNativeClassNeverTicksSoNeverDecides)
{
    BeginCase(NM_DedicatedServer);
    // A spawned game mode copies its values from the default object, so the class has to be
    // changed before SpawnGameMode. The check below makes sure that the native state is really the
    // one in use.
    static_cast<AQelvGameMode*>(GameModeClass->GetDefaultObject())->GameStateClass = AQelvGameState::StaticClass();
    SpawnGameMode();
    ASSERT_EQ(GameState->GetClass(), AQelvGameState::StaticClass());
    StartMatch();
    // This empty match would be won on the first tick if the state ticked.
    TickUntil(5.f);
    EXPECT_FALSE(GameState->IsActorTickEnabled());
    EXPECT_EQ(GameState->GameStatus, EGameStatus::Unassigned);
}

TEST_F(GameStateTest, AClientAnnouncesTheOutcomeThroughTheStatusHandler)
{
    const FProperty* Status = AQelvGameState::StaticClass()->FindPropertyByName(FName("GameStatus"));
    struct FCase
    {
        EGameStatus Received;
        int32 Completions;
    };
    const FCase Cases[] = {{EGameStatus::Unassigned, 0}, {EGameStatus::Won, 1}, {EGameStatus::Lost, 1}};
    for (const FCase& Case : Cases)
    {
        Raised.clear();
        const EGameStatus Old = GameState->GameStatus;
        // Writing the value and then calling the handler with the old one stands in for an update
        // from the server. Unassigned announces nothing, while Won and Lost each announce once.
        GameState->GameStatus = Case.Received;
        Net::CallRepNotify(GameState, Status, &Old);
        EXPECT_EQ(Completions(), Case.Completions);
    }

    TArray<FLifetimeProperty> Props;
    GameState->GetLifetimeReplicatedProps(Props);
    // The status comes first and is the one with a handler; the balances replicate without one.
    ASSERT_EQ(Props.Num(), 2);
    EXPECT_EQ(Props[0].Property, Status);
    EXPECT_EQ(Props[1].Property->GetName(), FString("ResourcesBalance"));
    EXPECT_TRUE(Props[1].Property->RepNotifyFunc.IsNone());
}

TEST_F(GameStateTest, ContentSeesTheOutcomeEventAndTheColourQueryAsCallable)
{
    struct FCase
    {
        const char* Name;
        uint32 Flags;
    };
    const FCase Cases[] = {
        {"DoGameCompletionLogic", FUNC_Event | FUNC_BlueprintEvent | FUNC_Native | FUNC_BlueprintCallable},
        {"GetResourceColor",
         FUNC_Event | FUNC_BlueprintEvent | FUNC_Native | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const},
        {"OnRep_GameStatus", FUNC_Native | FUNC_Final},
    };
    for (const FCase& Case : Cases)
    {
        const UFunction* Function = GameState->FindFunction(FName(Case.Name));
        ASSERT_NE(Function, nullptr) << Case.Name;
        EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Flags)) << Case.Name;
        // Of these four flags, the ones a case does not list must be absent. For
        // DoGameCompletionLogic that leaves pure and final, and for OnRep_GameStatus event,
        // callable and pure. The other flags are checked only when listed.
        const uint32 Unwanted = (FUNC_Event | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Final) & ~Case.Flags;
        EXPECT_FALSE(Function->HasAnyFunctionFlags(Unwanted)) << Case.Name;
    }
}

TEST_F(GameStateTest, ResourceColourIsWhiteUnlessContentAnswers)
{
    EXPECT_EQ(GameState->GetResourceColor(3), FColor(255, 255, 255, 255));
    UContentClass* Coloured = UContentClass::Create(Content, FName("BP_ColouredState"), AQelvGameState::StaticClass());
    Coloured->SetEventImplementation(FName("GetResourceColor"),
                                     [](UObject*, void* Parms)
                                     {
                                         // The block holds the argument first and the return value
                                         // second, so the override answers by writing the second
                                         // element. The index goes into the red channel, which
                                         // shows that the argument 3 arrived.
                                         auto& Block = *static_cast<std::tuple<int32, FColor>*>(Parms);
                                         std::get<1>(Block) = FColor(uint8(std::get<0>(Block)), 0, 0, 255);
                                     });
    auto* State = World->SpawnActor<AQelvGameState>(Coloured);
    EXPECT_EQ(State->GetResourceColor(3), FColor(3, 0, 0, 255));
}
