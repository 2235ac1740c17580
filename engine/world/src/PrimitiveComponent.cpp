/*
 * Holds a component's collision and physics settings and passes changes on to the world's
 * collision and physics scenes. Setters store the value first and then notify: the collision entry
 * is marked dirty, the physics scene is told of a change, or both. The scenes are reached only
 * while the component is registered, so an earlier setter call just stores its value, and
 * registration later announces the component to both. Overlap queries read the
 * OverlappingComponents list and test no geometry themselves.
 */
#include "Components/PrimitiveComponent.h"

#include "Engine/CollisionScene.h"
#include "Engine/Engine.h"
#include "Engine/PhysicsScene.h"

IMPLEMENT_UCLASS(UPrimitiveComponent, "/Script/Engine");
IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(FComponentBeginOverlapSignature, "ComponentBeginOverlapSignature",
                                     "/Script/Engine", "OverlappedComponent", "OtherActor", "OtherComp",
                                     "OtherBodyIndex", "bFromSweep", "SweepResult");
IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(FComponentEndOverlapSignature, "ComponentEndOverlapSignature", "/Script/Engine",
                                     "OverlappedComponent", "OtherActor", "OtherComp", "OtherBodyIndex");

void UPrimitiveComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("bGenerateOverlapEvents", &UPrimitiveComponent::bGenerateOverlapEvents, CPF_EditAnywhere);
    Class.Property("bSimulatePhysics", &UPrimitiveComponent::bSimulatePhysics, CPF_EditAnywhere);
    Class.Property("CollisionProfileName", &UPrimitiveComponent::CollisionProfileName, CPF_EditAnywhere);
    Class.Property("CollisionEnabled", &UPrimitiveComponent::CollisionEnabled, CPF_EditAnywhere);
    Class.Property("ObjectType", &UPrimitiveComponent::ObjectType, CPF_EditAnywhere);
    Class.Property("OnComponentBeginOverlap", &UPrimitiveComponent::OnComponentBeginOverlap, CPF_BlueprintAssignable);
    Class.Property("OnComponentEndOverlap", &UPrimitiveComponent::OnComponentEndOverlap, CPF_BlueprintAssignable);
}

namespace
{
// Returns null for an unregistered component, which turns the scene notifications below into
// no-ops.
const UWorld* RegisteredWorld(const UPrimitiveComponent* Component)
{
    return Component->IsRegistered() ? Component->GetWorld() : nullptr;
}

FCollisionScene* CollisionOf(const UPrimitiveComponent* Component)
{
    const UWorld* World = RegisteredWorld(Component);
    return World ? &World->GetCollisionScene() : nullptr;
}

// A world can lack a physics scene, so null can also come from a registered component.
FPhysicsScene* PhysicsOf(const UPrimitiveComponent* Component)
{
    const UWorld* World = RegisteredWorld(Component);
    return World ? World->GetPhysicsScene() : nullptr;
}
} // namespace

void UPrimitiveComponent::PostInitProperties()
{
    Super::PostInitProperties();
    // Without an engine there are no project settings to read, and the responses stay as
    // constructed.
    if (!GEngine)
    {
        return;
    }
    for (const auto& [Channel, Response] : GEngine->ProjectSettings.CustomChannelDefaults)
    {
        Responses.SetResponse(Channel, Response);
    }
}

// Supplies what a copy of the reflected properties misses: Responses and the two mass fields are
// not registered in RegisterReflection. Neither scene is notified, so this belongs before
// registration, which is where UWorld::SpawnActor calls it.
void UPrimitiveComponent::CopySettingsFromTemplate(const UActorComponent& Template)
{
    const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(&Template);
    if (!Primitive)
    {
        return;
    }
    CollisionProfileName = Primitive->CollisionProfileName;
    CollisionEnabled = Primitive->CollisionEnabled;
    ObjectType = Primitive->ObjectType;
    Responses = Primitive->Responses;
    MassInKgOverride = Primitive->MassInKgOverride;
    bOverrideMass = Primitive->bOverrideMass;
}

void UPrimitiveComponent::SetCollisionProfileName(FName ProfileName)
{
    CollisionProfileName = ProfileName;
    // An unknown profile name is still stored, but the enabled state, object type and responses
    // keep their earlier values.
    const FCollisionProfile* Profile = GEngine ? GEngine->ProjectSettings.FindProfile(ProfileName) : nullptr;
    if (Profile)
    {
        CollisionEnabled = Profile->CollisionEnabled;
        ObjectType = Profile->ObjectType;
        // The default has to come before the listed channels, or it would wipe them out. With a
        // default of block and one channel listed as ignore, that channel ends as ignore and the
        // others as block.
        Responses.SetAllChannels(Profile->DefaultResponse);
        for (const auto& [Channel, Response] : Profile->Responses)
        {
            Responses.SetResponse(Channel, Response);
        }
    }
    MarkCollisionDirty();
    RecreatePhysicsState();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    CollisionEnabled = NewType;
    MarkCollisionDirty();
    RecreatePhysicsState();
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    ObjectType = Channel;
    MarkCollisionDirty();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse Response)
{
    Responses.SetAllChannels(Response);
    MarkCollisionDirty();
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse Response)
{
    Responses.SetResponse(Channel, Response);
    MarkCollisionDirty();
}

void UPrimitiveComponent::GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const
{
    OutComponents.Empty();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
        // The list can still hold components that are no longer valid; they are left out of the
        // result.
        if (IsValid(Other))
        {
            OutComponents.Add(Other);
        }
    }
}

void UPrimitiveComponent::GetOverlappingActors(TArray<AActor*>& OutActors, UClass* ClassFilter) const
{
    OutActors.Empty();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
        AActor* Owner = IsValid(Other) ? Other->GetOwner() : nullptr;
        if (Owner && (!ClassFilter || Owner->IsA(ClassFilter)))
        {
            // An actor that overlaps with several components is listed once: two components of one
            // actor and one of another give two entries.
            OutActors.AddUnique(Owner);
        }
    }
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* Other) const
{
    // The cast only matches the list's element type for the lookup; nothing is written through the
    // pointer.
    return Other && OverlappingComponents.Contains(const_cast<UPrimitiveComponent*>(Other));
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    for (UPrimitiveComponent* Component : OverlappingComponents)
    {
        if (Component && Component->GetOwner() == Other)
        {
            return true;
        }
    }
    return false;
}

// False means there is no box, and both outputs are left untouched. Components with a shape
// override this, as the static mesh component does.
bool UPrimitiveComponent::GetLocalCollisionBox(FVector&, FVector&) const
{
    return false;
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
    bSimulatePhysics = bSimulate;
    RecreatePhysicsState();
}

void UPrimitiveComponent::SetMassOverrideInKg(FName, float MassInKg, bool bInOverrideMass)
{
    MassInKgOverride = MassInKg;
    bOverrideMass = bInOverrideMass;
    RecreatePhysicsState();
}

void UPrimitiveComponent::AddForce(const FVector& Force, FName, bool bAccelChange)
{
    // A force given while there is no physics scene is dropped, not kept for later.
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->AddForce(this, Force, bAccelChange);
    }
}

void UPrimitiveComponent::AddAngularImpulseInRadians(const FVector& Impulse, FName, bool bVelChange)
{
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->AddAngularImpulse(this, Impulse, bVelChange);
    }
}

FVector UPrimitiveComponent::GetPhysicsLinearVelocity() const
{
    const FPhysicsScene* Physics = PhysicsOf(this);
    // Zero can mean a body at rest or no physics scene to ask; the result does not tell them
    // apart.
    return Physics ? Physics->GetLinearVelocity(this) : FVector::ZeroVector;
}

FVector UPrimitiveComponent::GetPhysicsAngularVelocityInRadians() const
{
    const FPhysicsScene* Physics = PhysicsOf(this);
    return Physics ? Physics->GetAngularVelocity(this) : FVector::ZeroVector;
}

// The component must already count as registered here, or both lookups return null and it enters
// neither scene. The base call comes first because it computes the world transform. That also runs
// OnUpdateTransform, so the scenes can hear of a move before they hear of the registration.
void UPrimitiveComponent::OnRegister()
{
    USceneComponent::OnRegister();
    if (FCollisionScene* Collision = CollisionOf(this))
    {
        Collision->Register(this);
    }
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentRegistered(this);
    }
}

void UPrimitiveComponent::OnUnregister()
{
    // The scenes are left in the reverse order of OnRegister. The component must still count as
    // registered at this point, or the lookups return null and its entries stay behind.
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentUnregistered(this);
    }
    if (FCollisionScene* Collision = CollisionOf(this))
    {
        Collision->Unregister(this);
    }
    USceneComponent::OnUnregister();
}

// Runs after ComponentToWorld has been set, both for the component's own moves and for those
// passed down from a parent. Results written by SetWorldTransformFromSimulation arrive here too,
// marked TeleportPhysics.
void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport)
{
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentMoved(this, Teleport);
    }
    MarkCollisionDirty();
}

void UPrimitiveComponent::RecreatePhysicsState()
{
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
}

void UPrimitiveComponent::MarkCollisionDirty()
{
    if (FCollisionScene* Collision = CollisionOf(this))
    {
        Collision->MarkDirty(this);
    }
}

void UPrimitiveComponent::MarkCollisionShapeChanged()
{
    if (FCollisionScene* Collision = CollisionOf(this))
    {
        Collision->MarkShapeChanged(this);
    }
}
