// A match over the network: a dedicated server and two clients as machines of one process, joined
// by an in-memory network on a simulated clock. Every machine makes the game's content classes
// as the map's content would, so that the server's class paths resolve on the clients.
#include "Components/StaticMeshComponent.h"
#include "DraggableActor.h"
#include "Engine/EngineLoop.h"
#include "Engine/Machine.h"
#include "Net/ClientNetDriver.h"
#include "Net/MemoryNetwork.h"
#include "Net/NetMessages.h"
#include "Net/ServerNetDriver.h"
#include "QelvCharacter.h"
#include "QelvGameMode.h"
#include "QelvGameState.h"
#include "QelvPlayerController.h"
#include "QelvPlayerState.h"
#include "QelvWorldSettings.h"

#include <bit>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint16 Port = 7000;
// One Step ticks each engine by this and then moves the network clock by the same amount, so 30
// steps are one simulated second on both.
constexpr float FrameSeconds = 1.f / 30.f;
// Every machine's map: two pieces of five cells.
constexpr int32 MapPieces = 2;
// With MapPieces this gives ten cells. The last test relies on it: two sacrifices of five cells
// use them up, and a single further cell must be refused.
constexpr int32 CellsPerPiece = 5;

// The object serves only as an identity to compare with, so an entry says which copy of a player
// or game state raised the event.
struct FRaised
{
    const UObject* Object;
    std::string Event;
};

// One machine: its world and its record of the Blueprint events raised on it.
struct FNode
{
    // A node's drivers and world are used with this machine made current through FMachine::FScope.
    // Being declared before the drivers, it is also destroyed after them.
    std::unique_ptr<FMachine> Machine;
    UWorld* World = nullptr;
    // The default object of this class names the game state, player state, controller and pawn
    // classes, so spawning this one class is enough to set up a match.
    UContentClass* GameModeClass = nullptr;
    std::vector<FRaised> Raised;
    std::unique_ptr<FServerNetDriver> ServerDriver;
    std::unique_ptr<FClientNetDriver> ClientDriver;

    // Both the object and the name have to match. That lets a test count an event on one player's
    // copy without picking up the same event from the other player's copy on the same machine.
    int32 CountOf(const UObject* Object, const std::string& Event) const
    {
        int32 Count = 0;
        for (const FRaised& Each : Raised)
        {
            Count += Each.Object == Object && Each.Event == Event ? 1 : 0;
        }
        return Count;
    }
    AQelvGameState* GameState() const { return Cast<AQelvGameState>(World->GameState); }
    // Entries are weak, so one whose controller is gone is passed over. The result is null as long
    // as no local controller exists in this world, which on a client is the case until it has
    // joined.
    AQelvPlayerController* LocalController() const
    {
        for (const TWeakObjectPtr<APlayerController>& Entry : World->GetPlayerControllerIterator())
        {
            if (Entry.Get() && Entry.Get()->IsLocalController())
            {
                return Cast<AQelvPlayerController>(Entry.Get());
            }
        }
        return nullptr;
    }
    // Null until both the controller and its pawn are there, which makes a non-null result the
    // sign that a client has finished joining.
    AQelvCharacter* LocalCharacter() const
    {
        const AQelvPlayerController* Controller = LocalController();
        return Controller ? Cast<AQelvCharacter>(Controller->GetPawn()) : nullptr;
    }
};

class NetMatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEngineLoop::PreInit();
        // The same missions in every match, whatever the network does to their timing.
        PreviousRand = FMath::SetRandSource([] { return 12345; });
    }
    void TearDown() override
    {
        EndMatch();
        FMath::SetRandSource(std::move(PreviousRand));
    }
    // Drivers go first, each inside the scope of its own machine, while all machines and worlds
    // still exist; only then are the nodes dropped. With no nodes it does nothing, so it can run
    // before a first match as well as between two matches of one test.
    void EndMatch()
    {
        for (FNode& Node : Nodes)
        {
            FMachine::FScope Scope(*Node.Machine);
            Node.ClientDriver.reset();
            Node.ServerDriver.reset();
        }
        Nodes.clear();
    }

    // The returned reference has to outlive later calls: tests hold on to it, and the event
    // recorders made here capture it. Everything is created inside the new machine's scope, so
    // that the classes, the world and the engine context end up on that machine and not on the one
    // made before.
    FNode& MakeNode(const char* Name, ENetMode NetMode)
    {
        FNode& Node = Nodes.emplace_back();
        Node.Machine = std::make_unique<FMachine>(Name);
        FMachine::FScope Scope(*Node.Machine);
        MakeContentClasses(Node);
        Node.World = UWorld::CreateWorld(EWorldType::Game, FName("Arena"), AQelvWorldSettings::StaticClass());
        // Set before any piece or game mode is spawned, so no actor of this world comes up under
        // another net mode.
        Node.World->SetNetMode(NetMode);
        GEngine->CreateNewWorldContext(EWorldType::Game).SetCurrentWorld(Node.World);
        auto* Settings = Cast<AQelvWorldSettings>(Node.World->GetWorldSettings());
        Settings->ObjectiveDefinitions.SetNum(4);
        Settings->NumberOfInitialMission = 1;
        for (int32 Piece = 0; Piece < MapPieces; ++Piece)
        {
            FActorSpawnParameters Parameters;
            // The hook gives the actor its cells while it is being spawned rather than afterwards.
            // The names Cell0 to Cell4 are unique within a piece and repeat from piece to piece,
            // each piece being the outer of its own cells.
            Parameters.CustomPreSpawnInitalization = [](AActor* Actor)
            {
                for (int32 Cell = 0; Cell < CellsPerPiece; ++Cell)
                {
                    NewObject<UStaticMeshComponent>(Actor, FName(FString::Printf("Cell%d", Cell)));
                }
            };
            Node.World->SpawnActor<ADraggableActor>(ADraggableActor::StaticClass(), FTransform(), Parameters);
        }
        return Node;
    }
    // What a client sends for a piece of the shape's cells.
    static float HonestAmount(uint32 ShapeCode) { return 0.05f * static_cast<float>(std::popcount(ShapeCode)); }

    // A dedicated server and two clients that connect one after the other.
    void StartMatch(const FMemoryNetworkSettings& Settings)
    {
        StartServer(Settings);
        // The second client is added only once the first has its character. This fixes the order
        // of joining, so index 0 is ClientA and index 1 is ClientB in Client, ServerPlayer and the
        // driver's list of controllers.
        for (const char* Name : {"ClientA", "ClientB"})
        {
            FNode& Client = AddClient(Name);
            // A gtest ASSERT returns from the function it stands in and therefore needs one
            // returning void. StartServer and AddClient return a node, so the waiting is done
            // here.
            ASSERT_TRUE(PumpUntil([&] { return Client.LocalCharacter() != nullptr; }));
        }
    }
    // A dedicated server, which begins play when its first client joins.
    FNode& StartServer(const FMemoryNetworkSettings& Settings, bool bDecideOutcomes = false)
    {
        // Replaces the network of an earlier match, whose drivers EndMatch has already released by
        // then.
        Network = std::make_unique<FMemoryNetwork>(Settings);
        FNode& Server = MakeNode("Server", NM_DedicatedServer);
        FMachine::FScope Scope(*Server.Machine);
        // Has to come before the game mode is spawned, because the changed defaults only reach
        // game states made afterwards.
        if (bDecideOutcomes)
        {
            DecideOutcomes(Server);
        }
        Server.World->SpawnActor<AQelvGameMode>(Server.GameModeClass);
        Server.ServerDriver = std::make_unique<FServerNetDriver>(Server.World, Network->Listen(Port));
        return Server;
    }
    // Only starts the joining: the connection, controller and character come with later steps, so
    // callers pump until LocalCharacter is set. Unlike the server's world, the client's begins
    // play at once, before it connects.
    FNode& AddClient(const char* Name)
    {
        FNode& Client = MakeNode(Name, NM_Client);
        FMachine::FScope Scope(*Client.Machine);
        Client.World->BeginPlay();
        Client.ClientDriver = std::make_unique<FClientNetDriver>(Client.World, Network->Connect(Port));
        return Client;
    }

    // Machines run in the order they were made, the server first, each ticking its engine and then
    // its driver. The clock moves once, after all of them, so no machine sees a later network time
    // than another within a step.
    void Step()
    {
        for (FNode& Node : Nodes)
        {
            FMachine::FScope Scope(*Node.Machine);
            GEngine->Tick(FrameSeconds);
            if (Node.ServerDriver)
            {
                Node.ServerDriver->TickNet();
            }
            if (Node.ClientDriver)
            {
                Node.ClientDriver->TickNet();
            }
        }
        Network->AdvanceTime(FrameSeconds);
    }
    // The condition is tested before each step and once more at the end, so one that already holds
    // costs no step, and it must give the same answer when asked twice in a row. The default of
    // 600 steps is a limit of 20 simulated seconds.
    bool PumpUntil(const std::function<bool()>& Condition, int32 MaxSteps = 600)
    {
        for (int32 Steps = 0; Steps < MaxSteps && !Condition(); ++Steps)
        {
            Step();
        }
        return Condition();
    }

    FNode& Server() { return Nodes[0]; }
    // Clients follow the server in Nodes, so this holds only when StartServer made the first node.
    // Client(0) is Nodes[1].
    FNode& Client(int32 Index) { return Nodes[1 + Index]; }
    // The server's player states in the order the clients joined.
    AQelvPlayerState* ServerPlayer(int32 Index)
    {
        return Cast<AQelvPlayerState>(Server().ServerDriver->GetClientControllers()[Index]->PlayerState);
    }
    // The server's character of the second client.
    APawn* OthersPawn() { return Server().ServerDriver->GetClientControllers()[1]->GetPawn(); }
    // Pointers mean nothing across machines, so the actor is translated: the server's driver gives
    // its net id and the client's driver looks up its own copy under that id. Callers that may ask
    // too early check for null.
    template <typename T> T* OnClient(int32 Index, const AActor* ServerActor)
    {
        return Cast<T>(Client(Index).ClientDriver->FindActor(Server().ServerDriver->GetNetId(ServerActor)));
    }
    // Keeps the order of the list, so comparing two results also compares order. Timestamps are
    // left out on purpose, since each client stamps objectives itself.
    static std::vector<int32> IdsOf(const TArray<FQelvObjective>& Objectives)
    {
        std::vector<int32> Ids;
        for (const FQelvObjective& Objective : Objectives)
        {
            Ids.push_back(Objective.ObjectiveId);
        }
        return Ids;
    }
    // True when both clients hold the server's lists and balances.
    bool ClientsAgree()
    {
        // Needs two connected clients, as it reads player indices 0 and 1 and the driver of both
        // nodes. Empty lists agree too, so a test that needs objectives has to ask for them
        // separately.
        for (int32 Index = 0; Index < 2; ++Index)
        {
            const AQelvGameState* State = Client(Index).GameState();
            // Balances are compared exactly, without a tolerance: a client must hold the server's
            // very values and not a result of its own arithmetic.
            if (!State || State->ResourcesBalance != Server().GameState()->ResourcesBalance)
            {
                return false;
            }
            for (int32 Player = 0; Player < 2; ++Player)
            {
                const AQelvPlayerState* Copy = OnClient<AQelvPlayerState>(Index, ServerPlayer(Player));
                if (!Copy || Copy->Duality != ServerPlayer(Player)->Duality ||
                    IdsOf(Copy->ActiveObjectives) != IdsOf(ServerPlayer(Player)->ActiveObjectives) ||
                    IdsOf(Copy->CompletedObjectives) != IdsOf(ServerPlayer(Player)->CompletedObjectives))
                {
                    return false;
                }
            }
        }
        return true;
    }

    // Turns on the ticking of the node's game-state class, and with it the outcome check, for the
    // game states made from then on.
    static void DecideOutcomes(FNode& Node)
    {
        // The change is made on the class's default object, reached through the game mode's
        // defaults. The node's content classes must exist already, and a game state that has been
        // spawned keeps the old setting.
        UClass* GameStateClass = Cast<AGameModeBase>(Node.GameModeClass->GetDefaultObject())->GameStateClass.Get();
        auto* Defaults = Cast<AActor>(GameStateClass->GetDefaultObject());
        Defaults->PrimaryActorTick.bCanEverTick = true;
        Defaults->PrimaryActorTick.bStartWithTickEnabled = true;
        // The cast is unchecked and holds because MakeContentClasses created this class as a
        // UContentClass. Registering the property marks the default as this class's own value,
        // next to the direct writes above.
        static_cast<UContentClass*>(GameStateClass)
            ->AddDefaultOverride(GameStateClass->FindPropertyByName(FName("PrimaryActorTick")));
    }

    std::unique_ptr<FMemoryNetwork> Network;
    // A deque, because adding a node at the end leaves references to the earlier ones valid. With
    // a vector, the references held by the tests and by the recording lambdas would dangle when it
    // grows.
    std::deque<FNode> Nodes;
    FMath::FRandSource PreviousRand;

private:
    // Writes through a raw typed pointer, so T must be exactly the type the property stores and
    // the name must exist on the class. That is why callers wrap their classes in the matching
    // TSubclassOf instead of passing the UContentClass pointer.
    template <typename T> static void SetDefault(UContentClass* Class, const char* Name, const T& Value)
    {
        FProperty* Property = Class->FindPropertyByName(FName(Name));
        *Property->ContainerPtrToValuePtr<T>(Class->GetDefaultObject()) = Value;
        Class->AddDefaultOverride(Property);
    }
    // The lambda keeps a reference to the node and the bare pointer to the name. Both must live as
    // long as the class can raise events, which holds for nodes in the deque and for string
    // literals.
    static void Record(FNode& Node, UContentClass* Class, const char* Event)
    {
        Class->SetEventImplementation(FName(Event),
                                      [&Node, Event](UObject* Self, void*) {
                                          Node.Raised.push_back({Self, Event});
                                      });
    }

    static void MakeContentClasses(FNode& Node)
    {
        UPackage* Content = CreatePackage("/Game/Blueprints");
        UContentClass* PlayerStateClass =
            UContentClass::Create(Content, FName("BP_PlayerState"), AQelvPlayerState::StaticClass());
        for (const char* Event : {"OnDualityChanged", "OnNewObjective", "OnObjectiveCompleted", "OnObjectiveFailed"})
        {
            Record(Node, PlayerStateClass, Event);
        }
        // This handler has no native counterpart, so it is built at run time. Its one parameter is
        // described to fit the delegate it gets bound to, and it is added to the class before
        // Record gives it a body.
        UFunction* Handler =
            Reflection::NewFunction(PlayerStateClass, FName("ObjectivesChanged"), FUNC_Event | FUNC_BlueprintEvent);
        Reflection::DescribeParameters<void, AQelvPlayerState*>(Handler, {"playerState"});
        PlayerStateClass->AddFunction(Handler);
        Record(Node, PlayerStateClass, "ObjectivesChanged");
        // Each player state binds its own handler when it begins play, so a broadcast of
        // OnActiveObjectiveChanged shows up in Raised as ObjectivesChanged on that same object.
        PlayerStateClass->SetEventImplementation(
            FName("ReceiveBeginPlay"), [](UObject* Self, void*)
            { static_cast<AQelvPlayerState*>(Self)->OnActiveObjectiveChanged.AddDynamic(Self, ObjectivesChanged); });

        UContentClass* GameStateClass =
            UContentClass::Create(Content, FName("BP_GameState"), AQelvGameState::StaticClass());
        Record(Node, GameStateClass, "DoGameCompletionLogic");

        Node.GameModeClass = UContentClass::Create(Content, FName("BP_GameMode"), AQelvGameMode::StaticClass());
        // The game state and player state are the recording classes made above, while the
        // controller and the pawn are the native classes themselves.
        SetDefault(Node.GameModeClass, "GameStateClass", TSubclassOf<AGameStateBase>(GameStateClass));
        SetDefault(Node.GameModeClass, "PlayerStateClass", TSubclassOf<APlayerState>(PlayerStateClass));
        SetDefault(Node.GameModeClass, "PlayerControllerClass",
                   TSubclassOf<APlayerController>(AQelvPlayerController::StaticClass()));
        SetDefault(Node.GameModeClass, "DefaultPawnClass", TSubclassOf<APawn>(AQelvCharacter::StaticClass()));
    }
};

// What a match came to, as every machine sees it.
struct FOutcome
{
    // The defaulted comparison goes element by element and takes floats exactly, so two matches
    // are equal only if they reached the very same balances and completed ids in the same order.
    std::vector<float> Balances;
    std::vector<int32> Completed;
    bool operator==(const FOutcome&) const = default;
};
} // namespace

TEST_F(NetMatchTest, TheFirstPlayerIsDevilAndTheSecondAngelOnEveryMachine)
{
    StartMatch(FMemoryNetworkSettings());
    ASSERT_TRUE(PumpUntil([&] { return ClientsAgree(); }));
    EXPECT_EQ(ServerPlayer(0)->Duality, EPlayerDuality::Devil);
    EXPECT_EQ(ServerPlayer(1)->Duality, EPlayerDuality::Angel);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        EXPECT_EQ(OnClient<AQelvPlayerState>(Index, ServerPlayer(0))->Duality, EPlayerDuality::Devil);
        EXPECT_EQ(OnClient<AQelvPlayerState>(Index, ServerPlayer(1))->Duality, EPlayerDuality::Angel);
        // Each client's own player is the one the server gave it, and it sees the level through
        // its own local controller and character.
        const AQelvPlayerController* Local = Client(Index).LocalController();
        // Compares two ways to the same object on the client: through its own controller, and
        // through the net id of the player state the server holds at that client's index.
        EXPECT_EQ(Local->PlayerState, OnClient<AQelvPlayerState>(Index, ServerPlayer(Index)));
        EXPECT_TRUE(Client(Index).LocalCharacter()->IsLocallyControlled());
        EXPECT_TRUE(Client(Index).LocalCharacter()->InputComponent);
        EXPECT_EQ(Client(Index).GameState()->ResourcesBalance, (TArray<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    }
}

TEST_F(NetMatchTest, ObjectivesArriveStampedByEachClientWithTheirEvents)
{
    StartMatch(FMemoryNetworkSettings());
    // Waiting for a first objective matters because ClientsAgree is already true while all lists
    // are empty, and element 0 is read right below.
    ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->ActiveObjectives.Num() > 0 && ClientsAgree(); }));
    const FQelvObjective& OnServer = ServerPlayer(0)->ActiveObjectives[0];
    for (int32 Index = 0; Index < 2; ++Index)
    {
        FMachine::FScope Scope(*Client(Index).Machine);
        const AQelvPlayerState* Copy = OnClient<AQelvPlayerState>(Index, ServerPlayer(0));
        const FQelvObjective& Received = Copy->ActiveObjectives[0];
        EXPECT_EQ(Received.ShapeCode, OnServer.ShapeCode);
        EXPECT_EQ(Received.ResourceID, OnServer.ResourceID);
        // The client's own stamp: taken when it first saw the objective, after the server's.
        EXPECT_GT(Received.AddedTimestamp, OnServer.AddedTimestamp);
        EXPECT_LE(Received.AddedTimestamp, Client(Index).World->GetTimeSeconds() + 0.01f);
        // At least one rather than exactly one, since the player may have received more than one
        // objective by now.
        EXPECT_GE(Client(Index).CountOf(Copy, "OnNewObjective"), 1);
        EXPECT_GE(Client(Index).CountOf(Copy, "ObjectivesChanged"), 1);
    }
}

// Plays the same match over three different networks, each from a fresh server, and finally
// requires the same outcome from all. Each round makes one valid call, one on a character that
// client A doesn't own, and one that is pushed past the client's own check.
TEST_F(NetMatchTest, ASacrificeOnTheOwnCharacterCountsAndTheSameCallOnAnotherIsDropped)
{
    struct FCase
    {
        const char* Name;
        FMemoryNetworkSettings Settings;
    };
    const FCase Cases[] = {
        {"clean", {0.03f, 0.f, 0.f, 0.f, 0.f, 1}},
        {"latency and jitter", {0.2f, 0.15f, 0.f, 0.f, 0.f, 2}},
        {"loss, duplicates and reordering", {0.08f, 0.05f, 0.3f, 0.3f, 0.3f, 3}},
    };
    std::vector<FOutcome> Outcomes;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EndMatch();
        StartMatch(Case.Settings);
        ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->ActiveObjectives.Num() > 0 && ClientsAgree(); }));
        // A copy, because the list on the server may change once the sacrifice counts, while the
        // id, shape and resource are still needed afterwards.
        const FQelvObjective Target = ServerPlayer(0)->ActiveObjectives[0];
        // Counted on client B's copy of the first player, so the later check shows that the event
        // also reaches the machine that didn't act.
        const int32 CompletedBefore =
            Client(1).CountOf(OnClient<AQelvPlayerState>(1, ServerPlayer(0)), "OnObjectiveCompleted");
        {
            // Client A sacrifices on its own character: the call goes to the server.
            FMachine::FScope Scope(*Client(0).Machine);
            Client(0).LocalCharacter()->Server_SacrificePiece(EPlayerDuality::Devil, Target.ResourceID,
                                                              HonestAmount(Target.ShapeCode), Target.ShapeCode);
            // On client B's character the same call never leaves client A.
            AQelvCharacter* Other = OnClient<AQelvCharacter>(0, OthersPawn());
            ASSERT_TRUE(Other);
            Other->Server_SacrificePiece(EPlayerDuality::Angel, 0, 0.5f, 0);
        }
        ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->CompletedObjectives.Num() == 1 && ClientsAgree(); }));
        // For a shape of five cells the amount is 5 * 0.05 = 0.25, which takes the balance from
        // 0.5 to 0.25. A call applied twice by a duplicating network would fail here.
        EXPECT_FLOAT_EQ(Server().GameState()->ResourcesBalance[Target.ResourceID],
                        0.5f - HonestAmount(Target.ShapeCode));
        EXPECT_EQ(IdsOf(ServerPlayer(0)->CompletedObjectives), std::vector<int32>{Target.ObjectiveId});
        EXPECT_EQ(Client(1).CountOf(OnClient<AQelvPlayerState>(1, ServerPlayer(0)), "OnObjectiveCompleted"),
                  CompletedBefore + 1);

        // A client that sends it anyway is refused by the server's ownership check.
        {
            FMachine::FScope Scope(*Client(0).Machine);
            AQelvCharacter* Other = OnClient<AQelvCharacter>(0, OthersPawn());
            UFunction* Call = Other->FindFunction(FName("Server_SacrificePiece"));
            std::tuple<EPlayerDuality, int32, float, uint32> Parms(EPlayerDuality::Angel, 0, 0.5f, 0u);
            // Handing the call straight to the driver skips the character's own decision not to
            // send it, so it's the server that has to turn it down. The tuple lists the arguments
            // in the order of the typed call above.
            ASSERT_TRUE(Client(0).ClientDriver->ProcessRemoteFunction(Other, Call, &Parms));
        }
        ASSERT_TRUE(PumpUntil([&] { return Server().ServerDriver->GetDroppedCallCount() == 1; }));
        // Two more simulated seconds let delayed or repeated packets land before the final state
        // is read. The loop variable hides the method Step, hence the call through this.
        for (int32 Step = 0; Step < 60; ++Step)
        {
            this->Step();
        }
        EXPECT_TRUE(ClientsAgree());
        Outcomes.push_back(
            FOutcome{{Server().GameState()->ResourcesBalance.begin(), Server().GameState()->ResourcesBalance.end()},
                     IdsOf(ServerPlayer(0)->CompletedObjectives)});
    }
    for (const FOutcome& Outcome : Outcomes)
    {
        EXPECT_EQ(Outcome, Outcomes.front());
    }
}

// The status is set directly on the server's game state, so this covers only its way to the
// clients and the event it raises there, exactly once on each, and not how a match is won.
TEST_F(NetMatchTest, TheWonStatusRaisesTheCompletionLogicOnEveryClient)
{
    StartMatch(FMemoryNetworkSettings());
    ASSERT_TRUE(PumpUntil([&] { return ClientsAgree(); }));
    {
        FMachine::FScope Scope(*Server().Machine);
        Server().GameState()->GameStatus = EGameStatus::Won;
    }
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return Client(0).GameState()->GameStatus == EGameStatus::Won &&
                   Client(1).GameState()->GameStatus == EGameStatus::Won;
        }));
    for (int32 Index = 0; Index < 2; ++Index)
    {
        EXPECT_EQ(Client(Index).CountOf(Client(Index).GameState(), "DoGameCompletionLogic"), 1);
    }
}

TEST_F(NetMatchTest, AClientSendingGarbageIsDroppedAndTheMatchGoesOn)
{
    StartMatch(FMemoryNetworkSettings());
    ASSERT_TRUE(PumpUntil([&] { return ClientsAgree(); }));
    {
        // Client B leaves; a raw client takes its place and sends a call with an impossible side.
        FMachine::FScope Scope(*Client(1).Machine);
        // The node itself stays in Nodes and goes on ticking without a driver, so the indices of
        // the other nodes don't shift.
        Client(1).ClientDriver.reset();
    }
    // The server must have noticed the departure first; otherwise a count of two further down
    // could still include client B instead of the raw client.
    ASSERT_TRUE(PumpUntil([&] { return Server().ServerDriver->GetNumConnections() == 1; }));
    // This transport belongs to no node, so Step never polls it. The condition below does, and
    // remembers the peer once a Connected event has come, with 0 standing for not yet.
    std::unique_ptr<INetTransport> Raw = Network->Connect(Port);
    FNetPeerId ServerPeer = 0;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            FNetEvent Event;
            while (Raw->Poll(Event))
            {
                ServerPeer = Event.Type == ENetTransportEvent::Connected ? Event.Peer : ServerPeer;
            }
            return ServerPeer != 0 && Server().ServerDriver->GetNumConnections() == 2;
        }));
    FNetWriter Forged;
    uint8 Type = uint8(ENetMessageType::ServerCall);
    Forged.SerializeUInt8(Type);
    // With client B gone, the second controller is the one the raw client was given, so the forged
    // call names the sender's own pawn. What is wrong with the message is the value after the
    // head, not the ownership.
    FNetServerCallHead Head{Server().ServerDriver->GetNetId(OthersPawn()), "Server_SacrificePiece"};
    SerializeServerCallHead(Forged, Head);
    uint8 BadDuality = 77;
    Forged.SerializeUInt8(BadDuality);
    Raw->Send(ServerPeer, Forged.GetBytes(), ENetDelivery::Reliable);
    // Taken after sending but before the next step, and the server's driver reads its messages
    // only within a step, so these are still the balances from before the call.
    const TArray<float> Before = Server().GameState()->ResourcesBalance;
    ASSERT_TRUE(PumpUntil([&] { return Server().ServerDriver->GetNumConnections() == 1; }));
    EXPECT_EQ(Server().GameState()->ResourcesBalance, Before);
    EXPECT_EQ(Server().GameState()->PlayerArray.Num(), 1);

    // Client A plays on.
    const FQelvObjective Target = ServerPlayer(0)->ActiveObjectives[0];
    {
        FMachine::FScope Scope(*Client(0).Machine);
        Client(0).LocalCharacter()->Server_SacrificePiece(EPlayerDuality::Devil, Target.ResourceID,
                                                          HonestAmount(Target.ShapeCode), Target.ShapeCode);
    }
    // ClientsAgree can't be used from here on, since it would go through client B's driver, which
    // has been reset.
    ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->CompletedObjectives.Num() == 1; }));
    EXPECT_TRUE(Client(0).ClientDriver->IsConnected());
}

// The idle server is run with the outcome check turned on, so an undecided status shows that
// nothing was judged while it was empty. Then a joined client's match is compared with a
// standalone one started alongside it.
TEST_F(NetMatchTest, ADedicatedServerDecidesNothingBeforeItsFirstPlayerWhoseMatchRunsAsInStandalone)
{
    // The local names Server and Client hide the fixture's methods in this test. ServerPlayer
    // still works, as the server remains the first node.
    FNode& Server = StartServer(FMemoryNetworkSettings(), true);
    // Ten seconds with nobody there.
    ASSERT_FALSE(PumpUntil([&] { return Server.World->HasBegunPlay(); }, 300));
    EXPECT_EQ(Server.GameState()->GameStatus, EGameStatus::Unassigned);
    EXPECT_TRUE(Cast<AQelvGameMode>(Server.World->GetAuthGameMode())->DesiredDevilObjectives.IsEmpty());

    FNode& Client = AddClient("Client");
    ASSERT_TRUE(PumpUntil([&] { return Server.World->HasBegunPlay(); }));
    // A standalone game of the same map starts in the same frame.
    FNode& Standalone = MakeNode("Standalone", NM_Standalone);
    AQelvPlayerState* Alone = nullptr;
    {
        FMachine::FScope Scope(*Standalone.Machine);
        DecideOutcomes(Standalone);
        auto* GameMode = Standalone.World->SpawnActor<AQelvGameMode>(Standalone.GameModeClass);
        Standalone.World->BeginPlay();
        // No driver logs a player in on a standalone machine, so the test makes the two login
        // calls itself, after play has begun.
        APlayerController* Player = GameMode->Login(true);
        GameMode->PostLogin(Player);
        Alone = Cast<AQelvPlayerState>(Player->PlayerState);
    }
    ASSERT_TRUE(PumpUntil([&] { return Client.LocalCharacter() != nullptr; }));
    // Three simulated seconds for both matches, stepped together, so that their objectives are
    // compared at the same age.
    for (int32 Step = 0; Step < 90; ++Step)
    {
        this->Step();
    }
    const AQelvPlayerState* Joined = ServerPlayer(0);
    EXPECT_EQ(Joined->Duality, EPlayerDuality::Devil);
    EXPECT_EQ(Joined->Duality, Alone->Duality);
    // Without this, two empty lists would pass the comparisons below.
    ASSERT_FALSE(Alone->ActiveObjectives.IsEmpty());
    EXPECT_EQ(IdsOf(Joined->ActiveObjectives), IdsOf(Alone->ActiveObjectives));
    for (int32 Index = 0; Index < Alone->ActiveObjectives.Num(); ++Index)
    {
        EXPECT_EQ(Joined->ActiveObjectives[Index].ShapeCode, Alone->ActiveObjectives[Index].ShapeCode);
        EXPECT_EQ(Joined->ActiveObjectives[Index].ResourceID, Alone->ActiveObjectives[Index].ResourceID);
    }
    EXPECT_EQ(Server.GameState()->GameStatus, EGameStatus::Unassigned);
    EXPECT_EQ(Server.GameState()->GameStatus, Standalone.GameState()->GameStatus);
}

TEST_F(NetMatchTest, ForgedSacrificesAreRefusedAndCountedWhileHonestOnesCountToTheCellsOfTheMap)
{
    StartMatch(FMemoryNetworkSettings());
    ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->ActiveObjectives.Num() > 0 && ClientsAgree(); }));
    const FQelvObjective Target = ServerPlayer(0)->ActiveObjectives[0];
    const int32 TargetCells = std::popcount(Target.ShapeCode);
    // Later numbers rest on this: the objective's shape fills one whole piece, so two honest
    // amounts come to exactly the ten cells of the map.
    ASSERT_EQ(TargetCells, CellsPerPiece);
    auto Sacrifice = [&](float Amount, uint32 ShapeCode)
    {
        FMachine::FScope Scope(*Client(0).Machine);
        Client(0).LocalCharacter()->Server_SacrificePiece(EPlayerDuality::Devil, Target.ResourceID, Amount, ShapeCode);
    };
    // Each is refused by the server and counted, and changes nothing.
    auto ExpectRefused = [&](float Amount, uint32 ShapeCode)
    {
        // The counter and the state are read before the call, so the check is relative and can be
        // repeated for each forged case within one match.
        const int32 Refused = Server().ServerDriver->GetRefusedCallCount();
        const TArray<float> Balances = Server().GameState()->ResourcesBalance;
        const int32 Completed = ServerPlayer(0)->CompletedObjectives.Num();
        Sacrifice(Amount, ShapeCode);
        ASSERT_TRUE(PumpUntil([&] { return Server().ServerDriver->GetRefusedCallCount() == Refused + 1; }));
        EXPECT_EQ(Server().GameState()->ResourcesBalance, Balances);
        EXPECT_EQ(ServerPlayer(0)->CompletedObjectives.Num(), Completed);
        EXPECT_TRUE(Client(0).ClientDriver->IsConnected());
    };
    struct FForged
    {
        const char* Name;
        float Amount;
        uint32 ShapeCode;
    };
    // One cell is worth 0.05, so 0.07 is 1.4 cells, and eleven cells, or 0.55, are one more than
    // the map's ten. The last case offers 0.05 * 4 = 0.2 for a shape of five cells. Where the
    // shape is 0, only the amount can be the reason for the refusal.
    const FForged Forged[] = {
        {"an amount no piece sends", 1e30f, Target.ShapeCode},
        {"a fraction of a cell", 0.07f, 0u},
        {"no cell at all", 0.f, Target.ShapeCode},
        {"more cells than the map holds", 0.05f * (MapPieces * CellsPerPiece + 1), 0u},
        {"a negative amount", -0.25f, 0u},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0u},
        {"infinity", std::numeric_limits<float>::infinity(), 0u},
        {"a shape of more cells than the amount", 0.05f * (TargetCells - 1), Target.ShapeCode},
    };
    for (const FForged& Case : Forged)
    {
        SCOPED_TRACE(Case.Name);
        ExpectRefused(Case.Amount, Case.ShapeCode);
    }

    // The honest sacrifice counts as before.
    Sacrifice(HonestAmount(Target.ShapeCode), Target.ShapeCode);
    ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->CompletedObjectives.Num() == 1; }));
    EXPECT_FLOAT_EQ(Server().GameState()->ResourcesBalance[Target.ResourceID], 0.5f - HonestAmount(Target.ShapeCode));

    // The player's copy of the map has one more piece of five cells, and then none.
    Sacrifice(HonestAmount(Target.ShapeCode), 0u);
    ASSERT_TRUE(PumpUntil([&] { return ServerPlayer(0)->SacrificedCells == MapPieces * CellsPerPiece; }));
    {
        SCOPED_TRACE("past the cells of the map");
        // One cell is a valid amount in itself. It is refused only because it would be the
        // eleventh.
        ExpectRefused(0.05f, 0u);
    }
    // Eight forged cases and the one past the limit make nine, so neither honest sacrifice was
    // counted as refused.
    EXPECT_EQ(Server().ServerDriver->GetRefusedCallCount(), int32(std::size(Forged)) + 1);

    // Once the match is decided nothing counts, not even from a player with cells to spare.
    {
        FMachine::FScope Scope(*Server().Machine);
        Server().GameState()->GameStatus = EGameStatus::Lost;
    }
    // This scope stays open to the end of the test while the pumping below enters the scope of
    // each machine in turn, nested inside it.
    FMachine::FScope Scope(*Client(1).Machine);
    // Client B has sacrificed nothing so far and the amount is one valid cell, which leaves the
    // decided status as the reason for the refusal, the tenth in all.
    Client(1).LocalCharacter()->Server_SacrificePiece(EPlayerDuality::Angel, 0, 0.05f, 0u);
    const TArray<float> Balances = Server().GameState()->ResourcesBalance;
    ASSERT_TRUE(
        PumpUntil([&] { return Server().ServerDriver->GetRefusedCallCount() == int32(std::size(Forged)) + 2; }));
    EXPECT_EQ(Server().GameState()->ResourcesBalance, Balances);
}
