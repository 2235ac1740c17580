// A sacrifice zone: its components tagged "SafeZone" form the safe area, those tagged
// "SacrificeZone" the sacrifice area. A piece that leaves the last safe component while it still
// overlaps a sacrifice component is sacrificed by the local player's character.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

class ASacrificeDraggableZone : public AActor
{
    DECLARE_UCLASS(ASacrificeDraggableZone, AActor)

public:
    using AActor::AActor;

    TArray<UPrimitiveComponent*> SafeZones;
    TArray<UPrimitiveComponent*> SacrificeZones;

    void BeginPlay() override;
    void OnOverlapEnd(UPrimitiveComponent* overlappedComponent, AActor* otherActor, UPrimitiveComponent* otherComp,
                      int32 otherBodyIndex);
};
