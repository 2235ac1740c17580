/*
 * Tests two transports at different levels. The in-memory network is driven directly, packet by
 * packet, on a clock the test moves itself. The ENet transport runs over real UDP sockets beneath
 * the full server and client net drivers, so those tests wait in real time until logins,
 * replicated values or departures show up. Both ENet tests are skipped when no socket can be
 * opened.
 */
#include "Net/ENetTransport.h"
#include "Net/MemoryNetwork.h"
#include "NetTestFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// Polling consumes events, so each call returns only what came since the last one, in order of
// arrival.
std::vector<FNetEvent> Drain(INetTransport& Transport)
{
    std::vector<FNetEvent> Events;
    FNetEvent Event;
    while (Transport.Poll(Event))
    {
        Events.push_back(Event);
    }
    return Events;
}

// Returns the first connected peer, or 0 when there is none; the tests therefore treat 0 as no
// peer.
FNetPeerId ConnectedPeer(const std::vector<FNetEvent>& Events)
{
    for (const FNetEvent& Event : Events)
    {
        if (Event.Type == ENetTransportEvent::Connected)
        {
            return Event.Peer;
        }
    }
    return 0;
}
} // namespace

TEST(MemoryNetworkTest, ReliablePacketsArriveOnceInOrderAfterTheLatencyWhateverTheWireDoes)
{
    struct FCase
    {
        const char* Name;
        FMemoryNetworkSettings Settings;
    };
    // The first value is the latency in seconds.
    const FCase Cases[] = {
        {"clean", {0.05f, 0.f, 0.f, 0.f, 0.f, 1}},         {"jitter and reordering", {0.05f, 0.08f, 0.f, 0.f, 0.5f, 2}},
        {"loss", {0.05f, 0.02f, 0.4f, 0.f, 0.f, 3}},       {"duplicates", {0.05f, 0.02f, 0.f, 0.5f, 0.f, 4}},
        {"everything", {0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 5}},
    };
    for (const FCase& Case : Cases)
    {
        FMemoryNetwork Network(Case.Settings);
        std::unique_ptr<INetTransport> Server = Network.Listen(9000);
        std::unique_ptr<INetTransport> Client = Network.Connect(9000);
        // A port that already has a listener yields a null transport.
        EXPECT_FALSE(Network.Listen(9000)) << Case.Name;
        // Long enough for the connection to form even in the lossy cases. Draining both ends here
        // also removes the Connected events, so the loop below can insist on Received alone.
        Network.AdvanceTime(10.f);
        const FNetPeerId ClientPeer = ConnectedPeer(Drain(*Server));
        const FNetPeerId ServerPeer = ConnectedPeer(Drain(*Client));
        ASSERT_NE(ClientPeer, 0u) << Case.Name;
        ASSERT_NE(ServerPeer, 0u) << Case.Name;

        std::vector<uint8> Received;
        for (uint8 Each = 0; Each < 100; ++Each)
        {
            Client->Send(ServerPeer, {Each}, ENetDelivery::Reliable);
            // Reliable payloads run from 0 to 99, so 200 marks the unreliable ones, which may be
            // lost or repeated and are left out of the count.
            Client->Send(ServerPeer, {uint8(200)}, ENetDelivery::Unreliable);
            // Steps shorter than the latency keep several packets in flight together: at 0.05
            // seconds, about five sends are under way at once, which gives them the chance to
            // overtake each other.
            Network.AdvanceTime(0.01f);
            for (const FNetEvent& Event : Drain(*Server))
            {
                ASSERT_EQ(Event.Type, ENetTransportEvent::Received);
                if (Event.Data[0] != 200)
                {
                    Received.push_back(Event.Data[0]);
                }
            }
        }
        // The last packet was sent only 0.01 seconds before the loop ended, so the tail is still
        // travelling and needs time for any resends.
        Network.AdvanceTime(60.f);
        for (const FNetEvent& Event : Drain(*Server))
        {
            if (Event.Data[0] != 200)
            {
                Received.push_back(Event.Data[0]);
            }
        }
        // The count exposes a lost or repeated packet, and the comparison by index exposes a wrong
        // order.
        ASSERT_EQ(Received.size(), 100u) << Case.Name;
        for (uint8 Each = 0; Each < 100; ++Each)
        {
            EXPECT_EQ(Received[Each], Each) << Case.Name;
        }
    }
}

TEST(MemoryNetworkTest, NothingArrivesBeforeTheLatencyAndADisconnectReachesThePeer)
{
    FMemoryNetwork Network(FMemoryNetworkSettings{0.1f, 0.f, 0.f, 0.f, 0.f, 1});
    std::unique_ptr<INetTransport> Server = Network.Listen(9000);
    std::unique_ptr<INetTransport> Client = Network.Connect(9000);
    // Stops at 0.09 seconds, just short of the 0.1 latency; the next advance reaches 0.11, just
    // past it.
    Network.AdvanceTime(0.09f);
    EXPECT_TRUE(Drain(*Server).empty());
    Network.AdvanceTime(0.02f);
    const FNetPeerId ClientPeer = ConnectedPeer(Drain(*Server));
    ASSERT_NE(ClientPeer, 0u);
    Network.AdvanceTime(0.1f);
    ASSERT_NE(ConnectedPeer(Drain(*Client)), 0u);

    Server->Disconnect(ClientPeer);
    // Sent after the disconnect, so it must not arrive: the client is expected to see one event,
    // the Disconnected.
    Server->Send(ClientPeer, {1}, ENetDelivery::Reliable);
    Network.AdvanceTime(0.2f);
    const std::vector<FNetEvent> Events = Drain(*Client);
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_EQ(Events[0].Type, ENetTransportEvent::Disconnected);

    // Connecting to a port without a listener still returns a transport; the refusal comes later
    // as a Disconnected event.
    std::unique_ptr<INetTransport> Nowhere = Network.Connect(9001);
    Network.AdvanceTime(1.f);
    const std::vector<FNetEvent> Refused = Drain(*Nowhere);
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].Type, ENetTransportEvent::Disconnected);
}

namespace
{
// Server and clients in one process over UDP on the loopback address. Nothing ticks: the drivers
// are polled until a condition holds or a bound of polls is reached.
class ENetTest : public NetTest
{
protected:
    // False when this machine has no UDP socket to give.
    bool ListenOverUdp(int32 MaxClients)
    {
        FMachine::FScope Scope(*Server);
        // Port 0 lets the system pick a free port, so the test cannot collide with one in use.
        std::unique_ptr<FENetTransport> Listener = FENetTransport::Listen(0, MaxClients, Error);
        if (!Listener)
        {
            return false;
        }
        // Read before the listener is moved into the driver, because clients need the real port to
        // connect.
        UdpPort = Listener->GetPort();
        // Drops the in-memory driver made by SetUp first, so that two drivers never serve the same
        // world.
        ServerDriver.reset();
        ServerDriver = std::make_unique<FServerNetDriver>(ServerWorld, std::move(Listener));
        return true;
    }
    FClient& ConnectOverUdp()
    {
        std::unique_ptr<FENetTransport> Connection = FENetTransport::Connect("127.0.0.1", UdpPort, Error);
        EXPECT_TRUE(Connection) << *Error;
        return AddClient(std::move(Connection));
    }
    // Destroys the driver inside its own machine's scope. The client stays in Clients with a null
    // driver, which PollUntil skips.
    static void Leave(FClient& Client)
    {
        FMachine::FScope Scope(*Client.Machine);
        Client.Driver.reset();
    }
    // Each poll sleeps at least a millisecond, so a condition that never holds fails after five
    // seconds or more. The condition is evaluated outside any machine's scope, and once more after
    // the last poll.
    bool PollUntil(const std::function<bool()>& Condition)
    {
        for (int32 Poll = 0; Poll < 5000 && !Condition(); ++Poll)
        {
            {
                FMachine::FScope Scope(*Server);
                ServerDriver->TickNet();
            }
            for (FClient& Client : Clients)
            {
                if (Client.Driver)
                {
                    FMachine::FScope Scope(*Client.Machine);
                    Client.Driver->TickNet();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Condition();
    }
    // True once the client's world has both its local controller and that controller's pawn, which
    // marks a finished login.
    static bool HasPawn(const FClient& Client)
    {
        const APlayerController* Local = LocalController(Client);
        return Local && Local->GetPawn();
    }

    FString Error;
    uint16 UdpPort = 0;
};
} // namespace

TEST_F(ENetTest, AClientLogsInAndAPropertyReplicates)
{
    if (!ListenOverUdp(4))
    {
        GTEST_SKIP() << "no UDP socket: " << *Error;
    }
    ASSERT_NE(UdpPort, 0);
    ANetTestActor* Actor = nullptr;
    {
        FMachine::FScope Scope(*Server);
        Actor = ServerWorld->SpawnActor<ANetTestActor>(nullptr);
        // Set before any client exists, so the text has to reach a client that joins later.
        Actor->Text = "over the wire";
    }
    FClient& Client = ConnectOverUdp();
    auto Arrived = [&]
    {
        // The lookup gives null until the client has its copy, which simply keeps the polling
        // going.
        const ANetTestActor* Copy = OnClient<ANetTestActor>(Client, Actor);
        return Copy && Copy->Text == FString("over the wire");
    };
    EXPECT_TRUE(PollUntil(Arrived));
    EXPECT_EQ(ServerDriver->GetNumConnections(), 1);
    EXPECT_TRUE(LocalController(Client));
}

// With one slot, the second client takes the very peer the first one left.
TEST_F(ENetTest, AClientOnAFreedSlotGetsItsPlayerAndTheOldPlayerIsGone)
{
    if (!ListenOverUdp(1))
    {
        GTEST_SKIP() << "no UDP socket: " << *Error;
    }
    FClient& First = ConnectOverUdp();
    ASSERT_TRUE(PollUntil([&] { return HasPawn(First); }));
    // Held weakly so the check below can tell whether the controller is gone without keeping it
    // alive.
    const TWeakObjectPtr<APlayerController> FirstPlayer = ServerDriver->GetClientControllers()[0];
    Leave(First);
    // The server has to notice the departure before the second client connects, since the only
    // slot is taken until then.
    ASSERT_TRUE(PollUntil([&] { return ServerDriver->GetNumConnections() == 0; }));

    FClient& Second = ConnectOverUdp();
    ASSERT_TRUE(PollUntil([&] { return HasPawn(Second); }));
    EXPECT_EQ(ServerDriver->GetNumConnections(), 1);
    EXPECT_EQ(GameMode->GetNumPlayers(), 1);
    // A destroyed actor may still be in memory, so either a null pointer or one marked for
    // destruction counts as gone.
    EXPECT_TRUE(!FirstPlayer.Get() || FirstPlayer.Get()->IsActorBeingDestroyed());
    EXPECT_NE(ServerDriver->GetClientControllers()[0], FirstPlayer.Get());

    // The second client's own leaving reaches the server too.
    Leave(Second);
    EXPECT_TRUE(PollUntil([&] { return ServerDriver->GetNumConnections() == 0; }));
    EXPECT_EQ(GameMode->GetNumPlayers(), 0);
}
