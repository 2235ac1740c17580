// AGameStateBase: the match record that every machine holds, with the list of player states.
#pragma once

#include "GameFramework/Info.h"

class APlayerState;
class AGameModeBase;

class AGameStateBase : public AInfo
{
    DECLARE_UCLASS(AGameStateBase, AInfo)

public:
    explicit AGameStateBase(const FObjectInitializer& ObjectInitializer);

    TArray<APlayerState*> PlayerArray;
    AGameModeBase* AuthorityGameMode = nullptr;

    // Lists the player states that are already in the world: on a client they may arrive before
    // the game state does.
    void PostInitializeComponents() override;
    // Appends the player state unless it is inactive or listed already.
    virtual void AddPlayerStateToArray(APlayerState* PlayerState);
    virtual void RemovePlayerState(APlayerState* PlayerState);
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
