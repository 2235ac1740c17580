// A dedicated server and clients as machines of one process, joined by an FMemoryNetwork and
// pumped on its simulated clock: each step ticks every machine's world, then its net driver, then
// moves the network's clock. The test classes are game-agnostic: a game mode that gives each
// player a pawn, and a replicated actor with a property of every type that travels.
#pragma once

#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Net/ClientNetDriver.h"
#include "Net/MemoryNetwork.h"
#include "Net/ServerNetDriver.h"
#include "Net/UnrealNetwork.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

enum class ENetTestMood : uint8
{
    Calm,
    Angry,
};
DECLARE_UENUM(ENetTestMood)

struct FNetTestItem
{
    DECLARE_USTRUCT(FNetTestItem);
    int32 Id = 0;
    FVector Where = FVector::ZeroVector;
    // Each machine's own: never sent, never overwritten.
    float LocalStamp = -1.f;
    bool operator==(const FNetTestItem& Other) const = default;
};

class ANetTestActor : public AActor
{
    DECLARE_UCLASS(ANetTestActor, AActor)

public:
    explicit ANetTestActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
    {
        bReplicates = true;
    }

    int32 Score = 0;
    uint32 Mask = 0;
    uint8 Level = 0;
    bool bLit = false;
    float Heat = 0.f;
    FName Label;
    FString Text;
    ENetTestMood Mood = ENetTestMood::Calm;
    FRotator Facing = FRotator::ZeroRotator;
    FColor Tint = FColor(0, 0, 0, 0);
    TArray<FNetTestItem> Items;
    AActor* Partner = nullptr;
    // Not replicated: the server's alone.
    int32 Secret = 0;

    std::vector<std::pair<int32, int32>> ScoreNotifies;
    std::vector<TArray<FNetTestItem>> ItemsNotifies;
    int32 MoodNotifies = 0;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
    {
        AActor::GetLifetimeReplicatedProps(OutLifetimeProps);
        DOREPLIFETIME(ANetTestActor, Score);
        DOREPLIFETIME(ANetTestActor, Mask);
        DOREPLIFETIME(ANetTestActor, Level);
        DOREPLIFETIME(ANetTestActor, bLit);
        DOREPLIFETIME(ANetTestActor, Heat);
        DOREPLIFETIME(ANetTestActor, Label);
        DOREPLIFETIME(ANetTestActor, Text);
        DOREPLIFETIME(ANetTestActor, Mood);
        DOREPLIFETIME(ANetTestActor, Facing);
        DOREPLIFETIME(ANetTestActor, Tint);
        DOREPLIFETIME(ANetTestActor, Items);
        DOREPLIFETIME(ANetTestActor, Partner);
    }
    void OnRep_Score(int32 OldScore) { ScoreNotifies.emplace_back(OldScore, Score); }
    void OnRep_Items(const TArray<FNetTestItem>& OldItems) { ItemsNotifies.push_back(OldItems); }
    void OnRep_Mood() { ++MoodNotifies; }
};

// A pawn with a reliable server call; the server records what arrived.
class ANetTestPawn : public APawn
{
    DECLARE_UCLASS(ANetTestPawn, APawn)

public:
    using APawn::APawn;

    std::vector<std::pair<int32, FString>> Calls;
    int32 BoundInputs = 0;

    void Server_Shout(int32 Loudness, const FString& Words)
    {
        CallFunctionByName(FName("Server_Shout"), Loudness, Words);
    }
    virtual void Server_Shout_Implementation(int32 Loudness, const FString& Words)
    {
        Calls.emplace_back(Loudness, Words);
    }
    void BindPlayerInput(UInputComponent*) override { ++BoundInputs; }
};

class ANetTestGameMode : public AGameModeBase
{
    DECLARE_UCLASS(ANetTestGameMode, AGameModeBase)

public:
    explicit ANetTestGameMode(const FObjectInitializer& ObjectInitializer) : AGameModeBase(ObjectInitializer)
    {
        DefaultPawnClass = ANetTestPawn::StaticClass();
    }
};

class NetTest : public ::testing::Test
{
protected:
    static constexpr uint16 Port = 7777;
    static constexpr float FrameSeconds = 1.f / 30.f;

    struct FClient
    {
        std::unique_ptr<FMachine> Machine;
        UWorld* World = nullptr;
        std::unique_ptr<FClientNetDriver> Driver;
    };

    void SetUp() override
    {
        FEngineLoop::PreInit();
        Server = std::make_unique<FMachine>("Server");
        FMachine::FScope Scope(*Server);
        ServerWorld = MakeWorld(NM_DedicatedServer);
        GameMode = ServerWorld->SpawnActor<ANetTestGameMode>(nullptr);
        ServerWorld->BeginPlay();
        ServerDriver = std::make_unique<FServerNetDriver>(ServerWorld, Network.Listen(Port));
    }
    void TearDown() override
    {
        for (FClient& Client : Clients)
        {
            FMachine::FScope Scope(*Client.Machine);
            Client.Driver.reset();
        }
        Clients.clear();
        FMachine::FScope Scope(*Server);
        ServerDriver.reset();
        Server.reset();
    }

    static UWorld* MakeWorld(ENetMode NetMode)
    {
        UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName("NetArena"));
        World->SetNetMode(NetMode);
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(World);
        return World;
    }

    // A client machine playing the same map, connecting to the server.
    FClient& AddClient(std::unique_ptr<INetTransport> Transport = nullptr)
    {
        FClient& Client = Clients.emplace_back();
        Client.Machine = std::make_unique<FMachine>(FString::Printf("Client%d", int32(Clients.size())));
        FMachine::FScope Scope(*Client.Machine);
        Client.World = MakeWorld(NM_Client);
        Client.World->BeginPlay();
        Client.Driver =
            std::make_unique<FClientNetDriver>(Client.World, Transport ? std::move(Transport) : Network.Connect(Port));
        return Client;
    }

    // One frame everywhere, then the network's clock.
    void Step()
    {
        {
            FMachine::FScope Scope(*Server);
            GEngine->Tick(FrameSeconds);
            ServerDriver->TickNet();
        }
        for (FClient& Client : Clients)
        {
            FMachine::FScope Scope(*Client.Machine);
            GEngine->Tick(FrameSeconds);
            Client.Driver->TickNet();
        }
        Network.AdvanceTime(FrameSeconds);
    }
    // Steps until Condition holds, at most MaxSteps times; answers whether it held.
    bool PumpUntil(const std::function<bool()>& Condition, int32 MaxSteps = 300)
    {
        for (int32 Steps = 0; Steps < MaxSteps; ++Steps)
        {
            if (Condition())
            {
                return true;
            }
            Step();
        }
        return Condition();
    }
    void Pump(int32 Steps = 30)
    {
        for (int32 Each = 0; Each < Steps; ++Each)
        {
            Step();
        }
    }

    // The client's copy of a server actor, found by its net id.
    template <typename T> T* OnClient(const FClient& Client, const AActor* ServerActor) const
    {
        return Cast<T>(Client.Driver->FindActor(ServerDriver->GetNetId(ServerActor)));
    }
    template <typename T> static T* FindOn(UWorld* World)
    {
        TActorIterator<T> It(World);
        return It ? *It : nullptr;
    }
    static APlayerController* LocalController(const FClient& Client)
    {
        for (const TWeakObjectPtr<APlayerController>& Entry : Client.World->GetPlayerControllerIterator())
        {
            if (Entry.Get() && Entry.Get()->IsLocalController())
            {
                return Entry.Get();
            }
        }
        return nullptr;
    }

    FMemoryNetwork Network;
    std::unique_ptr<FMachine> Server;
    UWorld* ServerWorld = nullptr;
    ANetTestGameMode* GameMode = nullptr;
    std::unique_ptr<FServerNetDriver> ServerDriver;
    // A deque: a test holds references to its clients while it adds more.
    std::deque<FClient> Clients;
};
