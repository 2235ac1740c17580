/*
 * Registers the merge-zone actor as a placeable class using Game config.
 */
#include "MergeDraggableZone.h"

IMPLEMENT_UCLASS(AMergeDraggableZone, "/Script/Tesmar");

void AMergeDraggableZone::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").Placeable();
}
