/*
 * Registers AInfo as an abstract class, to be used through derived classes.
 */
#include "GameFramework/Info.h"

IMPLEMENT_UCLASS(AInfo, "/Script/Engine");

void AInfo::RegisterReflection(FClassBuilder& Class)
{
    Class.Abstract();
}
