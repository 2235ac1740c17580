/*
 * Supplies a view computed from the component's world transform and its editable field of view.
 */
#include "Camera/CameraActor.h"

IMPLEMENT_UCLASS(UCameraComponent, "/Script/Engine");

void UCameraComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("FieldOfView", &UCameraComponent::FieldOfView, CPF_EditAnywhere);
}

void UCameraComponent::GetCameraView(FMinimalViewInfo& DesiredView) const
{
    // World space, so movement of a parent carries through.
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
}
