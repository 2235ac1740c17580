// The match-wide record: the shared balance of each of the five resources and the outcome. The
// server moves the balances and decides the outcome in its tick (loss first, then win); the
// native class does not tick, so only a content subclass that turns ticking on decides.
#pragma once

#include "GameFramework/GameStateBase.h"
#include "QelvPlayerState.h"

enum class EGameStatus : uint8
{
    Unassigned,
    Won,
    Lost,
};
DECLARE_UENUM(EGameStatus)

class AQelvGameState : public AGameStateBase
{
    DECLARE_UCLASS(AQelvGameState, AGameStateBase)

public:
    explicit AQelvGameState(const FObjectInitializer& ObjectInitializer);

    TArray<float> ResourcesBalance;
    EGameStatus GameStatus = EGameStatus::Unassigned;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Gives every new game player state its side: Devil first, then Angel while a Devil exists.
    void AddPlayerStateToArray(APlayerState* playerState) override;

    // Shifts a balance, the Devil downwards, clamped to -1 to 1.
    void ChangeResourceBalance(EPlayerDuality duality, int32 index, float amount);

    // Blueprint events, raised through the engine's event dispatch.
    void DoGameCompletionLogic();
    FColor GetResourceColor(int32 resourceID) const;
    void OnRep_GameStatus();

protected:
    virtual FColor GetResourceColor_Implementation(int32 resourceID) const;
    virtual void DoGameCompletionLogic_Implementation();

private:
    bool HasLost() const;
    bool HasWon() const;
};
