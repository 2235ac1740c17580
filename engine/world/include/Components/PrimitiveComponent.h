// UPrimitiveComponent: a scene component with collision. It keeps its collision settings (an
// object type, a response per channel, what collision is enabled for), the set of components it
// currently overlaps, and, when it simulates physics, the body that physics moves. Overlap
// events are dynamic delegates that content and game code bind by function name.
#pragma once

#include "Components/ComponentOverlapSet.h"
#include "Components/SceneComponent.h"

class UPrimitiveComponent;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(FComponentBeginOverlapSignature, UPrimitiveComponent*, AActor*,
                                             UPrimitiveComponent*, int32, bool, const FHitResult&)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SIGNATURE(FComponentEndOverlapSignature, UPrimitiveComponent*, AActor*,
                                             UPrimitiveComponent*, int32)

// The response of a component to each collision channel, two bits a channel: a response is one
// of three values, and every primitive carries a set.
struct FCollisionResponseContainer
{
    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    void SetAllChannels(ECollisionResponse Response) { Packed = EveryChannel * Response; }
    void SetResponse(ECollisionChannel Channel, ECollisionResponse Response)
    {
        Packed = (Packed & ~(Mask << Shift(Channel))) | (uint64(Response) << Shift(Channel));
    }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const
    {
        return ECollisionResponse((Packed >> Shift(Channel)) & Mask);
    }
    // One bit a channel, set where the response is not to ignore it.
    uint32 GetRespondingChannels() const
    {
        // A channel responds when either of its bits is set; then each step halves the gaps
        // between the channels' bits until they are adjacent.
        uint64 Channels = (Packed | (Packed >> 1)) & EveryChannel;
        Channels = (Channels | (Channels >> 1)) & 0x3333333333333333ull;
        Channels = (Channels | (Channels >> 2)) & 0x0F0F0F0F0F0F0F0Full;
        Channels = (Channels | (Channels >> 4)) & 0x00FF00FF00FF00FFull;
        Channels = (Channels | (Channels >> 8)) & 0x0000FFFF0000FFFFull;
        return uint32(Channels | (Channels >> 16));
    }
    bool operator==(const FCollisionResponseContainer& Other) const { return Packed == Other.Packed; }

private:
    static constexpr uint64 Mask = 3;
    // The lowest bit of every channel's two, so that a multiple sets every channel alike.
    static constexpr uint64 EveryChannel = 0x5555555555555555ull;
    static_assert(ECC_MAX * 2 <= 64, "every channel's response fits the word");
    static int32 Shift(ECollisionChannel Channel) { return 2 * int32(Channel); }

    uint64 Packed = 0;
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

    // In an order that leaves no holes: every piece is made of these.
    FCollisionResponseContainer Responses;
    FName CollisionProfileName;
    float MassInKgOverride = 0.f;
    uint8 CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    uint8 ObjectType = ECC_WorldStatic;
    bool bOverrideMass = false;

private:
    friend class FCollisionScene;
    friend class FPhysicsScene;
    // Where the world's collision scene keeps this component.
    int32 CollisionProxy = INDEX_NONE;
    FComponentOverlapSet OverlappingComponents;
    // The serial under which the world's physics scene knows this component; 0 while it does not.
    uint64 PhysicsSerial = 0;
};
