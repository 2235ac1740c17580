// The per-player record of the match: the player's side and objectives (active, completed,
// failed). The server alone moves objectives between the lists; every machine raises the
// presentation events for every player state it holds.
#pragma once

#include "GameFramework/PlayerState.h"
#include "QelvObjective.h"

enum class EPlayerDuality : uint8
{
    Unassigned,
    Angel,
    Devil,
};
DECLARE_UENUM(EPlayerDuality)

class AQelvPlayerState;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(FOnPlayerStateEvent, AQelvPlayerState*)

class AQelvPlayerState : public APlayerState
{
    DECLARE_UCLASS(AQelvPlayerState, APlayerState)

public:
    explicit AQelvPlayerState(const FObjectInitializer& ObjectInitializer);

    EPlayerDuality Duality = EPlayerDuality::Unassigned;
    TArray<FQelvObjective> ActiveObjectives;
    TArray<FQelvObjective> CompletedObjectives;
    TArray<FQelvObjective> FailedObjectives;
    FOnPlayerStateEvent OnActiveObjectiveChanged;
    // The cells of the pieces the server has taken as this player's sacrifices in the match.
    int32 SacrificedCells = 0;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void Tick(float DeltaSeconds) override;

    // Whether the id is held in the active, completed or failed list.
    bool HasObjective(int32 ObjectiveId) const;
    // Moves the active objective with this id (the one nearest the end) to the completed list.
    void CompleteObjective(int32 ObjectiveId);

    void OnRep_Duality();
    void OnRep_ActiveObjectives(const TArray<FQelvObjective>& oldActiveObjectives);
    void OnRep_CompletedObjectives(const TArray<FQelvObjective>& oldCompletedObjectives);
    void OnRep_FailedObjectives(const TArray<FQelvObjective>& oldFailedObjectives);

    // Blueprint events.
    void OnDualityChanged();
    void OnNewObjective();
    void OnObjectiveCompleted();
    void OnObjectiveFailed();
    void OnObjectiveQuarterLeft();

private:
    void ExpireOverdueObjectives();
    void WarnAtQuarterTimeLeft();
};
