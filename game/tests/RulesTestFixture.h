// A server machine with one game world in its first world context, the game's classes made into
// content classes as a map names them (the game state with ticking on), players added through
// the engine's login path, a scripted rand, and a log of the Blueprint events raised by name.
#pragma once

#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "QelvCharacter.h"
#include "QelvGameMode.h"
#include "QelvGameState.h"
#include "QelvGameWorld.h"
#include "QelvPlayerController.h"
#include "QelvPlayerState.h"
#include "QelvWorldSettings.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Tests call the helpers in a fixed order: CreateWorld or BeginCase, then SpawnGameMode, then
// AddPlayer, StartMatch and Tick. World is null before the first step and GameMode before the
// second, and the later helpers use both without a check.
class RulesTest : public ::testing::Test
{
protected:
    struct FRaised
    {
        // Used as an identity to filter the log by, so an entry may be compared after its object
        // has gone but its pointer must not be followed.
        const UObject* Object;
        std::string Event;
        // The object's dormancy flushes when the event was raised.
        int32 FlushesBefore;
    };

    void SetUp() override
    {
        FEngineLoop::PreInit();
        Machine = std::make_unique<FMachine>("Server");
        // The scope refers to the machine, so it is made after it and released before it.
        Scope = std::make_unique<FMachine::FScope>(*Machine);
        Content = CreatePackage("/Game/Blueprints");
        // The source that was in place is kept and put back in TearDown, because this lambda
        // captures the fixture and must not outlive it.
        PreviousRand = FMath::SetRandSource(
            [this]
            {
                ++RandCalls;
                if (RandValues.empty())
                {
                    // An empty script answers 0, so tests that don't care about rand still run the
                    // same way each time. The call is counted all the same.
                    return 0;
                }
                const int32 Value = RandValues.front();
                RandValues.pop_front();
                return Value;
            });
        // Comes last because the classes are created inside the Content package.
        MakeContentClasses();
    }
    void TearDown() override
    {
        FMath::SetRandSource(std::move(PreviousRand));
        // The machines go in the reverse order of their making, each scope before its machine and
        // the case's pair before the test's.
        CaseScope.reset();
        CaseMachine.reset();
        Scope.reset();
        Machine.reset();
    }

    // A machine of its own with a fresh game world, for one case of a table; the previous case's
    // machine goes. The content classes stay those of the test's machine.
    void BeginCase(ENetMode NetMode = NM_Standalone, UClass* SettingsClass = AQelvWorldSettings::StaticClass())
    {
        // The old scope goes first; otherwise the assignment below would destroy its machine while
        // the scope still referred to it.
        CaseScope.reset();
        CaseMachine = std::make_unique<FMachine>("Case");
        CaseScope = std::make_unique<FMachine::FScope>(*CaseMachine);
        // CreateWorld keeps a World that is already set, so without this line the helpers would go
        // on using the previous case's world. GameMode and GameState are renewed by the next
        // SpawnGameMode, while Raised, RandValues and RandCalls carry on from case to case.
        World = nullptr;
        CreateWorld(NetMode, SettingsClass);
    }

    // The game world of the first context, with world settings of SettingsClass.
    UWorld* CreateWorld(ENetMode NetMode = NM_Standalone, UClass* SettingsClass = AQelvWorldSettings::StaticClass(),
                        const char* Name = "Arena", EWorldType::Type Type = EWorldType::Game)
    {
        UWorld* NewWorld = UWorld::CreateWorld(Type, FName(Name), SettingsClass);
        NewWorld->SetNetMode(NetMode);
        GEngine->CreateNewWorldContext(Type).SetCurrentWorld(NewWorld);
        // The first world stays the one the helpers work on. A second call in the same test
        // returns its own world and leaves World alone.
        World = World ? World : NewWorld;
        return NewWorld;
    }
    // Null when the world was made with a settings class that isn't an AQelvWorldSettings;
    // SetTemplateCount needs one that is.
    AQelvWorldSettings* Settings() const { return Cast<AQelvWorldSettings>(World->GetWorldSettings()); }
    // Count mission templates with the default block count and duration.
    void SetTemplateCount(int32 Count) { Settings()->ObjectiveDefinitions.SetNum(Count); }
    // The map's game mode, which makes the game state.
    void SpawnGameMode()
    {
        GameMode = World->SpawnActor<AQelvGameMode>(GameModeClass);
        // Read after the spawn, since spawning the game mode is what fills World->GameState.
        GameState = Cast<AQelvGameState>(World->GameState);
    }
    // A player joining through the engine's login path: remote unless bLocal.
    AQelvPlayerState* AddPlayer(bool bLocal = false)
    {
        // Needs SpawnGameMode first. The cast below succeeds because the game mode's defaults name
        // a player state class derived from AQelvPlayerState.
        APlayerController* Player = GameMode->Login(bLocal);
        GameMode->PostLogin(Player);
        return Cast<AQelvPlayerState>(Player->PlayerState);
    }
    void StartMatch() { World->BeginPlay(); }
    void Tick(float DeltaSeconds = 0.5f) { GEngine->Tick(DeltaSeconds); }
    void TickUntil(float Time)
    {
        // Time can be overshot by part of a step: from 0, if each tick adds its full 0.5,
        // TickUntil(1.2) runs three ticks and ends at 1.5. A world already at Time isn't ticked.
        while (World->GetTimeSeconds() < Time)
        {
            Tick();
        }
    }

    // Names come in the order they were raised, so a test can compare the whole sequence.
    std::vector<std::string> EventsOf(const UObject* Object) const
    {
        std::vector<std::string> Names;
        for (const FRaised& Each : Raised)
        {
            if (Each.Object == Object)
            {
                Names.push_back(Each.Event);
            }
        }
        return Names;
    }
    // Gives whole entries, for tests that check whether a dormancy flush came before or after an
    // event.
    std::vector<FRaised> RaisedBy(const UObject* Object) const
    {
        std::vector<FRaised> Found;
        for (const FRaised& Each : Raised)
        {
            if (Each.Object == Object)
            {
                Found.push_back(Each);
            }
        }
        return Found;
    }
    int32 CountOf(const UObject* Object, const std::string& Event) const
    {
        int32 Count = 0;
        for (const FRaised& Each : Raised)
        {
            Count += Each.Object == Object && Each.Event == Event ? 1 : 0;
        }
        return Count;
    }

    // Fields without a parameter here keep the struct's own defaults.
    static FQelvObjective MakeObjective(int32 ObjectiveId, float Duration = 35.f, float AddedTimestamp = -1.f)
    {
        FQelvObjective Objective;
        Objective.ObjectiveId = ObjectiveId;
        Objective.Duration = Duration;
        Objective.AddedTimestamp = AddedTimestamp;
        return Objective;
    }
    // Keeps the array's order and returns a standard vector, which the test macros can compare and
    // print.
    static std::vector<int32> IdsOf(const TArray<FQelvObjective>& Objectives)
    {
        std::vector<int32> Ids;
        for (const FQelvObjective& Objective : Objectives)
        {
            Ids.push_back(Objective.ObjectiveId);
        }
        return Ids;
    }

    std::unique_ptr<FMachine> Machine;
    std::unique_ptr<FMachine::FScope> Scope;
    UPackage* Content = nullptr;
    UContentClass* GameModeClass = nullptr;
    UContentClass* GameStateClass = nullptr;
    UContentClass* PlayerStateClass = nullptr;
    UWorld* World = nullptr;
    AQelvGameMode* GameMode = nullptr;
    AQelvGameState* GameState = nullptr;
    // Taken from the front, one for each rand call.
    std::deque<int32> RandValues;
    int32 RandCalls = 0;
    std::vector<FRaised> Raised;

    // Content of Class implements Event by logging it.
    void Record(UContentClass* Class, const char* Event)
    {
        // Event is captured as a pointer, so callers pass string literals, which live as long as
        // the class does. Self must be an actor for the cast to hold.
        Class->SetEventImplementation(FName(Event),
                                      [this, Event](UObject* Self, void*)
                                      {
                                          const auto* Actor = static_cast<const AActor*>(Self);
                                          Raised.push_back({Self, Event, Actor->GetNetDormancyFlushCount()});
                                      });
    }

private:
    template <typename T> static void SetDefault(UContentClass* Class, const char* Name, const T& Value)
    {
        // The name must be that of an existing property and T exactly its type, because the value
        // is written through a raw typed pointer.
        FProperty* Property = Class->FindPropertyByName(FName(Name));
        *Property->ContainerPtrToValuePtr<T>(Class->GetDefaultObject()) = Value;
        Class->AddDefaultOverride(Property);
    }
    void MakeContentClasses()
    {
        // The player state and game state classes come before the game mode, whose defaults point
        // to them.
        PlayerStateClass = UContentClass::Create(Content, FName("BP_PlayerState"), AQelvPlayerState::StaticClass());
        for (const char* Event : {"OnDualityChanged", "OnNewObjective", "OnObjectiveCompleted", "OnObjectiveFailed",
                                  "OnObjectiveQuarterLeft"})
        {
            Record(PlayerStateClass, Event);
        }
        // Content binds its own handler to the objective-change delegate when it begins play.
        UFunction* Handler =
            Reflection::NewFunction(PlayerStateClass, FName("ObjectivesChanged"), FUNC_Event | FUNC_BlueprintEvent);
        Reflection::DescribeParameters<void, AQelvPlayerState*>(Handler, {"playerState"});
        PlayerStateClass->AddFunction(Handler);
        PlayerStateClass->SetEventImplementation(
            FName("ObjectivesChanged"),
            [this](UObject* Self, void* Parms)
            {
                // The parameter block is a tuple with one player state, which must be the object
                // the handler was bound on.
                EXPECT_EQ(std::get<0>(*static_cast<std::tuple<AQelvPlayerState*>*>(Parms)), Self);
                // Logged under the delegate's name, not the handler's, so tests look for
                // OnActiveObjectiveChanged.
                Raised.push_back(
                    {Self, "OnActiveObjectiveChanged", static_cast<const AActor*>(Self)->GetNetDormancyFlushCount()});
            });
        // Binding waits for begin play, so objective changes broadcast before that leave no entry
        // in the log.
        PlayerStateClass->SetEventImplementation(
            FName("ReceiveBeginPlay"), [](UObject* Self, void*)
            { static_cast<AQelvPlayerState*>(Self)->OnActiveObjectiveChanged.AddDynamic(Self, ObjectivesChanged); });

        GameStateClass = UContentClass::Create(Content, FName("BP_GameState"), AQelvGameState::StaticClass());
        // The default replaces the whole tick struct, so the fields not set here take the values
        // of a fresh FActorTickFunction.
        FActorTickFunction Ticking;
        Ticking.bCanEverTick = true;
        SetDefault(GameStateClass, "PrimaryActorTick", Ticking);
        Record(GameStateClass, "DoGameCompletionLogic");

        GameModeClass = UContentClass::Create(Content, FName("BP_GameMode"), AQelvGameMode::StaticClass());
        // Wrapped in the engine's base type to match the property's declared type, as SetDefault
        // requires.
        SetDefault(GameModeClass, "GameStateClass", TSubclassOf<AGameStateBase>(GameStateClass));
        SetDefault(GameModeClass, "PlayerStateClass", TSubclassOf<APlayerState>(PlayerStateClass));
        SetDefault(GameModeClass, "PlayerControllerClass",
                   TSubclassOf<APlayerController>(AQelvPlayerController::StaticClass()));
        SetDefault(GameModeClass, "DefaultPawnClass", TSubclassOf<APawn>(AQelvCharacter::StaticClass()));
    }

    FMath::FRandSource PreviousRand;
    std::unique_ptr<FMachine> CaseMachine;
    std::unique_ptr<FMachine::FScope> CaseScope;
};
