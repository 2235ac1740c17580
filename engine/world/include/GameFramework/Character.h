// ACharacter: a pawn with an upright capsule as its root.
#pragma once

#include "Components/CapsuleComponent.h"
#include "GameFramework/Pawn.h"

class ACharacter : public APawn
{
    DECLARE_UCLASS(ACharacter, APawn)

public:
    explicit ACharacter(const FObjectInitializer& ObjectInitializer);

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

private:
    UCapsuleComponent* CapsuleComponent = nullptr;
};
