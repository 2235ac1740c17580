/*
 * Registers UInputComponent with the reflection system without exposing any properties.
 */
#include "Components/InputComponent.h"

IMPLEMENT_UCLASS(UInputComponent, "/Script/Engine");

void UInputComponent::RegisterReflection(FClassBuilder&)
{
}
