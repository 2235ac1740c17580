/*
 * Checks how the game mode draws missions when play begins, adds more while the match runs, hands
 * them to players and completes them on a sacrifice. Players, limits and settings are put in place
 * before BeginWith or StartMatch, because the first draws happen there; each later tick moves the
 * clock by half a second. Missions go from AvailableMissions to the desired list of a side and
 * from there to a player's ActiveObjectives, so the tests compare ids at those stops. RandCalls
 * shows whether a step drew at all.
 */
#include "QelvShapeDefinition.h"
#include "RulesTestFixture.h"

#include <limits>

namespace
{
// A standalone server whose rand is scripted; the game mode begins play with the map.
class GameModeTest : public RulesTest
{
protected:
    void SetUp() override
    {
        // The game mode comes last because it is spawned into the world made just before it. Play
        // has not begun yet, which leaves a test room to change settings first.
        RulesTest::SetUp();
        CreateWorld();
        SpawnGameMode();
    }
    // Begins play with Templates templates and Initial initial missions; rand answers Draws.
    void BeginWith(int32 Templates, int32 Initial, std::initializer_list<int32> Draws)
    {
        SetTemplateCount(Templates);
        Settings()->NumberOfInitialMission = Initial;
        // The script must be ready before StartMatch: the seed takes its first value and the picks
        // take the following ones.
        RandValues.assign(Draws);
        StartMatch();
    }
};
} // namespace

TEST_F(GameModeTest, SeedTakesFifteenBitsOfRand)
{
    struct FCase
    {
        int32 Rand;
        int32 Seed;
    };
    // The seeds fit Rand / 32767 of 100000000, cut to a whole number. Rand 1 gives about 3051.85,
    // so 3051. 16384 gives about 50001525.9, which single precision, moving in steps of 4 at that
    // size, stores as 50001524. 32767 would reach 100000000 and is held one below it. The last
    // case sets higher bits, which must not matter.
    const FCase Cases[] = {{0, 0}, {1, 3051}, {16384, 50001524}, {32767, 99999999}, {0x7FFF0000 | 16384, 50001524}};
    for (const FCase& Case : Cases)
    {
        BeginCase();
        SpawnGameMode();
        RandValues.assign({Case.Rand});
        StartMatch();
        EXPECT_EQ(GameMode->MissionSeed, Case.Seed) << Case.Rand;
    }
}

TEST_F(GameModeTest, PicksSplitTheFifteenBitsEvenly)
{
    struct FCase
    {
        int32 Candidates;
        int32 Rand;
        int32 Picked;
    };
    // A pick is Rand / 32767 of the candidate count, cut to a whole number. With two candidates
    // 16383 gives 0.99997 and 16384 gives 1.00003, so the border lies between them; with three,
    // 21844 gives 1.99994 and 21845 gives 2.00003. 32767 would give the count itself and is held
    // to the last candidate. 0x18000 has no bit set among the low fifteen, so it acts as 0.
    const FCase Cases[] = {
        {2, 0, 0},     {2, 16383, 0},   {2, 16384, 1},           {2, 32767, 1}, {3, 0, 0},
        {3, 10922, 0}, {3, 10923, 1},   {3, 21844, 1},           {3, 21845, 2}, {3, 32767, 2},
        {1, 32767, 0}, {2, 0x18000, 0}, {3, 0x10000 | 21844, 1},
    };
    for (const FCase& Case : Cases)
    {
        BeginCase();
        SpawnGameMode();
        // The leading 0 is used up by the seed, so Case.Rand lands on the Angel pick.
        BeginWith(Case.Candidates, 1, {0, Case.Rand});
        ASSERT_EQ(GameMode->DesiredAngelObjectives.Num(), 1);
        EXPECT_EQ(GameMode->DesiredAngelObjectives[0].ObjectiveId, Case.Picked) << Case.Candidates << " " << Case.Rand;
    }
}

TEST_F(GameModeTest, BeginPlayDrawsSeedThenAngelAndDevilPerInitialMission)
{
    Settings()->InitialBonusTime = {5.f};
    // Seed 0; Angel takes the first of five, Devil the last of five, Angel the third of four.
    BeginWith(5, 2, {0, 0, 32767, 16384, 0});
    // One draw for the seed, then two missions for each of two sides: 1 + 2 * 2.
    EXPECT_EQ(RandCalls, 5);
    EXPECT_EQ(GameMode->MissionSeed, 0);
    std::vector<int32> Resources;
    for (int32 Index = 0; Index < GameMode->AvailableMissions.Num(); ++Index)
    {
        EXPECT_EQ(GameMode->AvailableMissions[Index].ObjectiveId, Index);
        Resources.push_back(GameMode->AvailableMissions[Index].ResourceID);
    }
    EXPECT_EQ(Resources, (std::vector<int32>{1, 3, 4, 4, 1}));
    // The second Angel draw chooses among ids 1 to 4, since 0 is already on that list: 16384 /
    // 32767 * 4 is just over 2, and index 2 is id 3. The sides do not exclude each other, so both
    // may hold mission 0.
    EXPECT_EQ(IdsOf(GameMode->DesiredAngelObjectives), (std::vector<int32>{0, 3}));
    EXPECT_EQ(IdsOf(GameMode->DesiredDevilObjectives), (std::vector<int32>{4, 0}));
    // The base duration is 35. The single bonus of 5 belongs to index 0, so the second mission of
    // a side stays at 35.
    EXPECT_EQ(GameMode->DesiredAngelObjectives[0].Duration, 40.f);
    EXPECT_EQ(GameMode->DesiredAngelObjectives[1].Duration, 35.f);
    EXPECT_EQ(GameMode->DesiredDevilObjectives[1].Duration, 35.f);
    // A mission has one resource and shape wherever it is handed out, from the seed and its id.
    const FQelvObjective& AngelZero = GameMode->DesiredAngelObjectives[0];
    const FQelvObjective& DevilZero = GameMode->DesiredDevilObjectives[1];
    EXPECT_EQ(AngelZero.ShapeCode, DevilZero.ShapeCode);
    EXPECT_EQ(AngelZero.ResourceID, DevilZero.ResourceID);
    // The scripted seed is 0, so the mission id alone can stand as the first argument here.
    EXPECT_EQ(AngelZero.ShapeCode, FQelvShapeDefinition::GenerateRandomShape(0, 5).ToShapeCode());
    EXPECT_EQ(GameMode->DesiredDevilObjectives[0].ShapeCode,
              FQelvShapeDefinition::GenerateRandomShape(4, 5).ToShapeCode());
    EXPECT_EQ(GameMode->CachedMissionsInterval, 20.f);
    // Slightly above zero after a normal start, while a start without the game's world settings
    // leaves it at 0.
    EXPECT_EQ(GameMode->LastMissionTime, 0.001f);
}

TEST_F(GameModeTest, SurplusInitialMissionsAddNothingAndDrawNothing)
{
    BeginWith(2, 4, {});
    // The seed and one draw per side for each of the two templates.
    EXPECT_EQ(RandCalls, 5);
    EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 2);
    EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), 2);
}

TEST_F(GameModeTest, TheLargestInitialCountHandsOutEachTemplateOnceWithoutWalkingTheRest)
{
    // Were every one of the two billion surplus calls made, this would not finish.
    BeginWith(3, std::numeric_limits<int32>::max(), {});
    // The seed plus three templates for two sides: 1 + 3 * 2.
    EXPECT_EQ(RandCalls, 7);
    EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 3);
    EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), 3);
}

TEST_F(GameModeTest, WithoutGameWorldSettingsTheSeedIsDrawnAndNothingHandedOut)
{
    BeginCase(NM_Standalone, AWorldSettings::StaticClass());
    SpawnGameMode();
    AQelvPlayerState* Player = AddPlayer(true);
    RandValues.assign({1});
    StartMatch();
    EXPECT_EQ(RandCalls, 1);
    EXPECT_EQ(GameMode->MissionSeed, 3051);
    EXPECT_TRUE(GameMode->AvailableMissions.IsEmpty());
    EXPECT_EQ(GameMode->LastMissionTime, 0.f);
    // The clock still follows the ticks although the pool is empty, and no attempt to add a
    // mission gets as far as a draw.
    TickUntil(2.f);
    EXPECT_EQ(GameMode->LastMissionTime, 2.f);
    EXPECT_TRUE(Player->ActiveObjectives.IsEmpty());
    EXPECT_EQ(RandCalls, 1);
}

TEST_F(GameModeTest, ASingleDevilGetsItsMissionsAtOnceAndTheAngelsWaitForTheInterval)
{
    AQelvPlayerState* Devil = AddPlayer(true);
    ASSERT_EQ(Devil->Duality, EPlayerDuality::Devil);
    BeginWith(8, 3, {});
    EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), 3);

    const int32 Flushes = Devil->GetNetDormancyFlushCount();
    Raised.clear();
    Tick();
    // The handler runs, then the dormancy is flushed so that a dormant player state replicates.
    EXPECT_EQ(Devil->GetNetDormancyFlushCount(), Flushes + 1);
    EXPECT_EQ(RaisedBy(Devil)[0].FlushesBefore, Flushes);
    // The Devil holds nothing and so is below the minimum: its list grows from 3 to 4 and all four
    // are handed over in the same tick. No Angel is playing, so that list stays at 3.
    EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), 4);
    EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 3);
    EXPECT_EQ(IdsOf(Devil->ActiveObjectives), IdsOf(GameMode->DesiredDevilObjectives));
    EXPECT_EQ(GameMode->LastMissionTime, 0.5f);
    for (const FQelvObjective& Objective : Devil->ActiveObjectives)
    {
        // The sum is written out as the clock plus the offset, so that the exact float comparison
        // holds.
        EXPECT_EQ(Objective.AddedTimestamp, 0.5f + 0.001f);
    }
    // One call covers the whole batch of four, not one call per objective.
    EXPECT_EQ(CountOf(Devil, "OnNewObjective"), 1);
    EXPECT_EQ(CountOf(Devil, "OnActiveObjectiveChanged"), 1);

    // Exactly 20 seconds after the last addition the interval is not yet due.
    TickUntil(20.5f);
    EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 3);
    EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), 4);
    // The comparison is strict: 20.5 - 0.5 is exactly 20 and not enough, while this tick reaches
    // 21 and 20.5 is more than 20.
    Tick();
    EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 4);
    EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), 5);
    EXPECT_EQ(GameMode->LastMissionTime, 21.f);
    EXPECT_EQ(IdsOf(Devil->ActiveObjectives), IdsOf(GameMode->DesiredDevilObjectives));
    EXPECT_EQ(Devil->ActiveObjectives.Last().AddedTimestamp, 21.f + 0.001f);
    EXPECT_EQ(CountOf(Devil, "OnNewObjective"), 2);
}

TEST_F(GameModeTest, ASideStuckBelowTheMinimumStarvesTheOther)
{
    AQelvPlayerState* Devil = AddPlayer(true);
    BeginWith(4, 3, {});
    Tick();
    ASSERT_EQ(Devil->ActiveObjectives.Num(), 4);
    // The Devil holds all four templates, so these ids are present whatever was drawn. One
    // objective is left, which is below the minimum.
    for (int32 Id : {0, 1, 2})
    {
        Devil->CompleteObjective(Id);
    }
    const int32 Draws = RandCalls;
    TickUntil(30.f);
    // The Devil list holds every template, so each tick adds nothing and only moves the clock.
    EXPECT_EQ(GameMode->LastMissionTime, 30.f);
    // The interval is measured from LastMissionTime, which moves on every tick, so the Angels'
    // fourth mission does not come even after 30 seconds.
    EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 3);
    EXPECT_EQ(RandCalls, Draws);
}

TEST_F(GameModeTest, TopUpSkipsHeldMissionsAndStopsAtTheMaximum)
{
    AQelvPlayerState* Devil = AddPlayer(true);
    AQelvPlayerState* Angel = AddPlayer(false);
    GameMode->MaxConcurrentObjectives = 2;
    // With a minimum of 0 no player is ever short, so the lists stay as they began and the test
    // sees only the handing out.
    GameMode->MinConcurrentObjectives = 0;
    BeginWith(6, 4, {});
    // The failed mission is the first on the list, so the Angel has to pass over it and still fill
    // both places from the next two.
    Angel->FailedObjectives = {GameMode->DesiredAngelObjectives[0]};
    Tick();
    EXPECT_EQ(IdsOf(Devil->ActiveObjectives), (std::vector<int32>{GameMode->DesiredDevilObjectives[0].ObjectiveId,
                                                                  GameMode->DesiredDevilObjectives[1].ObjectiveId}));
    EXPECT_EQ(IdsOf(Angel->ActiveObjectives), (std::vector<int32>{GameMode->DesiredAngelObjectives[1].ObjectiveId,
                                                                  GameMode->DesiredAngelObjectives[2].ObjectiveId}));

    // A player at the maximum is not handed anything, and runs no handler.
    const int32 Flushes = Devil->GetNetDormancyFlushCount();
    Raised.clear();
    Tick();
    EXPECT_EQ(Devil->ActiveObjectives.Num(), 2);
    EXPECT_TRUE(EventsOf(Devil).empty());
    EXPECT_EQ(Devil->GetNetDormancyFlushCount(), Flushes);

    // Completing one objective leaves a free place, but a maximum of 0 keeps it from being filled.
    GameMode->MaxConcurrentObjectives = 0;
    Devil->CompleteObjective(Devil->ActiveObjectives[0].ObjectiveId);
    Tick();
    EXPECT_EQ(Devil->ActiveObjectives.Num(), 1);
}

TEST_F(GameModeTest, ASacrificeCompletesEveryMatchingObjectiveTheLastFirst)
{
    AQelvPlayerState* Devil = AddPlayer(true);
    BeginWith(0, 0, {});
    // The 25 bits are written as five rows of five, the highest bit being the first cell. LTurned
    // is the same four cells after a quarter turn, so the match cannot come from equal numbers.
    const uint32 LShape = 0b11000'10000'10000'00000'00000u;
    const uint32 LTurned = 0b11100'00100'00000'00000'00000u;
    ASSERT_TRUE(FQelvShapeDefinition::ShapeCodesMatch(LShape, LTurned));
    ASSERT_NE(LShape, LTurned);
    auto Objective = [](int32 Id, int32 Resource, uint32 Shape)
    {
        FQelvObjective Made = MakeObjective(Id, 35.f, 1.f);
        Made.ResourceID = Resource;
        Made.ShapeCode = Shape;
        return Made;
    };
    // Only 0 and 3 fit both the resource and the shape; 1 differs in resource and 2 is a single
    // cell.
    Devil->ActiveObjectives = {Objective(0, 2, LShape), Objective(1, 3, LShape), Objective(2, 2, 0b1u << 24),
                               Objective(3, 2, LShape)};
    APawn* Pawn = Cast<APlayerController>(Devil->GetOwner())->GetPawn();
    ASSERT_NE(Pawn, nullptr);

    GameMode->TryCompleteObjectives(Pawn, LTurned, 2);
    // Walking from the end means that a removal does not shift the entries still to be visited.
    EXPECT_EQ(IdsOf(Devil->CompletedObjectives), (std::vector<int32>{3, 0}));
    EXPECT_EQ(IdsOf(Devil->ActiveObjectives), (std::vector<int32>{1, 2}));
    EXPECT_EQ(CountOf(Devil, "OnObjectiveCompleted"), 2);

    // This shape and resource would complete objective 1, so its survival shows that a null pawn
    // and a pawn without a player change nothing.
    GameMode->TryCompleteObjectives(nullptr, LShape, 3);
    GameMode->TryCompleteObjectives(World->SpawnActor<APawn>(nullptr), LShape, 3);
    EXPECT_EQ(IdsOf(Devil->ActiveObjectives), (std::vector<int32>{1, 2}));

    // The sacrificed shape is the one turned: a square off the corner matches the square, but an
    // objective off the corner is not matched by the square.
    const uint32 Square = 0x18C0000u;
    // Square is 11000 in the first two rows and SquareMoved is 01100, the same square one column
    // further on.
    const uint32 SquareMoved = 0xC60000u;
    Devil->ActiveObjectives = {Objective(4, 1, Square)};
    GameMode->TryCompleteObjectives(Pawn, SquareMoved, 1);
    EXPECT_TRUE(Devil->ActiveObjectives.IsEmpty());
    Devil->ActiveObjectives = {Objective(5, 1, SquareMoved)};
    GameMode->TryCompleteObjectives(Pawn, Square, 1);
    EXPECT_EQ(IdsOf(Devil->ActiveObjectives), (std::vector<int32>{5}));
}

TEST_F(GameModeTest, InitialMissionsTakeTheirBonusByIndexWithinBounds)
{
    struct FCase
    {
        int32 Initial;
        std::initializer_list<float> Bonuses;
        std::vector<float> Durations;
    };
    // Each bonus is added to the base of 35: -5 gives 30 and 2 gives 37, while 100 has no third
    // mission to go to. In the second case the bonuses run out after the first mission. A negative
    // count acts like 0.
    const FCase Cases[] = {
        {2, {-5.f, 2.f, 100.f}, {30.f, 37.f}},
        {3, {4.f}, {39.f, 35.f, 35.f}},
        {0, {4.f}, {}},
        {-1, {}, {}},
    };
    for (const FCase& Case : Cases)
    {
        BeginCase();
        SpawnGameMode();
        Settings()->InitialBonusTime = Case.Bonuses;
        BeginWith(3, Case.Initial, {});
        for (const TArray<FQelvObjective>* Side :
             {&GameMode->DesiredAngelObjectives, &GameMode->DesiredDevilObjectives})
        {
            std::vector<float> Durations;
            for (const FQelvObjective& Objective : *Side)
            {
                Durations.push_back(Objective.Duration);
            }
            EXPECT_EQ(Durations, Case.Durations) << Case.Initial;
        }
    }
}

TEST_F(GameModeTest, AnIntervalOfZeroOrLessAddsAMissionToEachSideEveryTick)
{
    for (const float Interval : {0.f, -1.f})
    {
        BeginCase();
        SpawnGameMode();
        Settings()->MissionsInterval = Interval;
        BeginWith(4, 1, {});
        // One initial mission grows by one per tick up to the four templates; the repeated 4
        // covers the tick that finds nothing left.
        for (const int32 Expected : {2, 3, 4, 4})
        {
            Tick();
            EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), Expected) << Interval;
            EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), Expected) << Interval;
        }
    }
}

TEST_F(GameModeTest, TheLimitsDecideWhenASideNeedsAMissionAndHowManyAPlayerHolds)
{
    struct FCase
    {
        int32 Max;
        int32 Min;
        int32 DevilMissions;
        int32 Active;
    };
    // One Devil, six templates, one initial mission, five ticks well inside the interval.
    const FCase Cases[] = {
        {5, 2, 2, 2},
        {2, 3, 6, 2}, // stuck at the maximum below the minimum: a mission every tick
        {0, 2, 6, 0}, // never handed anything, yet the list grows
    };
    for (const FCase& Case : Cases)
    {
        BeginCase();
        SpawnGameMode();
        AQelvPlayerState* Devil = AddPlayer(true);
        GameMode->MaxConcurrentObjectives = Case.Max;
        GameMode->MinConcurrentObjectives = Case.Min;
        BeginWith(6, 1, {});
        TickUntil(2.5f);
        EXPECT_EQ(GameMode->DesiredDevilObjectives.Num(), Case.DevilMissions) << Case.Max << " " << Case.Min;
        EXPECT_EQ(GameMode->DesiredAngelObjectives.Num(), 1);
        EXPECT_EQ(Devil->ActiveObjectives.Num(), Case.Active);
    }
}

TEST_F(GameModeTest, AnUnassignedPlayerIsServedFromTheDevilListButNeedsNothing)
{
    AQelvPlayerState* Unassigned = AddPlayer(true);
    // Set after joining, because the first player to join is made the Devil.
    Unassigned->Duality = EPlayerDuality::Unassigned;
    Settings()->InitialBonusTime = {0.f, 7.f};
    // Angel takes missions 0 and 1, Devil 4 and 0.
    BeginWith(5, 2, {0, 0, 32767, 0, 0});
    Tick();
    EXPECT_EQ(IdsOf(GameMode->DesiredAngelObjectives), (std::vector<int32>{0, 1}));
    EXPECT_EQ(IdsOf(GameMode->DesiredDevilObjectives), (std::vector<int32>{4, 0}));
    // The two lists differ, so this tells which one served the player. They also stayed at two
    // entries although the player began with none.
    EXPECT_EQ(IdsOf(Unassigned->ActiveObjectives), IdsOf(GameMode->DesiredDevilObjectives));
    EXPECT_EQ(Unassigned->ActiveObjectives[1].Duration, 42.f);
}

TEST_F(GameModeTest, ContentBeginsPlayAndTicksBeforeTheMissionWork)
{
    AQelvPlayerState* Devil = AddPlayer(true);
    // No real count is -1, so an event that never ran fails the test.
    int32 DrawsAtBeginPlay = -1;
    int32 PoolAtBeginPlay = -1;
    int32 ActiveAtTick = -1;
    GameModeClass->SetEventImplementation(FName("ReceiveBeginPlay"),
                                          [&](UObject*, void*)
                                          {
                                              DrawsAtBeginPlay = RandCalls;
                                              PoolAtBeginPlay = GameMode->AvailableMissions.Num();
                                          });
    GameModeClass->SetEventImplementation(FName("ReceiveTick"),
                                          [&](UObject*, void*) { ActiveAtTick = Devil->ActiveObjectives.Num(); });
    BeginWith(8, 3, {});
    EXPECT_EQ(DrawsAtBeginPlay, 0);
    EXPECT_EQ(PoolAtBeginPlay, 0);
    Tick();
    // Content ticked while the player still held nothing; the four objectives arrived later in the
    // same tick.
    EXPECT_EQ(ActiveAtTick, 0);
    EXPECT_EQ(Devil->ActiveObjectives.Num(), 4);
}
