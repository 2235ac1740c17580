/*
 * Holds the replicated result of a match: one balance for each resource and the game status.
 * Sacrifices move the balances through ChangeResourceBalance, and the server's Tick then checks
 * them for a loss and the players' objectives for a win. The status leaves Unassigned once, after
 * which Tick decides nothing more. Completion logic runs from Tick on the server and from
 * OnRep_GameStatus on clients, so each side reacts to the same value.
 */
#include "QelvGameState.h"

#include "Net/UnrealNetwork.h"
#include "QelvGameMode.h"
#include "QelvGameWorld.h"

IMPLEMENT_UENUM(EGameStatus, "/Script/Tesmar", Unassigned, Won, Lost);
IMPLEMENT_UCLASS(AQelvGameState, "/Script/Tesmar");

namespace
{
const FName NAME_DoGameCompletionLogic("DoGameCompletionLogic");
const FName NAME_GetResourceColor("GetResourceColor");
constexpr int32 NumResources = 5;
} // namespace

void AQelvGameState::RegisterReflection(FClassBuilder& Class)
{
    Class.MinimalAPI();
    Class.Property("ResourcesBalance", &AQelvGameState::ResourcesBalance, CPF_BlueprintReadOnlyAccess | CPF_Transient)
        .Replicated();
    Class.Property("GameStatus", &AQelvGameState::GameStatus, CPF_BlueprintReadOnlyAccess | CPF_Transient)
        .ReplicatedUsing("OnRep_GameStatus");
    Class.NativeEvent("DoGameCompletionLogic", &AQelvGameState::DoGameCompletionLogic_Implementation, {},
                      FUNC_BlueprintCallable);
    Class.NativeEvent("GetResourceColor", &AQelvGameState::GetResourceColor_Implementation, {"resourceID"},
                      FUNC_BlueprintCallable | FUNC_BlueprintPure);
    Class.Function("OnRep_GameStatus", &AQelvGameState::OnRep_GameStatus);
}

AQelvGameState::AQelvGameState(const FObjectInitializer& ObjectInitializer) : AGameStateBase(ObjectInitializer)
{
}

void AQelvGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AGameStateBase::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AQelvGameState, GameStatus);
    DOREPLIFETIME(AQelvGameState, ResourcesBalance);
}

void AQelvGameState::BeginPlay()
{
    AGameStateBase::BeginPlay();
    // Sized before the authority check so that clients have an entry for each resource too.
    // ChangeResourceBalance ignores any index outside this array.
    ResourcesBalance.SetNum(NumResources);
    if (!HasAuthority())
    {
        return;
    }
    for (float& Balance : ResourcesBalance)
    {
        // Starts halfway between the two losing limits of 0 and 1 tested in HasLost.
        Balance = 0.5f;
    }
    GameStatus = EGameStatus::Unassigned;
}

void AQelvGameState::AddPlayerStateToArray(APlayerState* playerState)
{
    // The base call comes first so that the scan below works on the updated PlayerArray.
    AGameStateBase::AddPlayerStateToArray(playerState);
    AQelvPlayerState* NewPlayerState = Cast<AQelvPlayerState>(playerState);
    if (!NewPlayerState)
    {
        return;
    }
    bool bHasDevil = false;
    for (APlayerState* Listed : PlayerArray)
    {
        const AQelvPlayerState* GamePlayerState = Cast<AQelvPlayerState>(Listed);
        bHasDevil = bHasDevil || (GamePlayerState && GamePlayerState->Duality == EPlayerDuality::Devil);
    }
    // Once a Devil is listed, the player being added becomes an Angel.
    NewPlayerState->Duality = bHasDevil ? EPlayerDuality::Angel : EPlayerDuality::Devil;
    NewPlayerState->OnDualityChanged();
    NewPlayerState->FlushNetDormancy();
    FlushNetDormancy();
}

void AQelvGameState::ChangeResourceBalance(EPlayerDuality duality, int32 index, float amount)
{
    if (index < 0 || index >= ResourcesBalance.Num())
    {
        return;
    }
    // The sides pull in opposite directions: from 0.5, an amount of 0.15 gives 0.35 for Devil and
    // 0.65 for Angel.
    const float Signed = duality == EPlayerDuality::Devil ? -amount : amount;
    const float Sum = ResourcesBalance[index] + Signed;
    // Keeps the balance within -1 to 1, which is wider than the range HasLost accepts, so a losing
    // value is stored as it is.
    ResourcesBalance[index] = Sum < -1.f ? -1.f : FMath::Min(Sum, 1.f);
}

void AQelvGameState::Tick(float DeltaSeconds)
{
    AGameStateBase::Tick(DeltaSeconds);
    if (!HasAuthority() || !GetQelvGameMode() || GameStatus != EGameStatus::Unassigned)
    {
        return;
    }
    // Loss is tested before victory, so a tick that meets both conditions ends as Lost.
    if (HasLost())
    {
        GameStatus = EGameStatus::Lost;
        DoGameCompletionLogic();
        return;
    }
    if (HasWon())
    {
        GameStatus = EGameStatus::Won;
        DoGameCompletionLogic();
    }
}

bool AQelvGameState::HasLost() const
{
    // Every entry counts here, null entries and player states of other classes included.
    if (PlayerArray.Num() <= 1)
    {
        // A lone player cannot lose, even with a balance at its limit.
        return false;
    }
    for (const float Balance : ResourcesBalance)
    {
        // The limits themselves lose: ten Angel cells lift 0.5 by 10 * 0.05 to exactly 1.0, which
        // ends the match.
        if (Balance <= 0.f || Balance >= 1.f)
        {
            return true;
        }
    }
    return false;
}

bool AQelvGameState::HasWon() const
{
    const AQelvGameMode* GameMode = GetQelvGameMode();
    const int32 NumMissions = GameMode ? GameMode->AvailableMissions.Num() : 0;
    for (APlayerState* Listed : PlayerArray)
    {
        const AQelvPlayerState* PlayerState = Cast<AQelvPlayerState>(Listed);
        if (!PlayerState)
        {
            continue;
        }
        // Failed objectives count as finished too: with 6 missions, 4 completed and 2 failed are
        // enough, as long as none is active. One player who falls short holds back the win for
        // all.
        const int32 Finished = PlayerState->CompletedObjectives.Num() + PlayerState->FailedObjectives.Num();
        if (PlayerState->ActiveObjectives.Num() != 0 || Finished != NumMissions)
        {
            return false;
        }
    }
    return true;
}

void AQelvGameState::OnRep_GameStatus()
{
    // A return to Unassigned is no result, so it must not start the completion logic.
    if (GameStatus != EGameStatus::Unassigned)
    {
        DoGameCompletionLogic();
    }
}

void AQelvGameState::DoGameCompletionLogic()
{
    // Raised by name so that a Blueprint override of the event is run if there is one, with the
    // native _Implementation as the fallback. GetResourceColor works the same way.
    CallFunctionByName(NAME_DoGameCompletionLogic);
}

FColor AQelvGameState::GetResourceColor(int32 resourceID) const
{
    // Raising an event does not change the object; the dispatch only needs a mutable receiver.
    return const_cast<AQelvGameState*>(this)->CallFunctionByName<FColor>(NAME_GetResourceColor, resourceID);
}

FColor AQelvGameState::GetResourceColor_Implementation(int32) const
{
    // White is the colour for every resource until content overrides the event.
    return FColor(255, 255, 255, 255);
}

void AQelvGameState::DoGameCompletionLogic_Implementation()
{
}
