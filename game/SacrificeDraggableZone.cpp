#include "SacrificeDraggableZone.h"

IMPLEMENT_UCLASS(ASacrificeDraggableZone, "/Script/Tesmar");

void ASacrificeDraggableZone::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
    Class.Property("SafeZones", &ASacrificeDraggableZone::SafeZones, CPF_Transient);
    Class.Property("SacrificeZones", &ASacrificeDraggableZone::SacrificeZones, CPF_Transient);
    Class.Function("OnOverlapEnd", &ASacrificeDraggableZone::OnOverlapEnd,
                   {"overlappedComponent", "otherActor", "otherComp", "otherBodyIndex"});
}

void ASacrificeDraggableZone::BeginPlay()
{
    AActor::BeginPlay();
}

void ASacrificeDraggableZone::OnOverlapEnd(UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32)
{
}
