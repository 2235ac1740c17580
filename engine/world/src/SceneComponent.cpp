#include "Components/SceneComponent.h"

#include "HAL/PlatformMisc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace
{
// The part of a component that a move reads or writes: the scene component's transforms and, on a
// primitive, its collision settings, its overlaps and its place in the collision scene: all of a
// box or mesh component, and no more.
constexpr int32 MovedBytes = 320;
// Children whose snapshot during a move takes no allocation.
constexpr int32 InlineChildren = 16;
} // namespace

IMPLEMENT_UCLASS(USceneComponent, "/Script/Engine");

void USceneComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("RelativeLocation", &USceneComponent::RelativeLocation, CPF_EditAnywhere);
    Class.Property("RelativeRotation", &USceneComponent::RelativeRotation, CPF_EditAnywhere);
    Class.Property("RelativeScale3D", &USceneComponent::RelativeScale3D, CPF_EditAnywhere);
    Class.Property("Mobility", &USceneComponent::Mobility, CPF_EditAnywhere);
}

void USceneComponent::SetupAttachment(USceneComponent* InParent)
{
    if (InParent == this || AttachParent == InParent)
    {
        return;
    }
    if (AttachParent)
    {
        AttachParent->AttachChildren->Remove(this);
    }
    AttachParent = InParent;
    if (AttachParent)
    {
        if (!AttachParent->AttachChildren)
        {
            AttachParent->AttachChildren = std::make_unique<TArray<USceneComponent*>>();
        }
        AttachParent->AttachChildren->Add(this);
    }
    if (IsRegistered())
    {
        UpdateComponentToWorld();
    }
}

void USceneComponent::AttachToComponentKeepWorld(USceneComponent* InParent)
{
    const FTransform World = ComponentToWorld;
    SetupAttachment(InParent);
    SetWorldTransform(World);
}

void USceneComponent::OnComponentDestroyed()
{
    for (USceneComponent* Child : TArray<USceneComponent*>(GetAttachChildren()))
    {
        Child->AttachToComponentKeepWorld(nullptr);
    }
    SetupAttachment(nullptr);
}

void USceneComponent::OnRegister()
{
    UpdateComponentToWorld();
}

void USceneComponent::OnUnregister()
{
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType Teleport)
{
    const FTransform Relative =
        AttachParent ? NewTransform.GetRelativeTransform(AttachParent->GetComponentTransform()) : NewTransform;
    RelativeLocation = Relative.GetLocation();
    RelativeRotation = Relative.Rotator();
    RelativeScale3D = Relative.GetScale3D();
    ComponentToWorld = NewTransform;
    OnUpdateTransform(Teleport);
    PropagateTransformToChildren(Teleport);
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation)
{
    FTransform NewTransform = ComponentToWorld;
    NewTransform.SetLocation(NewLocation);
    SetWorldTransform(NewTransform);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
    RelativeLocation = NewTransform.GetLocation();
    RelativeRotation = NewTransform.Rotator();
    RelativeScale3D = NewTransform.GetScale3D();
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation)
{
    RelativeLocation = NewLocation;
    UpdateComponentToWorld();
}

FTransform USceneComponent::GetRelativeTransform() const
{
    return FTransform(GetRelativeQuat(), RelativeLocation, RelativeScale3D);
}

const FQuat& USceneComponent::GetRelativeQuat() const
{
    static_assert(sizeof(FRotator) == 3 * sizeof(float), "compared bit for bit, so without padding");
    // Bit for bit, so that the cached rotation is always the one the property would build.
    if (!bRelativeQuatBuilt || std::memcmp(&RelativeRotation, &RelativeQuatBuiltFrom, sizeof(FRotator)) != 0)
    {
        RelativeQuatBuiltFrom = RelativeRotation;
        RelativeQuat = RelativeRotation.Quaternion();
        bRelativeQuatBuilt = true;
    }
    return RelativeQuat;
}

void USceneComponent::UpdateComponentToWorld()
{
    const FTransform Relative = GetRelativeTransform();
    ComponentToWorld = AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
    OnUpdateTransform(ETeleportType::None);
    PropagateTransformToChildren(ETeleportType::None);
}

void USceneComponent::SetWorldTransformFromSimulation(const FTransform& NewTransform)
{
    ComponentToWorld = NewTransform;
    const FTransform Relative =
        AttachParent ? NewTransform.GetRelativeTransform(AttachParent->GetComponentTransform()) : NewTransform;
    RelativeLocation = Relative.GetLocation();
    RelativeRotation = Relative.Rotator();
    RelativeScale3D = Relative.GetScale3D();
    OnUpdateTransform(ETeleportType::TeleportPhysics);
    PropagateTransformToChildren(ETeleportType::TeleportPhysics);
}

void USceneComponent::PropagateTransformToChildren(ETeleportType Teleport)
{
    if (!AttachChildren)
    {
        return;
    }
    // A piece's children are its cells and contacts, scattered over the heap: their misses overlap.
    for (const USceneComponent* Child : *AttachChildren)
    {
        FPlatformMisc::PrefetchBlock(Child, MovedBytes);
    }
    // The children as they are now: a child's handlers may attach or detach components. A piece's
    // few fit on the stack, so that a moving parent allocates nothing.
    std::array<USceneComponent*, InlineChildren> Inline;
    TArray<USceneComponent*> Spilled;
    std::span<USceneComponent* const> Children;
    if (AttachChildren->Num() <= InlineChildren)
    {
        std::copy(AttachChildren->begin(), AttachChildren->end(), Inline.begin());
        Children = std::span(Inline.data(), AttachChildren->Num());
    }
    else
    {
        Spilled = *AttachChildren;
        Children = std::span(Spilled.begin(), Spilled.end());
    }
    for (USceneComponent* Child : Children)
    {
        if (!IsValid(Child))
        {
            continue;
        }
        Child->ComponentToWorld = Child->GetRelativeTransform() * ComponentToWorld;
        Child->OnUpdateTransform(Teleport);
        Child->PropagateTransformToChildren(Teleport);
    }
}
