// APlayerState: the replicated record of one player. It joins the game state's player list when
// its components initialise and leaves it when it is destroyed.
#pragma once

#include "GameFramework/Info.h"

class APlayerState : public AInfo
{
    DECLARE_UCLASS(APlayerState, AInfo)

public:
    explicit APlayerState(const FObjectInitializer& ObjectInitializer);

    FString PlayerNamePrivate;
    int32 PlayerId = 0;
    bool bIsInactive = false;

    void PostInitializeComponents() override;
    void Destroyed() override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    bool IsInactive() const { return bIsInactive; }
    // A client lists the player state again when its activity changes.
    void OnRep_bIsInactive();
};
