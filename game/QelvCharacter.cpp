#include "QelvCharacter.h"

IMPLEMENT_UCLASS(AQelvCharacter, "/Script/Tesmar");

namespace
{
const FName NAME_OnMergeSuccessful("OnMergeSuccessful");
const FName NAME_OnSacrifice("OnSacrifice");
const FName NAME_Server_SacrificePiece("Server_SacrificePiece");
} // namespace

void AQelvCharacter::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
    Class.Property("CheatSpawnActor", &AQelvCharacter::CheatSpawnActor, CPF_EditDefaultsOnly);
    Class.Property("DigitalRotationMultiplier", &AQelvCharacter::DigitalRotationMultiplier, CPF_EditDefaultsOnly);
    Class.Property("TouchingDraggableActors", &AQelvCharacter::TouchingDraggableActors, CPF_Transient);
    Class.Property("MergeableDraggableActors", &AQelvCharacter::MergeableDraggableActors, CPF_Transient);
    Class.Property("DraggedActor", &AQelvCharacter::DraggedActor, CPF_Transient | CPF_BlueprintReadOnlyAccess);
    Class.Function("MergeTouchingDraggableActors", &AQelvCharacter::MergeTouchingDraggableActors, {},
                   FUNC_BlueprintCallable);
    Class.ImplementableEvent("OnMergeSuccessful");
    Class.ImplementableEvent("OnSacrifice");
    Class.ServerFunction("Server_SacrificePiece", &AQelvCharacter::Server_SacrificePiece_Implementation,
                         {"duality", "resourceID", "resourceAmount", "shapeCode"}, FUNC_NetReliable);
}

AQelvCharacter::AQelvCharacter(const FObjectInitializer& ObjectInitializer) : ACharacter(ObjectInitializer)
{
    GetCapsuleComponent()->InitCapsuleSize(42.f, 96.f);
}

void AQelvCharacter::OnMergeSuccessful()
{
    CallFunctionByName(NAME_OnMergeSuccessful);
}

void AQelvCharacter::OnSacrifice()
{
    CallFunctionByName(NAME_OnSacrifice);
}

void AQelvCharacter::Server_SacrificePiece(EPlayerDuality duality, int32 resourceID, float resourceAmount,
                                           uint32 shapeCode)
{
    CallFunctionByName(NAME_Server_SacrificePiece, duality, resourceID, resourceAmount, shapeCode);
}

void AQelvCharacter::BeginPlay()
{
    ACharacter::BeginPlay();
}

void AQelvCharacter::Tick(float DeltaSeconds)
{
    ACharacter::Tick(DeltaSeconds);
}

void AQelvCharacter::Possessed(AController* NewController)
{
    ACharacter::Possessed(NewController);
}

void AQelvCharacter::BindPlayerInput(UInputComponent*)
{
}

void AQelvCharacter::Server_SacrificePiece_Implementation(EPlayerDuality, int32, float, uint32)
{
}

void AQelvCharacter::OnSelectPressed()
{
}

void AQelvCharacter::OnSelectReleased()
{
}

void AQelvCharacter::OnRotateAxis(float)
{
}

void AQelvCharacter::OnRotateDigitalAxis(float)
{
}

void AQelvCharacter::SacrificePiece(ADraggableActor*)
{
}

bool AQelvCharacter::GetCursorRay(FVector&, FVector&) const
{
    return false;
}

void AQelvCharacter::ReleaseDraggedActor()
{
}

void AQelvCharacter::UpdateTouchingDraggableActors()
{
}

EMergeState AQelvCharacter::MergeStateFor(ADraggableActor*) const
{
    return EMergeState::None;
}

void AQelvCharacter::MergeTouchingDraggableActors()
{
}

bool AQelvCharacter::FindBestMergePartner(ADraggableActor*, MergePair&) const
{
    return false;
}
