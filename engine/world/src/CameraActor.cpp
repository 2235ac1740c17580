/*
 * Builds an actor around one camera subobject, which also serves as its root.
 */
#include "Camera/CameraActor.h"

IMPLEMENT_UCLASS(ACameraActor, "/Script/Engine");

void ACameraActor::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CameraComponent", &ACameraActor::CameraComponent, CPF_InstancedReference);
}

ACameraActor::ACameraActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    CameraComponent = ObjectInitializer.CreateDefaultSubobject<UCameraComponent>(FName("CameraComponent"));
    // As root, the camera's transform is the actor's own placement.
    RootComponent = CameraComponent;
}
