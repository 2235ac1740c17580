// A merge-zone actor: a marker. Its primitive components tagged "MergeZone" make up the merge pad.
#pragma once

#include "GameFramework/Actor.h"

class AMergeDraggableZone : public AActor
{
    DECLARE_UCLASS(AMergeDraggableZone, AActor)

public:
    using AActor::AActor;
};
