// AGameModeBase: the server's rules object. It names the classes that play the match's roles,
// makes the game state, and logs players in: a player controller, its player state and a pawn.
#pragma once

#include "GameFramework/Info.h"

class AGameStateBase;
class APlayerController;
class APlayerState;
class AController;
class APawn;

class AGameModeBase : public AInfo
{
    DECLARE_UCLASS(AGameModeBase, AInfo)

public:
    explicit AGameModeBase(const FObjectInitializer& ObjectInitializer);

    TSubclassOf<AGameStateBase> GameStateClass;
    TSubclassOf<APlayerController> PlayerControllerClass;
    TSubclassOf<APlayerState> PlayerStateClass;
    TSubclassOf<APawn> DefaultPawnClass;
    AGameStateBase* GameState = nullptr;

    void PostInitializeComponents() override;

    // The login path of every player, local or arriving over the network.
    virtual APlayerController* Login(bool bIsLocalPlayer);
    virtual void PostLogin(APlayerController* NewPlayer);
    virtual void Logout(AController* Exiting);
    virtual void RestartPlayer(AController* NewPlayer);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer);
    int32 GetNumPlayers() const { return NumPlayers; }

private:
    int32 NumPlayers = 0;
};
