// UPrimitiveComponent: a scene component with collision. It keeps its collision settings (an
// object type, a response per channel, what collision is enabled for), the set of components it
// currently overlaps, and, when it simulates physics, the body that physics moves. Overlap
// events are dynamic delegates that content and game code bind by function name.
#pragma once

#include "Components/SceneComponent.h"

#include <array>

class UPrimitiveComponent;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(FComponentBeginOverlapSignature, UPrimitiveComponent*, AActor*,
                                             UPrimitiveComponent*, int32, bool, const FHitResult&)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(FComponentEndOverlapSignature, UPrimitiveComponent*, AActor*,
                                             UPrimitiveComponent*, int32)

// The response of a component to each collision channel.
struct FCollisionResponseContainer
{
    std::array<uint8, ECC_MAX> EnumArray{};
    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    void SetAllChannels(ECollisionResponse Response) { EnumArray.fill(Response); }
    void SetResponse(ECollisionChannel Channel, ECollisionResponse Response) { EnumArray[Channel] = Response; }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const { return ECollisionResponse(EnumArray[Channel]); }
    bool operator==(const FCollisionResponseContainer& Other) const { return EnumArray == Other.EnumArray; }
};

class UPrimitiveComponent : public USceneComponent
{
    DECLARE_UCLASS(UPrimitiveComponent, USceneComponent)

public:
    using USceneComponent::USceneComponent;

    bool bGenerateOverlapEvents = true;
    bool bSimulatePhysics = false;
    FComponentBeginOverlapSignature OnComponentBeginOverlap;
    FComponentEndOverlapSignature OnComponentEndOverlap;

    // Collision settings.
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetCollisionProfileName(FName ProfileName);
    ECollisionEnabled::Type GetCollisionEnabled() const { return ECollisionEnabled::Type(CollisionEnabled); }
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionChannel GetCollisionObjectType() const { return ECollisionChannel(ObjectType); }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const
    {
        return Responses.GetResponse(Channel);
    }
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }
    void SetCollisionResponseToAllChannels(ECollisionResponse Response);
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse Response);

    // Overlaps: the components and actors this one currently overlaps, each once.
    void GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const;
    const TArray<UPrimitiveComponent*>& GetOverlappingComponentSet() const { return OverlappingComponents.Array(); }
    void GetOverlappingActors(TArray<AActor*>& OutActors, UClass* ClassFilter = nullptr) const;
    bool IsOverlappingComponent(const UPrimitiveComponent* Other) const;
    bool IsOverlappingActor(const AActor* Other) const;

    // The collision shape as a box in the component's local space (half extents at unit scale);
    // false when the component has no shape.
    virtual bool GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const;

    // Physics: mass override, forces and impulses on the body this component drives.
    void SetSimulatePhysics(bool bSimulate);
    bool IsSimulatingPhysics() const { return bSimulatePhysics; }
    void SetMassOverrideInKg(FName BoneName = NAME_None, float MassInKg = 1.f, bool bOverrideMass = true);
    float GetMassOverride() const { return bOverrideMass ? MassInKgOverride : 0.f; }
    bool IsMassOverridden() const { return bOverrideMass; }
    void AddForce(const FVector& Force, FName BoneName = NAME_None, bool bAccelChange = false);
    void AddAngularImpulseInRadians(const FVector& Impulse, FName BoneName = NAME_None, bool bVelChange = false);
    FVector GetPhysicsLinearVelocity() const;
    FVector GetPhysicsAngularVelocityInRadians() const;

    // Starts from the project's default response of each custom channel.
    void PostInitProperties() override;
    void CopySettingsFromTemplate(const UActorComponent& Template) override;

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnUpdateTransform(ETeleportType Teleport) override;
    // Something that decides overlaps or physics changed.
    void MarkCollisionDirty();
    // The collision shape changed; overlaps settle when this or another component next settles.
    void MarkCollisionShapeChanged();
    // Something that decides the physics body changed: the physics scene rebuilds it.
    void RecreatePhysicsState();

    FName CollisionProfileName;
    uint8 CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    uint8 ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses;
    float MassInKgOverride = 0.f;
    bool bOverrideMass = false;

private:
    friend class FCollisionScene;
    friend class FPhysicsScene;
    TSet<UPrimitiveComponent*> OverlappingComponents;
    // Where the world's collision scene keeps this component.
    int32 CollisionProxy = INDEX_NONE;
    // The serial under which the world's physics scene knows this component; 0 while it does not.
    uint64 PhysicsSerial = 0;
};
