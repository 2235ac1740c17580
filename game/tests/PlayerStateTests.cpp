/*
 * Checks how a player state moves objectives between its active, completed and failed lists, and
 * which events it raises on the way. Tests fill the lists by hand, set the clock and then tick,
 * complete an objective or deliver a list as replication would. They compare the order of the
 * recorded events and the count of net dormancy flushes. The server expires objectives, while a
 * client only warns about them and stamps the ones it receives. The last two tests check the
 * replicated properties and the reflected functions.
 */
#include "Net/UnrealNetwork.h"
#include "RulesTestFixture.h"

namespace
{
using FEvents = std::vector<std::string>;

// A standalone match without missions: the game mode hands out nothing, so each test sets the
// player's lists itself.
class PlayerStateTest : public RulesTest
{
protected:
    void SetUp() override
    {
        // The order matters: the game mode is spawned into the created world, and the player joins
        // before the match starts. Clearing Raised at the end drops the events of this setup, so a
        // test sees only its own.
        RulesTest::SetUp();
        CreateWorld();
        SpawnGameMode();
        Player = AddPlayer(true);
        StartMatch();
        Raised.clear();
    }
    // Advances the clock to Time without ticking the actors.
    void SetTime(float Time) { World->TimeSeconds = Time; }
    // Applies a list that arrived from the server the way a client does: the new value, then the
    // change handler with the list this machine held before.
    void ReceiveList(TArray<FQelvObjective> AQelvPlayerState::*List, const char* Name, TArray<FQelvObjective> Value)
    {
        // The old list must be copied before it is replaced, because the handler compares the two.
        // Value is passed by value, so a caller may build it from elements of the current list.
        const TArray<FQelvObjective> Old = Player->*List;
        Player->*List = std::move(Value);
        Net::CallRepNotify(Player, AQelvPlayerState::StaticClass()->FindPropertyByName(FName(Name)), &Old);
    }

    AQelvPlayerState* Player = nullptr;
};
} // namespace

TEST_F(PlayerStateTest, TwoObjectivesExpiringInOneTickFailTogether)
{
    // The arguments are id, duration and stamp. The tick brings the clock to 5, so 4 seconds have
    // passed since stamp 1: more than the 2 and 3 seconds of objectives 0 and 2, but not the 40 of
    // objective 1.
    Player->ActiveObjectives = {MakeObjective(0, 2.f, 1.f), MakeObjective(1, 40.f, 1.f), MakeObjective(2, 3.f, 1.f)};
    const int32 Flushes = Player->GetNetDormancyFlushCount();
    SetTime(4.5f);
    Tick(0.5f);

    EXPECT_EQ(IdsOf(Player->ActiveObjectives), (std::vector<int32>{1}));
    // The list is walked from its end, so objective 2 fails before objective 0. Each event is
    // still raised once for both.
    EXPECT_EQ(IdsOf(Player->FailedObjectives), (std::vector<int32>{2, 0}));
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnActiveObjectiveChanged", "OnObjectiveFailed"}));
    // The change event comes before any flush and the failure event after the first one; the
    // second flush follows it.
    EXPECT_EQ(RaisedBy(Player)[0].FlushesBefore, Flushes);
    EXPECT_EQ(RaisedBy(Player)[1].FlushesBefore, Flushes + 1);
    EXPECT_EQ(Player->GetNetDormancyFlushCount(), Flushes + 2);
}

TEST_F(PlayerStateTest, ExpiryIsStrictAndUnsetStampsFailAtOnce)
{
    struct FCase
    {
        float Stamp;
        float Duration;
        bool bFails;
    };
    // At game time 10.5.
    const FCase Cases[] = {
        {0.5f, 10.f, false}, {0.5f, 9.999f, true}, {0.f, 1e30f, true},
        {-1.f, 1e30f, true}, {11.f, -0.5f, false}, {11.f, -0.6f, true},
    };
    for (const FCase& Case : Cases)
    {
        Player->ActiveObjectives = {MakeObjective(0, Case.Duration, Case.Stamp)};
        Player->FailedObjectives.Empty();
        SetTime(10.f);
        Tick(0.5f);
        EXPECT_EQ(Player->FailedObjectives.Num(), Case.bFails ? 1 : 0) << Case.Stamp << " " << Case.Duration;
    }
}

TEST_F(PlayerStateTest, QuarterTimeWarningFiresOncePerCrossing)
{
    struct FCase
    {
        float Duration;
        float LastRemaining;
        float Elapsed;
        bool bWarns;
    };
    // On a client, which expires nothing, so that only the warning rule decides.
    Player->SetRole(ROLE_SimulatedProxy);
    // A warning needs a remembered time that is positive and at least a quarter of the duration,
    // and a new remaining time below that quarter. With duration 40 the quarter is 10: after 30.5
    // seconds 9.5 remain, so a remembered 10 or 10.5 warns. A remembered 9.5 has already crossed,
    // and -1 means that no earlier tick has measured it.
    const FCase Cases[] = {
        {40.f, 10.5f, 30.f, false},                            // exactly a quarter left
        {40.f, 10.f, 30.5f, true},                             // from exactly a quarter to below it
        {40.f, 10.5f, 30.5f, true}, {40.f, 9.5f, 31.f, false}, // already below
        {40.f, -1.f, 35.f, false},                             // first tick on this machine
        {40.f, 10.5f, 45.f, true},                             // overdue, but clients expire nothing
        {0.f, 0.f, 30.5f, false},                              // remembered time not positive
        {0.f, 0.5f, 30.5f, true},
    };
    for (const FCase& Case : Cases)
    {
        FQelvObjective Objective = MakeObjective(0, Case.Duration, 1.f);
        Objective.LastRemainingTime = Case.LastRemaining;
        Player->ActiveObjectives = {Objective};
        Raised.clear();
        // The tick adds the missing half second, so the rule sees exactly Elapsed seconds since
        // stamp 1.
        SetTime(1.f + Case.Elapsed - 0.5f);
        Tick(0.5f);
        EXPECT_EQ(CountOf(Player, "OnObjectiveQuarterLeft"), Case.bWarns ? 1 : 0) << Case.LastRemaining;
        ASSERT_EQ(Player->ActiveObjectives.Num(), 1);
        // The remaining time is stored whether or not a warning was raised; the next tick needs it
        // to detect a crossing.
        EXPECT_EQ(Player->ActiveObjectives[0].LastRemainingTime, Case.Duration - Case.Elapsed);
    }
}

TEST_F(PlayerStateTest, AnObjectiveThatFailsOnTheServerRaisesNoWarningThere)
{
    FQelvObjective Objective = MakeObjective(0, 40.f, 1.f);
    Objective.LastRemainingTime = 10.5f;
    // Two copies share the remembered 10.5 seconds and differ in id and stamp. At time 42
    // objective 0 has run for 41 seconds, while objective 1 has run for 30.5 and has 9.5 left,
    // just under its quarter.
    Player->ActiveObjectives = {Objective, Objective};
    Player->ActiveObjectives[1].ObjectiveId = 1;
    Player->ActiveObjectives[1].AddedTimestamp = 11.5f;
    SetTime(41.5f);
    Tick(0.5f);
    // Objective 0 failed (41 s of 40) without a warning; objective 1 crossed its quarter.
    EXPECT_EQ(IdsOf(Player->FailedObjectives), (std::vector<int32>{0}));
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnActiveObjectiveChanged", "OnObjectiveFailed", "OnObjectiveQuarterLeft"}));

    // A client never expires: it warns on its own clock while the objective stays listed.
    Player->SetRole(ROLE_SimulatedProxy);
    // The same overdue objective again, now as a client. The clock reaches 42.5 and the remaining
    // time falls from 10.5 to -1.5, which crosses the quarter.
    Player->ActiveObjectives = {Objective};
    Raised.clear();
    Tick(0.5f);
    EXPECT_EQ(IdsOf(Player->ActiveObjectives), (std::vector<int32>{0}));
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnObjectiveQuarterLeft"}));
}

TEST_F(PlayerStateTest, ContentTicksBeforeTheExpiryAndTheWarning)
{
    // The content tick is recorded on request; the event lists of the other tests do not include
    // it.
    Record(PlayerStateClass, "ReceiveTick");
    FQelvObjective Crossing = MakeObjective(1, 40.f, 1.f);
    Crossing.LastRemainingTime = 10.5f;
    // At 31.5, objective 0 is long overdue and the other has 9.5 of 40 seconds left, so one tick
    // causes both an expiry and a warning.
    Player->ActiveObjectives = {MakeObjective(0, 2.f, 1.f), Crossing};
    SetTime(31.f);
    Tick(0.5f);
    EXPECT_EQ(EventsOf(Player),
              (FEvents{"ReceiveTick", "OnActiveObjectiveChanged", "OnObjectiveFailed", "OnObjectiveQuarterLeft"}));
}

TEST_F(PlayerStateTest, TheHandlerStampsOnlyStampsBelowZero)
{
    Player->ActiveObjectives = {MakeObjective(0, 35.f, -1.f), MakeObjective(1, 35.f, -0.001f),
                                MakeObjective(2, 35.f, 0.f), MakeObjective(3, 35.f, 0.5f)};
    SetTime(8.f);
    // Old and new list are the same, so nothing but the stamping is at work here.
    Player->OnRep_ActiveObjectives(Player->ActiveObjectives);
    std::vector<float> Stamps;
    for (const FQelvObjective& Objective : Player->ActiveObjectives)
    {
        Stamps.push_back(Objective.AddedTimestamp);
    }
    // A stamp below 0 becomes the current time plus 0.001, while 0 stays as it is. The small
    // addition keeps a stamp given at time 0 above zero; a stamp of exactly 0 would fail on the
    // next server tick.
    EXPECT_EQ(Stamps, (std::vector<float>{8.f + 0.001f, 8.f + 0.001f, 0.f, 0.5f}));
}

TEST_F(PlayerStateTest, CompletingMovesTheLastObjectiveWithThatId)
{
    // Id 7 appears twice, at indexes 1 and 3, to show which one is taken. Objective 5 is left
    // without a stamp.
    Player->ActiveObjectives = {MakeObjective(4, 35.f, 1.f), MakeObjective(7, 20.f, 2.f), MakeObjective(5),
                                MakeObjective(7, 30.f, 3.f)};
    Player->ActiveObjectives[3].LastRemainingTime = 12.f;
    const int32 Flushes = Player->GetNetDormancyFlushCount();
    SetTime(6.f);
    Player->CompleteObjective(7);

    // The search takes the last match, at index 3, and the remaining objectives keep their order.
    EXPECT_EQ(IdsOf(Player->ActiveObjectives), (std::vector<int32>{4, 7, 5}));
    EXPECT_EQ(Player->ActiveObjectives[1].AddedTimestamp, 2.f);
    // The unstamped objective is stamped by the handler that the completion runs.
    EXPECT_EQ(Player->ActiveObjectives[2].AddedTimestamp, 6.f + 0.001f);
    ASSERT_EQ(Player->CompletedObjectives.Num(), 1);
    // The objective moves as a whole, with its original stamp and remembered time.
    EXPECT_EQ(Player->CompletedObjectives[0].AddedTimestamp, 3.f);
    EXPECT_EQ(Player->CompletedObjectives[0].LastRemainingTime, 12.f);
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnActiveObjectiveChanged", "OnObjectiveCompleted"}));
    // Completion flushes once, after both events, whereas an expiry flushes twice.
    EXPECT_EQ(RaisedBy(Player)[1].FlushesBefore, Flushes);
    EXPECT_EQ(Player->GetNetDormancyFlushCount(), Flushes + 1);

    Raised.clear();
    // An id that is not active changes no list, raises no event and causes no flush.
    Player->CompleteObjective(9);
    EXPECT_EQ(IdsOf(Player->ActiveObjectives), (std::vector<int32>{4, 7, 5}));
    EXPECT_EQ(Player->CompletedObjectives.Num(), 1);
    EXPECT_TRUE(EventsOf(Player).empty());
    EXPECT_EQ(Player->GetNetDormancyFlushCount(), Flushes + 1);
}

TEST_F(PlayerStateTest, HasObjectiveSearchesAllThreeLists)
{
    Player->ActiveObjectives = {MakeObjective(1)};
    Player->CompletedObjectives = {MakeObjective(2)};
    Player->FailedObjectives = {MakeObjective(3)};
    // Ids 0 and 4 lie just outside the listed ones and are in none of the lists.
    for (int32 Id = 0; Id <= 4; ++Id)
    {
        EXPECT_EQ(Player->HasObjective(Id), Id >= 1 && Id <= 3) << Id;
    }
}

TEST_F(PlayerStateTest, ClientUpdatesRaiseEventsByTheLengthsOfTheLists)
{
    SetTime(8.f);
    // A player state received with objectives already listed: every handler runs against empty lists.
    ReceiveList(&AQelvPlayerState::ActiveObjectives, "ActiveObjectives", {MakeObjective(1), MakeObjective(2)});
    ReceiveList(&AQelvPlayerState::CompletedObjectives, "CompletedObjectives", {MakeObjective(3)});
    ReceiveList(&AQelvPlayerState::FailedObjectives, "FailedObjectives", {MakeObjective(4)});
    // Two objectives arriving together raise OnNewObjective once, because the handler looks at
    // whether the list grew and not at how many were added.
    EXPECT_EQ(EventsOf(Player),
              (FEvents{"OnNewObjective", "OnActiveObjectiveChanged", "OnObjectiveCompleted", "OnObjectiveFailed"}));
    EXPECT_EQ(Player->ActiveObjectives[0].AddedTimestamp, 8.f + 0.001f);
    EXPECT_EQ(Player->ActiveObjectives[1].AddedTimestamp, 8.f + 0.001f);

    // One removed and one added: same length, no new-objective event, but the delegate.
    Raised.clear();
    SetTime(9.f);
    // The list goes from two entries to two, so the replaced objective is not reported as new. The
    // kept one brings its stamp along, and only the newcomer is stamped at 9.
    ReceiveList(&AQelvPlayerState::ActiveObjectives, "ActiveObjectives",
                {Player->ActiveObjectives[1], MakeObjective(5)});
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnActiveObjectiveChanged"}));
    EXPECT_EQ(Player->ActiveObjectives[0].AddedTimestamp, 8.f + 0.001f);
    EXPECT_EQ(Player->ActiveObjectives[1].AddedTimestamp, 9.f + 0.001f);

    // Two completions in one update raise the event once.
    Raised.clear();
    // The completed list grows from one to three for a single event, while the failed list stays
    // at one and raises none.
    ReceiveList(&AQelvPlayerState::CompletedObjectives, "CompletedObjectives",
                {MakeObjective(3), MakeObjective(2), MakeObjective(5)});
    ReceiveList(&AQelvPlayerState::FailedObjectives, "FailedObjectives", {MakeObjective(4)});
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnObjectiveCompleted"}));
}

TEST_F(PlayerStateTest, SideHandlerRaisesTheSideEvent)
{
    // The old value must have the property's own type, since it is handed over by address.
    const EPlayerDuality Old = Player->Duality;
    Player->Duality = EPlayerDuality::Angel;
    Net::CallRepNotify(Player, AQelvPlayerState::StaticClass()->FindPropertyByName(FName("Duality")), &Old);
    EXPECT_EQ(EventsOf(Player), (FEvents{"OnDualityChanged"}));
}

TEST_F(PlayerStateTest, ReplicatedPropertiesFollowTheBaseList)
{
    TArray<FLifetimeProperty> Props;
    Player->GetLifetimeReplicatedProps(Props);
    std::vector<std::string> Names;
    for (const FLifetimeProperty& Prop : Props)
    {
        const FName Handler = Prop.Property->RepNotifyFunc;
        // Writes each property as name/handler; the part after the slash is empty where no handler
        // exists.
        Names.push_back(Prop.Property->GetName().ToStdString() + "/" +
                        (Handler.IsNone() ? std::string() : Handler.ToString().ToStdString()));
        EXPECT_EQ(Prop.Condition, COND_None);
        EXPECT_EQ(Prop.RepNotifyCondition, REPNOTIFY_OnChanged);
    }
    // The base class's three properties come first, then those of this class in a fixed order.
    const std::vector<std::string> Expected = {"PlayerNamePrivate/",
                                               "PlayerId/",
                                               "bIsInactive/OnRep_bIsInactive",
                                               "Duality/OnRep_Duality",
                                               "ActiveObjectives/OnRep_ActiveObjectives",
                                               "CompletedObjectives/OnRep_CompletedObjectives",
                                               "FailedObjectives/OnRep_FailedObjectives"};
    EXPECT_EQ(Names, Expected);
}

TEST(PlayerStateSurfaceTest, ContentImplementsTheFivePublicEventsAndTheEngineCallsTheHandlers)
{
    // This test uses no fixture, so it starts the engine itself before it asks for the class.
    FEngineLoop::PreInit();
    struct FExpected
    {
        const char* Name;
        uint32 Flags;
        const char* Parameter;
    };
    const uint32 ImplementableEvent = FUNC_Event | FUNC_BlueprintEvent | FUNC_Public;
    const uint32 Handler = FUNC_Native | FUNC_Final | FUNC_Public;
    const FExpected Functions[] = {
        {"OnDualityChanged", ImplementableEvent, nullptr},
        {"OnNewObjective", ImplementableEvent, nullptr},
        {"OnObjectiveCompleted", ImplementableEvent, nullptr},
        {"OnObjectiveFailed", ImplementableEvent, nullptr},
        {"OnObjectiveQuarterLeft", ImplementableEvent, nullptr},
        {"OnRep_Duality", Handler, nullptr},
        {"OnRep_ActiveObjectives", Handler, "oldActiveObjectives"},
        {"OnRep_CompletedObjectives", Handler, "oldCompletedObjectives"},
        {"OnRep_FailedObjectives", Handler, "oldFailedObjectives"},
    };
    const UClass* Class = AQelvPlayerState::StaticClass();
    // The exact count means that a further reflected function fails here. CompleteObjective and
    // HasObjective, which the tests above call from C++, are not in the table.
    EXPECT_EQ(Class->GetOwnFunctions().size(), std::size(Functions));
    // Only these bits are compared. Callable, pure and net are in the mask but in no expected
    // value, so none of the nine functions may carry them.
    const uint32 Checked = FUNC_Native | FUNC_Final | FUNC_Event | FUNC_BlueprintEvent | FUNC_Public |
                           FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Net;
    for (const FExpected& Expected : Functions)
    {
        SCOPED_TRACE(Expected.Name);
        const UFunction* Function = Class->FindFunctionByName(FName(Expected.Name));
        ASSERT_NE(Function, nullptr);
        EXPECT_EQ(Function->FunctionFlags & Checked, Expected.Flags);
        const std::vector<FProperty*> Parameters = Function->GetParameters();
        ASSERT_EQ(Parameters.size(), Expected.Parameter ? 1u : 0u);
        if (Expected.Parameter)
        {
            EXPECT_EQ(Parameters[0]->GetName(), Expected.Parameter);
            // The handlers receive the old list by const reference, so they can compare it but not
            // change it.
            EXPECT_TRUE(Parameters[0]->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
        }
    }
}
