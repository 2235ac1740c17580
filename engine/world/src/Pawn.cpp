/*
 * Ties a pawn to the controller that possesses it and to the input component of a local player.
 * Possessed stores the controller and its player state, after which PawnClientRestart creates,
 * registers and binds the input component. UnPossessed clears all of this again.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

IMPLEMENT_UCLASS(APawn, "/Script/Engine");

void APawn::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game");
    Class.Property("Controller", &APawn::Controller, CPF_Transient);
    Class.Property("PlayerState", &APawn::PlayerState, CPF_Transient).Replicated();
    Class.Property("InputComponent", &APawn::InputComponent, CPF_Transient);
}

APawn::APawn(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    bReplicates = true;
    PrimaryActorTick.bCanEverTick = true;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AActor::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APawn, PlayerState);
}

bool APawn::IsLocallyControlled() const
{
    return Controller && Controller->IsLocalController();
}

void APawn::Possessed(AController* NewController)
{
    Controller = NewController;
    // Copied at the moment of possession; a player state that the controller receives later does
    // not reach the pawn through this method.
    PlayerState = NewController ? NewController->PlayerState : nullptr;
}

void APawn::UnPossessed()
{
    Controller = nullptr;
    PlayerState = nullptr;
    DestroyPlayerInputComponent();
}

void APawn::PawnClientRestart()
{
    // Needs the controller set by Possessed, since IsLocallyControlled is false without one. A
    // component that is already there is kept, so a second restart does not bind the input twice.
    if (InputComponent || !IsLocallyControlled())
    {
        return;
    }
    InputComponent = CreatePlayerInputComponent();
    if (InputComponent)
    {
        InputComponent->RegisterComponent();
        BindPlayerInput(InputComponent);
    }
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
    // Unnamed: the component of an earlier possession may still wait for collection.
    return NewObject<UInputComponent>(this);
}

void APawn::DestroyPlayerInputComponent()
{
    if (InputComponent)
    {
        InputComponent->DestroyComponent();
        InputComponent = nullptr;
    }
}

// Binds nothing here, so a plain APawn gets an input component without handlers.
void APawn::BindPlayerInput(UInputComponent*)
{
}
