// APawn: an actor that a controller possesses. A pawn that a local player controller takes gets
// an input component of its own, filled by BindPlayerInput; it loses it when it is unpossessed.
#pragma once

#include "GameFramework/Actor.h"

class AController;
class APlayerState;
class UInputComponent;

class APawn : public AActor
{
    DECLARE_UCLASS(APawn, AActor)

public:
    explicit APawn(const FObjectInitializer& ObjectInitializer);

    AController* Controller = nullptr;
    APlayerState* PlayerState = nullptr;
    UInputComponent* InputComponent = nullptr;

    AController* GetController() const { return Controller; }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    bool IsLocallyControlled() const;
    // The engine's handling of a controller that takes this pawn.
    virtual void Possessed(AController* NewController);
    virtual void UnPossessed();
    // A locally controlled pawn without an input component makes one and binds its input.
    virtual void PawnClientRestart();
    // Binds this pawn's input handlers on the input component of its local player.
    virtual void BindPlayerInput(UInputComponent* PlayerInputComponent);

protected:
    virtual UInputComponent* CreatePlayerInputComponent();
    void DestroyPlayerInputComponent();
};
