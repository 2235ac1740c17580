/*
 * Tests actor lifetime, references, ticking, the world clock, player login and change handlers on
 * a small game world. A fixture makes a fresh machine and world for each test, and the test then
 * spawns actors and drives frames through the world or the engine. Test actors log their ticks in
 * one shared static log and keep their own records of change handler calls. References are cleared
 * by the collection during an engine tick, so tests that check for null call GEngine->Tick, while
 * those that need just ticking or the clock may call World->Tick. The login fixture adds a game
 * mode whose defaults name content classes.
 */
#include "Engine/Machine.h"
#include "EngineUtils.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Actors that record what the world does to them, in a package of their own.
struct FTestActorRef
{
    DECLARE_USTRUCT(FTestActorRef);
    AActor* Actor = nullptr;
    int32 Tag = 0;
};

class ATestActor : public AActor
{
    DECLARE_UCLASS(ATestActor, AActor)

public:
    explicit ATestActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
    {
        // Content classes made by MakeTickingClass replace this through their default object; a
        // plain spawn of the native class keeps it.
        PrimaryActorTick.bCanEverTick = true;
    }

    AActor* Single = nullptr;
    TArray<AActor*> First;
    TArray<AActor*> Second;
    FTestActorRef Ref;
    TArray<FTestActorRef> Refs;
    TSoftObjectPtr<AActor> Soft;
    int32 Score = 0;
    TArray<int32> History;
    int32 Plain = 0;
    bool bFlag = false;

    // What the change handlers saw: the previous value and the value at the call.
    std::vector<std::pair<int32, int32>> ScoreNotifies;
    // Both arrays are stored by value, so a recorded pair does not change when History is written
    // again.
    std::vector<std::pair<TArray<int32>, TArray<int32>>> HistoryNotifies;
    int32 FlagNotifies = 0;
    // Actors to destroy or spawn from this actor's tick.
    AActor* DestroyOnTick = nullptr;
    // Stays set until a test clears it, so each tick in between spawns one more actor.
    bool bSpawnOnTick = false;

    // Shared by all test actors and by the ReceiveTick handlers of content classes. It outlives
    // each machine, so SetUp clears it. The entries are raw pointers, to be compared and not
    // followed once their actors may be gone.
    static std::vector<const AActor*>& TickLog()
    {
        static std::vector<const AActor*> Log;
        return Log;
    }

    void Tick(float DeltaSeconds) override
    {
        AActor::Tick(DeltaSeconds);
        // Logged before the destroying and spawning below, so the log shows the order in which the
        // ticks ran.
        TickLog().push_back(this);
        if (DestroyOnTick)
        {
            DestroyOnTick->Destroy();
        }
        if (bSpawnOnTick)
        {
            GetWorld()->SpawnActor<ATestActor>(nullptr);
        }
    }
    // The order and number of these entries matter: the registration test compares them by index
    // with Score, History, Plain, bFlag and expects four in total, which also requires that the
    // base call adds none.
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        AActor::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ATestActor, Score);
        DOREPLIFETIME(ATestActor, History);
        DOREPLIFETIME(ATestActor, Plain);
        DOREPLIFETIME(ATestActor, bFlag);
    }
    // The new value is read from the property itself, so it must be written before the handler is
    // called.
    void OnRep_Score(int32 OldScore) { ScoreNotifies.emplace_back(OldScore, Score); }
    void OnRep_History(const TArray<int32>& OldHistory) { HistoryNotifies.emplace_back(OldHistory, History); }
    // Takes no parameter, so it is reached without the previous value and can only count calls.
    void OnRep_Flag() { ++FlagNotifies; }
};

IMPLEMENT_USTRUCT(FTestActorRef, "/Script/EngineWorldTests");
IMPLEMENT_UCLASS(ATestActor, "/Script/EngineWorldTests");

void FTestActorRef::RegisterReflection(FStructBuilder& Struct)
{
    Struct.Property("Actor", &FTestActorRef::Actor);
    Struct.Property("Tag", &FTestActorRef::Tag);
}

void ATestActor::RegisterReflection(FClassBuilder& Class)
{
    Class.Property("Single", &ATestActor::Single);
    Class.Property("First", &ATestActor::First);
    Class.Property("Second", &ATestActor::Second);
    Class.Property("Ref", &ATestActor::Ref);
    Class.Property("Refs", &ATestActor::Refs);
    Class.Property("Soft", &ATestActor::Soft);
    // The handler is named by string and must match a function registered further down.
    Class.Property("Score", &ATestActor::Score).ReplicatedUsing("OnRep_Score");
    Class.Property("History", &ATestActor::History).ReplicatedUsing("OnRep_History");
    // Replicated without a handler: the tests expect its RepNotifyFunc to be none and a notify on
    // it to do nothing visible.
    Class.Property("Plain", &ATestActor::Plain).Replicated();
    Class.Property("bFlag", &ATestActor::bFlag).ReplicatedUsing("OnRep_Flag");
    // Reflected like Single, so the collection can set it to null after the actor is destroyed,
    // and a later tick does not call Destroy through a dead pointer.
    Class.Property("DestroyOnTick", &ATestActor::DestroyOnTick, CPF_Transient);
    Class.Function("OnRep_Score", &ATestActor::OnRep_Score, {"OldScore"});
    Class.Function("OnRep_History", &ATestActor::OnRep_History, {"OldHistory"});
    Class.Function("OnRep_Flag", &ATestActor::OnRep_Flag);
}

namespace
{
// One machine with one game world in its first world context, open for the test.
class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Classes must be registered before the world below can spawn them.
        ProcessNewlyLoadedUObjects();
        ATestActor::TickLog().clear();
        Machine = std::make_unique<FMachine>("Test");
        // Makes this machine the current one. CreateWorldInContext works through GEngine, so the
        // scope has to be open first.
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        World = CreateWorldInContext("TestMap", NM_Standalone);
        Content = CreatePackage("/Game/Blueprints");
    }
    void TearDown() override
    {
        // The scope refers to the machine, so it is closed before the machine is destroyed.
        Scope.reset();
        Machine.reset();
    }

    // Acts on whichever machine is in scope, so a test can open a second machine's scope and build
    // a world there under the same name.
    static UWorld* CreateWorldInContext(const char* Name, ENetMode NetMode)
    {
        UWorld* NewWorld = UWorld::CreateWorld(EWorldType::Game, FName(Name));
        NewWorld->SetNetMode(NetMode);
        // Puts the world in a context of the current engine, which is how GEngine->Tick reaches
        // it.
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(NewWorld);
        return NewWorld;
    }
    // A null class spawns the template type itself.
    ATestActor* Spawn() { return World->SpawnActor<ATestActor>(nullptr); }
    // A content class whose defaults set the tick of its native parent.
    UContentClass* MakeTickingClass(const char* Name, UClass* Parent, bool bCanEverTick)
    {
        UContentClass* Class = UContentClass::Create(Content, FName(Name), Parent);
        auto* Defaults = static_cast<AActor*>(Class->GetDefaultObject());
        // Defaults are changed before any spawn, since new actors take their tick settings from
        // them.
        Defaults->PrimaryActorTick.bCanEverTick = bCanEverTick;
        Defaults->PrimaryActorTick.bStartWithTickEnabled = true;
        // The override covers the whole PrimaryActorTick struct, so a later edit of
        // bStartWithTickEnabled on the same default object needs no second call.
        Class->AddDefaultOverride(Class->FindPropertyByName(FName("PrimaryActorTick")));
        return Class;
    }
    // Writes to the same log as ATestActor::Tick, so classes that are not test actors, such as
    // game states, can be checked with Ticked() too.
    static void LogReceiveTick(UContentClass* Class)
    {
        Class->SetEventImplementation(FName("ReceiveTick"), [](UObject* Self, void*)
                                      { ATestActor::TickLog().push_back(static_cast<AActor*>(Self)); });
    }
    // T is deduced from Value and decides how the property's memory is written, so callers wrap a
    // class in the exact TSubclassOf type of the property. The name must exist on the class, as
    // the result of the lookup is used without a check.
    template <typename T> static void SetDefault(UContentClass* Class, const char* Name, const T& Value)
    {
        FProperty* Property = Class->FindPropertyByName(FName(Name));
        *Property->ContainerPtrToValuePtr<T>(Class->GetDefaultObject()) = Value;
        Class->AddDefaultOverride(Property);
    }

    std::unique_ptr<FMachine> Machine;
    // Declared after Machine, so it is also destroyed first if TearDown has not reset it.
    std::unique_ptr<FMachine::FScope> Scope;
    UWorld* World = nullptr;
    UPackage* Content = nullptr;
};

std::vector<const AActor*> Ticked()
{
    return ATestActor::TickLog();
}
} // namespace

TEST_F(WorldTest, CollectionClearsEveryReflectedReferenceToADestroyedActor)
{
    ATestActor* Holder = Spawn();
    ATestActor* Doomed = Spawn();
    ATestActor* Survivor = Spawn();
    Holder->Single = Doomed;
    Holder->First = {Doomed, Survivor};
    Holder->Second = {Survivor, Doomed, Doomed};
    Holder->Ref = {Doomed, 4};
    Holder->Refs = {{Survivor, 1}, {Doomed, 2}};
    // Taken while the actor is alive, to compare how a weak pointer and the plain references
    // behave after the destroy.
    const TWeakObjectPtr<ATestActor> Weak(Doomed);
    Doomed->Score = 42;

    ASSERT_TRUE(Doomed->Destroy());
    // A second destroy is refused, not repeated.
    EXPECT_FALSE(Doomed->Destroy());
    // Out of the world at once, but readable through the references until the collection.
    EXPECT_FALSE(World->GetActors().Contains(Doomed));
    EXPECT_TRUE(Doomed->IsActorBeingDestroyed());
    // The weak pointer gives null at once, while the raw references still hold the address.
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_EQ(static_cast<ATestActor*>(Holder->Single)->Score, 42);
    EXPECT_EQ(Holder->Refs[1].Actor, Doomed);

    // The collection runs within the engine's tick. Until this call the object's memory is still
    // there to be read.
    GEngine->Tick(0.1f);
    EXPECT_EQ(Holder->Single, nullptr);
    // Entries are set to null in place and not removed, so the array keeps its length and Survivor
    // stays at index 1.
    EXPECT_EQ(Holder->First, (TArray<AActor*>{nullptr, Survivor}));
    EXPECT_EQ(Holder->Second, (TArray<AActor*>{Survivor, nullptr, nullptr}));
    EXPECT_EQ(Holder->Ref.Actor, nullptr);
    // Only the pointer within the struct is cleared; the 4 beside it stays.
    EXPECT_EQ(Holder->Ref.Tag, 4);
    EXPECT_EQ(Holder->Refs[0].Actor, Survivor);
    EXPECT_EQ(Holder->Refs[1].Actor, nullptr);
    // Stale, not merely null: the pointer once named an object that is now gone.
    EXPECT_TRUE(Weak.IsStale());
}

TEST_F(WorldTest, ActorIteratorPassesOverActorsBeingDestroyed)
{
    ATestActor* Kept = Spawn();
    ATestActor* Doomed = Spawn();
    // Marked without a call to Destroy, so the iterator itself has to skip it.
    Doomed->MarkPendingKill();
    ATestActor* Last = Spawn();
    // Kept was spawned before Last and ticks before it, so Last is destroyed ahead of its own turn
    // in the same frame.
    Kept->DestroyOnTick = Last;
    World->BeginPlay();

    std::vector<ATestActor*> Found;
    for (TActorIterator<ATestActor> It(World); It; ++It)
    {
        Found.push_back(*It);
    }
    EXPECT_EQ(Found, (std::vector<ATestActor*>{Kept, Last}));

    // Destroyed by an actor that ticks first: not ticked, not iterated.
    World->Tick(0.1f);
    EXPECT_EQ(Ticked(), (std::vector<const AActor*>{Kept}));
    TActorIterator<ATestActor> It(World);
    ASSERT_TRUE(It);
    EXPECT_EQ(*It, Kept);
    // Kept is the one actor left, so a single step reaches the end.
    EXPECT_FALSE(++It);
    // A null world gives an iterator that is at its end from the start.
    EXPECT_FALSE(TActorIterator<ATestActor>(nullptr));
}

TEST_F(WorldTest, WeakAndSoftReferencesResolveOnlyLiveLoadedActors)
{
    ATestActor* Holder = Spawn();
    // Built from the level's path and the name given to the spawn below; the two must agree for
    // the soft reference to resolve.
    const FString CameraPath = World->PersistentLevel->GetPathName() + FString(".Camera");
    Holder->Soft = TSoftObjectPtr<AActor>(FSoftObjectPath(CameraPath));
    // Nothing is loaded on demand: the reference stays none until the actor exists.
    EXPECT_EQ(Holder->Soft.Get(), nullptr);

    FActorSpawnParameters Parameters;
    Parameters.Name = FName("Camera");
    AActor* Camera = World->SpawnActor<ATestActor>(nullptr, FTransform(), Parameters);
    EXPECT_EQ(Camera->GetPathName(), CameraPath);
    EXPECT_EQ(Holder->Soft.Get(), Camera);
    const TWeakObjectPtr<AActor> Weak(Camera);
    EXPECT_EQ(Weak.Get(), Camera);

    // Both kinds of reference stop resolving at the destroy, before any collection.
    Camera->Destroy();
    EXPECT_EQ(Holder->Soft.Get(), nullptr);
    EXPECT_EQ(Weak.Get(), nullptr);
    GEngine->Tick(0.1f);
    EXPECT_EQ(Holder->Soft.Get(), nullptr);
    EXPECT_TRUE(Weak.IsStale());
    // The soft reference keeps its path even when nothing is found there, so it is unresolved but
    // not null.
    EXPECT_FALSE(Holder->Soft.IsNull());

    // Another machine's actor at the same path is not this machine's.
    FMachine Other("Other");
    {
        FMachine::FScope OtherScope(Other);
        UWorld* OtherWorld = CreateWorldInContext("TestMap", NM_Standalone);
        // Reuses the same Parameters and map name, which gives this actor the path that
        // Holder->Soft stores.
        OtherWorld->SpawnActor<ATestActor>(nullptr, FTransform(), Parameters);
    }
    // The scope has closed, so the lookup runs on the fixture's machine again, where Camera is
    // gone.
    EXPECT_EQ(Holder->Soft.Get(), nullptr);
}

TEST_F(WorldTest, EachMachineLooksUpItsOwnEngineAndWorld)
{
    UEngine* MyEngine = GEngine;
    FMachine Client("Client");
    UWorld* ClientWorld = nullptr;
    {
        FMachine::FScope ClientScope(Client);
        EXPECT_EQ(GEngine, Client.GetEngine());
        // A new machine starts without world contexts; the one made in SetUp belongs to the other
        // engine.
        EXPECT_EQ(GEngine->GetWorldContexts().Num(), 0);
        ClientWorld = CreateWorldInContext("TestMap", NM_Client);
        // Both worlds have this path, so the result depends on the machine in scope. The same
        // lookup after the scope gives World.
        EXPECT_EQ(FindObject<UWorld>(nullptr, "/Game/Maps/TestMap.TestMap"), ClientWorld);
        EXPECT_EQ(GEngine->GetWorldContexts()[0].World(), ClientWorld);
        ATestActor* Theirs = ClientWorld->SpawnActor<ATestActor>(nullptr);
        EXPECT_EQ(Theirs->GetStore(), &Client.GetStore());
        // Script types are shared.
        EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/EngineWorldTests.TestActor"), ATestActor::StaticClass());
    }
    // Closing the inner scope brings back the engine that was current before it.
    EXPECT_EQ(GEngine, MyEngine);
    EXPECT_NE(ClientWorld, World);
    EXPECT_EQ(FindObject<UWorld>(nullptr, "/Game/Maps/TestMap.TestMap"), World);
    EXPECT_EQ(GEngine->GetWorldContexts()[0].World(), World);
    EXPECT_EQ(Spawn()->GetStore(), &Machine->GetStore());
}

TEST_F(WorldTest, ActorsTickInSpawnOrderWhenTheirTickAllowsIt)
{
    ATestActor* A = Spawn();
    UContentClass* NeverTicks = MakeTickingClass("BP_NeverTicks", ATestActor::StaticClass(), false);
    AActor* B = World->SpawnActor<ATestActor>(NeverTicks);
    UContentClass* StartsOff = MakeTickingClass("BP_StartsOff", ATestActor::StaticClass(), true);
    // Changed after MakeTickingClass turned it on, and before C is spawned, so C is able to tick
    // but begins with its tick off.
    static_cast<AActor*>(StartsOff->GetDefaultObject())->PrimaryActorTick.bStartWithTickEnabled = false;
    AActor* C = World->SpawnActor<ATestActor>(StartsOff);
    ATestActor* D = Spawn();
    ATestActor* TurnedOffEarly = Spawn();
    TurnedOffEarly->SetActorTickEnabled(false);
    D->bSpawnOnTick = true;

    // Nothing ticks before the map has begun play.
    World->Tick(0.1f);
    EXPECT_TRUE(Ticked().empty());

    World->BeginPlay();
    World->Tick(0.1f);
    // B can never tick, C starts off and TurnedOffEarly was disabled. The actor D spawns during
    // this frame is not ticked until the next.
    EXPECT_EQ(Ticked(), (std::vector<const AActor*>{A, D}));

    ATestActor::TickLog().clear();
    // Stops further spawns, so the last actor in the world is still the one from the previous
    // frame.
    D->bSpawnOnTick = false;
    // Enabling has no effect on B, because its class has bCanEverTick false; the same call does
    // start C.
    B->SetActorTickEnabled(true);
    C->SetActorTickEnabled(true);
    World->Tick(0.1f);
    // The actor D spawned last frame ticks after everything spawned before it.
    const AActor* SpawnedByD = World->GetActors().Last();
    EXPECT_EQ(Ticked(), (std::vector<const AActor*>{A, C, D, SpawnedByD}));
    // Three ticks of 0.1 s, so the one before BeginPlay moved the clock too.
    EXPECT_FLOAT_EQ(World->GetTimeSeconds(), 0.3f);
}

TEST_F(WorldTest, TheClockKeepsFramePaceAfterDaysOfPlay)
{
    // Past a day a float clock gains frames unevenly; past six days it no longer moves at all.
    for (const double Start : {100000.0, 600000.0})
    {
        // Near 100000 floats are 1/128 s apart, so a float clock would round each 1/60 s step to
        // 2/128 and gain 0.9375 s in 60 frames. Near 600000 they are 1/16 s apart and the step
        // would round to nothing.
        World->TimeSeconds = Start;
        for (int32 Frame = 0; Frame < 60; ++Frame)
        {
            World->Tick(1.f / 60.f);
        }
        // Sixty frames of 1/60 s make one second, so the first pass expects 100001. Start is
        // printed on failure to tell the passes apart.
        EXPECT_FLOAT_EQ(World->GetTimeSeconds(), static_cast<float>(Start + 1.0)) << Start;
    }
}

TEST_F(WorldTest, ContentGameStateThatTurnsTickingOnTicksAndTheNativeOneDoesNot)
{
    UContentClass* TickingState = MakeTickingClass("BP_GameState", AGameStateBase::StaticClass(), true);
    UContentClass* QuietState = MakeTickingClass("BP_QuietState", AGameStateBase::StaticClass(), false);
    LogReceiveTick(TickingState);
    // The quiet class gets a handler as well, so an unwanted tick of it would show up in the log.
    LogReceiveTick(QuietState);
    AActor* Native = World->SpawnActor<AGameStateBase>(nullptr);
    AActor* Quiet = World->SpawnActor<AGameStateBase>(QuietState);
    AActor* Ticking = World->SpawnActor<AGameStateBase>(TickingState);
    World->BeginPlay();
    GEngine->Tick(0.5f);
    // The native state has no logging handler, so its enabled flag is what gets checked.
    EXPECT_FALSE(Native->IsActorTickEnabled());
    EXPECT_FALSE(Quiet->IsActorTickEnabled());
    EXPECT_EQ(Ticked(), (std::vector<const AActor*>{Ticking}));
}

// Adds to the world a game mode whose defaults name a content class for each thing a login
// creates, so a test can tell by class where an actor came from.
class LoginTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // Must come first: the lines below use World and Content.
        WorldTest::SetUp();
        World->SetNetMode(NM_DedicatedServer);
        StateClass = MakeTickingClass("BP_MatchState", AGameStateBase::StaticClass(), true);
        PlayerStateClass = UContentClass::Create(Content, FName("BP_PlayerState"), APlayerState::StaticClass());
        ControllerClass = UContentClass::Create(Content, FName("BP_Controller"), APlayerController::StaticClass());
        PawnClass = UContentClass::Create(Content, FName("BP_Pawn"), APawn::StaticClass());
        ModeClass = UContentClass::Create(Content, FName("BP_GameMode"), AGameModeBase::StaticClass());
        SetDefault(ModeClass, "GameStateClass", TSubclassOf<AGameStateBase>(StateClass));
        SetDefault(ModeClass, "PlayerStateClass", TSubclassOf<APlayerState>(PlayerStateClass));
        SetDefault(ModeClass, "PlayerControllerClass", TSubclassOf<APlayerController>(ControllerClass));
        SetDefault(ModeClass, "DefaultPawnClass", TSubclassOf<APawn>(PawnClass));
        // Spawned last, because spawning the mode also creates the game state from GameStateClass;
        // defaults set later would miss it.
        GameMode = World->SpawnActor<AGameModeBase>(ModeClass);
    }
    // Logs in a remote player, since false asks for a controller that is not local. PostLogin
    // takes the controller Login returned, so the order is fixed.
    APlayerController* Join()
    {
        APlayerController* Player = GameMode->Login(false);
        GameMode->PostLogin(Player);
        return Player;
    }

    UContentClass* StateClass = nullptr;
    UContentClass* PlayerStateClass = nullptr;
    UContentClass* ControllerClass = nullptr;
    UContentClass* PawnClass = nullptr;
    UContentClass* ModeClass = nullptr;
    AGameModeBase* GameMode = nullptr;
};

TEST_F(LoginTest, ARemotePlayerGetsTheClassesTheGameModeNames)
{
    ASSERT_NE(GameMode, nullptr);
    EXPECT_EQ(World->GetAuthGameMode(), GameMode);
    // Fatal, unlike the checks around it, because the next lines dereference the game state.
    ASSERT_NE(World->GameState, nullptr);
    EXPECT_EQ(World->GameState->GetClass(), StateClass);
    EXPECT_EQ(World->GameState->AuthorityGameMode, GameMode);

    APlayerController* Player = Join();
    ASSERT_NE(Player, nullptr);
    EXPECT_EQ(Player->GetClass(), ControllerClass);
    EXPECT_FALSE(Player->IsLocalController());
    ASSERT_NE(Player->PlayerState, nullptr);
    EXPECT_EQ(Player->PlayerState->GetClass(), PlayerStateClass);
    // The player state is owned by its controller.
    EXPECT_EQ(Player->PlayerState->GetOwner(), Player);
    APawn* Pawn = Player->GetPawn();
    ASSERT_NE(Pawn, nullptr);
    EXPECT_EQ(Pawn->GetClass(), PawnClass);
    EXPECT_EQ(Pawn->GetController(), Player);
    EXPECT_EQ(Pawn->PlayerState, Player->PlayerState);
    EXPECT_EQ(World->GameState->PlayerArray, (TArray<APlayerState*>{Player->PlayerState}));
    ASSERT_EQ(World->GetPlayerControllerIterator().Num(), 1);
    EXPECT_EQ(World->GetPlayerControllerIterator()[0].Get(), Player);
    EXPECT_EQ(GameMode->GetNumPlayers(), 1);

    // A local player on a listen server is the same path with a local controller.
    World->SetNetMode(NM_ListenServer);
    APlayerController* Host = GameMode->Login(true);
    GameMode->PostLogin(Host);
    EXPECT_TRUE(Host->IsLocalController());
    // Players are listed in the order they joined.
    EXPECT_EQ(World->GameState->PlayerArray, (TArray<APlayerState*>{Player->PlayerState, Host->PlayerState}));
    // The first controller is the first to have joined, even though the host's is the local one.
    EXPECT_EQ(World->GetFirstPlayerController(), Player);
}

TEST_F(LoginTest, ALeavingPlayerLeavesEveryListAtOnce)
{
    APlayerController* Leaving = Join();
    APlayerController* Staying = Join();
    // The state and pawn are read from the controller before Logout, while it still holds them.
    APlayerState* LeavingState = Leaving->PlayerState;
    APawn* LeavingPawn = Leaving->GetPawn();
    ATestActor* Holder = Spawn();
    // Staying is included to show that the later clearing touches only the three that left.
    Holder->First = {Leaving, LeavingState, LeavingPawn, Staying};

    GameMode->Logout(Leaving);
    EXPECT_EQ(World->GameState->PlayerArray, (TArray<APlayerState*>{Staying->PlayerState}));
    ASSERT_EQ(World->GetPlayerControllerIterator().Num(), 1);
    EXPECT_EQ(World->GetPlayerControllerIterator()[0].Get(), Staying);
    // The list type is spelled out because the three pointers have different types.
    for (AActor* Gone : std::initializer_list<AActor*>{Leaving, LeavingState, LeavingPawn})
    {
        EXPECT_FALSE(World->GetActors().Contains(Gone));
    }
    EXPECT_EQ(GameMode->GetNumPlayers(), 1);

    GEngine->Tick(0.1f);
    // Logout took the actors out of the world; references elsewhere are cleared only by this
    // engine tick.
    EXPECT_EQ(Holder->First, (TArray<AActor*>{nullptr, nullptr, nullptr, Staying}));
}

TEST_F(LoginTest, GameStateListsEachActivePlayerStateOnce)
{
    AGameStateBase* State = World->GameState;
    auto* Inactive = World->SpawnActor<APlayerState>(nullptr);
    // Spawning was enough to list the state; nothing was added by hand.
    EXPECT_EQ(State->PlayerArray, (TArray<APlayerState*>{Inactive}));
    State->RemovePlayerState(Inactive);
    // Set after the removal, so the add that follows is refused for being inactive and not for
    // being a duplicate.
    Inactive->bIsInactive = true;
    State->AddPlayerStateToArray(Inactive);
    // A null state is ignored and leaves no empty entry.
    State->AddPlayerStateToArray(nullptr);
    EXPECT_TRUE(State->PlayerArray.IsEmpty());

    APlayerController* Player = Join();
    // Joining has already listed this state, so the second add must change nothing.
    State->AddPlayerStateToArray(Player->PlayerState);
    EXPECT_EQ(State->PlayerArray, (TArray<APlayerState*>{Player->PlayerState}));
}

TEST_F(WorldTest, ClientGameStateListsPlayerStatesThatArrivedBeforeIt)
{
    World->SetNetMode(NM_Client);
    // No game state exists yet, so these two have no list to join when they are spawned.
    auto* EarlyOne = World->SpawnActor<APlayerState>(nullptr);
    auto* EarlyTwo = World->SpawnActor<APlayerState>(nullptr);
    auto* State = World->SpawnActor<AGameStateBase>(nullptr);
    // The client world has no game mode here, so the test names the game state itself.
    World->GameState = State;
    auto* Late = World->SpawnActor<APlayerState>(nullptr);
    // The two early states are gathered when the game state is spawned, and Late is appended on
    // its own spawn.
    EXPECT_EQ(State->PlayerArray, (TArray<APlayerState*>{EarlyOne, EarlyTwo, Late}));
}

TEST_F(WorldTest, AClientListsAPlayerStateAgainWhenItsActivityChanges)
{
    World->SetNetMode(NM_Client);
    auto* State = World->SpawnActor<AGameStateBase>(nullptr);
    World->GameState = State;
    auto* First = World->SpawnActor<APlayerState>(nullptr);
    auto* Second = World->SpawnActor<APlayerState>(nullptr);
    const FProperty* Inactive = APlayerState::StaticClass()->FindPropertyByName(FName("bIsInactive"));
    const bool bWasInactive = false;
    First->bIsInactive = true;
    // Writing the flag directly tells no one. The notify, given the previous value, is what makes
    // the list follow it.
    Net::CallRepNotify(First, Inactive, &bWasInactive);
    EXPECT_EQ(State->PlayerArray, (TArray<APlayerState*>{Second}));
    const bool bWasActive = true;
    First->bIsInactive = false;
    Net::CallRepNotify(First, Inactive, &bWasActive);
    // A state that becomes active again goes to the end: First, Second becomes Second, then
    // Second, First.
    EXPECT_EQ(State->PlayerArray, (TArray<APlayerState*>{Second, First}));
}

TEST_F(WorldTest, ReplicatedPropertiesRegisterWithDefaultConditionsAndHandlers)
{
    // Names and Handlers run in parallel, in registration order; an empty handler means the
    // property has none.
    struct FCase
    {
        const AActor* Actor;
        std::vector<const char*> Names;
        std::vector<const char*> Handlers;
    };
    const ATestActor* Test = Spawn();
    const APlayerState* State = World->SpawnActor<APlayerState>(nullptr);
    const FCase Cases[] = {
        {Test, {"Score", "History", "Plain", "bFlag"}, {"OnRep_Score", "OnRep_History", "", "OnRep_Flag"}},
        {State, {"PlayerNamePrivate", "PlayerId", "bIsInactive"}, {"", "", "OnRep_bIsInactive"}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FLifetimeProperty> Props;
        Case.Actor->GetLifetimeReplicatedProps(Props);
        // Fatal, because the loop uses the index of Props to read Names and Handlers.
        ASSERT_EQ(Props.Num(), int32(Case.Names.size()));
        for (int32 Index = 0; Index < Props.Num(); ++Index)
        {
            const FName Handler = Props[Index].Property->RepNotifyFunc;
            EXPECT_EQ(Props[Index].Property->GetName(), FString(Case.Names[Index]));
            // A none name is mapped to an empty string, since its own text would not match the ""
            // in the table.
            EXPECT_EQ(Handler.IsNone() ? FString() : Handler.ToString(), FString(Case.Handlers[Index]));
            EXPECT_EQ(Props[Index].Condition, COND_None);
            EXPECT_EQ(Props[Index].RepNotifyCondition, REPNOTIFY_OnChanged);
            EXPECT_FALSE(Props[Index].bIsPushBased);
        }
    }
}

TEST_F(WorldTest, ChangeHandlersReceiveThePreviousValue)
{
    ATestActor* Actor = Spawn();
    UClass* Class = ATestActor::StaticClass();

    // Copied before the write, as CallRepNotify takes the previous value from the caller while the
    // handler reads the new one from the actor.
    const int32 OldScore = Actor->Score;
    Actor->Score = 5;
    Net::CallRepNotify(Actor, Class->FindPropertyByName(FName("Score")), &OldScore);
    const TArray<int32> OldHistory = {1, 2};
    Actor->History = {3};
    Net::CallRepNotify(Actor, Class->FindPropertyByName(FName("History")), &OldHistory);
    const bool OldFlag = false;
    Actor->bFlag = true;
    Net::CallRepNotify(Actor, Class->FindPropertyByName(FName("bFlag")), &OldFlag);
    const int32 OldPlain = 0;
    // Plain has no handler, so this call must return without touching the records checked below.
    Net::CallRepNotify(Actor, Class->FindPropertyByName(FName("Plain")), &OldPlain);

    EXPECT_EQ(Actor->ScoreNotifies, (std::vector<std::pair<int32, int32>>{{0, 5}}));
    ASSERT_EQ(Actor->HistoryNotifies.size(), 1u);
    EXPECT_EQ(Actor->HistoryNotifies[0].first, OldHistory);
    EXPECT_EQ(Actor->HistoryNotifies[0].second, (TArray<int32>{3}));
    EXPECT_EQ(Actor->FlagNotifies, 1);

    // A content subclass that overrides nothing still reaches the native handler.
    UContentClass* Subclass = UContentClass::Create(Content, FName("BP_TestActor"), Class);
    auto* Derived = World->SpawnActor<ATestActor>(Subclass);
    Derived->Score = 9;
    const int32 Previous = 4;
    // The property comes from the native class but is used on an instance of the subclass.
    Net::CallRepNotify(Derived, Class->FindPropertyByName(FName("Score")), &Previous);
    // The 4 is the value passed in, not one the actor ever held.
    EXPECT_EQ(Derived->ScoreNotifies, (std::vector<std::pair<int32, int32>>{{4, 9}}));
}

// EXPECT_DEATH runs each call in a child process and matches its error output, so the test itself
// goes on after the stop.
TEST_F(WorldTest, RegisteringAPropertyThatIsNotReplicatedStops)
{
    // Single is a reflected property that is not replicated, while Missing does not exist at all;
    // both must stop the program.
    EXPECT_DEATH(Net::FindReplicatedProperty(ATestActor::StaticClass(), "Single"), "no replicated property Single");
    EXPECT_DEATH(Net::FindReplicatedProperty(ATestActor::StaticClass(), "Missing"), "no replicated property");
}
