/*
 * Drives a server and its clients through a test network and compares the worlds on both sides.
 * PumpUntil waits for a condition, Pump runs a fixed number of further steps so that late updates
 * can land, and OnClient finds a client's copy of a server actor. The server's world is changed
 * inside that machine's FScope. The first tests cover login and replication, later ones the calls,
 * leaving, malformed packets in both directions, and actors that have gone idle.
 */
#include "Net/NetMessages.h"
#include "NetTestFixture.h"

#include <algorithm>

namespace
{
bool HasLoggedIn(const FServerNetDriver& Driver, int32 Count)
{
    return Driver.GetNumConnections() == Count;
}
} // namespace

TEST_F(NetTest, AClientLogsInAsARemotePlayerAndGetsItsOwnControllerAndPawn)
{
    FClient& Client = AddClient();
    FClient& Other = AddClient();
    ASSERT_TRUE(
        PumpUntil([&] { return HasLoggedIn(*ServerDriver, 2) && LocalController(Client) && LocalController(Other); }));
    Pump(10);

    const TArray<APlayerController*> Controllers = ServerDriver->GetClientControllers();
    // The list is in joining order, so index 0 belongs to Client, which was added first, and index
    // 1 to Other.
    ASSERT_EQ(Controllers.Num(), 2);
    EXPECT_EQ(GameMode->GetNumPlayers(), 2);
    EXPECT_FALSE(Controllers[0]->IsLocalController());
    ANetTestPawn* ServerPawn = Cast<ANetTestPawn>(Controllers[0]->GetPawn());
    ASSERT_TRUE(ServerPawn);
    EXPECT_EQ(ServerPawn->GetRemoteRole(), ROLE_AutonomousProxy);
    EXPECT_EQ(Controllers[0]->PlayerState->GetRemoteRole(), ROLE_AutonomousProxy);

    FMachine::FScope Scope(*Client.Machine);
    APlayerController* Local = LocalController(Client);
    ASSERT_TRUE(Local);
    // Equal pointers: the controller that the client's local player uses is the replicated copy of
    // the server's, not a second one.
    EXPECT_EQ(Local, OnClient<APlayerController>(Client, Controllers[0]));
    EXPECT_TRUE(Local->GetLocalPlayer() && Local->GetLocalPlayer()->ViewportClient);
    // The roles are mirrored: what the server holds as the remote role is the client's local role,
    // and the reverse.
    EXPECT_EQ(Local->GetLocalRole(), ROLE_AutonomousProxy);
    EXPECT_EQ(Local->GetRemoteRole(), ROLE_Authority);
    ANetTestPawn* Pawn = Cast<ANetTestPawn>(Local->GetPawn());
    ASSERT_TRUE(Pawn);
    EXPECT_EQ(Pawn, OnClient<ANetTestPawn>(Client, ServerPawn));
    EXPECT_TRUE(Pawn->IsLocallyControlled());
    // Exactly one, so binding was neither missed nor run again as later updates arrived.
    EXPECT_EQ(Pawn->BoundInputs, 1);
    EXPECT_TRUE(Pawn->InputComponent);
    EXPECT_EQ(Pawn->GetLocalRole(), ROLE_AutonomousProxy);
    EXPECT_EQ(Pawn->GetOwner(), Local);
    EXPECT_EQ(Pawn->PlayerState, Local->PlayerState);
    EXPECT_TRUE(Local->PlayerState);

    // The other player's controller stays on the server; its pawn and player state arrive as
    // simulated proxies.
    EXPECT_FALSE(OnClient<APlayerController>(Client, Controllers[1]));
    ANetTestPawn* OtherPawn = OnClient<ANetTestPawn>(Client, Controllers[1]->GetPawn());
    ASSERT_TRUE(OtherPawn);
    EXPECT_EQ(OtherPawn->GetLocalRole(), ROLE_SimulatedProxy);
    EXPECT_FALSE(OtherPawn->IsLocallyControlled());
    EXPECT_EQ(OtherPawn->BoundInputs, 0);
    EXPECT_TRUE(OnClient<APlayerState>(Client, Controllers[1]->PlayerState));
    EXPECT_EQ(Client.World->GetPlayerControllerIterator().Num(), 1);
}

TEST_F(NetTest, ChangedPropertiesReachEveryClientWithTheirChangeHandlers)
{
    ANetTestActor* Actor = nullptr;
    ANetTestActor* Partner = nullptr;
    {
        FMachine::FScope Scope(*Server);
        Actor = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
        Partner = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
        // Set before any client joins. Secret must still be 0 on the copy although the server
        // holds 9, while Score arrives.
        Actor->Secret = 9;
        Actor->Score = 3;
    }
    FClient& Client = AddClient();
    ASSERT_TRUE(PumpUntil([&] { return OnClient<ANetTestActor>(Client, Actor) != nullptr; }));
    Pump(5);
    ANetTestActor* Copy = OnClient<ANetTestActor>(Client, Actor);
    EXPECT_EQ(Copy->Score, 3);
    EXPECT_EQ(Copy->Secret, 0);
    EXPECT_EQ(Copy->GetLocalRole(), ROLE_SimulatedProxy);
    // Each pair is the old value and the new. The single {0, 3} shows that the first update raised
    // the handler once, from the default; the handlers of properties still at their defaults stay
    // silent.
    EXPECT_EQ(Copy->ScoreNotifies, (std::vector<std::pair<int32, int32>>{{0, 3}}));
    EXPECT_TRUE(Copy->ItemsNotifies.empty());
    EXPECT_EQ(Copy->MoodNotifies, 0);

    {
        FMachine::FScope Scope(*Server);
        // The values are ones that a faulty conversion would spoil: a mask with the top bit set, a
        // level above 127, a negative fraction that a float holds exactly, a string with spaces,
        // an array of structs.
        Actor->Score = 5;
        Actor->Mask = 0xdeadbeefu;
        Actor->Level = 200;
        Actor->bLit = true;
        Actor->Heat = -2.5f;
        Actor->Label = FName("Ember");
        Actor->Text = "a string with spaces";
        Actor->Mood = ENetTestMood::Angry;
        Actor->Facing = FRotator(10.f, 20.f, 30.f);
        Actor->Tint = FColor(1, 2, 3, 4);
        Actor->Items = {FNetTestItem{1, FVector(1.f, 2.f, 3.f), 100.f}, FNetTestItem{2, FVector(4.f, 5.f, 6.f), 200.f}};
        Actor->Partner = Partner;
    }
    Pump(10);
    EXPECT_EQ(Copy->Score, 5);
    EXPECT_EQ(Copy->Mask, 0xdeadbeefu);
    EXPECT_EQ(Copy->Level, 200);
    EXPECT_TRUE(Copy->bLit);
    EXPECT_EQ(Copy->Heat, -2.5f);
    EXPECT_EQ(Copy->Label, FName("Ember"));
    EXPECT_EQ(Copy->Text, FString("a string with spaces"));
    EXPECT_EQ(Copy->Mood, ENetTestMood::Angry);
    EXPECT_EQ(Copy->Facing, FRotator(10.f, 20.f, 30.f));
    EXPECT_EQ(Copy->Tint, FColor(1, 2, 3, 4));
    // Pointers differ between the worlds, so the reference must come out as the client's own copy
    // of Partner.
    EXPECT_EQ(Copy->Partner, OnClient<ANetTestActor>(Client, Partner));
    ASSERT_EQ(Copy->Items.Num(), 2);
    EXPECT_EQ(Copy->Items[1].Where, FVector(4.f, 5.f, 6.f));
    // New elements start from the struct's default in their skipped members.
    EXPECT_EQ(Copy->Items[0].LocalStamp, -1.f);
    EXPECT_EQ(Copy->ScoreNotifies.back(), (std::pair<int32, int32>{3, 5}));
    EXPECT_EQ(Copy->MoodNotifies, 1);
    ASSERT_EQ(Copy->ItemsNotifies.size(), 1u);
    // The array handler receives the array as it was before the update, here empty.
    EXPECT_TRUE(Copy->ItemsNotifies[0].IsEmpty());

    // A kept element keeps this machine's own stamp; a change that the client cannot see (only
    // a skipped member) sends nothing and raises nothing.
    Copy->Items[0].LocalStamp = 7.f;
    Copy->Items[1].LocalStamp = 8.f;
    {
        FMachine::FScope Scope(*Server);
        // 55 must not show up on the client, since the stamp is a skipped member. The added
        // element does change the bytes, so the array is sent, and the client keeps 7 and 8 while
        // the third stamp starts at -1.
        Actor->Items[0].LocalStamp = 55.f;
        Actor->Items.Add(FNetTestItem{3, FVector::ZeroVector, 300.f});
    }
    Pump(10);
    ASSERT_EQ(Copy->Items.Num(), 3);
    EXPECT_EQ(Copy->Items[0].LocalStamp, 7.f);
    EXPECT_EQ(Copy->Items[1].LocalStamp, 8.f);
    EXPECT_EQ(Copy->Items[2].LocalStamp, -1.f);
    ASSERT_EQ(Copy->ItemsNotifies.size(), 2u);
    EXPECT_EQ(Copy->ItemsNotifies[1].Num(), 2);
    // The old array passed to the handler holds this client's own stamp, so it is taken from local
    // state and not from what the server sent earlier.
    EXPECT_EQ(Copy->ItemsNotifies[1][0].LocalStamp, 7.f);
    {
        FMachine::FScope Scope(*Server);
        // The server's property differs in memory but its bytes are the same, so the snapshot
        // version stays and the counts below do not move.
        Actor->Items[1].LocalStamp = 1.f;
    }
    Pump(10);
    EXPECT_EQ(Copy->ItemsNotifies.size(), 2u);
    EXPECT_EQ(Copy->ScoreNotifies.size(), 2u);

    // A reference to a destroyed actor becomes none on the client, which also loses the actor.
    {
        FMachine::FScope Scope(*Server);
        Partner->Destroy();
    }
    Pump(10);
    EXPECT_EQ(Copy->Partner, nullptr);
    EXPECT_EQ(TActorIterator<ANetTestActor>(Client.World) ? 1 : 0, 1);
    int32 Left = 0;
    for (TActorIterator<ANetTestActor> It(Client.World); It; ++It)
    {
        ++Left;
    }
    EXPECT_EQ(Left, 1);
}

TEST_F(NetTest, MoreActorsThanOnePacketHoldsAreSpawnedChangedAndDestroyedInOneTick)
{
    FClient& Client = AddClient();
    ASSERT_TRUE(PumpUntil([&] { return LocalController(Client) != nullptr; }));
    std::vector<ANetTestActor*> Actors;
    {
        FMachine::FScope Scope(*Server);
        // One more than two full packets, so spawns, updates and destroys each need at least
        // three.
        for (uint32 Each = 0; Each < 2 * NetProtocol::MaxActorsPerPacket + 1; ++Each)
        {
            Actors.push_back(ServerWorld->SpawnActor<ANetTestActor>(nullptr));
        }
        // Its owner travels in a later packet than its spawn.
        Actors.front()->SetOwner(Actors.back());
    }
    auto AllOnClient = [&](auto&& Holds)
    {
        return std::all_of(Actors.begin(), Actors.end(),
                           [&](const ANetTestActor* Actor) { return Holds(OnClient<ANetTestActor>(Client, Actor)); });
    };
    ASSERT_TRUE(PumpUntil([&] { return AllOnClient([](const ANetTestActor* Copy) { return Copy != nullptr; }); }));
    // With its owner in a later packet, the first actor's spawn goes out with owner 0, and the
    // update that follows names it.
    EXPECT_EQ(OnClient<ANetTestActor>(Client, Actors.front())->GetOwner(),
              OnClient<ANetTestActor>(Client, Actors.back()));

    {
        FMachine::FScope Scope(*Server);
        for (ANetTestActor* Actor : Actors)
        {
            Actor->Score = 5;
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return AllOnClient([](const ANetTestActor* Copy) { return Copy->Score == 5; }); }));

    {
        FMachine::FScope Scope(*Server);
        for (ANetTestActor* Actor : Actors)
        {
            Actor->Destroy();
        }
    }
    EXPECT_TRUE(PumpUntil([&] { return !FindOn<ANetTestActor>(Client.World); }));
    // A packet the client could not read would have closed the connection, so still being
    // connected shows that the cut packets were well formed.
    EXPECT_TRUE(Client.Driver->IsConnected());
}

TEST_F(NetTest, AFlushedActorIsReplicatedAtTheNextNetTick)
{
    ANetTestActor* Actor = nullptr;
    {
        FMachine::FScope Scope(*Server);
        Actor = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
    }
    FClient& Client = AddClient();
    ASSERT_TRUE(PumpUntil([&] { return OnClient<ANetTestActor>(Client, Actor) != nullptr; }));
    {
        FMachine::FScope Scope(*Server);
        Actor->Score = 12;
        Actor->FlushNetDormancy();
    }
    EXPECT_EQ(Actor->GetNetDormancyFlushCount(), 1);
    ASSERT_TRUE(PumpUntil([&] { return OnClient<ANetTestActor>(Client, Actor)->Score == 12; }));
}

TEST_F(NetTest, AServerCallRunsOnTheServerOnlyForTheCallersOwnPawn)
{
    FClient& Client = AddClient();
    FClient& Other = AddClient();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            // Both pawns are needed: the first client calls on its own, and then on its copy of
            // the other player's.
            return LocalController(Client) && LocalController(Client)->GetPawn() && LocalController(Other) &&
                   LocalController(Other)->GetPawn();
        }));
    Pump(5);
    const TArray<APlayerController*> Controllers = ServerDriver->GetClientControllers();
    ANetTestPawn* Mine = Cast<ANetTestPawn>(Controllers[0]->GetPawn());
    ANetTestPawn* Theirs = Cast<ANetTestPawn>(Controllers[1]->GetPawn());
    {
        FMachine::FScope Scope(*Client.Machine);
        // Sent to the server and not run here: the Calls of both copies on this client stay empty
        // below.
        Cast<ANetTestPawn>(LocalController(Client)->GetPawn())->Server_Shout(7, "hello");
        // Another player's pawn: the call is dropped here, before it is sent.
        ANetTestPawn* OtherCopy = OnClient<ANetTestPawn>(Client, Theirs);
        OtherCopy->Server_Shout(9, "not mine");
        EXPECT_TRUE(OtherCopy->Calls.empty());
        EXPECT_TRUE(Cast<ANetTestPawn>(LocalController(Client)->GetPawn())->Calls.empty());
    }
    Pump(10);
    EXPECT_EQ(Mine->Calls, (std::vector<std::pair<int32, FString>>{{7, FString("hello")}}));
    EXPECT_TRUE(Theirs->Calls.empty());

    // A client that sends the call anyway is refused by the server's own check.
    {
        FMachine::FScope Scope(*Client.Machine);
        ANetTestPawn* OtherCopy = OnClient<ANetTestPawn>(Client, Theirs);
        UFunction* Shout = OtherCopy->FindFunction(FName("Server_Shout"));
        std::tuple<int32, FString> Parms(9, FString("forged"));
        // Going straight to the driver skips the client's ownership check, so this call does reach
        // the server; true means that the driver took it.
        EXPECT_TRUE(Client.Driver->ProcessRemoteFunction(OtherCopy, Shout, &Parms));
    }
    Pump(10);
    EXPECT_TRUE(Theirs->Calls.empty());
    // One, not two: the earlier call on this pawn never left the client. The refusal costs the
    // caller no connection.
    EXPECT_EQ(ServerDriver->GetDroppedCallCount(), 1);
    EXPECT_EQ(ServerDriver->GetNumConnections(), 2);

    // On the server itself (and standalone) the call runs at once.
    {
        FMachine::FScope Scope(*Server);
        Theirs->Server_Shout(1, "local");
    }
    EXPECT_EQ(Theirs->Calls.size(), 1u);
}

TEST_F(NetTest, ALeavingClientIsLoggedOutAndItsActorsLeaveTheOtherClients)
{
    FClient& Client = AddClient();
    FClient& Other = AddClient();
    ASSERT_TRUE(PumpUntil(
        [&] { return LocalController(Client) && LocalController(Other) && LocalController(Other)->GetPawn(); }));
    Pump(5);
    APawn* LeavingPawn = ServerDriver->GetClientControllers()[1]->GetPawn();
    ASSERT_TRUE(OnClient<APawn>(Client, LeavingPawn));
    // Taken now, because the pawn goes with its player and the client is searched by id
    // afterwards.
    const uint32 LeavingId = ServerDriver->GetNetId(LeavingPawn);
    {
        FMachine::FScope Scope(*Other.Machine);
        // Destroying the driver is how this client leaves; the server sees the disconnect and logs
        // the player out.
        Other.Driver.reset();
        Other.Driver = std::make_unique<FClientNetDriver>(Other.World, Network.Connect(1));
    }
    ASSERT_TRUE(PumpUntil([&] { return ServerDriver->GetNumConnections() == 1; }));
    Pump(10);
    EXPECT_EQ(GameMode->GetNumPlayers(), 1);
    EXPECT_FALSE(Client.Driver->FindActor(LeavingId));
    EXPECT_TRUE(Other.Driver->HasDisconnected());
}

TEST_F(NetTest, AClientThatSendsGarbageIsDroppedAndTheServerCarriesOn)
{
    FClient& Good = AddClient();
    ASSERT_TRUE(PumpUntil([&] { return LocalController(Good) && LocalController(Good)->GetPawn(); }));
    ANetTestPawn* GoodPawn = Cast<ANetTestPawn>(ServerDriver->GetClientControllers()[0]->GetPawn());

    // Each raw client logs in, then sends one bad packet.
    auto CallPacket = [](uint32 NetId, const char* Function, bool bWithParameters)
    {
        // Builds a server call by hand in the order OnPacket reads it: type, head, parameters. The
        // cases below break one part of it or another.
        FNetWriter Writer;
        uint8 Type = uint8(ENetMessageType::ServerCall);
        Writer.SerializeUInt8(Type);
        FNetServerCallHead Head{NetId, Function};
        SerializeServerCallHead(Writer, Head);
        if (bWithParameters)
        {
            int32 Loudness = 1;
            FString Words("x");
            Writer.SerializeInt32(Loudness);
            Writer.SerializeString(Words, 100);
        }
        return Writer.TakeBytes();
    };
    const uint32 GoodPawnId = ServerDriver->GetNetId(GoodPawn);
    // One byte over the limit, so the size check refuses it before the type is read.
    std::vector<uint8> Oversized(NetProtocol::MaxClientPacketBytes + 1, 0);
    Oversized[0] = uint8(ENetMessageType::ServerCall);
    // Net id 1, then a name length of 0x7fffffff, low byte first, with no characters after it. The
    // reader refuses the length before it builds a string.
    std::vector<uint8> HugeString = {uint8(ENetMessageType::ServerCall), 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f};
    std::vector<uint8> Truncated = CallPacket(GoodPawnId, "Server_Shout", true);
    // Removes the single character of the string, so its length says 1 and no byte is left.
    Truncated.pop_back();
    std::vector<uint8> Trailing = CallPacket(GoodPawnId, "Server_Shout", true);
    // The call itself is complete; the one byte too many is found by IsAtEnd.
    Trailing.push_back(0);
    // Between them the cases stop at different checks of OnPacket: the type, the size, the head,
    // the net id, the function's name and flags, and the parameters. Each must close the
    // connection, unlike a well-formed call on an actor of another player.
    const std::vector<std::vector<uint8>> Garbage = {
        {},
        {99},
        {uint8(ENetMessageType::SpawnActors), 0, 0, 0, 0},
        HugeString,
        Oversized,
        CallPacket(123456, "Server_Shout", true),
        CallPacket(GoodPawnId, "NoSuchFunction", true),
        CallPacket(GoodPawnId, "Server_NeverDeclaredAnywhere", true),
        CallPacket(GoodPawnId, "BindPlayerInput", false),
        Truncated,
        Trailing,
    };
    for (const std::vector<uint8>& Packet : Garbage)
    {
        std::unique_ptr<INetTransport> Raw = Network.Connect(Port);
        ASSERT_TRUE(PumpUntil([&] { return ServerDriver->GetNumConnections() == 2; }));
        // Gives the server time to open channels for the new client, so that a call on GoodPawnId
        // gets past the net id check to the fault it is meant to show.
        Pump(3);
        FNetEvent Event;
        FNetPeerId ServerPeer = 0;
        // Drains the queue to learn the peer id; the loop after the drop then sees only later
        // events.
        while (Raw->Poll(Event))
        {
            ServerPeer = Event.Type == ENetTransportEvent::Connected ? Event.Peer : ServerPeer;
        }
        const int32 Errors = ServerDriver->GetErrorCount();
        Raw->Send(ServerPeer, Packet, ENetDelivery::Reliable);
        ASSERT_TRUE(PumpUntil([&] { return ServerDriver->GetNumConnections() == 1; }))
            << "packet of " << Packet.size() << " bytes";
        EXPECT_EQ(ServerDriver->GetErrorCount(), Errors + 1);
        EXPECT_EQ(GameMode->GetNumPlayers(), 1);
        bool bToldToLeave = false;
        Pump(5);
        while (Raw->Poll(Event))
        {
            bToldToLeave = bToldToLeave || Event.Type == ENetTransportEvent::Disconnected;
        }
        EXPECT_TRUE(bToldToLeave);
    }
    EXPECT_TRUE(GoodPawn->Calls.empty());
    EXPECT_TRUE(FName("Server_NeverDeclaredAnywhere", FNAME_Find).IsNone()) << "a name a client made up is not kept";

    // The well-behaved client plays on.
    {
        FMachine::FScope Scope(*Good.Machine);
        Cast<ANetTestPawn>(LocalController(Good)->GetPawn())->Server_Shout(3, "still here");
    }
    Pump(10);
    EXPECT_EQ(GoodPawn->Calls.size(), 1u);
    EXPECT_TRUE(Good.Driver->IsConnected());
}

TEST_F(NetTest, AMalformedPacketFromTheServerDisconnectsTheClientApplyingNothing)
{
    ANetTestActor* Actor = nullptr;
    {
        FMachine::FScope Scope(*Server);
        Actor = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
    }
    // A fake server speaks to the client directly.
    std::unique_ptr<INetTransport> Fake = Network.Listen(Port + 1);
    FClient& Client = AddClient(Network.Connect(Port + 1));
    Pump(5);
    FNetEvent Event;
    FNetPeerId ClientPeer = 0;
    while (Fake->Poll(Event))
    {
        ClientPeer = Event.Peer;
    }
    ASSERT_TRUE(Client.Driver->IsConnected());
    FNetWriter Spawn;
    uint8 Type = uint8(ENetMessageType::SpawnActors);
    Spawn.SerializeUInt8(Type);
    // The first record is sound and the second names a class that does not exist. Since no test
    // actor may appear, the client has to check the whole packet before it spawns from it.
    std::vector<FNetSpawnRecord> Records = {
        FNetSpawnRecord{FNetActorHeader{5, 0, false}, ANetTestActor::StaticClass()->GetPathName()},
        FNetSpawnRecord{FNetActorHeader{6, 0, false}, FString("/Script/Nowhere.NoClass")}};
    SerializeSpawnActors(Spawn, Records);
    Fake->Send(ClientPeer, Spawn.GetBytes(), ENetDelivery::Reliable);
    Pump(5);
    EXPECT_TRUE(Client.Driver->HasDisconnected());
    EXPECT_FALSE(Client.Driver->IsConnected());
    EXPECT_FALSE(FindOn<ANetTestActor>(Client.World));
    (void)Actor;
}

TEST_F(NetTest, RandomPacketsFromTheServerNeverHurtTheClient)
{
    // A fixed seed, so that a failing round can be repeated.
    FRandomStream Random(20261231);
    int32 Refused = 0;
    for (int32 Round = 0; Round < 64; ++Round)
    {
        const uint16 FakePort = uint16(Port + 10 + Round);
        std::unique_ptr<INetTransport> Fake = Network.Listen(FakePort);
        FClient& Client = AddClient(Network.Connect(FakePort));
        Pump(5);
        FNetEvent Event;
        FNetPeerId ClientPeer = 0;
        while (Fake->Poll(Event))
        {
            ClientPeer = Event.Peer;
        }
        // A sound spawn first, so that what follows may name a live actor.
        FNetWriter Spawn;
        uint8 Type = uint8(ENetMessageType::SpawnActors);
        Spawn.SerializeUInt8(Type);
        std::vector<FNetSpawnRecord> Records = {
            FNetSpawnRecord{FNetActorHeader{5, 0, false}, ANetTestActor::StaticClass()->GetPathName()}};
        SerializeSpawnActors(Spawn, Records);
        Fake->Send(ClientPeer, Spawn.GetBytes(), ENetDelivery::Reliable);
        // Starts like a real message: a type from 1 to 4, a count of 1 and net id 5, the actor
        // just spawned. Then 1 to 9 of these bytes are kept and 0 to 47 random ones added, so that
        // the damage falls at different depths of the message.
        std::vector<uint8> Packet = {uint8(1 + Random.RandHelper(4)), 1, 0, 0, 0, 5, 0, 0, 0};
        Packet.resize(size_t(1 + Random.RandHelper(int32(Packet.size()))));
        for (int32 Extra = Random.RandHelper(48); Extra > 0; --Extra)
        {
            Packet.push_back(uint8(Random.RandHelper(256)));
        }
        Fake->Send(ClientPeer, Packet, ENetDelivery::Reliable);
        Pump(5);
        // Whatever the packet said, the client either understood it or left cleanly.
        EXPECT_TRUE(Client.Driver->IsConnected() != Client.Driver->HasDisconnected()) << "round " << Round;
        Refused += Client.Driver->HasDisconnected() ? 1 : 0;
        FMachine::FScope Scope(*Client.Machine);
        int32 Spawned = 0;
        for (TActorIterator<ANetTestActor> It(Client.World); It; ++It)
        {
            ++Spawned;
        }
        EXPECT_LE(Spawned, 1) << "round " << Round;
    }
    // Most random packets are malformed; a test that refused none would have tested nothing.
    EXPECT_GT(Refused, 32);
}

TEST_F(NetTest, AnIdleActorStaysCurrentForEveryClientAndALateOneGetsAllOfIt)
{
    ANetTestActor* Actor = nullptr;
    {
        FMachine::FScope Scope(*Server);
        Actor = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
        Actor->Score = 3;
        Actor->Text = "before";
    }
    FClient& First = AddClient();
    ASSERT_TRUE(PumpUntil([&] { return OnClient<ANetTestActor>(First, Actor) != nullptr; }));
    // Long enough for the actor to go idle: its version stops and the first client's channel is up
    // to date, so nothing is sent for it. The late client's channel has no shadow yet and must
    // still receive every value.
    Pump(20);
    FClient& Late = AddClient();
    ASSERT_TRUE(PumpUntil([&] { return OnClient<ANetTestActor>(Late, Actor) != nullptr; }));
    Pump(5);
    EXPECT_EQ(OnClient<ANetTestActor>(Late, Actor)->Score, 3);
    EXPECT_EQ(OnClient<ANetTestActor>(Late, Actor)->Text, FString("before"));

    // A reference names, on each client, what that client has: the first client's own controller
    // is the first client's alone.
    APlayerController* FirstController = nullptr;
    {
        FMachine::FScope Scope(*Server);
        FirstController = ServerDriver->GetClientControllers()[0];
        // A controller reaches only its own client, so this reference has an id for First and none
        // for Late.
        Actor->Partner = FirstController;
        Actor->Score = 4;
    }
    Pump(10);
    for (FClient* Client : {&First, &Late})
    {
        const ANetTestActor* Copy = OnClient<ANetTestActor>(*Client, Actor);
        EXPECT_EQ(Copy->Score, 4);
        // The pair is {3, 4} for the late client too: 3 came with its first update, so its handler
        // sees the same step.
        EXPECT_EQ(Copy->ScoreNotifies.back(), (std::pair<int32, int32>{3, 4}));
    }
    EXPECT_EQ(OnClient<ANetTestActor>(First, Actor)->Partner, OnClient<AActor>(First, FirstController));
    EXPECT_NE(OnClient<ANetTestActor>(First, Actor)->Partner, nullptr);
    // The late client has no channel for that controller, so its connection's GetNetId gives 0 and
    // the property stays null.
    EXPECT_EQ(OnClient<ANetTestActor>(Late, Actor)->Partner, nullptr);
}
