/*
 * Implements the gameplay actors and the flow of a player through them. The game mode publishes
 * itself on the world and spawns the game state; Login then spawns a player controller, and
 * PostLogin gives it a pawn through RestartPlayer and Possess. Player states enrol in the game
 * state's PlayerArray, whichever of the two comes first. Possession ties controller and pawn
 * together, points the camera at the pawn and, for a local player, creates its input component.
 * Logout undoes this in order.
 */
#include "Camera/CameraActor.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Net/UnrealNetwork.h"

IMPLEMENT_UCLASS(AInfo, "/Script/Engine");
IMPLEMENT_UCLASS(AWorldSettings, "/Script/Engine");
IMPLEMENT_UCLASS(AGameModeBase, "/Script/Engine");
IMPLEMENT_UCLASS(AGameStateBase, "/Script/Engine");
IMPLEMENT_UCLASS(APlayerState, "/Script/Engine");
IMPLEMENT_UCLASS(AController, "/Script/Engine");
IMPLEMENT_UCLASS(APlayerController, "/Script/Engine");
IMPLEMENT_UCLASS(APlayerCameraManager, "/Script/Engine");
IMPLEMENT_UCLASS(APawn, "/Script/Engine");
IMPLEMENT_UCLASS(ACharacter, "/Script/Engine");
IMPLEMENT_UCLASS(UCameraComponent, "/Script/Engine");
IMPLEMENT_UCLASS(ACameraActor, "/Script/Engine");
IMPLEMENT_UCLASS(UBlueprintFunctionLibrary, "/Script/Engine");

void AInfo::RegisterReflection(FClassBuilder& Class)
{
    Class.Abstract();
}

void AWorldSettings::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("game").NotPlaceable();
}

void AGameModeBase::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable().Transient();
    Class.Property("GameStateClass", &AGameModeBase::GameStateClass, CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("PlayerControllerClass", &AGameModeBase::PlayerControllerClass,
                   CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("PlayerStateClass", &AGameModeBase::PlayerStateClass,
                   CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("DefaultPawnClass", &AGameModeBase::DefaultPawnClass,
                   CPF_EditAnywhere | CPF_BlueprintReadOnlyAccess);
    Class.Property("GameState", &AGameModeBase::GameState, CPF_Transient);
}

AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer) : AInfo(ObjectInitializer)
{
}

void AGameModeBase::PostInitializeComponents()
{
    AInfo::PostInitializeComponents();
    UWorld* World = GetWorld();
    // Published before anything is spawned, because code running during those spawns, such as
    // InitPlayerState, looks up the game mode through the world.
    World->AuthorityGameMode = this;
    UClass* StateClass = GameStateClass ? GameStateClass.Get() : AGameStateBase::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    GameState = World->SpawnActor<AGameStateBase>(StateClass, FTransform(), Parameters);
    // Set only after the spawn returns, so the game state cannot find itself through the world
    // during its own initialisation. From here on, new player states can enrol themselves.
    World->GameState = GameState;
    if (GameState)
    {
        GameState->AuthorityGameMode = this;
    }
}

APlayerController* AGameModeBase::Login(bool bIsLocalPlayer)
{
    UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    FActorSpawnParameters Parameters;
    // The flag must be in place before PostInitializeComponents runs on the controller, since that
    // is where it decides whether to create a local player. Setting it on the returned pointer
    // would be too late.
    Parameters.CustomPreSpawnInitalization = [bIsLocalPlayer](AActor* Actor)
    { static_cast<APlayerController*>(Actor)->bIsLocalPlayerController = bIsLocalPlayer; };
    APlayerController* NewPlayer = GetWorld()->SpawnActor<APlayerController>(ControllerClass, FTransform(), Parameters);
    if (NewPlayer)
    {
        // Only a successful spawn counts as a player; a failed one returns null and leaves the
        // total unchanged.
        ++NumPlayers;
    }
    return NewPlayer;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    RestartPlayer(NewPlayer);
}

// Removes a player together with its player state and pawn. The player state goes first and its
// pointer is cleared, so nothing later in the teardown reaches it through the controller.
void AGameModeBase::Logout(AController* Exiting)
{
    if (!Exiting)
    {
        return;
    }
    --NumPlayers;
    if (Exiting->PlayerState)
    {
        Exiting->PlayerState->Destroy();
        Exiting->PlayerState = nullptr;
    }
    if (APawn* Pawn = Exiting->GetPawn())
    {
        // The pawn is released before it is destroyed, which also removes its input component. The
        // local pointer is needed because UnPossess clears the controller's own.
        Exiting->UnPossess();
        Pawn->Destroy();
    }
    Exiting->Destroy();
}

// Does nothing for a player that already has a pawn, so calling it twice does not spawn a second
// one.
void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer || NewPlayer->GetPawn())
    {
        return;
    }
    if (APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer))
    {
        NewPlayer->Possess(NewPawn);
    }
}

// Null is a normal result when no default pawn class is set; the player then simply stays without
// a pawn. The pawn starts at the default transform and is owned by the controller.
APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer)
{
    if (!DefaultPawnClass)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = NewPlayer;
    return GetWorld()->SpawnActor<APawn>(DefaultPawnClass.Get(), FTransform(), Parameters);
}

void AGameStateBase::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable();
    Class.Property("PlayerArray", &AGameStateBase::PlayerArray, CPF_BlueprintReadOnlyAccess | CPF_Transient);
    Class.Property("AuthorityGameMode", &AGameStateBase::AuthorityGameMode, CPF_Transient);
}

AGameStateBase::AGameStateBase(const FObjectInitializer& ObjectInitializer) : AInfo(ObjectInitializer)
{
    bReplicates = true;
}

void AGameStateBase::PostInitializeComponents()
{
    AInfo::PostInitializeComponents();
    // Picks up player states that existed before this game state. Those created later add
    // themselves, and the duplicate check in AddPlayerStateToArray makes an overlap of the two
    // harmless.
    for (TActorIterator<APlayerState> It(GetWorld()); It; ++It)
    {
        AddPlayerStateToArray(*It);
    }
}

void AGameStateBase::AddPlayerStateToArray(APlayerState* PlayerState)
{
    if (!PlayerState || PlayerState->IsInactive() || PlayerArray.Contains(PlayerState))
    {
        return;
    }
    PlayerArray.Add(PlayerState);
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
    PlayerArray.Remove(PlayerState);
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AInfo::GetLifetimeReplicatedProps(OutLifetimeProps);
}

void APlayerState::RegisterReflection(FClassBuilder& Class)
{
    Class.NotPlaceable();
    Class.Property("PlayerNamePrivate", &APlayerState::PlayerNamePrivate).Replicated();
    Class.Property("PlayerId", &APlayerState::PlayerId).Replicated();
    Class.Property("bIsInactive", &APlayerState::bIsInactive).ReplicatedUsing("OnRep_bIsInactive");
    Class.Function("OnRep_bIsInactive", &APlayerState::OnRep_bIsInactive);
}

APlayerState::APlayerState(const FObjectInitializer& ObjectInitializer) : AInfo(ObjectInitializer)
{
    bReplicates = true;
}

void APlayerState::PostInitializeComponents()
{
    AInfo::PostInitializeComponents();
    UWorld* World = GetWorld();
    // With no game state yet, enrolment is left to the scan that the game state makes when it
    // initialises.
    if (World && World->GameState)
    {
        World->GameState->AddPlayerStateToArray(this);
    }
}

void APlayerState::Destroyed()
{
    UWorld* World = GetWorld();
    if (World && World->GameState)
    {
        // Leaves the array before the base teardown, so PlayerArray does not keep a destroyed
        // entry.
        World->GameState->RemovePlayerState(this);
    }
    AInfo::Destroyed();
}

void APlayerState::OnRep_bIsInactive()
{
    UWorld* World = GetWorld();
    if (World && World->GameState)
    {
        // Removing and then adding covers both directions with one path: an inactive state is
        // refused by the add and stays out, while a reactivated one returns at the end of the
        // array.
        World->GameState->RemovePlayerState(this);
        World->GameState->AddPlayerStateToArray(this);
    }
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AInfo::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APlayerState, PlayerNamePrivate);
    DOREPLIFETIME(APlayerState, PlayerId);
    DOREPLIFETIME(APlayerState, bIsInactive);
}

void AController::RegisterReflection(FClassBuilder& Class)
{
    Class.NotPlaceable();
    Class.Property("Pawn", &AController::Pawn, CPF_Transient).ReplicatedUsing("OnRep_Pawn");
    Class.Property("PlayerState", &AController::PlayerState, CPF_Transient | CPF_BlueprintReadOnlyAccess).Replicated();
    Class.Function("OnRep_Pawn", &AController::OnRep_Pawn, {"OldPawn"});
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AActor::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AController, PlayerState);
    DOREPLIFETIME(AController, Pawn);
}

// Replays a replicated pawn change as a local possession. If a client held A and receives B, Pawn
// is B on entry, is set back to A, and Possess then releases A and takes B. A null new value ends
// in UnPossess, and an old pawn that is no longer valid is treated as none.
void AController::OnRep_Pawn(APawn* OldPawn)
{
    APawn* NewPawn = Pawn;
    Pawn = IsValid(OldPawn) ? OldPawn : nullptr;
    if (NewPawn)
    {
        Possess(NewPawn);
        return;
    }
    UnPossess();
}

AController::AController(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
}

bool AController::IsLocalController() const
{
    return false;
}

void AController::PostInitializeComponents()
{
    AActor::PostInitializeComponents();
    GetWorld()->AddController(this);
    if (bWantsPlayerState && GetNetMode() != NM_Client)
    {
        InitPlayerState();
    }
}

void AController::Destroyed()
{
    // Lets go of the pawn first, so it is not left pointing at a destroyed controller.
    UnPossess();
    AActor::Destroyed();
}

void AController::InitPlayerState()
{
    UWorld* World = GetWorld();
    const AGameModeBase* GameMode = World->GetAuthGameMode();
    // The game mode may choose the player state class; without a game mode or a configured class,
    // the plain APlayerState is used.
    UClass* StateClass =
        GameMode && GameMode->PlayerStateClass ? GameMode->PlayerStateClass.Get() : APlayerState::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    PlayerState = World->SpawnActor<APlayerState>(StateClass, FTransform(), Parameters);
}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn == Pawn)
    {
        return;
    }
    if (InPawn->Controller && InPawn->Controller != this)
    {
        InPawn->Controller->UnPossess();
    }
    // Must come before the new assignment, because UnPossess acts on whatever Pawn holds and would
    // otherwise release the pawn just taken.
    UnPossess();
    Pawn = InPawn;
    InPawn->Possessed(this);
}

void AController::UnPossess()
{
    if (!Pawn)
    {
        return;
    }
    APawn* Previous = Pawn;
    Pawn = nullptr;
    Previous->UnPossessed();
}

void APlayerController::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game").NotPlaceable();
    Class.Property("PlayerCameraManager", &APlayerController::PlayerCameraManager, CPF_Transient);
    Class.Property("PlayerCameraManagerClass", &APlayerController::PlayerCameraManagerClass, CPF_EditDefaultsOnly);
    Class.Property("Player", &APlayerController::Player, CPF_Transient);
    Class.Property("PlayerInput", &APlayerController::PlayerInput, CPF_Transient);
}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer) : AController(ObjectInitializer)
{
    bReplicates = true;
    bOnlyRelevantToOwner = true;
    // Read by AController::PostInitializeComponents, which creates the player state, so it has to
    // be set in the constructor.
    bWantsPlayerState = true;
    PrimaryActorTick.bCanEverTick = true;
}

void APlayerController::PostInitializeComponents()
{
    AController::PostInitializeComponents();
    // A dedicated server shows nothing, so it gets neither a camera manager nor a local player;
    // the view target functions cope with the missing manager.
    if (GetNetMode() == NM_DedicatedServer)
    {
        return;
    }
    SpawnCameraManager();
    if (bIsLocalPlayerController)
    {
        ULocalPlayer* LocalPlayer = NewObject<ULocalPlayer>(this, FName("LocalPlayer"));
        LocalPlayer->ViewportClient = NewObject<UGameViewportClient>(LocalPlayer, FName("GameViewportClient"));
        SetPlayer(LocalPlayer);
    }
}

void APlayerController::Possess(APawn* InPawn)
{
    // The possessed pawn becomes the view target first; its own possession hook may change it.
    if (InPawn && InPawn != Pawn)
    {
        SetViewTargetWithParams(InPawn);
    }
    // The base call sets the pawn's Controller, which PawnClientRestart needs in order to
    // recognise the pawn as locally controlled.
    AController::Possess(InPawn);
    if (Pawn == InPawn && IsLocalController())
    {
        InPawn->PawnClientRestart();
    }
}

void APlayerController::SpawnCameraManager()
{
    UClass* ManagerClass =
        PlayerCameraManagerClass ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    PlayerCameraManager = GetWorld()->SpawnActor<APlayerCameraManager>(ManagerClass, FTransform(), Parameters);
    if (PlayerCameraManager)
    {
        // Written directly, so this initial target is not counted in ViewTargetChanges. The
        // controller stays the target until a pawn is possessed or another target is set.
        PlayerCameraManager->ViewTarget.Target = this;
    }
}

void APlayerController::SetViewTargetWithParams(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    if (PlayerCameraManager)
    {
        PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
    }
}

AActor* APlayerController::GetViewTarget() const
{
    return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
}

void APlayerCameraManager::RegisterReflection(FClassBuilder& Class)
{
    Class.NotPlaceable();
}

// Switches at once and only records the transition settings. The counter rises on each call, even
// when the target is the same as before.
void APlayerCameraManager::SetViewTarget(AActor* NewTarget, const FViewTargetTransitionParams& TransitionParams)
{
    ViewTarget.Target = NewTarget;
    LastTransitionParams = TransitionParams;
    ++ViewTargetChanges;
}

void APawn::RegisterReflection(FClassBuilder& Class)
{
    Class.Config("Game");
    Class.Property("Controller", &APawn::Controller, CPF_Transient);
    Class.Property("PlayerState", &APawn::PlayerState, CPF_Transient).Replicated();
    Class.Property("InputComponent", &APawn::InputComponent, CPF_Transient);
}

APawn::APawn(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    bReplicates = true;
    PrimaryActorTick.bCanEverTick = true;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    AActor::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APawn, PlayerState);
}

bool APawn::IsLocallyControlled() const
{
    return Controller && Controller->IsLocalController();
}

void APawn::Possessed(AController* NewController)
{
    Controller = NewController;
    // Taken once at possession, so the controller should have its player state by then; a later
    // change on the controller is not picked up here.
    PlayerState = NewController ? NewController->PlayerState : nullptr;
}

void APawn::UnPossessed()
{
    Controller = nullptr;
    PlayerState = nullptr;
    // Input belongs to one possession, so the component goes away with the controller and the next
    // local possession builds a new one.
    DestroyPlayerInputComponent();
}

void APawn::PawnClientRestart()
{
    // An existing input component means that setup has already run, so repeated calls do not bind
    // input twice. Pawns controlled from elsewhere get none.
    if (InputComponent || !IsLocallyControlled())
    {
        return;
    }
    InputComponent = CreatePlayerInputComponent();
    if (InputComponent)
    {
        InputComponent->RegisterComponent();
        // Bindings are added once the component is registered; a class that overrides
        // BindPlayerInput can count on that.
        BindPlayerInput(InputComponent);
    }
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
    // Unnamed: the component of an earlier possession may still wait for collection.
    return NewObject<UInputComponent>(this);
}

void APawn::DestroyPlayerInputComponent()
{
    if (InputComponent)
    {
        InputComponent->DestroyComponent();
        // Cleared so that PawnClientRestart, which stops at a non-null pointer, can set up input
        // again later.
        InputComponent = nullptr;
    }
}

void APawn::BindPlayerInput(UInputComponent*)
{
}

void ACharacter::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CapsuleComponent", &ACharacter::CapsuleComponent,
                   CPF_InstancedReference | CPF_BlueprintReadOnlyAccess);
}

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : APawn(ObjectInitializer)
{
    CapsuleComponent = ObjectInitializer.CreateDefaultSubobject<UCapsuleComponent>(FName("CollisionCylinder"));
    // Both values pass the clamps unchanged, giving a capsule 68 units wide and 176 tall.
    CapsuleComponent->InitCapsuleSize(34.f, 88.f);
    // With the capsule as root, moving the character moves its collision shape and everything
    // attached to it.
    RootComponent = CapsuleComponent;
}

void UCameraComponent::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("FieldOfView", &UCameraComponent::FieldOfView, CPF_EditAnywhere);
}

void ACameraActor::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("CameraComponent", &ACameraActor::CameraComponent, CPF_InstancedReference);
}

ACameraActor::ACameraActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    CameraComponent = ObjectInitializer.CreateDefaultSubobject<UCameraComponent>(FName("CameraComponent"));
    RootComponent = CameraComponent;
}

void UBlueprintFunctionLibrary::RegisterReflection(FClassBuilder& Class)
{
    Class.Abstract();
}
