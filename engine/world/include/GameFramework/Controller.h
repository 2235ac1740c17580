// AController: what drives a pawn. A controller that wants one gets a player state on the
// server when its components initialise.
#pragma once

#include "GameFramework/Actor.h"

class APawn;
class APlayerState;

class AController : public AActor
{
    DECLARE_UCLASS(AController, AActor)

public:
    explicit AController(const FObjectInitializer& ObjectInitializer);

    APawn* Pawn = nullptr;
    APlayerState* PlayerState = nullptr;
    bool bWantsPlayerState = false;

    APawn* GetPawn() const { return Pawn; }
    virtual bool IsLocalController() const;
    virtual void Possess(APawn* InPawn);
    virtual void UnPossess();
    void PostInitializeComponents() override;
    void Destroyed() override;
    virtual void InitPlayerState();
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // On a client the replicated pawn is taken through Possess, so that it learns its controller
    // and a local player's pawn binds its input.
    void OnRep_Pawn(APawn* OldPawn);
};
