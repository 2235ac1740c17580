/*
 * Builds a pawn whose root is a collision capsule, sized during construction.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"

IMPLEMENT_UCLASS(ACharacter, "/Script/Engine");

void ACharacter::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CapsuleComponent", &ACharacter::CapsuleComponent,
                   CPF_InstancedReference | CPF_BlueprintReadOnlyAccess);
}

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : APawn(ObjectInitializer)
{
    CapsuleComponent = ObjectInitializer.CreateDefaultSubobject<UCapsuleComponent>(FName("CollisionCylinder"));
    // 88 exceeds 34, so neither value is clamped, and the collision box measures 68 by 68 by 176
    // before scaling.
    CapsuleComponent->InitCapsuleSize(34.f, 88.f);
    RootComponent = CapsuleComponent;
}
