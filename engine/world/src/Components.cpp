/*
 * Implements the component hierarchy: registration with a world, the attachment tree with its
 * transforms, and the forwarding of collision and physics changes to the world's scenes. Scene
 * components store a relative transform and cache the world one in ComponentToWorld; each path
 * that changes it calls OnUpdateTransform and then pushes the result down to the attached
 * children. Primitive components use that hook to tell the physics scene about the move and mark
 * their collision dirty. They reach the scenes only while registered, so settings changed earlier
 * are just stored. Static meshes, boxes and capsules supply their shape through
 * GetLocalCollisionBox.
 */
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionScene.h"
#include "Engine/Engine.h"
#include "Engine/PhysicsScene.h"

IMPLEMENT_UCLASS(UActorComponent, "/Script/Engine");
IMPLEMENT_UCLASS(USceneComponent, "/Script/Engine");
IMPLEMENT_UCLASS(UPrimitiveComponent, "/Script/Engine");
IMPLEMENT_UCLASS(UStaticMeshComponent, "/Script/Engine");
IMPLEMENT_UCLASS(UShapeComponent, "/Script/Engine");
IMPLEMENT_UCLASS(UBoxComponent, "/Script/Engine");
IMPLEMENT_UCLASS(UCapsuleComponent, "/Script/Engine");
IMPLEMENT_UCLASS(UStaticMesh, "/Script/Engine");
IMPLEMENT_UCLASS(UMaterialInterface, "/Script/Engine");
IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(FComponentBeginOverlapSignature, "ComponentBeginOverlapSignature",
                                     "/Script/Engine", "OverlappedComponent", "OtherActor", "OtherComp",
                                     "OtherBodyIndex", "bFromSweep", "SweepResult");
IMPLEMENT_DYNAMIC_DELEGATE_SIGNATURE(FComponentEndOverlapSignature, "ComponentEndOverlapSignature", "/Script/Engine",
                                     "OverlappedComponent", "OtherActor", "OtherComp", "OtherBodyIndex");

IMPLEMENT_USTRUCT(FHitResult, "/Script/Engine");

void FHitResult::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("bBlockingHit", &FHitResult::bBlockingHit);
    Struct.Property("Time", &FHitResult::Time);
    Struct.Property("Distance", &FHitResult::Distance);
    Struct.Property("Location", &FHitResult::Location);
    Struct.Property("ImpactPoint", &FHitResult::ImpactPoint);
    Struct.Property("ImpactNormal", &FHitResult::ImpactNormal);
}

// The hit keeps its actor as a handle, so the result is null when the handle yields nothing or
// yields an object that is not an AActor.
AActor* FHitResult::GetActor() const
{
    return Cast<AActor>(Actor.Get());
}

void UActorComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("ComponentTags", &UActorComponent::ComponentTags, CPF_EditAnywhere | CPF_BlueprintReadWrite);
}

// Ownership follows the outer object: a component created inside something other than an actor has
// no owner, and therefore no world and no scenes.
AActor* UActorComponent::GetOwner() const
{
    return Cast<AActor>(GetOuter());
}

UWorld* UActorComponent::GetWorld() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->GetWorld() : nullptr;
}

// Puts the component on its owner's list as soon as its properties exist, before any registration.
// DestroyComponent is the counterpart that takes it off again.
void UActorComponent::PostInitProperties()
{
    if (AActor* Owner = GetOwner())
    {
        Owner->AddOwnedComponent(this);
    }
}

void UActorComponent::RegisterComponent()
{
    RegisterComponentWithWorld(GetWorld());
}

// InWorld only decides whether registration may go ahead; it is not stored, and later lookups go
// through GetWorld. Repeated calls, a null world and a component already pending kill are all
// ignored.
void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
    if (bRegistered || !InWorld || IsPendingKill())
    {
        return;
    }
    // The flag must be set before OnRegister, because primitive components look up their scenes
    // through IsRegistered and would otherwise find none and never be added.
    bRegistered = true;
    OnRegister();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    // The mirror of registration: the flag stays set during the hook so that primitives can still
    // find the scenes they have to leave.
    OnUnregister();
    bRegistered = false;
}

void UActorComponent::InitializeComponent()
{
    bHasBeenInitialized = true;
}

// Teardown runs from the outside in: leave the scenes, detach from the component tree, leave the
// owner's list, and only then mark the object as dead. Marking it earlier would make IsValid
// checks in those hooks see a dead component.
void UActorComponent::DestroyComponent()
{
    UnregisterComponent();
    OnComponentDestroyed();
    if (AActor* Owner = GetOwner())
    {
        Owner->RemoveOwnedComponent(this);
    }
    MarkPendingKill();
}

void USceneComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("RelativeLocation", &USceneComponent::RelativeLocation, CPF_EditAnywhere);
    Class.Property("RelativeRotation", &USceneComponent::RelativeRotation, CPF_EditAnywhere);
    Class.Property("RelativeScale3D", &USceneComponent::RelativeScale3D, CPF_EditAnywhere);
    Class.Property("Mobility", &USceneComponent::Mobility, CPF_EditAnywhere);
}

// Keeps both sides of the link in step: AttachParent here and AttachChildren on the parent. The
// relative transform is left alone, so a registered component moves in the world. With relative X
// 50, going from no parent to an unrotated, unscaled parent at X 100 puts it at X 150. Null
// detaches; attaching to itself or to the current parent does nothing.
void USceneComponent::SetupAttachment(USceneComponent* InParent)
{
    if (InParent == this || AttachParent == InParent)
    {
        return;
    }
    if (AttachParent)
    {
        AttachParent->AttachChildren.Remove(this);
    }
    AttachParent = InParent;
    if (AttachParent)
    {
        AttachParent->AttachChildren.Add(this);
    }
    if (IsRegistered())
    {
        UpdateComponentToWorld();
    }
}

void USceneComponent::AttachToComponentKeepWorld(USceneComponent* InParent)
{
    // Saved before SetupAttachment, which may overwrite ComponentToWorld. In the example of
    // relative X 50 and a parent at X 100, restoring world X 50 afterwards gives a relative X of
    // -50.
    const FTransform World = ComponentToWorld;
    SetupAttachment(InParent);
    SetWorldTransform(World);
}

void USceneComponent::OnComponentDestroyed()
{
    // Iterates over a copy, since detaching a child removes it from AttachChildren during the
    // loop. Children survive their parent and stay where they are in the world, becoming roots of
    // their own trees.
    for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
    {
        Child->AttachToComponentKeepWorld(nullptr);
    }
    SetupAttachment(nullptr);
}

// Refreshes the world transform from the parent's cached one. If the parent registers later, its
// own update reaches this component through the propagation to children, so the order of
// registration does not change the final position.
void USceneComponent::OnRegister()
{
    UpdateComponentToWorld();
}

void USceneComponent::OnUnregister()
{
}

// Works backwards from the world transform to the relative one, then stores the given world value
// directly instead of recomputing it. With an unrotated, unscaled parent at X 100, a new world X
// of 150 is stored as relative X 50. Both forms must be updated together, or the next
// UpdateComponentToWorld would move the component back.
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
    // Starts from the current world transform so that rotation and scale carry over unchanged.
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

// Derives the world transform from the relative fields. It reads the parent's cached transform
// without refreshing it, so the parent has to be up to date first.
void USceneComponent::UpdateComponentToWorld()
{
    const FTransform Relative = GetRelativeTransform();
    // The order of the product matters: the local transform applies first and the parent's second.
    // Swapping them would give wrong positions under a rotated or scaled parent.
    ComponentToWorld = AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
    OnUpdateTransform(ETeleportType::None);
    PropagateTransformToChildren(ETeleportType::None);
}

// Writes back a pose given in world space, with the same relative bookkeeping as
// SetWorldTransform. The move is always reported as TeleportPhysics, to this component's hook and
// to all valid descendants, so the physics side can tell it from an ordinary move.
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
    // Walks a copy because a transform hook may attach or detach children while the loop runs.
    for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
    {
        if (!IsValid(Child))
        {
            continue;
        }
        // The relative transform of a child is the fixed part here; only its cached world value
        // follows the parent. It has to be written before the recursive call, which uses it as the
        // parent transform for the next level.
        Child->ComponentToWorld = Child->GetRelativeTransform() * ComponentToWorld;
        Child->OnUpdateTransform(Teleport);
        Child->PropagateTransformToChildren(Teleport);
    }
}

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
// Returns null for an unregistered component or one without a world. Callers treat null as nothing
// to notify, which lets the setters be used during construction.
FCollisionScene* CollisionOf(const UPrimitiveComponent* Component)
{
    const UWorld* World = Component->IsRegistered() ? Component->GetWorld() : nullptr;
    return World ? &World->GetCollisionScene() : nullptr;
}

// Same rule as CollisionOf, but a world may also have no physics scene, so null is possible even
// for a registered component.
FPhysicsScene* PhysicsOf(const UPrimitiveComponent* Component)
{
    const UWorld* World = Component->IsRegistered() ? Component->GetWorld() : nullptr;
    return World ? World->GetPhysicsScene() : nullptr;
}
} // namespace

void UPrimitiveComponent::PostInitProperties()
{
    Super::PostInitProperties();
    // Without an engine object there are no project settings to read, and the responses keep their
    // built-in defaults.
    if (!GEngine)
    {
        return;
    }
    // Project-defined channels get their configured response on each new component; a profile or
    // setter applied later can still override it.
    for (const auto& [Channel, Response] : GEngine->ProjectSettings.CustomChannelDefaults)
    {
        Responses.SetResponse(Channel, Response);
    }
}

// Copies collision and mass settings from another component and ignores templates that are not
// primitives. This is a plain field copy that notifies neither scene.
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

// Applies a named profile from the project settings. When the name is unknown or no engine exists,
// the name is still stored while the enabled state, object type and responses stay as they were.
void UPrimitiveComponent::SetCollisionProfileName(FName ProfileName)
{
    CollisionProfileName = ProfileName;
    const FCollisionProfile* Profile = GEngine ? GEngine->ProjectSettings.FindProfile(ProfileName) : nullptr;
    if (Profile)
    {
        CollisionEnabled = Profile->CollisionEnabled;
        ObjectType = Profile->ObjectType;
        // The profile default has to be written to all channels before the exceptions. If the
        // default is to block and one listed channel ignores, that channel ends up ignoring and
        // the rest block; the reverse order would wipe out the exception.
        Responses.SetAllChannels(Profile->DefaultResponse);
        for (const auto& [Channel, Response] : Profile->Responses)
        {
            Responses.SetResponse(Channel, Response);
        }
    }
    MarkCollisionDirty();
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    CollisionEnabled = NewType;
    MarkCollisionDirty();
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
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

// Replaces the caller's array instead of appending to it, and leaves out components that have died
// since the overlap list was last set.
void UPrimitiveComponent::GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const
{
    OutComponents.Empty();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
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
            // Several overlapping components can share one owner; an actor touching with three of
            // them is reported once. A null filter accepts actors of every class.
            OutActors.AddUnique(Owner);
        }
    }
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* Other) const
{
    // The cast only matches the element type of the array; the component is compared by address
    // and not modified.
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

// False means that the component has no local box, and both outputs are left untouched. Shape and
// mesh components override this with their own centre and half extents.
bool UPrimitiveComponent::GetLocalCollisionBox(FVector&, FVector&) const
{
    return false;
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
    bSimulatePhysics = bSimulate;
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
}

// Stores the mass even when the override is switched off, so the flag alone says whether the
// number counts. The name argument is not used.
void UPrimitiveComponent::SetMassOverrideInKg(FName, float MassInKg, bool bInOverrideMass)
{
    MassInKgOverride = MassInKg;
    bOverrideMass = bInOverrideMass;
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
}

// The force is dropped, not queued, when the component is unregistered or its world has no physics
// scene. AddAngularImpulseInRadians behaves the same way.
void UPrimitiveComponent::AddForce(const FVector& Force, FName, bool bAccelChange)
{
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

// Reports zero without a physics scene, so a zero result does not prove that a simulated body is
// at rest.
FVector UPrimitiveComponent::GetPhysicsLinearVelocity() const
{
    const FPhysicsScene* Physics = PhysicsOf(this);
    return Physics ? Physics->GetLinearVelocity(this) : FVector::ZeroVector;
}

FVector UPrimitiveComponent::GetPhysicsAngularVelocityInRadians() const
{
    const FPhysicsScene* Physics = PhysicsOf(this);
    return Physics ? Physics->GetAngularVelocity(this) : FVector::ZeroVector;
}

void UPrimitiveComponent::OnRegister()
{
    // The base call computes the world transform first, so both scenes receive the component at
    // its current position.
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

// Leaves in the reverse order of OnRegister: physics, then collision, then the base class. The
// registered flag is still set at this point, which the scene lookups depend on.
void UPrimitiveComponent::OnUnregister()
{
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

// Runs after each transform change, including one inherited from a parent, and passes the teleport
// type on so that physics knows how to treat the move.
void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport)
{
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentMoved(this, Teleport);
    }
    MarkCollisionDirty();
}

void UPrimitiveComponent::MarkCollisionDirty()
{
    if (FCollisionScene* Collision = CollisionOf(this))
    {
        Collision->MarkDirty(this);
    }
}

// Replaces the whole overlap list. No begin or end delegate fires here, so comparing the old and
// new lists is up to the caller.
void UPrimitiveComponent::Internal_SetOverlaps(const TArray<UPrimitiveComponent*>& Now)
{
    OverlappingComponents = Now;
}

// Both scenes are told even if the mesh is the same as before or null. The result is always true
// and does not signal a change.
bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    StaticMesh = NewMesh;
    MarkCollisionDirty();
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
    return true;
}

// An override wins only if its slot exists and is filled. An empty or missing slot falls back to
// the mesh's own material, and without a mesh the result is null.
UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 Index) const
{
    if (OverrideMaterials.IsValidIndex(Index) && OverrideMaterials[Index])
    {
        return OverrideMaterials[Index];
    }
    return StaticMesh ? StaticMesh->GetMaterial(Index) : nullptr;
}

void UStaticMeshComponent::SetMaterial(int32 Index, UMaterialInterface* Material)
{
    if (Index < 0)
    {
        return;
    }
    if (OverrideMaterials.Num() <= Index)
    {
        // The list grows just far enough to hold the slot: setting index 2 on an empty list makes
        // it three long.
        OverrideMaterials.SetNum(Index + 1);
    }
    OverrideMaterials[Index] = Material;
}

bool UStaticMeshComponent::GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const
{
    if (!StaticMesh)
    {
        return false;
    }
    OutCenter = StaticMesh->CollisionCenter;
    OutHalfExtent = StaticMesh->CollisionHalfExtent;
    return true;
}

void UStaticMeshComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("StaticMesh", &UStaticMeshComponent::StaticMesh, CPF_EditAnywhere);
    Class.Property("OverrideMaterials", &UStaticMeshComponent::OverrideMaterials, CPF_EditAnywhere);
}

void UShapeComponent::RegisterReflection(FClassBuilder&)
{
}

void UBoxComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("BoxExtent", &UBoxComponent::BoxExtent, CPF_EditAnywhere);
}

// The flag controls only the collision update; the physics scene is told about the new size in
// either case.
void UBoxComponent::SetBoxExtent(const FVector& InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent;
    if (bUpdateOverlaps)
    {
        MarkCollisionDirty();
    }
    if (FPhysicsScene* Physics = PhysicsOf(this))
    {
        Physics->OnComponentChanged(this);
    }
}

bool UBoxComponent::GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const
{
    OutCenter = FVector::ZeroVector;
    OutHalfExtent = BoxExtent;
    return true;
}

void UCapsuleComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CapsuleRadius", &UCapsuleComponent::CapsuleRadius, CPF_EditAnywhere);
    Class.Property("CapsuleHalfHeight", &UCapsuleComponent::CapsuleHalfHeight, CPF_EditAnywhere);
}

// Clamps the radius to zero or more, then raises the half height to at least the radius, because
// it includes the rounded ends. (50, 20) becomes 50 and 50, and (-5, 10) becomes 0 and 10. The
// radius must be clamped first, since the second line uses it.
void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
    CapsuleRadius = FMath::Max(0.f, InRadius);
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

bool UCapsuleComponent::GetLocalCollisionBox(FVector& OutCenter, FVector& OutHalfExtent) const
{
    OutCenter = FVector::ZeroVector;
    // The upright box around the capsule, with its long axis on Z. A radius of 34 and a half
    // height of 88 give half extents of 34, 34 and 88.
    OutHalfExtent = FVector(CapsuleRadius, CapsuleRadius, CapsuleHalfHeight);
    return true;
}

void UStaticMesh::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CollisionCenter", &UStaticMesh::CollisionCenter, CPF_EditAnywhere);
    Class.Property("CollisionHalfExtent", &UStaticMesh::CollisionHalfExtent, CPF_EditAnywhere);
    Class.Property("Materials", &UStaticMesh::Materials, CPF_EditAnywhere);
}

void UMaterialInterface::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("BaseColor", &UMaterialInterface::BaseColor, CPF_EditAnywhere);
}
