/*
 * Registers the objective's fields for editing, Blueprint and replication, and derives its shape
 * code from a seed.
 */
#include "QelvObjective.h"

#include "QelvShapeDefinition.h"

IMPLEMENT_USTRUCT(FQelvObjective, "/Script/Tesmar");

void FQelvObjective::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("RessourceBlockCount", &FQelvObjective::RessourceBlockCount,
                    CPF_EditAnywhere | CPF_BlueprintReadWrite);
    Struct.Property("Duration", &FQelvObjective::Duration, CPF_EditAnywhere | CPF_BlueprintReadWrite);
    Struct.Property("ResourceID", &FQelvObjective::ResourceID, CPF_BlueprintReadWrite);
    Struct.Property("ObjectiveId", &FQelvObjective::ObjectiveId, CPF_BlueprintReadWrite);
    // Left out of replication because each machine stamps the objective with its own clock; a
    // client receives it still at -1 and stamps it on arrival.
    Struct.Property("AddedTimestamp", &FQelvObjective::AddedTimestamp,
                    CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_RepSkip);
    Struct.Property("ShapeCode", &FQelvObjective::ShapeCode, CPF_Transient);
}

void FQelvObjective::GenerateShapeCode(int32 Seed)
{
    // Mission seeds span the whole int32 range, so the sum wraps instead of overflowing.
    const int32 ShapeSeed = int32(uint32(Seed) + uint32(ObjectiveId));
    // ObjectiveId and RessourceBlockCount must be set before this call; a count of 0 or less gives
    // code 0, and one above 25 is cut to 25.
    ShapeCode = FQelvShapeDefinition::GenerateRandomShape(ShapeSeed, RessourceBlockCount).ToShapeCode();
}
