// The server's mission pool: at begin-play it draws the mission seed, turns the map's templates
// into the available missions and hands out the initial missions to each side; every tick it
// adds missions where a side needs one and tops up every player's active objectives.
#pragma once

#include "GameFramework/GameModeBase.h"
#include "QelvPlayerState.h"

class AQelvGameMode : public AGameModeBase
{
    DECLARE_UCLASS(AQelvGameMode, AGameModeBase)

public:
    explicit AQelvGameMode(const FObjectInitializer& ObjectInitializer);

    int32 MaxConcurrentObjectives = 5;
    int32 MinConcurrentObjectives = 2;
    int32 MissionSeed = 0;
    TArray<FQelvObjective> AvailableMissions;
    float CachedMissionsInterval = 0.f;
    float LastMissionTime = 0.f;
    TArray<FQelvObjective> DesiredAngelObjectives;
    TArray<FQelvObjective> DesiredDevilObjectives;
    // The cells of every piece of the map at begin-play: no player can sacrifice more in a match.
    int32 MapPieceCells = 0;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Completes every active objective of the pawn's player state that the resource and the
    // shape (in any quarter turn) match, the last one first.
    void TryCompleteObjectives(APawn* Pawn, uint32 ShapeCode, int32 ResourceId);

    // The seed from one 15-bit value of rand: trunc(r * 3051.8508), at most 99999999.
    static int32 MissionSeedFromRand(int32 RandValue);
    // A position below Count from one 15-bit value of rand.
    static int32 PickFromRand(int32 RandValue, int32 Count);

private:
    void AddMission(EPlayerDuality Side, float BonusTime);
    TArray<FQelvObjective>& DesiredObjectivesFor(EPlayerDuality Side);
    void TopUpObjectives(AQelvPlayerState* PlayerState);
};
