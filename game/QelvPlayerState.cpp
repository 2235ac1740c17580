/*
 * Keeps one player's objectives moving from active to completed or failed, and turns each change
 * into Blueprint events. On the server, CompleteObjective and the tick's expiry change the lists,
 * then raise the notifications themselves, since replication calls the OnRep handlers only on
 * clients. Clients reach the same handlers when the lists arrive. The handlers compare old and new
 * list sizes, so the old list has to be copied before a change. Timing rests on AddedTimestamp,
 * which OnRep_ActiveObjectives sets on each machine.
 */
#include "QelvPlayerState.h"

#include "Net/UnrealNetwork.h"
#include "QelvGameWorld.h"

IMPLEMENT_UENUM(EPlayerDuality, "/Script/Tesmar", Unassigned, Angel, Devil);
IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(FOnPlayerStateEvent, "OnPlayerStateEvent", "/Script/Tesmar", "playerState");
IMPLEMENT_UCLASS(AQelvPlayerState, "/Script/Tesmar");

namespace
{
// The dispatch looks events up by these names, so each must match its ImplementableEvent
// registration below.
const FName NAME_OnDualityChanged("OnDualityChanged");
const FName NAME_OnNewObjective("OnNewObjective");
const FName NAME_OnObjectiveCompleted("OnObjectiveCompleted");
const FName NAME_OnObjectiveFailed("OnObjectiveFailed");
const FName NAME_OnObjectiveQuarterLeft("OnObjectiveQuarterLeft");
} // namespace

void AQelvPlayerState::RegisterReflection(FClassBuilder& Class)
{
    Class.MinimalAPI();
    Class.Property("Duality", &AQelvPlayerState::Duality, CPF_BlueprintReadOnlyAccess | CPF_Transient)
        .ReplicatedUsing("OnRep_Duality");
    Class.Property("ActiveObjectives", &AQelvPlayerState::ActiveObjectives, CPF_BlueprintReadWrite | CPF_Transient)
        .ReplicatedUsing("OnRep_ActiveObjectives");
    Class
        .Property("CompletedObjectives", &AQelvPlayerState::CompletedObjectives,
                  CPF_BlueprintReadOnlyAccess | CPF_Transient)
        .ReplicatedUsing("OnRep_CompletedObjectives");
    Class.Property("FailedObjectives", &AQelvPlayerState::FailedObjectives, CPF_BlueprintReadOnlyAccess | CPF_Transient)
        .ReplicatedUsing("OnRep_FailedObjectives");
    Class.Property("OnActiveObjectiveChanged", &AQelvPlayerState::OnActiveObjectiveChanged, CPF_BlueprintAssignable);
    Class.ImplementableEvent("OnDualityChanged");
    Class.ImplementableEvent("OnNewObjective");
    Class.ImplementableEvent("OnObjectiveCompleted");
    Class.ImplementableEvent("OnObjectiveFailed");
    Class.ImplementableEvent("OnObjectiveQuarterLeft");
    Class.Function("OnRep_Duality", &AQelvPlayerState::OnRep_Duality);
    // The engine hands a notify with a parameter the property's previous value, which the handler
    // compares with the new one.
    Class.Function("OnRep_ActiveObjectives", &AQelvPlayerState::OnRep_ActiveObjectives, {"oldActiveObjectives"});
    Class.Function("OnRep_CompletedObjectives", &AQelvPlayerState::OnRep_CompletedObjectives,
                   {"oldCompletedObjectives"});
    Class.Function("OnRep_FailedObjectives", &AQelvPlayerState::OnRep_FailedObjectives, {"oldFailedObjectives"});
}

AQelvPlayerState::AQelvPlayerState(const FObjectInitializer& ObjectInitializer) : APlayerState(ObjectInitializer)
{
    // Actors do not tick by default, and both expiry and the quarter-time warning run from Tick.
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = true;
}

void AQelvPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    APlayerState::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AQelvPlayerState, Duality);
    DOREPLIFETIME(AQelvPlayerState, ActiveObjectives);
    DOREPLIFETIME(AQelvPlayerState, CompletedObjectives);
    DOREPLIFETIME(AQelvPlayerState, FailedObjectives);
}

bool AQelvPlayerState::HasObjective(int32 ObjectiveId) const
{
    for (const TArray<FQelvObjective>* List : {&ActiveObjectives, &CompletedObjectives, &FailedObjectives})
    {
        for (const FQelvObjective& Objective : *List)
        {
            if (Objective.ObjectiveId == ObjectiveId)
            {
                return true;
            }
        }
    }
    return false;
}

void AQelvPlayerState::CompleteObjective(int32 ObjectiveId)
{
    const TArray<FQelvObjective> OldActive = ActiveObjectives;
    const TArray<FQelvObjective> OldCompleted = CompletedObjectives;
    // Searches from the end and stops after one move: with the same id at indices 1 and 3, only
    // index 3 is moved. An id that is not active changes nothing and raises no event.
    for (int32 Index = ActiveObjectives.Num() - 1; Index >= 0; --Index)
    {
        if (ActiveObjectives[Index].ObjectiveId != ObjectiveId)
        {
            continue;
        }
        CompletedObjectives.Add(ActiveObjectives[Index]);
        ActiveObjectives.RemoveAt(Index);
        OnRep_ActiveObjectives(OldActive);
        OnRep_CompletedObjectives(OldCompleted);
        // Makes a dormant actor send the changed lists to clients.
        FlushNetDormancy();
        return;
    }
}

void AQelvPlayerState::OnRep_Duality()
{
    OnDualityChanged();
}

void AQelvPlayerState::OnRep_ActiveObjectives(const TArray<FQelvObjective>& oldActiveObjectives)
{
    for (FQelvObjective& Objective : ActiveObjectives)
    {
        // Stamps only entries not yet stamped, so a later list change does not restart running
        // objectives. At game time 0 the stamp is 0.001; a plain 0 would count as unset, and the
        // objective would expire at once.
        if (Objective.AddedTimestamp < 0.f)
        {
            Objective.AddedTimestamp = GetGameTime() + QelvStampOffset;
        }
    }
    // Only growth counts as new: several objectives arriving together raise one event, and a
    // completion, which shortens the list, raises none. The broadcast below goes out in either
    // case.
    if (ActiveObjectives.Num() > oldActiveObjectives.Num())
    {
        OnNewObjective();
    }
    OnActiveObjectiveChanged.Broadcast(this);
}

void AQelvPlayerState::OnRep_CompletedObjectives(const TArray<FQelvObjective>& oldCompletedObjectives)
{
    if (CompletedObjectives.Num() > oldCompletedObjectives.Num())
    {
        OnObjectiveCompleted();
    }
}

void AQelvPlayerState::OnRep_FailedObjectives(const TArray<FQelvObjective>& oldFailedObjectives)
{
    if (FailedObjectives.Num() > oldFailedObjectives.Num())
    {
        OnObjectiveFailed();
    }
}

void AQelvPlayerState::Tick(float DeltaSeconds)
{
    APlayerState::Tick(DeltaSeconds);
    if (HasAuthority())
    {
        ExpireOverdueObjectives();
    }
    // Runs on every machine, and after the expiry, so an objective that has just failed on the
    // server gets no warning.
    WarnAtQuarterTimeLeft();
}

void AQelvPlayerState::ExpireOverdueObjectives()
{
    const TArray<FQelvObjective> OldActive = ActiveObjectives;
    const TArray<FQelvObjective> OldFailed = FailedObjectives;
    for (int32 Index = ActiveObjectives.Num() - 1; Index >= 0; --Index)
    {
        const FQelvObjective& Objective = ActiveObjectives[Index];
        // An objective added at game time 10 with a duration of 35 is stamped 10.001 and fails
        // once the time passes 45.001. One that was never stamped has an elapsed time of 3.4e38
        // and fails on the next server tick, so code that adds objectives must call
        // OnRep_ActiveObjectives first.
        if (GetElapsedGameTime(Objective.AddedTimestamp) > Objective.Duration)
        {
            // Objective refers into ActiveObjectives, so it has to be copied before RemoveAt
            // invalidates it.
            FailedObjectives.Add(Objective);
            ActiveObjectives.RemoveAt(Index);
        }
    }
    if (ActiveObjectives.Num() != OldActive.Num())
    {
        OnRep_ActiveObjectives(OldActive);
        FlushNetDormancy();
    }
    if (FailedObjectives.Num() != OldFailed.Num())
    {
        // Raised once per tick, however many objectives ran out in it.
        OnObjectiveFailed();
        FlushNetDormancy();
    }
}

void AQelvPlayerState::WarnAtQuarterTimeLeft()
{
    for (int32 Index = ActiveObjectives.Num() - 1; Index >= 0; --Index)
    {
        // A handler of the warning may have shortened the list.
        if (!ActiveObjectives.IsValidIndex(Index))
        {
            continue;
        }
        const FQelvObjective& Objective = ActiveObjectives[Index];
        const float Remaining = Objective.Duration - GetElapsedGameTime(Objective.AddedTimestamp);
        const float Quarter = 0.25f * Objective.Duration;
        const float LastRemaining = Objective.LastRemainingTime;
        // Fires only on the tick that crosses the quarter. For a duration of 35 the quarter is
        // 8.75: going from 8.76 to 8.74 warns, and the next tick starts below it and stays silent.
        // The initial -1 fails the first test, so an objective's first tick never warns.
        if (LastRemaining > 0.f && LastRemaining >= Quarter && Remaining < Quarter)
        {
            OnObjectiveQuarterLeft();
        }
        // The event may have removed entries, so the index is checked again and the entry is
        // looked up afresh instead of through the old reference.
        if (ActiveObjectives.IsValidIndex(Index))
        {
            ActiveObjectives[Index].LastRemainingTime = Remaining;
        }
    }
}

void AQelvPlayerState::OnDualityChanged()
{
    CallFunctionByName(NAME_OnDualityChanged);
}

void AQelvPlayerState::OnNewObjective()
{
    CallFunctionByName(NAME_OnNewObjective);
}

void AQelvPlayerState::OnObjectiveCompleted()
{
    CallFunctionByName(NAME_OnObjectiveCompleted);
}

void AQelvPlayerState::OnObjectiveFailed()
{
    CallFunctionByName(NAME_OnObjectiveFailed);
}

void AQelvPlayerState::OnObjectiveQuarterLeft()
{
    CallFunctionByName(NAME_OnObjectiveQuarterLeft);
}
