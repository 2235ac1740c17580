/*
 * Creates a world, spawns and destroys its actors and drives them each frame. CreateWorld sets up
 * the level, line batcher and optional physics scene, then spawns the world settings through the
 * ordinary SpawnActor. Spawning builds an actor, adds copies of its class's component templates,
 * places it, registers and initializes its components, and begins play if the world already has.
 * Loops that call into actors or components run over copies of the lists, because such calls can
 * change them.
 */
#include "Engine/World.h"

#include "Components/LineBatchComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/CollisionScene.h"
#include "Engine/PhysicsScene.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"

IMPLEMENT_UCLASS(UWorld, "/Script/Engine");

void UWorld::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("PersistentLevel", &UWorld::PersistentLevel);
    Class.Property("AuthorityGameMode", &UWorld::AuthorityGameMode);
    Class.Property("GameState", &UWorld::GameState);
    Class.Property("LineBatcher", &UWorld::LineBatcher);
}

UWorld::UWorld(const FObjectInitializer& ObjectInitializer)
    : UObject(ObjectInitializer), Collision(std::make_unique<FCollisionScene>())
{
}

// Defined here because destroying the owned scenes needs their complete types, which this file
// includes.
UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(EWorldType::Type Type, FName Name, UClass* WorldSettingsClass)
{
    UPackage* Package = CreatePackage(FString("/Game/Maps/") + Name.ToString());
    UWorld* World = NewObject<UWorld>(Package, Name);
    World->WorldType = Type;
    World->PersistentLevel = NewObject<ULevel>(World, FName("PersistentLevel"));
    World->LineBatcher = NewObject<ULineBatchComponent>(World, FName("LineBatcher"));
    // A factory has to be set before the world is created; without one, Physics stays null and its
    // users check for that.
    if (const FPhysicsScene::FFactory& Factory = FPhysicsScene::GetFactory())
    {
        World->SetPhysicsScene(Factory(World));
    }
    UClass* SettingsClass = WorldSettingsClass ? WorldSettingsClass : AWorldSettings::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Name = FName("WorldSettings");
    // The level must exist by now, since SpawnActor adds the actor to its list. A class that is
    // not a kind of AWorldSettings leaves this pointer null.
    World->PersistentLevel->WorldSettings = Cast<AWorldSettings>(World->SpawnActor(SettingsClass, nullptr, Parameters));
    return World;
}

bool UWorld::IsGameTypeWorld() const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview ||
           WorldType == EWorldType::GameRPC;
}

AWorldSettings* UWorld::GetWorldSettings() const
{
    return PersistentLevel ? PersistentLevel->GetWorldSettings() : nullptr;
}

namespace
{
void AttachMade(AActor* Actor, const UContentClass* ContentClass, const TArray<USceneComponent*>& Made)
{
    for (int32 Index = 0; Index < Made.Num(); ++Index)
    {
        USceneComponent* Scene = Made[Index];
        if (!Scene)
        {
            continue;
        }
        // Parent indices refer to templates of the same content class. On an actor without a root,
        // parents of -1, 0 and -1 make component 0 the root and attach 1 to 0 and 2 to the root.
        const int32 Parent = ContentClass->ComponentTemplateParents.IsValidIndex(Index)
                                 ? ContentClass->ComponentTemplateParents[Index]
                                 : INDEX_NONE;
        if (Made.IsValidIndex(Parent) && Made[Parent])
        {
            Scene->SetupAttachment(Made[Parent]);
        }
        else if (!Actor->GetRootComponent())
        {
            Actor->SetRootComponent(Scene);
        }
        else if (Actor->GetRootComponent() != Scene)
        {
            Scene->SetupAttachment(Actor->GetRootComponent());
        }
    }
}

int32 CountComponentTemplates(const UClass* Class)
{
    int32 Count = 0;
    for (; Class; Class = Class->GetSuperClass())
    {
        if (const UContentClass* ContentClass = Cast<UContentClass>(Class))
        {
            Count += ContentClass->ComponentTemplates.Num();
        }
    }
    return Count;
}

// Content classes bring their components as templates: each instance gets copies, attached as
// the templates say, the first unattached scene component becoming the root. The most derived
// content class's templates come last.
void InstantiateComponentTemplates(AActor* Actor, UClass* Class)
{
    if (!Class)
    {
        return;
    }
    // Base classes go first, so an unattached component of a derived class ends up under the root
    // that a base class has already set.
    InstantiateComponentTemplates(Actor, Class->GetSuperClass());
    const UContentClass* ContentClass = Cast<UContentClass>(Class);
    if (!ContentClass)
    {
        return;
    }
    TArray<USceneComponent*> Made;
    Made.Reserve(ContentClass->ComponentTemplates.Num());
    for (UObject* Template : ContentClass->ComponentTemplates)
    {
        UObject* Copy = StaticConstructObject(Template->GetClass(), Actor, Template->GetFName());
        for (FProperty* Property : Template->GetClass()->GetAllProperties())
        {
            Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(static_cast<void*>(Copy)),
                                        Property->ContainerPtrToValuePtr(static_cast<const void*>(Template)));
        }
        if (UActorComponent* Component = Cast<UActorComponent>(Copy))
        {
            // Settings that are not reflected properties are missed by the loop above and are
            // copied here.
            Component->CopySettingsFromTemplate(*static_cast<UActorComponent*>(Template));
        }
        // A component that is not a scene component adds null but keeps its place, so indices into
        // Made still match ComponentTemplateParents.
        Made.Add(Cast<USceneComponent>(Copy));
    }
    AttachMade(Actor, ContentClass, Made);
}
} // namespace

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
    // A null class, a class that is not an actor and an abstract class all give null, before
    // anything has been constructed.
    if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    AActor* Actor = static_cast<AActor*>(StaticConstructObject(Class, PersistentLevel, SpawnParameters.Name));
    Actor->SetOwner(SpawnParameters.Owner);
    PersistentLevel->Actors.Add(Actor);
    Actor->OwnedComponents.Reserve(Actor->OwnedComponents.Num() + CountComponentTemplates(Class));
    InstantiateComponentTemplates(Actor, Actor->GetClass());
    if (Transform && Actor->GetRootComponent())
    {
        // Placing the root before registration lets components register at their final position,
        // not at the template's position followed by a move.
        Actor->GetRootComponent()->SetRelativeTransform(*Transform);
    }
    if (SpawnParameters.CustomPreSpawnInitalization)
    {
        // The callback sees the actor with its template components and transform in place, but
        // before this function registers or initializes them.
        SpawnParameters.CustomPreSpawnInitalization(Actor);
    }
    Actor->RegisterAllComponents();
    for (UActorComponent* Component : Actor->GetComponents().Array())
    {
        if (Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
        {
            Component->InitializeComponent();
        }
    }
    Actor->PostInitializeComponents();
    // The steps above may have destroyed the actor, hence the check. If the world has not begun
    // play, BeginPlay picks the actor up later from the level's list.
    if (bBegunPlay && IsValid(Actor))
    {
        Actor->DispatchBeginPlay();
    }
    if (Physics)
    {
        Physics->OnSpawnFinished();
    }
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor)
{
    // An actor of another world, or one already being destroyed, is refused, so repeated calls do
    // no further work.
    if (!Actor || Actor->GetWorld() != this || Actor->IsActorBeingDestroyed() || Actor->IsPendingKill())
    {
        return false;
    }
    // Set before Destroyed runs, so that a handler which destroys the same actor again gets false
    // and does not recurse.
    Actor->bActorIsBeingDestroyed = true;
    Actor->Destroyed();
    PersistentLevel->Actors.Remove(Actor);
    if (AController* Controller = Cast<AController>(Actor))
    {
        RemoveController(Controller);
    }
    for (UActorComponent* Component : Actor->GetComponents().Array())
    {
        Component->UnregisterComponent();
        Component->MarkPendingKill();
    }
    Actor->MarkPendingKill();
    return true;
}

void UWorld::AddController(AController* Controller)
{
    if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
    {
        PlayerControllers.Add(PlayerController);
    }
}

void UWorld::RemoveController(AController* Controller)
{
    const TWeakObjectPtr<APlayerController> Entry(Cast<APlayerController>(Controller));
    PlayerControllers.Remove(Entry);
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    for (const TWeakObjectPtr<APlayerController>& Entry : PlayerControllers)
    {
        // Entries are weak pointers; one whose controller is gone yields null and is passed over.
        if (APlayerController* Controller = Entry.Get())
        {
            return Controller;
        }
    }
    return nullptr;
}

void UWorld::BeginPlay()
{
    if (bBegunPlay)
    {
        return;
    }
    // Set before the loop, so that an actor spawned by a handler begins play in SpawnActor. It is
    // not in the copied list and therefore does not begin twice.
    bBegunPlay = true;
    for (AActor* Actor : TArray<AActor*>(PersistentLevel->Actors))
    {
        if (IsValid(Actor))
        {
            Actor->DispatchBeginPlay();
        }
    }
}

void UWorld::Tick(float DeltaSeconds)
{
    TimeSeconds += DeltaSeconds;
    // Lines drawn during the last frame have been seen; age them before this frame draws more.
    LineBatcher->AgeLines(DeltaSeconds);
    for (AActor* Actor : TArray<AActor*>(PersistentLevel->Actors))
    {
        // An actor ticked earlier this frame may have destroyed this one, which the copy still
        // holds. Actors spawned during the loop are not in the copy and first tick in the next
        // frame.
        if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsActorTickEnabled())
        {
            Actor->Tick(DeltaSeconds);
        }
    }
    // This pass covers moves made by actor ticks, before physics runs. The one after Step covers
    // what the simulation moved; without it those overlaps would wait for the next Tick.
    Collision->UpdateOverlaps();
    if (Physics)
    {
        Physics->Step(DeltaSeconds);
    }
    Collision->UpdateOverlaps();
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel) const
{
    return Collision->LineTrace(OutHit, Start, End, TraceChannel);
}

// The world owns its physics scene, so setting another one destroys the one before.
void UWorld::SetPhysicsScene(std::unique_ptr<FPhysicsScene> Scene)
{
    Physics = std::move(Scene);
}

namespace
{
FPhysicsScene::FFactory& PhysicsFactory()
{
    // Constructed on first use, so SetFactory also works when called during static initialization
    // of another source file.
    static FPhysicsScene::FFactory Factory;
    return Factory;
}
} // namespace

void FPhysicsScene::SetFactory(FFactory Factory)
{
    PhysicsFactory() = std::move(Factory);
}

const FPhysicsScene::FFactory& FPhysicsScene::GetFactory()
{
    return PhysicsFactory();
}

uint64 FPhysicsScene::GetSerial(const UPrimitiveComponent* Component)
{
    return Component->PhysicsSerial;
}

void FPhysicsScene::SetSerial(UPrimitiveComponent* Component, uint64 Serial)
{
    Component->PhysicsSerial = Serial;
}
