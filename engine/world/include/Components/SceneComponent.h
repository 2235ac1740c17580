// USceneComponent: a component with a transform. Its relative transform is taken in its attach
// parent's space (the world's when it has none); its world transform is kept current whenever
// it or an ancestor moves.
#pragma once

#include "Components/ActorComponent.h"

#include <memory>

class USceneComponent : public UActorComponent
{
    DECLARE_UCLASS(USceneComponent, UActorComponent)

public:
    using UActorComponent::UActorComponent;

    FVector RelativeLocation;
    FRotator RelativeRotation;
    FVector RelativeScale3D = FVector::OneVector;
    uint8 Mobility = EComponentMobility::Movable;

private:
    // Beside Mobility, where it takes no room of its own.
    mutable bool bRelativeQuatBuilt = false;

public:
    USceneComponent* GetAttachParent() const { return AttachParent; }
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren ? *AttachChildren : NoChildren; }
    // Attachment before registration: the relative transform stays as it is.
    void SetupAttachment(USceneComponent* InParent);
    // Attachment that keeps the world transform.
    void AttachToComponentKeepWorld(USceneComponent* InParent);
    void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
    FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    FVector GetForwardVector() const { return ComponentToWorld.GetRotation().GetForwardVector(); }
    // Made from the three relative properties; its rotation is built again only after
    // RelativeRotation changed.
    FTransform GetRelativeTransform() const;

    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocation(const FVector& NewLocation);
    void SetRelativeTransform(const FTransform& NewTransform);
    void SetRelativeLocation(const FVector& NewLocation);
    // Recomputes the world transform from the parent's and the relative one, then the children's.
    void UpdateComponentToWorld();

    // Physics writes simulated results back without recomputing them from the relative transform.
    void SetWorldTransformFromSimulation(const FTransform& NewTransform);

    // Leaves its parent; its children stay where they are in the world, unattached.
    void OnComponentDestroyed() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;
    // Called after the world transform changed, by a move of this component or of an ancestor.
    virtual void OnUpdateTransform(ETeleportType /*Teleport*/) {}

private:
    void PropagateTransformToChildren(ETeleportType Teleport);
    const FQuat& GetRelativeQuat() const;

    static inline const TArray<USceneComponent*> NoChildren;

    USceneComponent* AttachParent = nullptr;
    // Most scene components (a piece's cells and contacts) are leaves: the list takes one
    // pointer's room until the first child attaches.
    std::unique_ptr<TArray<USceneComponent*>> AttachChildren;
    FTransform ComponentToWorld;
    // The rotation of the relative transform, the one part of it that takes more than a copy to
    // build, and the RelativeRotation it was built from. Content and game code write the property
    // directly, so the cache is checked against it rather than told.
    mutable FRotator RelativeQuatBuiltFrom;
    mutable FQuat RelativeQuat;
};
