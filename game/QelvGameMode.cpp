/*
 * Runs the supply of missions and matches sacrificed shapes against them. Missions flow in one
 * direction: from the pool in AvailableMissions, by random pick into a side's desired list, and
 * from there into the active objectives of that side's players. BeginPlay must fill the pool and
 * number its entries before any mission is added, because an ObjectiveId is also the entry's index
 * in the pool. A player's completions do not shorten the desired lists, so a side is never offered
 * the same pool entry twice.
 */
#include "QelvGameMode.h"

#include "DraggableActor.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "QelvGameState.h"
#include "QelvGameWorld.h"
#include "QelvShapeDefinition.h"
#include "QelvWorldSettings.h"

IMPLEMENT_UCLASS(AQelvGameMode, "/Script/Tesmar");

namespace
{
constexpr int32 NumResources = 5;
constexpr int32 MaxMissionSeed = 99999999;

int32 DrawRand15()
{
    // The mask keeps the value within 0 to 32767, the range that both conversions below are scaled
    // for, whatever range the generator itself has.
    return FMath::Rand() & 0x7FFF;
}

int32 CountPieceCells(const UWorld* World)
{
    int32 Cells = 0;
    for (TActorIterator<ADraggableActor> Piece(World); Piece; ++Piece)
    {
        for (UActorComponent* Component : Piece->GetComponents())
        {
            // One static mesh component counts as one cell.
            Cells += Cast<UStaticMeshComponent>(Component) ? 1 : 0;
        }
    }
    return Cells;
}
} // namespace

void AQelvGameMode::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable().Transient().MinimalAPI();
    Class.Property("MaxConcurrentObjectives", &AQelvGameMode::MaxConcurrentObjectives, CPF_EditAnywhere);
    Class.Property("MinConcurrentObjectives", &AQelvGameMode::MinConcurrentObjectives, CPF_EditAnywhere);
    Class.Property("AvailableMissions", &AQelvGameMode::AvailableMissions, CPF_Transient);
    Class.Property("DesiredAngelObjectives", &AQelvGameMode::DesiredAngelObjectives, CPF_Transient);
    Class.Property("DesiredDevilObjectives", &AQelvGameMode::DesiredDevilObjectives, CPF_Transient);
}

AQelvGameMode::AQelvGameMode(const FObjectInitializer& ObjectInitializer) : AGameModeBase(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = true;
}

int32 AQelvGameMode::MissionSeedFromRand(int32 RandValue)
{
    const float Product = static_cast<float>(RandValue) * 3051.8508f;
    // The cap matters at the top end: 32767 * 3051.8508 rounds to 100000000 in float and is cut to
    // 99999999. A value of 1 gives 3051.
    return FMath::Min(FMath::TruncToInt(Product), MaxMissionSeed);
}

int32 AQelvGameMode::PickFromRand(int32 RandValue, int32 Count)
{
    const float Fraction = static_cast<float>(RandValue) * 3.0518509e-5f;
    // Count must be at least 1, as a count of 0 would give -1. For Count 5, a value of 16384 gives
    // about 2.5 and so position 2, while 32767 rounds to a fraction of 1.0, and the cap turns the
    // resulting 5 into 4.
    return FMath::Min(FMath::TruncToInt(Fraction * static_cast<float>(Count)), Count - 1);
}

void AQelvGameMode::BeginPlay()
{
    AGameModeBase::BeginPlay();
    // Counted before the early return below, since the server refuses every sacrifice while this
    // is 0.
    MapPieceCells = CountPieceCells(GetWorld());
    MissionSeed = MissionSeedFromRand(DrawRand15());
    const AQelvWorldSettings* WorldSettings = GetQelvWorldSettings();
    if (!WorldSettings)
    {
        return;
    }
    CachedMissionsInterval = WorldSettings->MissionsInterval;
    LastMissionTime = GetGameTime() + QelvStampOffset;
    AvailableMissions = WorldSettings->ObjectiveDefinitions;
    // Seeding with MissionSeed makes the resources repeatable: the same seed and templates give
    // the same resource for each mission.
    FRandomStream ResourceStream(MissionSeed);
    for (int32 Index = 0; Index < AvailableMissions.Num(); ++Index)
    {
        // AddMission relies on the id being the index when it looks for entries already offered.
        AvailableMissions[Index].ObjectiveId = Index;
        AvailableMissions[Index].ResourceID = ResourceStream.RandHelper(NumResources);
    }
    const TArray<float>& Bonuses = WorldSettings->InitialBonusTime;
    // Once both lists hold every template the remaining calls would add and draw nothing, so the
    // loop stops there however many initial missions the map asks for.
    const int32 PoolSize = AvailableMissions.Num();
    for (int32 Index = 0; Index < WorldSettings->NumberOfInitialMission &&
                          (DesiredAngelObjectives.Num() < PoolSize || DesiredDevilObjectives.Num() < PoolSize);
         ++Index)
    {
        // Rounds beyond the end of InitialBonusTime get no bonus.
        const float Bonus = Bonuses.IsValidIndex(Index) ? Bonuses[Index] : 0.f;
        AddMission(EPlayerDuality::Angel, Bonus);
        AddMission(EPlayerDuality::Devil, Bonus);
    }
}

TArray<FQelvObjective>& AQelvGameMode::DesiredObjectivesFor(EPlayerDuality Side)
{
    return Side == EPlayerDuality::Angel ? DesiredAngelObjectives : DesiredDevilObjectives;
}

// Offers the side one pool entry that it does not have yet, chosen at random. With 4 entries of
// which 0 and 2 are already offered, the candidates are 1 and 3. Once all are offered, the call
// changes nothing.
void AQelvGameMode::AddMission(EPlayerDuality Side, float BonusTime)
{
    TArray<FQelvObjective>& Desired = DesiredObjectivesFor(Side);
    if (AvailableMissions.IsEmpty())
    {
        return;
    }
    TArray<int32> Candidates;
    for (int32 Index = 0; Index < AvailableMissions.Num(); ++Index)
    {
        const bool bOffered = Desired.IndexOfByPredicate([Index](const FQelvObjective& Objective)
                                                         { return Objective.ObjectiveId == Index; }) != INDEX_NONE;
        if (!bOffered)
        {
            Candidates.Add(Index);
        }
    }
    if (Candidates.IsEmpty())
    {
        return;
    }
    const int32 Picked = Candidates[PickFromRand(DrawRand15(), Candidates.Num())];
    // Works on the copy in the desired list, so the bonus and the shape code do not alter the pool
    // entry, which the other side may still draw.
    FQelvObjective& Added = Desired[Desired.Add(AvailableMissions[Picked])];
    Added.Duration += BonusTime;
    Added.GenerateShapeCode(MissionSeed);
}

void AQelvGameMode::Tick(float DeltaSeconds)
{
    AGameModeBase::Tick(DeltaSeconds);
    AQelvGameState* State = GetQelvGameState();
    if (!State)
    {
        return;
    }
    // An elapsed interval gives both sides a mission. Between intervals, only the side of a player
    // with fewer than MinConcurrentObjectives gets one.
    const bool bIntervalDue = !IsWithinDuration(LastMissionTime, CachedMissionsInterval);
    bool bAngelNeeds = bIntervalDue;
    bool bDevilNeeds = bIntervalDue;
    for (APlayerState* Listed : State->PlayerArray)
    {
        const AQelvPlayerState* PlayerState = Cast<AQelvPlayerState>(Listed);
        if (!PlayerState || PlayerState->ActiveObjectives.Num() >= MinConcurrentObjectives)
        {
            continue;
        }
        bAngelNeeds = bAngelNeeds || PlayerState->Duality == EPlayerDuality::Angel;
        bDevilNeeds = bDevilNeeds || PlayerState->Duality == EPlayerDuality::Devil;
    }
    if (bAngelNeeds)
    {
        AddMission(EPlayerDuality::Angel, 0.f);
    }
    if (bDevilNeeds)
    {
        AddMission(EPlayerDuality::Devil, 0.f);
    }
    if (bAngelNeeds || bDevilNeeds)
    {
        // The interval restarts for both sides even if just one was short of missions.
        LastMissionTime = GetGameTime();
    }
    // Comes after the additions so that a new mission can reach players in the same tick. Walking
    // a copy keeps the loop unaffected if PlayerArray changes meanwhile.
    for (APlayerState* Listed : TArray<APlayerState*>(State->PlayerArray))
    {
        if (AQelvPlayerState* PlayerState = Cast<AQelvPlayerState>(Listed))
        {
            TopUpObjectives(PlayerState);
        }
    }
}

void AQelvGameMode::TopUpObjectives(AQelvPlayerState* PlayerState)
{
    const TArray<FQelvObjective> OldActive = PlayerState->ActiveObjectives;
    const TArray<FQelvObjective>& Desired = DesiredObjectivesFor(PlayerState->Duality);
    for (const FQelvObjective& Offered : Desired)
    {
        if (PlayerState->ActiveObjectives.Num() >= MaxConcurrentObjectives)
        {
            break;
        }
        if (!PlayerState->HasObjective(Offered.ObjectiveId))
        {
            PlayerState->ActiveObjectives.Add(Offered);
        }
    }
    // Comparing the counts is enough, because this method only appends.
    if (PlayerState->ActiveObjectives.Num() != OldActive.Num())
    {
        // Called by hand because a C++ change on the server does not trigger the notify there; the
        // old list lets it see what is new.
        PlayerState->OnRep_ActiveObjectives(OldActive);
        PlayerState->FlushNetDormancy();
    }
}

void AQelvGameMode::TryCompleteObjectives(APawn* Pawn, uint32 ShapeCode, int32 ResourceId)
{
    AQelvPlayerState* PlayerState = Pawn ? Cast<AQelvPlayerState>(Pawn->PlayerState) : nullptr;
    if (!PlayerState)
    {
        return;
    }
    for (int32 Index = PlayerState->ActiveObjectives.Num() - 1; Index >= 0; --Index)
    {
        // Completing an objective shortens the list, so the walk re-checks its position.
        if (!PlayerState->ActiveObjectives.IsValidIndex(Index))
        {
            continue;
        }
        const FQelvObjective& Objective = PlayerState->ActiveObjectives[Index];
        if (Objective.ResourceID == ResourceId && FQelvShapeDefinition::ShapeCodesMatch(Objective.ShapeCode, ShapeCode))
        {
            PlayerState->CompleteObjective(Objective.ObjectiveId);
        }
    }
}
